#pragma once

// The mesh vertex class (AG_MESHVERTEX), with its two record forms (a plain
// point, and a point on an object with its parameters there), and the two
// functions through which the mesh classes make and read vertices.
//
// Deleting a vertex deletes its edges, and they their faces.  Its copy recomputes
// the point of a vertex on an object from the object, and has an edge array of
// the same room holding nulls for the mesh copy to fill; its stream form holds
// the label, the point and the edge count alone.

#include "agMeshRecords.h"

void ag__register_MESHVERTEX_ID(ag_class_record** table);

// A new vertex of type 1 on the curve-like object at t, or null when the object
// cannot be evaluated there (or memory is refused).  On a trimming edge its
// second parameter is the matching one on the edge's parameter-space curve, t
// itself where that cannot be had.
ag_meshvertex* ag_bld_meshvertex_one(ag_ob* object, double t);

// Copies the vertex's point to out: 0, or -1 (nothing written) for a null
// vertex or out.
int ag_get_meshvertex_coord(const ag_meshvertex* vertex, double* out);

// The long form of a vertex of type 1 or 2; null for a plain point.
ag_meshvertex_on* AGI_vertex_on(ag_meshvertex* vertex);
