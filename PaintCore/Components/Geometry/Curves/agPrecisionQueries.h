#pragma once

// What the library asks of a spline carrying a precision form (agPrecisionForm.h):
// its box, its caps, the zeros of a function along it, the feet of
// perpendiculars and its meeting with a plane.  Each asks the form's own routine
// first and otherwise works from exact evaluations, by sampling and root
// finding, never from the control points.

struct ag_mmbox;
struct ag_spline;

// A sample of the curve at t: n values into out; 0 on success.
using ag_prc_sample_fn = int (*)(ag_spline* bs, void* data, double* out, double t);
// A scalar function along the curve.
using ag_prc_scalar_fn = double (*)(ag_spline* bs, void* data, double t);

// The box of the exact curve: of every span from node0 (which 0) or of the span
// at node (which 1), each bounded by sampling.  0; 1 without a form, for a
// spline of more than 4 coordinates (nothing written then), for an empty span, a
// start at the end knot, or when an evaluation fails.  A form's box routine
// answers instead.
int ag_bs_box_prc(ag_spline* bs, int which, ag_mmbox* box);

// The box of the samples of [a, b] (n values each, of the routine or, without
// one, the curve's position) at 2, 3, 5, 9 and 17 evenly spaced parameters,
// stopping when the bounds have settled within tol and widened by what they
// still moved.  With limit set, a coordinate i fails when its low flag is set
// and lowLimit[i] exceeds the box minimum, or when its high flag is set and the
// box maximum exceeds highLimit[i]: 1 at once, the box as far as it got.  Else
// 0; -1 when a sample fails or n is outside 1..4.  The flag and limit arrays are
// read only with limit set.
int ag_bs_node_box_f(ag_spline* bs, int n, ag_prc_sample_fn routine, void* data, ag_mmbox* box, int limit,
                     double a, double b, double tol, const int* lowFlags, const int* highFlags,
                     const double* lowLimits, const double* highLimits);
// One step of that: k = 1 samples the ends into a fresh box, k > 1 joins the
// samples a + i (b - a) / k for odd i; *growth is the largest change of any
// bound.  Results as above.
int ag_bs_box_pwr_2(ag_spline* bs, int k, int n, ag_prc_sample_fn routine, void* data, ag_mmbox* box, double a,
                    double b, double* growth, int limit, const int* lowFlags, const int* highFlags,
                    const double* lowLimits, const double* highLimits);

// How the exact curve departs from its chord over [a, b] (clamped to the
// domain), in 9 values: out[0..2] the point at a, out[3..5] the unit chord
// direction ((1, 0, 0) for a chord shorter than AG_tol_dist), out[6] the chord's
// length, out[7] the largest distance from the chord segment (the cap's height),
// out[8] the largest sampled sin^2 of the angle between tangent and chord,
// sampling stopping at the first below 0.75.  0; 1 without a form or for a
// spline of more than 3 coordinates; -1 when an evaluation fails.  work is for
// a form's caps routine.
int ag_Bez_caps_prc(ag_spline* bs, double* out, double* work, double a, double b);

// Zeros of g (without g: the curve's first coordinate) in [a, b]: the interval
// is cut into n parts (at least 5, at most 10), each looked at for one sign
// change at its ends and midpoint, and refined by the bracketing finder.  At
// most n parameters into out, ascending; their number.  A zero on the boundary
// of two parts counts once.
int ag_bs_prc_zero(ag_spline* bs, ag_prc_scalar_fn g, void* data, int n, double* out, double a, double b);

// The feet of the perpendiculars from Q in [a, b]: at most n parameters into out,
// ascending; their number.  The form's projection routine answers when it has
// one.
int ag_prp_prc(const double* Q, ag_spline* bs, double* out, int n, double a, double b);

// The side of the plane through P with normal N that the curve lies on: 1 or -1
// (by its middle point), or 0 when it crosses the plane more than once, or once
// other than at the expected end (side -1 the start, 1 the end).
int ag_q_prc_bs_pl(const double* P, const double* N, ag_spline* bs, int side);
// The parameters where the exact curve crosses that plane, at most max, into
// out ascending: their number; 0 without a form.
int ag_x_ipl_prc_bs(const double* P, const double* N, ag_spline* bs, double* out, int max);

// Scalar routines for the zero finder: (X(t) - Q).X'(t) with Q the point data
// points to; g of the (routine, data) pair data points to (ag_prc_1d_data), or
// the curve's first coordinate without a routine.
double ag_bs_P_to_tan(ag_spline* bs, void* data, double t);
struct ag_prc_1d_data
{
    ag_spline* bs;
    ag_prc_scalar_fn g;
    void* data;
};
double ag_prc_bs_1d_f(void* data, double t);

// Sample routines for the sampling box: max(0, 1 - (T(t).D)^2) with T the unit
// tangent and D the unit direction data points to; the squared distance from
// X(t) to the segment from A to B (data holds A, then B, 3 values each).
int ag_bs_eval_sin2(ag_spline* bs, void* data, double* out, double t);
int ag_bs_dist2_seg(ag_spline* bs, void* data, double* out, double t);
