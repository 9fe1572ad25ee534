#pragma once

// Small dense matrices given as arrays of row pointers.  Outputs must be arrays
// other than the vector read; nothing here allocates.

// out[i] = row i of M . v over ncols entries, for i < nrows.
void ag_M_apply(const double* const* M, const double* v, double* out, int ncols, int nrows);
// The same product with the counts in the other order.
void ag_M_MV(const double* const* M, const double* v, double* out, int nrows, int ncols);

// Applies the (n + 1) x (dim + 1) homogeneous matrix H to the point p of dim
// coordinates, writing n coordinates: 0, or -1 with out not divided when the
// homogeneous weight comes out 0.
int ag_H_apply(const double* const* H, const double* p, double* out, int dim, int n);

// Fills the 4 x 4 matrix M with the rotation by angle radians, counter-clockwise
// seen from the axis tip, about the unit axis through centre (3 doubles each).
// Returns 0.
int ag_H_rot_pt(const double* centre, const double* axis, double* const* M, double angle);

// Inverts the n x n matrix A into Inv (rows already allocated) and writes A's
// determinant; A is destroyed.  0, or 1 with determinant 0 when A is numerically
// singular or holds an entry that is not finite.  n <= 0 gives 0 and determinant 1.
int ag_M_inv(double* const* A, int n, double* const* Inv, double* det);
