#pragma once

// The class of face-face results (AG_XFF_HEADER): its registration and its
// methods: create, check of the faces and the tolerance, a compare that finds
// any two alike, delete with the new trimming edges it owns, print, display of
// the new edges, no links, size, and no stream form (read and write give -2).
// Its copy and index are null and its count 0.

struct ag_class_record;

void ag__register_XFF_HEADER_ID(ag_class_record** table);
