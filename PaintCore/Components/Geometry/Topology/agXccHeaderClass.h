#pragma once

// The class of curve-curve results (AG_XCC_HEADER): its registration and the
// methods the result headers share: create (eps -1), delete with its list of
// points, no links, size, and no stream form (read and write give -2).  Its
// index is null and its count 0; its check tests the class record only.

struct ag_class_record;

void ag__register_XCC_HEADER_ID(ag_class_record** table);
