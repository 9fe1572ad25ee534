#pragma once

// Scalar functions of parameters.

// x to the power n: 1 for n = 0, the reciprocal of x^-n for n < 0.
double ag_pow(int n, double x);

// lo when x < lo, else the smaller of hi and x.
double ag_fn_rlimit(double x, double lo, double hi);
// Clamps *x into [lo, hi]: -1 when it was at or below lo, 1 at or above hi, else 0.
int ag_fn_rtrim(double* x, double lo, double hi);
// x taken into [lo, hi) modulo hi - lo.
double ag_fn_rmod(double x, double lo, double hi);

// Shifts *t by whole periods hi - lo into the closed interval [lo, hi].  A value
// that lay at or above hi and lands on lo goes to hi instead.  A period that is
// not positive and finite, or a parameter that is not finite, leaves *t as it is.
void ag_period_shift(double* t, double lo, double hi);

// Maps a parameter of [0, 1] onto [a, b] in place: 0, or 1 leaving *t when t is
// null or *t holds 1e15 (the library's "no parameter").
int ag_01_to_ab(double* t, double a, double b);
