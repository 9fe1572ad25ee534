#pragma once

// Where one Bezier span (a one-span spline of degree n) meets a line, a circle,
// a sphere about a point or a plane, each reduced to the real zeros of one
// polynomial in power form.  The routines give candidate parameters only: the
// callers evaluate each one and keep what lies within their tolerance.  Besides
// the meetings they report the parameters where the distance to the object is
// stationary, so that near misses and tangencies reach that distance test.
//
// Control points are read in Cartesian form whatever the storage (rat 0, 1 or
// -1, agControlPoint.h); a rational span's conditions are multiplied out by
// powers of its weight polynomial.  Parameters are values of the span's domain
// (ag_domain_bs).  Input that is not finite gives no parameters.

#include "agLimits.h"

struct ag_spline;

// Room the parameter arrays need for a span of degree n (the zeros of both
// polynomials solved, each with its two ends), and for the library's ceiling.
constexpr int ag_meet_line_roots(int n) { return 6 * n + 3; }
constexpr int ag_meet_circle_roots(int n) { return 12 * n + 3; }
constexpr int ag_meet_touch_roots(int n) { return 2 * n + 2; }
constexpr int ag_meet_foot_roots(int n) { return 4 * n + 1; }
constexpr int AG_MEET_MAX_ROOTS = ag_meet_circle_roots(AG_MAX_DEGREE);

// The span's control points as rows of up to 4 doubles: the first dim values of
// each stored point, then its weight when rational; the rest of a row is left.
void ag_get_coef_Bez(ag_spline* span, double coef[][4]);

// The n + 1 Bezier ordinates c[0..n] of one scalar function turned into its
// power coefficients in the local parameter u of [0, 1], in place; nothing for
// n <= 0.
void ag_get_pow_Bez(double* c, int n);

// The zeros of the squared distance to the line through L0 along dir, then the
// parameters where that distance is stationary: their number, or -1 when the
// span lies on the line or keeps a constant distance from it.  dir is
// normalised in place (zero when it is degenerate, which gives -1).  params
// needs ag_meet_line_roots(degree) values.
int ag_x_Bez_line_eps1(ag_spline* span, const double* L0, double* dir, double* params);

// The same for the circle of centre C, unit plane normal N and radius r, from
// the product of the squared distances to the circle's nearest and farthest
// points: -1 when the span lies on the circle.  params needs
// ag_meet_circle_roots(degree) values.
int ag_x_Bez_carc_eps1(ag_spline* span, const double* C, const double* N, double* params, double r);

// The parameters where the span meets the sphere of radius r about Q (touch,
// ag_meet_touch_roots(degree) values) and where its distance to Q is
// stationary (foot, ag_meet_foot_roots(degree) values); a count is -1 when its
// condition holds along the whole span.  r = 0 gives the passages through Q and
// the feet of the perpendiculars from it.  Exact zeros at an end are kept only
// where the polynomial truly vanishes there.
void ag_x_Bez_isph_eps(ag_spline* span, const double* Q, double* touch, int* ntouch, double* foot, int* nfoot,
                       double r);

// The nearest end of the span to Q, and the nearest of its feet (or the point
// where it passes through Q).
struct ag_cls_pt_entry
{
    int valid;     // 1 when the entry holds a point
    double t;      // parameter on the span
    double P[3];   // the span's point at t (dim values)
    double dist;   // from Q to P
};
struct ag_cls_pt
{
    ag_cls_pt_entry end;   // the start when both ends are equally far
    ag_cls_pt_entry foot;  // valid when a foot or a passage exists
};
using AG_CLS_PT = ag_cls_pt;

// Fills res for the point Q (the span's dim values): 1, or 0 (res invalid) for a
// missing or unreadable span or a point that is not finite.  A span with a
// precision form takes its candidates (at most 10) from the form.
int ag_cls_pt_on_Bez_eps(const double* Q, ag_spline* span, ag_cls_pt* res);

// Moves the parameter *t of a meeting of the span with the circle (C, N, r) by
// Newton steps on the derivative of the squared distance to the circle, at most
// maxit of them, each kept in the span's domain; it stops when the point is on
// the circle's axis, the curvature term falls below tol or the steps stop
// shrinking, and keeps the last parameter whose step was accepted.
void ag_x_Bez_carc_corr(double* t, ag_spline* span, const double* C, const double* N, int maxit, double r,
                        double tol);

// Filters the zeros roots[0 .. *n - 1] of the power polynomial p (degree deg)
// found in [lo, hi]: an exact zero at lo or hi is dropped unless p truly
// vanishes there (within AG_tol_knot); the kept zeros are mapped from [0, 1]
// onto the span's domain, moved to the front, and counted in *n.
void ag_ply_zero_corr_x(ag_spline* span, const double* p, int deg, double* roots, int* n, double lo, double hi);

// The parameters where a span in power form (ag_bs_Bez_to_pow; homogeneous when
// rational) meets the plane through P with normal N: their number, or -1 when
// the span lies in the plane.  params needs degree + 2 values.
int ag_x_pow_ipl(ag_spline* pspan, const double* P, const double* N, double* params);
