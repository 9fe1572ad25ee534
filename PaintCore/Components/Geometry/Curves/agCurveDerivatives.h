#pragma once

// Derivatives along curves seen in another frame: y as a function of x in a
// plane frame, and the point of one curve that projects onto another.

struct ag_cpoint;

// A curve's position and derivatives C_0 .. C_n (a chain, n <= 4) seen in the
// frame of origin O and axes X, Y: the derivatives of y with respect to x, orders
// 0 .. n, into out[0..n], where x = (C - O).X and y = (C - O).Y.  inverse
// (optional) receives the derivatives of the inverse function t(x), orders 0 ..
// n, with inverse[0] = x.  With n below 0 only inverse[0] is written, as
// value - O.X for the x-coordinate value given.  0, or -1 for n above 4, a
// missing vector or chain point, or a curve moving at right angles to X.
int ag_der1_crv_xy(ag_cpoint* C, int n, const double* O, const double* X, const double* Y, double* out,
                   double value, double* inverse, int dim);

// Type 1: the point R(t) = P(s(t)) of curve P whose difference to Q(t) stays
// perpendicular to Q'(t), with its derivatives.  The chains hold P_0 .. P_n,
// Q_0 .. Q_(n+1) and the outputs R_0 .. R_n, n <= 2.  *error is cleared, and set
// when P'.Q' vanishes, in which case only R_0 is written.  Other types (and n
// outside 0..2) leave the outputs untouched.
void ag_D_cv_prj_cv(ag_cpoint* P, ag_cpoint* Q, ag_cpoint* R, int n, int dim, int type, int* error);
