#pragma once

// Real zeros of polynomials in power form, c[0] + c[1] x + .. + c[deg] x^deg,
// inside [lo, hi].  Degree -1 is the zero polynomial.  The zeros of the
// derivative split the interval into monotonic pieces; each piece with a change of
// sign holds one zero, which the bracketing root finder polishes.  Zeros are
// written in ascending order, at most deg + 2 of them (interior zeros and the two
// ends); incl_lo and incl_hi say whether a zero at an end is reported.
// Coefficients or ends that are not finite give no zeros.

// Recursive on the derivative; no heap up to degree 20.  The number of zeros, or
// -1 when the polynomial vanishes on the interval within its tolerance (or work
// storage cannot be had).
int ag_ply_zero(const double* c, int deg, int incl_lo, int incl_hi, double* zeros, double lo, double hi);

// The same from a table of all derivatives built once; no heap up to degree 32.
// -1 also for a negative degree or when work storage cannot be had; nothing is
// written to the list then.
int ag_ply_zero_x(const double* c, int deg, int incl_lo, int incl_hi, double* zeros, double lo, double hi);

// 1 when the polynomial has a zero within AG_tol_knot of x, else 0.
int ag_q_ply_zero(const double* c, int deg, double x);

// The polynomial's value at x by nested multiplication; 0 for degree -1.
double ag_horner1(const double* c, int deg, double x);

// 1 when value > tol, -1 when value < -tol, else 0.
int ag_sign_tol(double value, double tol);
