#pragma once

// Arc length of curves, splines, spans and pieces of spans.  Lengths are
// integrals of the speed by extrapolated trapezoid sums, except where a closed
// form exists: straight spans and circular-arc splines (type AG_BS_CIRCLE).
//
// A spline keeps its last measurement, the total and every non-empty span's
// length, as its length record (agCurveRecords.h) in its sub list under
// AG_SUB_LENGTH.  A later measurement whose tolerance is not finer than the
// kept one by AG_tol_dist or more is answered from the record without any
// evaluation, which is what makes the point at a distance and the distance to
// a parameter (agArcDistance.h) cost a list walk.  Editing a spline clears the
// record with the rest of its sub list.
//
// Measurement moves the spline's node (to the last span measured) and writes its
// sub list: one thread at a time per spline.

#include "agLimits.h"

struct ag_curve;
struct ag_spline;

// The integrand of ag_integ_fn: a value at t of whatever context it was given.
using agIntegrand = double (*)(void* context, double t);

// The length of the curve, each spline measured to max(tol, AG_tol_dist) over the
// spline count.  *errors (optional) counts the splines whose measurement reported
// trouble.  0 for a missing curve.
double ag_len_crv(ag_curve* crv, int* errors, double tol);

// The tolerance each spline of the curve is measured to in ag_len_crv, so that
// the queries along the curve find the splines' kept lengths.
double AGI_crv_spline_tol(const ag_curve* crv, double tol);

// The length of the spline, building its length record or answering from it;
// a tolerance of 0 or below is AG_tol_dist.  *errors (optional) counts the spans
// that did not converge.  0 for a missing spline.
double ag_len_bs(ag_spline* bs, int* errors, double tol);

// The length of the span at the spline's node; *flag (optional) 1 when the
// integration did not converge, else 0.  0 for a missing spline or an empty span.
double ag_len_sp(ag_spline* bs, int* flag, double tol);

// The length of the current span's curve from t0 to t1 (both inside the span),
// by integration; *flag as for ag_len_sp.
double ag_len_seg_Rom(ag_spline* bs, int* flag, double t0, double t1, double tol);

// The length of the circular arc from P0 through P1 to P2: 0 when P1 lies on an
// end point, |P0P1| + |P1P2| for nearly collinear points with P1 between, the
// full circle when the ends meet.
double ag_len_carc_3pt(const double* P0, const double* P1, const double* P2, int dim);

// The integral of f over [a, b] by trapezoid sums with the interval count
// doubled from row to row, extrapolated, for at most 20 rows; converged when two
// extrapolations of a row agree within max(tol, AG_tol_mach).  0 with *result
// the integral; 1 when it did not converge (*result the last extrapolation) or
// when f gave a value that is not finite (the integration then stops at once,
// *result the last finite extrapolation or 0).
int ag_integ_fn(agIntegrand f, void* context, double* result, double a, double b, double tol);

// The speed of the span at its spline's node at t: the norm of the first
// derivative.  context is an agLengthContext.
double ag_len_integrand(void* context, double t);

// The integration context of ag_len_integrand, set up by ag_len_context.
struct agLengthContext
{
    ag_spline* bs;
    double P[AG_MAX_DIM];
    double D[AG_MAX_DIM];
};
void ag_len_context(agLengthContext* context, ag_spline* bs);

// The integrand evaluations made since the process started: what a measurement
// cost, for tests and benchmarks.
long AGI_len_integrand_calls();
