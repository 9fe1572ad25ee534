#pragma once

// Whether a point lies on a curve, a spline or one Bezier span within a
// distance, and where.  The exact test picks its method by the span's degree: a
// proportion along a segment, the conic's implicit equation in its control
// triangle, or the zeros of a projection polynomial.  The tolerance tests also
// report the nearest span end and the nearest interior candidate, so that the
// intersection code can tell an end contact from an interior one.
//
// Every test first rejects by boxes (the spline's, each span's control points,
// the span's Bezier points) before it solves anything.  The spline's current
// span (node) is used during a test and put back on every path; the Bezier
// records taken for the spans are given back.

struct ag_conic_props;
struct ag_curve;
struct ag_spline;

// What the tolerance tests found: the nearer end of the span (or of the last
// span that had one) and the nearest interior candidate.  Points hold up to
// three coordinates.
struct ag_pt_on_eps_res
{
    int end_on;       // the end lies within the tolerance
    double end_t;
    double end_pt[3];
    double end_dist;
    int in_on;        // an interior candidate was found, however far
    double in_t;
    double in_pt[3];
    double in_dist;
};

// 1 with *t when P lies within eps of the spline, else 0.  *err is 1 when a
// conic test met a span that is not of degree 2.  The start point is tried
// before any span is converted; a point on the end of a span is claimed by
// that span, before the next one.
int ag_pt_on_bs(ag_spline* bs, const double* P, double* t, int* err, double eps);
// A degree-1 span: *t from P's distance from the start as a fraction of the
// segment (turned into the rational parameter by the weights), clamped to the
// span; 1 when the curve point at *t lies within eps of P.
int ag_pt_on_line(ag_spline* span, const double* P, double* t, double eps);
// A degree-2 span: P's barycentric coordinates in the control triangle must be
// positive and satisfy the conic's implicit equation within eps; *t from the
// square-root formula, snapped to an end within AG_tol_knot.  A flat triangle is
// left to ag_pt_on_Bez.  pro (optional) is reused when it was computed for this
// span.  *err 1 (and 0) for a missing span or one of another degree.
int ag_pt_on_conic(ag_spline* span, ag_conic_props* pro, const double* P, double* t, int* err, double eps);
// Any span: the zeros inside the span of the difference between P's and the
// curve's projections on the chord, tried in order; 1 with *t when one lies
// within sqrt(eps2) of P.
int ag_pt_on_Bez(ag_spline* span, const double* P, double* t, double eps2);

// The tolerance tests, with eps raised to at least AG_tol_dist.  A curve: the
// hinted spline first (when the hint finds one), then every spline of the
// ring; the record describes the last spline looked at.
int ag_pt_on_crv_eps(const double* P, ag_curve* crv, const double* hint, ag_pt_on_eps_res* res, double eps);
// A spline: the record holds the nearest end and interior candidate of all the
// spans looked at; 1 when any span's test said 1.
int ag_pt_on_bs_eps(const double* P, ag_spline* bs, ag_pt_on_eps_res* res, double eps);
// One Bezier span: 1 when its nearer end, or its nearest interior candidate,
// lies within the tolerance.
int ag_pt_on_Bez_eps(const double* P, ag_spline* bez, ag_pt_on_eps_res* res, double eps);
