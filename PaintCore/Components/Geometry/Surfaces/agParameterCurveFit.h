#pragma once

// Space curves of curves that live in a surface's parameters: the image
// S(u(t), v(t)) of a 2-D spline, or its offset S + d N, fitted span by span
// with rational cubic spans; without a surface, a 2-D or 3-D spline fitted with
// conic spans.  Pieces are halved until the fitted span passes within the
// tolerance of the middle points of both halves, but never more than
// AG_FIT_MAX_DEPTH times nor into more than AG_FIT_MAX_PIECES pieces for one
// span: a curve the fitter cannot follow (a cusp, a pole) ends with an error
// and the pieces fitted so far.

struct ag_curve;
struct ag_spline;
struct ag_surface;

constexpr int AG_FIT_MAX_DEPTH = 24;
constexpr int AG_FIT_MAX_PIECES = 4096;

// The point at t into P (3 doubles) and, when T is given, the tangent there,
// of unit length unless it is shorter than AG_tol_dist.  0, or non-zero when
// the point cannot be had.
using ag_fit_pt_fn = int (*)(void* data, double* P, double* T, double t);

// The data of the two callbacks: a uv span (2-D spline), its surface and the
// offset distance.
struct ag_fit_uv_data
{
    ag_spline* uv;
    ag_surface* srf;
    double d;
};
// The surface point at the span's (u, v), u and v kept in the domain in a
// direction that is not closed.
int ag_fit_uv_srf_pt(void* data, double* P, double* T, double t);
// The point of the offset surface S + d N at the span's (u, v).
int ag_fit_uv_off_pt(void* data, double* P, double* T, double t);

// The curve of the spline bs (2-D, in srf's parameters) on srf, or on its
// offset at d; without a surface the spline itself (2-D, or 3-D, which is then
// taken to lie in planes z = constant) fitted by conics.  bs is changed: a
// knot goes in wherever u or v turns inside a span.  The curve, or null when
// nothing was fitted; *error: 0, 1 when the turning points could not be found
// (the fitting goes on), 2 when a span failed (its pieces so far are kept).
ag_curve* ag_crv_fit_bs_uv(ag_spline* bs, ag_surface* srf, int* error, double tol, double d);

// Rational cubic spans fitted within tol to the curve fn gives on [ta, tb]
// (tb < ta fits the same curve running the other way), on chord-length
// knots from 0; a closed piece comes back with form 1.  Null for nothing
// fitted.  *error: 0; 1 a zero start tangent, 2 a zero end tangent, 3 or 4 a
// half of a closed piece failed, 5 the first span could not be made, 6 the
// refinement failed, 7 a zero middle tangent of a closed piece, 8 a closed
// piece that is a point (null), 9 the piece limit was reached (the spans so
// far are returned).
ag_spline* ag_bs_fit_pcrv(ag_fit_pt_fn fn, void* data, int* error, double ta, double tb, double tol);

// Conic spans fitted within tol to the Bezier span bez (2-D, or 3-D with the
// plane normal N) on [ta, tb].  *error: 0; 1 a zero end tangent (null), 2 a
// half of a closed piece failed, 3 the first span could not be made (null), 4
// its refinement failed, 9 the piece limit was reached.
ag_spline* ag_crv_fit_uv_span(ag_spline* bez, const double* N, int* error, double ta, double tb, double tol);

// Where the curve of fn crosses the plane through M normal to D (dim values
// each) within [ta, tb]: 1 with *t, P and T (not normalised, negated when
// reversed); 0 when the ends lie on one side, or a point cannot be had.
int ag_fit_tan_pt(ag_fit_pt_fn fn, void* data, const double* M, const double* D, int dim, double* t, double ta,
                  double tb, double* P, double* T, bool reversed);
