/*
 * Applies matrices to vectors and points, builds a rotation about an axis through a point, and
 * inverts square matrices by Gauss-Jordan elimination. Matrices are arrays of row pointers acting
 * on column vectors, and the caller owns the storage. The inversion works inside its input matrix,
 * so a caller that still needs it must pass a copy.
 */
#include "agMatrix.h"

#include "agTolerance.h"

#include <cmath>
#include <utility>

// out must not overlap v, because v is read again for each row.
void ag_M_apply(const double* const* M, const double* v, double* out, int ncols, int nrows)
{
    for (int i = 0; i < nrows; ++i) {
        double s = 0.0;
        for (int j = 0; j < ncols; ++j)
            s += M[i][j] * v[j];
        out[i] = s;
    }
}

void ag_M_MV(const double* const* M, const double* v, double* out, int nrows, int ncols)
{
    ag_M_apply(M, v, out, ncols, nrows);
}

// H needs n + 1 rows and dim + 1 columns; p is extended by a last coordinate of 1. Row n is formed
// from p after out is written, so the two must be separate arrays. On -1, out already holds the
// undivided values.
int ag_H_apply(const double* const* H, const double* p, double* out, int dim, int n)
{
    auto row = [&](int i) {
        double s = 0.0;
        for (int j = 0; j < dim; ++j)
            s += H[i][j] * p[j];
        return s + H[i][dim];
    };
    for (int i = 0; i < n; ++i)
        out[i] = row(i);
    const double w = row(n);
    if (w == 0.0)
        return -1;
    for (int i = 0; i < n; ++i)
        out[i] /= w;
    return 0;
}

// The axis must have unit length and the angle is in radians, counterclockwise when seen from the
// tip of the axis. With centre (1, 0, 0), the z axis and a quarter turn, the point (2, 0, 0) goes
// to (1, 1, 0).
int ag_H_rot_pt(const double* centre, const double* axis, double* const* M, double angle)
{
    const double x = axis[0], y = axis[1], z = axis[2];
    const double c = std::cos(angle), s = std::sin(angle), g = 1.0 - c;
    const double R[4][4] = {
        {x * x * g + c, x * y * g - z * s, x * z * g + y * s, 0.0},
        {x * y * g + z * s, y * y * g + c, y * z * g - x * s, 0.0},
        {x * z * g - y * s, y * z * g + x * s, z * z * g + c, 0.0},
        {0.0, 0.0, 0.0, 1.0},
    };
    const double to[4][4] = {{1, 0, 0, centre[0]}, {0, 1, 0, centre[1]}, {0, 0, 1, centre[2]}, {0, 0, 0, 1}};
    const double from[4][4] = {{1, 0, 0, -centre[0]}, {0, 1, 0, -centre[1]}, {0, 0, 1, -centre[2]}, {0, 0, 0, 1}};

    // M = T(centre) . R . T(-centre), as two products in that order.
    double TR[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += to[i][k] * R[k][j];
            TR[i][j] = sum;
        }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += TR[i][k] * from[k][j];
            M[i][j] = sum;
        }
    return 0;
}

// Each row operation on A is repeated on Inv, which starts as the identity, so Inv is the inverse
// once A has become the identity. On a return of 1 for a singular matrix, both are left partly
// processed and *det is 0.
int ag_M_inv(double* const* A, int n, double* const* Inv, double* det)
{
    double unwanted;
    if (!det)
        det = &unwanted;
    if (n <= 0) {
        *det = 1.0;
        return 0;
    }
    // A NaN would pass every pivot test and run through the elimination.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (!std::isfinite(A[i][j])) {
                *det = 0.0;
                return 1;
            }

    const double tol = 100.0 * AG_tol_mach;
    auto flushed = [tol](double v) { return std::fabs(v) < tol ? 0.0 : v; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Inv[i][j] = i == j ? 1.0 : 0.0;
    double d = 1.0;

    for (int k = 0; k < n; ++k) {
        int pivot = k;
        double S = 0.0;
        for (int i = k; i < n; ++i) {
            const double a = std::fabs(A[i][k]);
            S += a;
            if (a > std::fabs(A[pivot][k]))
                pivot = i;
        }
        // The first column has not been scaled yet, so it gets a much smaller threshold than the
        // later ones.
        if (k == 0 ? S < tol * tol * n : S < tol * (n - k)) {
            *det = 0.0;
            return 1;
        }
        if (pivot != k) {
            for (int j = k; j < n; ++j)
                std::swap(A[k][j], A[pivot][j]);
            for (int j = 0; j < n; ++j)
                std::swap(Inv[k][j], Inv[pivot][j]);
            d = -d;
        }
        // The rows below are brought to a common size, so that the singular test of
        // the next column is relative.
        if (k + 1 < n) {
            // The factor makes the average size in column k equal to 1, and dividing d by it keeps
            // the determinant true. For rows (2, 1) and (6, 5), the swap gives d = -1 and f = 2 /
            // 8 = 0.25, so d = -4; the pivots 6 and -1/6 then bring it to 4.
            const double f = (n - k) / S;
            for (int i = k + 1; i < n; ++i) {
                for (int j = k; j < n; ++j)
                    A[i][j] *= f;
                for (int j = 0; j < n; ++j)
                    Inv[i][j] *= f;
                d /= f;
            }
        }
        const double p = A[k][k];
        A[k][k] = 1.0;
        for (int j = k + 1; j < n; ++j)
            A[k][j] /= p;
        for (int j = 0; j < n; ++j)
            Inv[k][j] /= p;
        d *= p;
        // Clearing the column above the pivot as well as below it makes a back substitution
        // unnecessary. Tiny remainders become exact zeros, so rounding noise does not pass for a
        // pivot.
        for (int i = 0; i < n; ++i) {
            if (i == k)
                continue;
            const double q = A[i][k];
            A[i][k] = 0.0;
            for (int j = k + 1; j < n; ++j)
                A[i][j] = flushed(A[i][j] - A[k][j] * q);
            for (int j = 0; j < n; ++j)
                Inv[i][j] = flushed(Inv[i][j] - Inv[k][j] * q);
        }
    }
    *det = d;
    return 0;
}
