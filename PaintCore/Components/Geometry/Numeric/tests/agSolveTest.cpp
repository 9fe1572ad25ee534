/*
 * Checks the small equation solvers against hand-worked tables and seeded random problems. The
 * tables pin the return codes, the order of the zeros and what several solvers leave in their
 * output arrays when they refuse. The random tests either build a system from a chosen solution or
 * compare with a long double evaluation of the same coefficients. Success codes differ between the
 * solvers: ag_slv_eqn3 returns 0, while ag_slv_2x2 and ag_slv_nxn return 1.
 */
#include "agCountingHooks.h"
#include "agSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(agSolve, TwoByTwo)
{
    struct Case
    {
        const char* name;
        // A row reads a x + b y = c and d x + e y = f, so the right sides sit third and sixth. The
        // general case is 2x + y = 5 and x - y = 1, solved by (2, 1).
        double a, b, c, d, e, f;
        int result;
        double x, y;
    } cases[] = {
        {"identity", 1, 0, 2, 0, 1, 3, 1, 2, 3},
        {"all ones", 1, 1, 1, 1, 1, 1, 0, 0, 0},
        {"general", 2, 1, 5, 1, -1, 1, 1, 2, 1},
        // det 1e-12 and a solution component of 1e12.
        {"nearly singular", 1, 1, 2, 1, 1 + 1e-12, 2 + 1, 0, 0, 0},
        // A component just below 1e10 passes.
        {"large but accepted", 1e-9, 0, 9.9, 0, 1, 1, 1, 9.9e9, 1},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a refused system still has X written: both components must
        // come back as 0.
        double X[2] = {-1, -1};
        EXPECT_EQ(ag_slv_2x2(X, c.a, c.b, c.c, c.d, c.e, c.f), c.result) << c.name;
        // The factor 1 + |x| keeps the bound usable at both ends: 1e-15 where 0 is expected, about
        // 1e-5 at 9.9e9, which is some 5 units in the last place there.
        EXPECT_NEAR(X[0], c.x, 1e-15 * (1 + std::fabs(c.x))) << c.name;
        EXPECT_NEAR(X[1], c.y, 1e-15 * (1 + std::fabs(c.y))) << c.name;
    }
}

TEST(agSolve, ThreeByThreeFromColumns)
{
    // U, V and W are matrix columns, so X satisfies X[0] U + X[1] V + X[2] W = R. Unit columns
    // hand R back unchanged, which permits exact comparison.
    const double U[3] = {1, 0, 0}, V[3] = {0, 1, 0}, W[3] = {0, 0, 1}, R[3] = {4, -5, 6};
    double X[3], det = 0;
    EXPECT_EQ(ag_slv_eqn3(U, V, W, R, X, &det), 0);
    EXPECT_EQ(det, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(X[i], R[i]);

    double Y[3] = {7, 7, 7};
    // Passing V twice makes the determinant exactly 0; the 7s must then be overwritten with zeros.
    EXPECT_EQ(ag_slv_eqn3(U, V, V, R, Y, &det), 1) << "two equal columns";
    EXPECT_EQ(det, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Y[i], 0);
}

TEST(agSolve, NByNPivotsAndRefuses)
{
    {
        // The leading 0 cannot serve as a pivot, so the rows must change places. The equations say
        // x1 = 2 and x0 = 3.
        double r0[2] = {0, 1}, r1[2] = {1, 0};
        double* M[2] = {r0, r1};
        double rhs[2] = {2, 3}, X[2];
        EXPECT_EQ(ag_slv_nxn(M, rhs, X, 2), 1);
        EXPECT_EQ(X[0], 3);
        EXPECT_EQ(X[1], 2);
        EXPECT_EQ(M[0], r1) << "the row pointers were exchanged";
    }
    struct Case
    {
        const char* name;
        double rows[2][2];
        double rhs[2];
    } refused[] = {
        {"a zero row", {{1, 2}, {0, 0}}, {1, 1}},
        {"dependent rows", {{1, 2}, {2, 4}}, {1, 2}},
        {"a NaN entry", {{1, kNaN}, {0, 1}}, {1, 1}},
        {"a NaN right side", {{1, 0}, {0, 1}}, {kNaN, 1}},
        {"an infinite entry", {{std::numeric_limits<double>::infinity(), 0}, {0, 1}}, {1, 1}},
        {"a right side far beyond the row", {{1e-20, 0}, {0, 1}}, {1e200, 1}},
    };
    // The reference is not const because M hands the solver mutable pointers into the case's own
    // rows. In the last case the quotient 1e200 / 1e-20 = 1e220 would still be a finite double,
    // yet the system must be refused.
    for (Case& c : refused) {
        double* M[2] = {c.rows[0], c.rows[1]};
        double X[2] = {5, 5};
        EXPECT_EQ(ag_slv_nxn(M, c.rhs, X, 2), 0) << c.name;
    }
}

// Seeded random diagonally dominant systems built from a chosen solution, the
// right side formed in long double: every solver of the size gives the solution
// within 1e-12 relative (to the largest component).
TEST(agSolve, RandomWellConditionedSystems)
{
    std::mt19937 rng(3804);
    std::uniform_real_distribution<double> entry(-1.0, 1.0), component(-100.0, 100.0);
    for (int n : {2, 3, 6}) {
        for (int trial = 0; trial < 1000; ++trial) {
            SCOPED_TRACE("n=" + std::to_string(n) + " trial " + std::to_string(trial));
            std::vector<double> A(std::size_t(n) * n), x(n), rhs(n);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j)
                    A[std::size_t(i) * n + j] = entry(rng);
                // The shift leaves the diagonal at least n - 0.5 in magnitude, while the other n -
                // 1 entries of the row sum to at most n - 1. For n = 3 that is 2.5 against 2, so
                // no draw is singular.
                A[std::size_t(i) * n + i] += (entry(rng) < 0 ? -1 : 1) * (n + 0.5);
                x[i] = component(rng);
            }
            double largest = 0;
            for (int i = 0; i < n; ++i) {
                long double s = 0;
                for (int j = 0; j < n; ++j)
                    s += (long double)A[std::size_t(i) * n + j] * x[j];
                rhs[i] = double(s);
                largest = std::fmax(largest, std::fabs(x[i]));
            }
            const double tolerance = 1e-12 * largest;

            // The solver works on copies, since it may reorder or overwrite its input and the 2 x
            // 2 and 3 x 3 checks below still need A and rhs.
            std::vector<double> work(A), b(rhs), X(n);
            std::vector<double*> rows(n);
            for (int i = 0; i < n; ++i)
                rows[i] = &work[std::size_t(i) * n];
            ASSERT_EQ(ag_slv_nxn(rows.data(), b.data(), X.data(), n), 1);
            for (int i = 0; i < n; ++i)
                ASSERT_NEAR(X[i], x[i], tolerance) << "n x n, component " << i;

            if (n == 2) {
                double Y[2];
                ASSERT_EQ(ag_slv_2x2(Y, A[0], A[1], rhs[0], A[2], A[3], rhs[1]), 1);
                for (int i = 0; i < 2; ++i)
                    ASSERT_NEAR(Y[i], x[i], tolerance) << "2 x 2, component " << i;
            }
            if (n == 3) {
                // A is stored row by row, so a column takes every third entry.
                const double U[3] = {A[0], A[3], A[6]}, V[3] = {A[1], A[4], A[7]}, W[3] = {A[2], A[5], A[8]};
                double Y[3], det;
                ASSERT_EQ(ag_slv_eqn3(U, V, W, rhs.data(), Y, &det), 0);
                for (int i = 0; i < 3; ++i)
                    ASSERT_NEAR(Y[i], x[i], tolerance) << "3 x 3, component " << i;
            }
        }
    }
}

