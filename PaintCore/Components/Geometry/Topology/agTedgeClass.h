#pragma once

// The trimming-edge class (AG_TEDGE): its registration, the access functions
// through which everything reaches a trimming edge's curves and face, and its
// methods.  Its parameter is the pedge's; its 3-D point at t is edge(t), or
// edge(-t) when revedge is 1.  The changes of shape move its own 3-D curve
// alone (the pedge is not in space).  A trimming edge without a 3-D curve on
// either twin is degenerate: it lies on a side of the parameter rectangle that
// the surface collapses to one point, and evaluates to that point.  The check
// and compare are in agTedgeCheck.

#include "agTopologyRecords.h"

void ag__register_TEDGE_ID(ag_class_record** table);

// The parameter-space curve; null for a null trimming edge.
ag_curve* ag_pedge_of_te(const ag_tedge* te);
// The face that holds the trimming edge's boundary; null when the trimming edge
// or its boundary is missing.
ag_face* ag_face_of_te(const ag_tedge* te);
// The 3-D curve: the trimming edge's own, else its twin's; null for neither.
ag_curve* ag_edge_of_te(const ag_tedge* te);

// The side of the surface's parameter rectangle along which the trimming edge
// is degenerate (1 v = vmin, 2 u = umax, 3 v = vmax, 4 u = umin), or 0: it must
// have neither twin nor 3-D curve, and its pedge must be one straight segment
// of one span on that side of a side the surface collapses.  With check_param
// the segment must also be parametrised by the coordinate along the side.
// When non-zero and point is given, the collapsed side's point is written to it.
int ag_q_te_sing(ag_tedge* te, int check_param, double* point);
