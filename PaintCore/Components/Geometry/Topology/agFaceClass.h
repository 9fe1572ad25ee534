#pragma once

// The face class (AG_FACE): a surface trimmed by a ring of boundaries, the
// outer one first.  Its registration and methods: check, compare, copy (twins
// within the face paired again, agFaceCopy), print, stream (with the table of
// twins within the face, agTwinTable), index and count over its boundaries,
// the box of its surface, the changes of shape, which move its surface and
// its boundaries, and the surface's slots, with the domain taken from the
// outer boundary's box.

struct ag_class_record;

void ag__register_FACE_ID(ag_class_record** table);
