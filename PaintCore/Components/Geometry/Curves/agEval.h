#pragma once

// Evaluation of curves and splines at a parameter: the span that holds t is
// found (agSearch.h has the other searches), then evaluated (agEvalSpan.h).
// Results go into a chain of points, one per order, position first; rational
// curves come back in Euclidean coordinates.  A parameter outside the domain is
// no failure: an open curve continues its first or last span, a closed one
// wraps t into its domain.  The search starts from the span found last (the
// curve's bs and the spline's node), so evaluations along a curve take a
// constant number of steps; it writes that state into the records.

struct ag_cnode;
struct ag_cpoint;
struct ag_curve;
struct ag_ob;
struct ag_spline;

// Sets the curve's bs and that spline's node to the span that holds *t, after
// wrapping *t (written back) for a closed curve.  At a knot inside the curve
// the span that starts there is taken; at the domain's end, the last span.
// 1 when *t lies in the domain, 0 outside it; -1 for a missing curve, first
// spline or parameter, or a parameter that is not finite.
int ag_set_crv_t(ag_curve* crv, double* t);

// On a spline of more than 8 spans with its knots in order, the last node from
// node0 to the start of the last span whose knot is at most t, found by halving
// an index of the spans kept in the spline's sub-structure (made at the first
// call, cleared by every edit of the chain): first over the knots it keeps,
// from a guess by their spread, the answer checked against the nodes' knots,
// then over those where a knot was written since; null on a shorter spline or
// one whose knots are out of order.
ag_cnode* ag_find_span_indexed(ag_spline* bs, double t);

// Position and nd derivatives at t: the domain flag of ag_set_crv_t, or -1 when
// the search or the span's evaluation fails.
int ag_eval_crv(double t, int nd, ag_curve* crv, ag_cpoint* out);
// The same for a spline on its own (through a curve record of one spline).
int ag_eval_bs(double t, int nd, ag_spline* bs, ag_cpoint* out);

// Through the generic evaluation entries: position; position and first
// derivative; up to the second; the unit tangent; position and unit tangent.
int ag_eval_crv_0(ag_curve* crv, double* P, double t);
int ag_eval_crv_1(ag_curve* crv, double* P, double* D1, double t);
void ag_eval_crv_t(ag_curve* crv, double* T, double t);
int ag_eval_bs_0(ag_spline* bs, double* P, double t);
int ag_eval_bs_1(ag_spline* bs, double* P, double* D1, double t);
int ag_eval_bs_2(ag_spline* bs, double* P, double* D1, double* D2, double t);
int ag_eval_bs_0_t(ag_spline* bs, double* P, double* T, double t);
