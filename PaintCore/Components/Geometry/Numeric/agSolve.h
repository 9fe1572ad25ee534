#pragma once

// Solvers of tiny dense systems and quadratics.  Each has its own rule for
// refusing an ill-conditioned problem, on which iterative steps rely to fall back or
// stop; every refusal leaves a defined output.

// a x + b y = c, d x + e y = f: 1 with X = (x, y), or 0 with X = (0, 0) unless both
// components come out below 1e10 in magnitude.
int ag_slv_2x2(double X[2], double a, double b, double c, double d, double e, double f);

// x0 U + x1 V + x2 W = R for the columns U, V, W (3 doubles each), from the
// determinants of the columns: 0 with X, or 1 with X = 0 when the determinant,
// always written to *det, is exactly 0.
int ag_slv_eqn3(const double* U, const double* V, const double* W, const double* R, double* X, double* det);

// M x = rhs for the n x n matrix M given by row pointers, with row equilibration
// and partial pivoting: 1 with X, or 0 when the system is singular within
// tolerance or holds an entry that is not finite.  M's rows, their order in the
// pointer array and rhs are left as the elimination changed them.  X may be rhs.
int ag_slv_nxn(double** M, double* rhs, double* X, int n);

// Real zeros of a x^2 + b x + c, ascending: their number (0, 1 or 2), or -1 when
// the polynomial vanishes.
int ag_quad_zero(double zeros[2], double a, double b, double c);

// Directions (x, y) with a x^2 + b x y + c y^2 = 0, of unit length and ordered by
// their second component: the number of distinct ones (0, 1 or 2, p = q for 1), or
// -1 with p = q = 0 when every direction solves it.
int ag_slv_quad_hom_tol(double p[2], double q[2], double a, double b, double c, double tol);

// The parameter step (du, dv) in the tangent plane of a surface at Q, spanned by
// Su and Sv, that best moves towards P (3-D): 1 with the step, or 0 with (0, 0)
// when both tangents vanish.  With one tangent vanishing it steps along the other.
int ag_tanpl_duv(const double* P, const double* Q, const double* Su, const double* Sv, double step[2]);