TEST(agSolve, Quadratics)
{
    struct Case
    {
        const char* name;
        double a, b, c;
        int count;
        // Zeros are expected in ascending order, also for a negative leading term: -2x^2 + 2x + 4
        // gives -1, then 2. Entries beyond count are fillers and are not compared.
        double z0, z1;
    } cases[] = {
        {"two zeros", 1, -3, 2, 2, 1, 2},
        {"double zero", 1, -2, 1, 1, 1, 0},
        {"no real zero", 1, 0, 1, 0, 0, 0},
        {"linear", 0, 2, -4, 1, 2, 0},
        {"zero polynomial", 0, 0, 0, -1, 0, 0},
        {"non-zero constant", 0, 0, 3, 0, 0, 0},
        {"negative leading term", -2, 2, 4, 2, -1, 2},
        {"zero root", 1, 5, 0, 2, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double z[2] = {99, 99};
        ASSERT_EQ(ag_quad_zero(z, c.a, c.b, c.c), c.count);
        if (c.count >= 1) {
            EXPECT_EQ(z[0], c.z0);
        }
        if (c.count == 2) {
            EXPECT_EQ(z[1], c.z1);
        }
    }
}

// |a - b| in units of the last place of the reference b.
double ulpDistance(double a, double b)
{
    // The gap to the next double above |b|, for example 2^-52 at b = 1.
    const double ulp = std::nextafter(std::fabs(b), INFINITY) - std::fabs(b);
    return std::fabs(a - b) / ulp;
}

// Seeded random quadratics with roots of opposite signs, so that no step
// cancels: the zeros agree with the closed form of the same coefficients in long
// double within 4 ulp.
TEST(agSolve, RandomQuadraticsAgainstTheClosedForm)
{
    std::mt19937 rng(3805);
    std::uniform_real_distribution<double> magnitude(-3.0, 3.0), unit(0.0, 1.0);
    for (int trial = 0; trial < 10000; ++trial) {
        const double r1 = -std::pow(10.0, magnitude(rng)), r2 = std::pow(10.0, magnitude(rng));
        const double a = (unit(rng) < 0.5 ? -1 : 1) * std::pow(10.0, magnitude(rng));
        // Rounding b and c moves the zeros slightly off r1 and r2, so the reference is computed
        // from a, b and c instead of the chosen roots.
        const double b = -a * (r1 + r2), c = a * r1 * r2;
        const long double la = a, lb = b, lc = c;
        const long double root = std::sqrt(lb * lb - 4 * la * lc);
        // The sign is picked so that b and the root add in magnitude; the other zero follows from
        // the product c / a. With a = 1, b = 1, c = -6 the root is 5, q = -3, and the zeros are -3
        // and -6 / -3 = 2.
        const long double q = lb > 0 ? -(lb + root) / 2 : (root - lb) / 2;
        long double x1 = q / la, x2 = lc / q;
        if (x1 > x2)
            std::swap(x1, x2);
        double z[2];
        ASSERT_EQ(ag_quad_zero(z, a, b, c), 2) << "trial " << trial;
        const double e0 = ulpDistance(z[0], double(x1)), e1 = ulpDistance(z[1], double(x2));
        ASSERT_LE(e0, 4.0) << "trial " << trial;
        ASSERT_LE(e1, 4.0) << "trial " << trial;
    }
}

TEST(agSolve, HomogeneousQuadratics)
{
    const double s = std::sqrt(0.5);
    struct Case
    {
        const char* name;
        double a, b, c;
        int result;
        // Directions have unit length and a fixed sign. A single direction is expected in both p
        // and q, and zeros in both when the result is 0 or -1.
        double p[2], q[2];
    } cases[] = {
        {"x y = 0", 0, 1, 0, 2, {1, 0}, {0, 1}},
        {"x^2 - y^2 = 0, ordered by the second component", 1, 0, -1, 2, {s, -s}, {s, s}},
        {"x^2 + y^2 = 0", 1, 0, 1, 0, {0, 0}, {0, 0}},
        {"x^2 = 0", 1, 0, 0, 1, {0, 1}, {0, 1}},
        {"y^2 = 0", 0, 0, 1, 1, {1, 0}, {1, 0}},
        {"(x - y)^2 = 0", 1, -2, 1, 1, {s, s}, {s, s}},
        {"every direction", 0, 0, 0, -1, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double p[2] = {9, 9}, q[2] = {9, 9};
        EXPECT_EQ(ag_slv_quad_hom_tol(p, q, c.a, c.b, c.c, 0.0), c.result);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(p[i], c.p[i], 1e-15);
            EXPECT_NEAR(q[i], c.q[i], 1e-15);
        }
        // Substituting the directions back checks them independently of the table; the zero
        // vectors of the other results would pass trivially.
        if (c.result > 0) {
            EXPECT_NEAR(c.a * p[0] * p[0] + c.b * p[0] * p[1] + c.c * p[1] * p[1], 0, 1e-15);
            EXPECT_NEAR(c.a * q[0] * q[0] + c.b * q[0] * q[1] + c.c * q[1] * q[1], 0, 1e-15);
        }
    }
}

TEST(agSolve, TangentPlaneStep)
{
    // The offset P - Q is (0.5, -2, 7). Its 7 is normal to both tangents and must not affect the
    // step.
    const double Q[3] = {0, 0, 0}, P[3] = {0.5, -2, 7};
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, zero[3] = {0, 0, 0}, x2[3] = {2, 0, 0};
    struct Case
    {
        const char* name;
        const double *Su, *Sv;
        int result;
        // Steps count in tangent lengths: along (2, 0, 0) the offset 0.5 takes 0.5 * 2 / 4 = 0.25.
        // These values are exact in binary, so they are compared with equality.
        double du, dv;
    } cases[] = {
        {"both tangents", x, y, 1, 0.5, -2},
        {"Sv vanishes: along Su only", x2, zero, 1, 0.25, 0},
        {"Su vanishes: along Sv only", zero, y, 1, 0, -2},
        {"both vanish", zero, zero, 0, 0, 0},
        {"parallel tangents: along the longer", x, x2, 1, 0, 0.25},
    };
    for (const Case& c : cases) {
        double step[2] = {9, 9};
        EXPECT_EQ(ag_tanpl_duv(P, Q, c.Su, c.Sv, step), c.result) << c.name;
        EXPECT_EQ(step[0], c.du) << c.name;
        EXPECT_EQ(step[1], c.dv) << c.name;
    }
}

TEST(agSolve, AllocatesNothing)
{
    // The counter must exist before the first solver call, or requests made earlier would go
    // uncounted. Results are ignored here.
    agCountingHooks hooks;
    double r0[3] = {4, 1, 0}, r1[3] = {1, 4, 1}, r2[3] = {0, 1, 4};
    double* M[3] = {r0, r1, r2};
    double rhs[3] = {1, 2, 3}, X[3], z[2], p[2], q[2];
    ag_slv_nxn(M, rhs, X, 3);
    ag_slv_2x2(X, 1, 2, 3, 4, 5, 6);
    ag_quad_zero(z, 1, -3, 2);
    ag_slv_quad_hom_tol(p, q, 1, 0, -1, 0);
    EXPECT_EQ(hooks.allocations(), 0);
}

} // namespace
