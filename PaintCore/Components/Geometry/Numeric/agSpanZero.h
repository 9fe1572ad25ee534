#pragma once

// Real zeros of one span's control polynomial b[0..deg] over its knot interval
// [t0, t1] (the polynomial sum b[i] B(i, deg)(s) of the span's basis, with
// s = (x - t0) / (t1 - t0)), found through the table of its forward differences,
// whose rows have the signs of the derivatives.  The number of zeros, written
// ascending (at most deg + 2), t0 and t1 only when incl_lo and incl_hi are set;
// -1 for a degree outside 1 .. 32 or when work storage cannot be had.  No heap up
// to degree 5.  Coefficients or ends that are not finite give no zeros.
int ag_Bez_zero(const double* b, int deg, int incl_lo, int incl_hi, double* zeros, double t0, double t1);
