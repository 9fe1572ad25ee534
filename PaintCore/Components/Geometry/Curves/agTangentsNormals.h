#pragma once

// Unit tangents, curvature vectors and surface normals through the generic
// evaluation entries (agEvalEntries.h), and the tests of tangent continuity
// built on them.  Results follow the entries' rule: a negative value is a
// failure and nothing else is.

struct ag_ob;

// Curves.  -1 for a null object or one that is not a curve.
// Position, unit tangent T and curvature vector K (each optional) from a side.
// Where the first derivative vanishes, T is taken from the control points at an
// end of a spline (towards the first one that differs), else from the second
// derivative; K is then zero, and asking for K alone fails.
int ag_eval1_0tk(ag_ob* ob, int side, double* P, double* T, double* K, double t);
int ag_eval1_t(ag_ob* ob, double* T, double t);
int ag_eval1_k(ag_ob* ob, double* K, double t);
int ag_evalb1_t(ag_ob* ob, double* T, double t);
int ag_evalb1_k(ag_ob* ob, double* K, double t);

// T and K from the first two derivatives: 0; 1 when |D1| <= eps (the given T
// and K zeroed); -1 for a null D1, dim <= 0, K wanted without D2, or eps
// negative or not a number.  K is zeroed when it is not normal to T.
int ag_tk_2der(const double* D1, const double* D2, int dim, double* T, double* K, double eps);

// 1 when the curve is tangent-continuous at t within tol (a dot product of the
// one-sided unit tangents), else 0.
int ag_q_G1_at_t(ag_ob* ob, double t, double tol);
// 1 when a curve is tangent-continuous at all its break points, or a 3-D surface
// at all its grid break points; else 0.
int ag_q_G1(ag_ob* ob);

// Surfaces, from a quadrant 1 to 4 as for ag_eval2_n.
// The unit normal N (3 coordinates): 0 a regular normal, 1 the limiting normal
// at a degenerate point (from the second derivatives), negative on failure.
int ag_eval2_1normal(ag_ob* ob, int quadrant, double* P, double* Su, double* Sv, double* N, double u, double v);
int ag_eval2_0normal(ag_ob* ob, int quadrant, double* P, double* N, double u, double v);
int ag_eval2_normal(ag_ob* ob, int quadrant, double* N, double u, double v);
