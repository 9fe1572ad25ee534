#pragma once

// The mesh face class (AG_MESHFACE): the flat triangle through its three
// corners, answering the surface slots over the parameter triangle u >= 0,
// v >= 0, u + v <= 1 as (1 - u - v) C2 + u C0 + v C1.  Corner 0 and corner 1
// are the loop start and end of edge[0], corner 2 the loop start of edge[2].
// Deleting a face takes it out of its edges' arrays; its copy has no edges.

#include "agMeshRecords.h"

void ag__register_MESHFACE_ID(ag_class_record** table);

// The normals at corner 2 (normal0), corner 0 (normal1) and corner 1 (normal2),
// each the cross product of the tangent leaving the corner along the next edge
// of the loop with the one leaving it along the previous edge, not normalised:
// towards a viewer who sees the loop run counter-clockwise.  Outputs may be
// null.  0, or -1 (nothing written) for a null face or when an edge's tangents
// cannot be had.
int ag_get_meshface_normal(const ag_meshface* face, double* normal0, double* normal1, double* normal2);
