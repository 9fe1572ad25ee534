#pragma once

// The trimming-edge class (AG_TEDGE): its registration, the access functions
// through which everything reaches a trimming edge's curves and face, and the
// methods the topology shares: create, delete, the ring links, the selector
// index, size, the box and dimension of its 3-D curve, and the changes of
// shape, which move its own 3-D curve alone (the parameter-space curve is not
// in space).  Its check tests the class record only.

#include "agTopologyRecords.h"

void ag__register_TEDGE_ID(ag_class_record** table);

// The parameter-space curve; null for a null trimming edge.
ag_curve* ag_pedge_of_te(const ag_tedge* te);
// The face that holds the trimming edge's boundary; null when the trimming edge
// or its boundary is missing.
ag_face* ag_face_of_te(const ag_tedge* te);
// The 3-D curve: the trimming edge's own, else its twin's; null for neither.
ag_curve* ag_edge_of_te(const ag_tedge* te);
