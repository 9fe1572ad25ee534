#pragma once

// The evaluation and close-point slots of the spline and curve classes, which
// the generic entries (agEvalEntries.h) reach.
//
// Evaluation from a side: at a break point (a knot within rounding of t) side 1
// or 0 takes the span that starts there and side -1 the one that ends there.
// Results: -1 on failure, 1 when t sits on a break point at which the
// derivatives asked for are not continuous (a knot of multiplicity h with
// degree - h < nder, or a joint between two splines of a curve), else 0.  The
// ends of an open spline or curve are no break points.

struct ag_ob;

int ag_eval_bs_side(ag_ob* bs, int side, int nder, double** P, double t);
int ag_eval_crv_side(ag_ob* crv, int side, int nder, double** P, double t);

// The parameter of the point nearest to P into *t: 0, or -1 when P is not
// finite or nothing was found.  A polynomial segment (one span of degree 1) is
// projected in closed form and clamped to its ends.
int ag_close_point_bs(ag_ob* bs, const double* P, double* t);
int ag_close_point_crv(ag_ob* crv, const double* P, double* t);
