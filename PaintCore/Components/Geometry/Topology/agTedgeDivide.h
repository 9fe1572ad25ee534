#pragma once

// Cutting a trimming edge in two at a parameter of its 3-D edge, and the
// (u, v) of a point on a plane, which the cut uses to put an approximate
// pedge's cut point exactly under the 3-D one.

#include "agTopologyRecords.h"

struct ag_srfdat;

// The code a refused cut leaves in the error cell: an edge with a twin (the
// shared curve would be cut on one side only), without a 3-D curve or pedge,
// a cut at an end or outside the edge, or memory refused.
constexpr int AG_ERR_TE_DIV = 6094;
// The code of a plane whose two directions are parallel.
constexpr int AG_ERR_PVOFV_PL = 6095;

// Cuts te at the parameter t of its 3-D edge (t negated for the pedge when
// revedge is 1) and links the new trimming edge with the part before t: before
// te for revedge 0, after it for revedge 1.  The cut is made on copies and
// swapped in only when every step has succeeded: on any error (*err non-zero)
// the edge, its curves and its ring are as they were.  Nothing for a null te.
void ag_te_div_cof(ag_tedge* te, int* err, double t);

// Writes into pd's uv the (u, v) of pd's point P on pd's plane, from the
// plane's corner and knots and the directions Su and Sv (as set by
// ag_srfd_init_pl).  AG_ERR_PVOFV_PL through ag_error when the directions are
// parallel, the answer left as it was.
void ag_pVofV_pl(ag_srfdat* pd, int* err);
