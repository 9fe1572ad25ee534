/*
 * Checks products, homogeneous transforms, axis rotations and inversion against values worked by
 * hand, and random inverses against a separate elimination. The routines take arrays of row
 * pointers, which Matrix supplies over one block of values. Inversion overwrites its input with
 * the identity, so a test that needs the input afterwards keeps a copy or knows the expected
 * result beforehand.
 */
#include "agCountingHooks.h"
#include "agMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A square or rectangular matrix with the row pointers the library takes.
class Matrix
{
public:
    Matrix(int rows, int cols) : m_cols(cols), m_values(std::size_t(rows) * cols, 0.0), m_rows(rows)
    {
        // The row pointers lead into m_values, so that vector must not be resized once they are
        // set.
        for (int i = 0; i < rows; ++i)
            m_rows[i] = &m_values[std::size_t(i) * cols];
    }
    // The first row fixes the number of columns, so the list needs at least one row and no later
    // row may be longer.
    Matrix(std::initializer_list<std::initializer_list<double>> rows)
        : Matrix(int(rows.size()), int(rows.begin()->size()))
    {
        int i = 0;
        for (const auto& row : rows) {
            int j = 0;
            for (double v : row)
                m_rows[i][j++] = v;
            ++i;
        }
    }
    // The delegated constructor builds row pointers into the new object's own values; copying the
    // pointers as they are would leave both matrices sharing the source's rows.
    Matrix(const Matrix& other) : Matrix(int(other.m_rows.size()), other.m_cols)
    {
        m_values = other.m_values;
    }

    double** rows() { return m_rows.data(); }
    double* operator[](int i) { return m_rows[i]; }
    const double* operator[](int i) const { return m_rows[i]; }
    int size() const { return int(m_rows.size()); }

private:
    int m_cols;
    std::vector<double> m_values;
    std::vector<double*> m_rows;
};

TEST(agMatrix, MatrixVectorProducts)
{
    Matrix M = {{1, 2, 3}, {4, 5, 6}};
    const double v[3] = {1, -1, 2};
    double out[2];
    // The sizes go in as columns, then rows, while ag_M_MV below takes rows first. The first row
    // gives 1 - 2 + 6 = 5 and the second 4 - 5 + 12 = 11.
    ag_M_apply(M.rows(), v, out, 3, 2);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 11);
    double again[2];
    ag_M_MV(M.rows(), v, again, 2, 3);
    EXPECT_EQ(again[0], out[0]);
    EXPECT_EQ(again[1], out[1]);
}

