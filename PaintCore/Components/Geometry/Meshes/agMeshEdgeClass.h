#pragma once

// The mesh edge class (AG_MESHEDGE): the straight segment from its first vertex
// (parameter 0) to its second (parameter 1), answering the curve slots as
// such, with a tangent it may store at either end.  Deleting an edge deletes
// its faces and takes it out of its vertices' arrays; its copy has no vertices
// and a face array of the same room holding nulls for the mesh copy to fill.
// Its changes of shape move the stored tangents by their linear part (the
// vertices move themselves).

#include "agMeshRecords.h"

void ag__register_MESHEDGE_ID(ag_class_record** table);

// The tangent at vertex[0] into t0 and at vertex[1] into t1 (either may be
// null): the stored one, else a third of the chord towards the other end.  0,
// or -1 for a null edge or when a vertex that is needed is missing.
int ag_get_meshedge_tangent(const ag_meshedge* edge, double* t0, double* t1);
