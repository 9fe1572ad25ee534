#pragma once

// The branches of a surface-surface intersection that leave a pole of surface
// A (a side of its parameter rectangle collapsed to a point) where surface B
// passes.  Marching cannot start there, since A has no single tangent plane
// parametrisation at the pole; the branches are the zeros along the side of
// B's normal component of A's cross-side derivative.  Sides are numbered
// 0 v = vmin, 1 u = umax, 2 v = vmax, 3 u = umin.

#include "agSingularBranch.h"

struct ag_spline;
struct ag_surface;

// A new spline along the side whose value is A's cross-side derivative
// numerator, pointing from the side into the surface (for a rational net the
// numerator of the quotient's derivative); null for a side above 3, a missing
// net or a refused build.
ag_spline* ag_bs_srf_side_tan(ag_surface* srf, int side);

// The first of the branch records at the pole of A's side, where B is at
// (u, v) on its current patch; null when there is none.  *err 0, 1 (the side
// is not collapsed), 2 (memory refused), 3 (B has no normal at (u, v)) or 5
// ((u, v) is not inside B's current patch).  A's current patch is restored on every path.  A branch
// where A's cross derivative vanishes stays in the list with degen 1, status 0.
ag_xss_sing_pt* ag_xss_at_singA(ag_surface* A, int side, ag_surface* B, int* err, double u, double v);