TEST(agMatrix, HomogeneousApply)
{
    Matrix scale = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    const double p[2] = {1, 1};
    double out[2];
    EXPECT_EQ(ag_H_apply(scale.rows(), p, out, 2, 2), 0);
    EXPECT_EQ(out[0], 1) << "w = 2 divides the doubled coordinates";
    EXPECT_EQ(out[1], 1);

    // The zero last row makes w = 0, which cannot divide: the call returns -1 and leaves the plain
    // products in out.
    Matrix flat = {{2, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    EXPECT_EQ(ag_H_apply(flat.rows(), p, out, 2, 2), -1);
    EXPECT_EQ(out[0], 2) << "not divided";

    // The last column is the translation: (1 + 3, 1 - 1) with w = 1.
    Matrix shift = {{1, 0, 3}, {0, 1, -1}, {0, 0, 1}};
    EXPECT_EQ(ag_H_apply(shift.rows(), p, out, 2, 2), 0);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 0);
}

// Rotations about an axis through a point, within 1e-15.
TEST(agMatrix, RotationAboutAnAxisThroughAPoint)
{
    // In the first case the point is (1, 0, 0) from the centre; a quarter turn makes that (0, 1,
    // 0), and adding the centre back gives (1, 1, 0). The third turn about the diagonal carries
    // the x axis onto the y axis.
    struct Case
    {
        const char* name;
        double centre[3], axis[3], angle;
        double point[3], expected[3];
    } cases[] = {
        {"quarter turn about z through (1, 0, 0)", {1, 0, 0}, {0, 0, 1}, M_PI / 2, {2, 0, 0}, {1, 1, 0}},
        {"a point on the axis stays", {1, 0, 0}, {0, 0, 1}, M_PI / 2, {1, 0, 5}, {1, 0, 5}},
        {"half turn about x through the origin", {0, 0, 0}, {1, 0, 0}, M_PI, {0, 1, 2}, {0, -1, -2}},
        {"third turn about the diagonal", {0, 0, 0}, {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)},
         2 * M_PI / 3, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix M(4, 4);
        EXPECT_EQ(ag_H_rot_pt(c.centre, c.axis, M.rows(), c.angle), 0);
        double out[3];
        ASSERT_EQ(ag_H_apply(M.rows(), c.point, out, 3, 3), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-15) << "coordinate " << i;
        EXPECT_EQ(M[3][0], 0);
        EXPECT_EQ(M[3][3], 1);
    }
}

// Entries 1 / (i + j - 1), counting from 1.
TEST(agMatrix, InverseOfTheReciprocalSumMatrix)
{
    Matrix A(3, 3), Inv(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            A[i][j] = 1.0 / (i + j + 1);
    double det = 0;
    ASSERT_EQ(ag_M_inv(A.rows(), 3, Inv.rows(), &det), 0);
    const double expected[3][3] = {{9, -36, 30}, {-36, 192, -180}, {30, -180, 180}};
    // The allowed error scales with each entry, since they range from 9 to 192 in size.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(Inv[i][j], expected[i][j], 1e-10 * std::fabs(expected[i][j])) << i << "," << j;
    EXPECT_NEAR(det, 1.0 / 2160, 1e-10 / 2160);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(A[i][j], i == j ? 1.0 : 0.0) << "A ends as the identity";
}

TEST(agMatrix, PermutationsAndSingularMatrices)
{
    // The last case finds a first pivot, but its second column is zero in every row, so
    // elimination stops there. Each matrix that cannot be inverted is expected to return 1 with a
    // determinant of 0.
    struct Case
    {
        const char* name;
        Matrix A;
        int result;
        double det;
    } cases[] = {
        {"exchange", {{0, 1}, {1, 0}}, 0, -1},
        {"dependent rows", {{1, 2}, {2, 4}}, 1, 0},
        {"1e-31 is below tol^2", {{1e-31}}, 1, 0},
        {"NaN entry", {{1, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}}, 1, 0},
        {"infinite entry", {{std::numeric_limits<double>::infinity(), 0}, {0, 1}}, 1, 0},
        {"zero column after the first", {{1, 0, 0}, {0, 0, 1}, {2, 0, 3}}, 1, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.A.size();
        Matrix Inv(n, n);
        // A starting value that no case expects shows whether the call writes the determinant on
        // failure too.
        double det = 99;
        EXPECT_EQ(ag_M_inv(c.A.rows(), n, Inv.rows(), &det), c.result);
        EXPECT_EQ(det, c.det);
        // Only the exchange matrix gets here, and it is its own inverse.
        if (c.result == 0) {
            EXPECT_EQ(Inv[0][1], 1);
            EXPECT_EQ(Inv[1][0], 1);
            EXPECT_EQ(Inv[0][0], 0);
        }
    }
    double det = 0;
    // With size 0 the null row arrays are accepted and the determinant is the empty product, 1.
    EXPECT_EQ(ag_M_inv(nullptr, 0, nullptr, &det), 0);
    EXPECT_EQ(det, 1);
}

// Seeded random diagonally dominant matrices up to 8 x 8: A . Inv within 1e-12 of
// the identity, and the determinant against the product of the pivots of an
// elimination in long double.
TEST(agMatrix, RandomWellConditionedInverses)
{
    std::mt19937 rng(3803);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    for (int n = 1; n <= 8; ++n) {
        for (int trial = 0; trial < 50; ++trial) {
            SCOPED_TRACE("n=" + std::to_string(n) + " trial " + std::to_string(trial));
            Matrix A(n, n);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j)
                    A[i][j] = entry(rng);
                // The other entries of a row add up to at most n - 1 in size, while the diagonal
                // ends at n or more, so the matrix is strictly dominant and has an inverse. The
                // random sign gives determinants of both signs.
                A[i][i] += (entry(rng) < 0 ? -1 : 1) * (n + 1.0);
            }
            // Taken before the call, because the product check and the reference elimination both
            // need the entries that inversion overwrites.
            Matrix original(A), Inv(n, n);
            double det;
            ASSERT_EQ(ag_M_inv(A.rows(), n, Inv.rows(), &det), 0);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double s = 0;
                    for (int k = 0; k < n; ++k)
                        s += original[i][k] * Inv[k][j];
                    ASSERT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
                }
            // Diagonal dominance needs no pivoting: the determinant is the product of
            // the diagonal of the eliminated matrix.
            std::vector<long double> U(std::size_t(n) * n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    U[std::size_t(i) * n + j] = original[i][j];
            long double reference = 1;
            for (int k = 0; k < n; ++k) {
                // Row k is final by now, so its diagonal entry is the pivot; dominance keeps it
                // from being zero for the division below.
                reference *= U[std::size_t(k) * n + k];
                for (int i = k + 1; i < n; ++i) {
                    const long double f = U[std::size_t(i) * n + k] / U[std::size_t(k) * n + k];
                    for (int j = k; j < n; ++j)
                        U[std::size_t(i) * n + j] -= f * U[std::size_t(k) * n + j];
                }
            }
            ASSERT_NEAR(det, double(reference), 1e-12 * std::fabs(double(reference)));
        }
    }
}

// B has zeros; its inverse A has none and is rounded.  Inverting A gives entries
// within rounding of B's zeros, which come back as exact zeros.
TEST(agMatrix, InverseEntriesNearZeroAreExactlyZero)
{
    const double B[3][3] = {{3, 0, 1}, {1, 7, 0}, {0, 2, 5}};
    // The inverse of B by its adjugate: det B = 107.
    const double adjugate[3][3] = {{35, 2, -7}, {-5, 15, 1}, {2, -6, 21}};
    Matrix A(3, 3), Inv(3, 3);
    // Row one of B times column one of the adjugate is 3 * 35 + 0 * -5 + 1 * 2 = 107, so dividing
    // by 107 gives the inverse of B. Inverting that must return B, with determinant 1 / 107.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            A[i][j] = adjugate[i][j] / 107.0;
    double det;
    ASSERT_EQ(ag_M_inv(A.rows(), 3, Inv.rows(), &det), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (B[i][j] == 0)
                EXPECT_EQ(Inv[i][j], 0.0) << i << "," << j;
            else
                EXPECT_NEAR(Inv[i][j], B[i][j], 1e-13) << i << "," << j;
        }
    EXPECT_NEAR(det, 1.0 / 107, 1e-15);
}

TEST(agMatrix, AllocatesNothing)
{
    agCountingHooks hooks;
    // These matrices hold their values in standard vectors, which do not use the library's hooks
    // and so add nothing to the count.
    Matrix A = {{4, 1}, {2, 3}}, Inv(2, 2), M(4, 4);
    double det;
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, p[3] = {1, 2, 3};
    double out[3];
    ag_M_inv(A.rows(), 2, Inv.rows(), &det);
    ag_H_rot_pt(c, axis, M.rows(), 1.0);
    ag_H_apply(M.rows(), p, out, 3, 3);
    EXPECT_EQ(hooks.allocations(), 0);
}

} // namespace
