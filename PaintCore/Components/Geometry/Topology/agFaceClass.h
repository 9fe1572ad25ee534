#pragma once

// The face class (AG_FACE): its registration and the methods the topology
// shares: create, delete, the ring links, index and count over its boundaries,
// size, display, the box of its surface, dimension and the changes of shape,
// which move its surface and its boundaries.  Its check tests the class record
// only.

struct ag_class_record;

void ag__register_FACE_ID(ag_class_record** table);
