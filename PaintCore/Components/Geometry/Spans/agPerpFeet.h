#pragma once

// The feet of the perpendiculars from a point on a span in power form (a
// one-span spline of ag_bs_Bez_to_pow): the parameters, ends included, where
// (X(t) - P).X'(t) = 0 for the span's point X(t).  A rational span is taken as
// homogeneous, the condition multiplied out by its weight polynomial.
struct ag_spline;

// P has the span's dim coordinates and range holds (r0, r1).  For AG_POWER the
// range and the results are knot values of the span's interval [a, b]; for the
// other power types, values of the polynomial's own variable; for a span with
// a precision form, fractions of [a, b] (at most 99 results then).  roots needs
// room for 2m + 1 values (3m + 1 when rational).  The number of feet in
// ascending order; -1 when every parameter is one (a circle about P), and also
// when work records cannot be had.
int ag_prp_pow(const double* P, ag_spline* span, const double* range, double* roots);
