#pragma once

// Evaluation of a one-span spline whose control nodes hold the coefficients
// a_0 .. a_m of its polynomial in ascending powers of the local parameter
// (homogeneous when rational): u = (t - t0) / (t1 - t0) over the span's knots
// t0 and t1, or u = t for type 102 (AG_POWER01).  Results as ag_eval_span's
// (agEvalSpan.h), derivatives taken with respect to t.

struct ag_cpoint;
struct ag_spline;

// Position and nd derivatives by nested multiplication.  A rational span whose
// weight at t is below AG_tol_mach in magnitude is not divided by it: the
// results are then the homogeneous values.  0, or -1 for a missing spline, a
// parameter that is not finite or a span short of its coefficients.
int ag_eval_pow(double t, int nd, ag_spline* bs, ag_cpoint* out);

// The first derivative alone into D1: 0, or -1 as above.
int ag_eval_pow_dP(ag_spline* bs, double* D1, double t);

// The Taylor polynomial: the sum of c[k] x^k / k! for k = 0 .. n.
double ag_eval_taylor_fn_0(const double* c, int n, double x);
