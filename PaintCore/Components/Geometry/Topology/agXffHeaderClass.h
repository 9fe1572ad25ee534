#pragma once

// The class of face-face results (AG_XFF_HEADER): its registration and the
// methods the result headers share: create, delete with the new trimming edges
// it owns, no links, size, and no stream form (read and write give -2).  Its
// index is null and its count 0; its check tests the class record only.

struct ag_class_record;

void ag__register_XFF_HEADER_ID(ag_class_record** table);
