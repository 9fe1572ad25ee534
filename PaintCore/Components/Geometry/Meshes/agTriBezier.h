#pragma once

// Evaluating triangular patches and cutting them into iso-parameter curves.
// The point P[r, c] of the net carries the indices (n - r, r - c, c) of the
// barycentric coordinates (w, u, v), w = 1 - u - v: the corners (0, 0), (1, 0)
// and (0, 1) are P[0, 0], P[n, 0] and P[n, n].

struct ag_spline;
struct ag_tribezier;

// The point and the partial derivatives up to order nd (0 to 2) at (u, v) into
// out: S, Su, Sv, Suu, Suv, Svv, dim doubles each (null entries, and those past
// nd, are not written), by repeated linear interpolation of the net.  0 for a
// polynomial patch; for a rational one the result of ag_conv_2par_rat_der, or
// -1 when that is below nd.  -1 for nd outside 0 to 2, a patch without points
// or refused memory.
int AGI_eval_tribezier(const ag_tribezier* patch, int nd, double** out, double u, double v);

// The point and derivatives of a rational patch from those of its homogeneous
// form (dim + 1 doubles each, the weight last) into dim doubles each.  A null
// output is not computed; a null input that a wanted output needs gives 0.
// 2 in the normal case; -2 for a point at infinity (a weight of almost 0 under
// coordinates that are not); 1 where both vanish, the limit then taken along
// the parameter whose weight derivative is the larger (no second derivatives
// then); -1 when that derivative vanishes too.
int ag_conv_2par_rat_der(int dim, const double* Pw, const double* Pw_u, const double* Pw_v, const double* Pw_uu,
                         const double* Pw_uv, const double* Pw_vv, double* P, double* P_u, double* P_v, double* P_uu,
                         double* P_uv, double* P_vv);

// The patch along a line of constant parameter, a one-span Bezier spline of the
// patch's degree and dimension (homogeneous when it is rational) over [0, 1 - x]:
// direction 1 s -> S(x, s), direction 2 s -> S(s, x), direction 0
// s -> S(1 - x - s, s).  Null for a null patch, another direction, x outside
// [-AG_tol_knot, 1 - AG_tol_knot], a degree the span store has no record for, or
// a curve to reuse of another shape.  With reuse given, *reuse (when set) is
// overwritten and returned, else the new curve is kept there; the caller owns
// the curve.
ag_spline* ag_bs_tri(const ag_tribezier* patch, int direction, ag_spline** reuse, double x);
