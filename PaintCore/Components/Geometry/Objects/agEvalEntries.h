#pragma once

// The generic entries of parametric objects: each checks its arguments and the
// object's class and calls the class's slot (agObject.h).  Curves descend from
// AG_POB1, surfaces from AG_POB2.
//
// Results of the evaluations: a negative value is a failure and nothing else is.
// 0 is a plain success; a positive value is a success with a warning, such as 1
// from a spline or curve at a break point where the derivatives asked for are not
// continuous (they are then one-sided).  Callers test for < 0, never for != 0.
//
// A curve is evaluated from one side of t: side 1 (or 0) from above, the span
// that begins at t, side -1 from below, the span that ends there.  Derivative
// arrays hold the position first, then the derivatives in order; a null element
// is not computed.  A parameter that is not finite fails (-1, or null).
//
// ag_eval1_0 and ag_eval1_1 call a curve class's own evaluation from above
// (eval_above) where it fills one, else its eval, as the other entries do.
//
// These entries only dispatch; tangents, curvature, normals and tangent
// continuity, which also read the control points of splines, are in
// agTangentsNormals.h.

struct ag_ob;

// Curves.  -1 for a null object or one that is not a curve.
// P[0..n]: trailing null elements are dropped, so the highest non-null index is
// the order evaluated; 0 when every element is null (nothing computed); -1 for
// n < 0 or a null P.
int ag_eval1_n(ag_ob* ob, int side, int n, double** P, double t);
int ag_eval1_0(ag_ob* ob, double* P, double t);
int ag_eval1_1(ag_ob* ob, double* P, double* D1, double t);
int ag_eval1_2(ag_ob* ob, double* P, double* D1, double* D2, double t);
int ag_evalb1_0(ag_ob* ob, double* P, double t);
int ag_evalb1_1(ag_ob* ob, double* P, double* D1, double t);

int ag_span_count(ag_ob* ob);             // spans; -1 for a non-curve
int ag_span_vector(ag_ob* ob, double* T); // the count + 1 break points; -1 for null T or a non-curve

// Splits the curve at t: null when t is within the knot tolerance of the start
// or beyond it downwards (nothing lies before t); ob itself at or past the end
// (all of it lies before t: callers must not delete both); otherwise a new
// curve for [t0, t] while ob keeps [t, t1].  Null on failure.
ag_ob* ag_divide1(ag_ob* ob, double t);
// A new curve for [a, b] of ob, which stays as it was; a copy of the whole curve
// when [a, b] covers the domain; null when b - a is within the knot tolerance,
// when [a, b] lies beyond an end of the domain, or on failure.
ag_ob* ag_trim1(ag_ob* ob, double a, double b);

// Surfaces, from a quadrant 1 to 4: (+u, +v), (-u, +v), (-u, -v), (+u, -v).
// out holds position, Su, Sv, Suu, Suv, Svv.  -1 for nd < 0, a null out or
// object, or an object that is not a surface; else the slot's result.
int ag_eval2_n(ag_ob* srf, int quadrant, int nd, double** out, double u, double v);
int ag_eval2_0(ag_ob* ob, double* P, double u, double v);
int ag_eval2_1(ag_ob* ob, double* P, double* Su, double* Sv, double u, double v);
int ag_eval2_2(ag_ob* ob, double* P, double* Su, double* Sv, double* Suu, double* Suv, double* Svv, double u,
               double v);
// The iso-parameter curve at s along direction 1 (u) or 2 (v); null otherwise.
ag_ob* ag_onetwo(ag_ob* ob, int direction, double s);
int ag_span2_count(ag_ob* ob, int* nu, int* nv);
int ag_span2_vector(ag_ob* ob, double* U, double* V);
// Draws the surface by iso-parameter curves: display density + 1 of them a
// span in each direction, the domain's start and last break point left out.
// 0, or -1 when the spans cannot be read or a curve could not be displayed.
int ag_display_pob2(ag_ob* ob);
int ag_display_density_get();

// Any parametric object (AG_POB and below) with non-null pointers; else -1.
int ag_close_point(ag_ob* ob, const double* P, double* params);
int ag_domain(ag_ob* ob, double* domain);   // two or four doubles
int ag_domain_dim(ag_ob* ob);                // 0, 1 or 2
int ag_point_on(ag_ob* ob, const double* P, double* params, double tol);
