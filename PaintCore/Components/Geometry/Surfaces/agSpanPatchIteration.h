#pragma once

// Newton-type iterations that refine one point of an intersection once a
// coarse search has found its neighbourhood: where a curve span meets a
// surface patch (both in power form, agSpanRecord.h), an alternating
// correction towards their mutual closest points, and the point where two
// surfaces meet on a given plane.

struct ag_spline;
struct ag_srfdat;
struct ag_surface;

// The span pow (AG_POWER or AG_POWER01) against the patch bipow (power form),
// at most n iterations from (t, u, v), each parameter kept in its range: 1
// when the points settled within tol of each other, 0 when they settled apart,
// did not settle or the system became singular, -1 when the iteration is stuck
// on the boundary of the parameter box.  The parameters are written back after
// every step; S receives the last patch point evaluated.
int ag_x_sp_sp2_it(ag_spline* pow, ag_surface* bipow, int n, const double* trange, const double* urange,
                   const double* vrange, double tol, double* t, double* u, double* v, double* S);

// n cycles (at least 1) of alternating Newton steps from (t, u, v): the foot
// of the patch point on the span, then the foot of the span point on the
// patch, each parameter kept in its range, into the outputs with the patch
// point in S: 1; 0 (outputs untouched) when the patch's system is singular.
int ag_pt_cor_sp_sp2(ag_spline* pow, ag_surface* bipow, int n, const double* trange, const double* urange,
                     const double* vrange, double t, double u, double v, double* tOut, double* uOut, double* vOut,
                     double* S);

// The point where surfaces sd1 and sd2 meet on the plane through Q with unit
// normal M, walked from their parameters (updated in place, kept in their
// boxes) along the line where their tangent planes meet; X receives the last
// point computed.  k >= 1: within tol of both surfaces after k iterations; 0:
// not within 17 iterations, or a degenerate normal; -1: the tangent planes are
// parallel; -2: their common line runs parallel to the plane; -3: the point
// cannot be projected into a tangent plane.  Input that is not finite gives 0.
int ag_x_sspl_it(ag_srfdat* sd1, ag_srfdat* sd2, const double* Q, const double* M, double* X, double tol);

// The same for two surfaces, each kept in its parameter rectangle.
int ag_x_sspl_itr(ag_surface* srf1, ag_surface* srf2, double* uv1, double* uv2, const double* Q, const double* M,
                  double tol);
