#pragma once

// The plain bilinear patch: a surface of type 1 or 21, without a precision
// form, of degree 1 and one span in both directions, polynomial in both.

struct ag_surface;

// 1 for such a patch, else 0 (also for a missing surface).
int ag_q_pln(ag_surface* srf);

// The bilinear blend of the patch's four corners at (u, v) into P (dim values),
// u and v taken relative to the first span's knots: 1 when (u, v) lies in the
// patch within AG_tol_knot, else 0.  A patch without its corners or knots, or
// with an empty span, gives 0 and writes nothing.
int ag_eval_pln(ag_surface* srf, double* P, double u, double v);
