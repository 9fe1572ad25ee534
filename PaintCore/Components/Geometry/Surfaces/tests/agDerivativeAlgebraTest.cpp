// The second-derivative algebra against closed forms: products, lengths,
// roots and quotients of polynomial grids differentiated exactly by a small
// polynomial model here, offsets and projections against finite differences
// of their closed forms, and the two implicit curves against known geometry.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sizes Grid and Rows. Raising an order in a test beyond 4 needs a larger N, unless the missing
// derivatives are zero anyway.
constexpr int N = 4;  // the highest order the grids here hold

// A derivative grid of orders up to N, linked as a full rectangle.
struct Grid
{
    // Storage is [order in v][order in u], the reverse of the (i, j) that at() and fill() take:
    // the derivative once in u and twice in v is P[2][1], reached as at(1, 2).
    ag_spnode n[N + 1][N + 1];
    double P[N + 1][N + 1][3] = {};

    Grid()
    {
        // Each node points to its neighbours one order up and down in u, then in v, and to its own
        // three values. Links are null at the rim, so a walk along them ends at order N in either
        // direction.
        for (int j = 0; j <= N; ++j)
            for (int i = 0; i <= N; ++i)
                n[j][i] = {i < N ? &n[j][i + 1] : nullptr, i > 0 ? &n[j][i - 1] : nullptr,
                           j < N ? &n[j + 1][i] : nullptr, j > 0 ? &n[j - 1][i] : nullptr, P[j][i]};
    }
    // A copied node would still point into the source grid's nodes and values, so copying is ruled
    // out.
    Grid(const Grid&) = delete;
    ag_spnode* origin() { return &n[0][0]; }
    double* at(int i, int j) { return P[j][i]; }
    // Every derivative (i, j) from a function of it.
    void fill(const std::function<std::array<double, 3>(int, int)>& D)
    {
        // Sets the orders of total at most N. Those beyond, such as (3, 2), are linked but keep
        // the 0 they were built with.
        for (int j = 0; j <= N; ++j)
            for (int i = 0; i + j <= N; ++i) {
                const std::array<double, 3> v = D(i, j);
                std::copy(v.begin(), v.end(), at(i, j));
            }
    }
};

// Scalar rows f[i][j].
struct Rows
{
    // Here the first index is the order in u, so v[i][j] matches Grid::at(i, j) and not Grid's own
    // storage. The row pointers in r give the library the double** it takes.
    double v[N + 1][N + 1] = {};
    double* r[N + 1];
    Rows()
    {
        for (int i = 0; i <= N; ++i)
            r[i] = v[i];
    }
};

// A curve derivative list of orders 0 .. 5.
struct Chain
{
    // Order k lies in P[k] and is linked to orders k - 1 and k + 1. A curve in the parameter plane
    // uses the first two coordinates and leaves the third at 0.
    double P[6][3] = {};
    ag_cpoint c[6];
    Chain()
    {
        for (int k = 0; k < 6; ++k)
            c[k] = {k < 5 ? &c[k + 1] : nullptr, k > 0 ? &c[k - 1] : nullptr, P[k]};
    }
    Chain(const Chain&) = delete;
    ag_cpoint* head() { return c; }
};

// A dim of 2 compares (u, v) pairs and ignores the third value. A tolerance of 0 demands exact
// equality, which serves to show that an output was not touched.
void expectVec(const double* got, std::array<double, 3> want, double tol, const std::string& what, int dim = 3)
{
    for (int k = 0; k < dim; ++k)
        EXPECT_NEAR(got[k], want[std::size_t(k)], tol) << what << ", coordinate " << k;
}

// A polynomial in u and v, exactly differentiated and multiplied.
struct Poly
{
    // Absent powers count as 0, so Poly{} is the zero polynomial, and += on a new key starts from
    // 0.
    std::map<std::pair<int, int>, double> c;  // (power of u, power of v) -> coefficient

    double eval(double u, double v) const
    {
        // std::pow(0, 0) is 1, so constant terms survive at u = v = 0, where the singular map
        // below is evaluated.
        double s = 0.0;
        for (const auto& [p, a] : c)
            s += a * std::pow(u, p.first) * std::pow(v, p.second);
        return s;
    }
    Poly d(int i, int j) const
    {
        Poly r;
        for (const auto& [p, a] : c) {
            // A term of lower power than the order vanishes. Skipping it also keeps negative
            // powers out of the map.
            if (p.first < i || p.second < j)
                continue;
            double f = a;
            // Builds the factor p (p - 1) ... with one factor for each differentiation: 0.05 u^3
            // differentiated twice in u gives 0.05 * 3 * 2 = 0.3 with u^1 left.
            for (int k = 0; k < i; ++k)
                f *= p.first - k;
            for (int k = 0; k < j; ++k)
                f *= p.second - k;
            r.c[{p.first - i, p.second - j}] += f;
        }
        return r;
    }
};
Poly operator*(const Poly& a, const Poly& b)
{
    Poly r;
    for (const auto& [p, x] : a.c)
        for (const auto& [q, y] : b.c)
            r.c[{p.first + q.first, p.second + q.second}] += x * y;
    // Pairs of terms that end on the same powers have been summed under one key: in (1 + u)(1 + u)
    // the two products u give the coefficient 2.
    return r;
}
Poly operator+(const Poly& a, const Poly& b)
{
    Poly r = a;
    for (const auto& [p, y] : b.c)
        r.c[p] += y;
    return r;
}
Poly operator-(const Poly& a, const Poly& b)
{
    // Terms that cancel stay in the map with the coefficient 0, which adds nothing in eval.
    Poly r = a;
    for (const auto& [p, y] : b.c)
        r.c[p] -= y;
    return r;
}
using PolyVec = std::array<Poly, 3>;

// Differentiates the coefficients first and evaluates afterwards, so the grid carries rounding
// only and no difference error. That is what lets the comparisons ask for 1e-12.
void fillGrid(Grid& g, const PolyVec& A, double u, double v)
{
    g.fill([&](int i, int j) {
        return std::array<double, 3>{A[0].d(i, j).eval(u, v), A[1].d(i, j).eval(u, v), A[2].d(i, j).eval(u, v)};
    });
}

// The derivative set of orders (a, b).
bool inSet(int i, int j, int a, int b)
{
    // Besides the limit in each direction, the total order is bounded by the larger of the two.
    // For (3, 1) that admits (2, 1) but not (3, 1), whose total is 4; for (1, 1) the mixed
    // derivative is left out.
    return i <= a && j <= b && i + j <= std::max(a, b);
}

const double U0 = 0.3, V0 = -0.4;
// The coordinates are 1 + u + v^2, u v and 2 - u^2 + 0.5 u v^2; those of kB are v + 0.2 u^3, 1 + u
// v and u^3 - 2 v. They mix powers of u and v, so swapped directions would show.
const PolyVec kA = {Poly{{{{0, 0}, 1.0}, {{1, 0}, 1.0}, {{0, 2}, 1.0}}}, Poly{{{{1, 1}, 1.0}}},
                    Poly{{{{0, 0}, 2.0}, {{2, 0}, -1.0}, {{1, 2}, 0.5}}}};
const PolyVec kB = {Poly{{{{0, 1}, 1.0}, {{3, 0}, 0.2}}}, Poly{{{{0, 0}, 1.0}, {{1, 1}, 1.0}}},
                    Poly{{{{3, 0}, 1.0}, {{0, 1}, -2.0}}}};

TEST(agDerivativeAlgebra, LeibnizRulesOfPolynomialGrids)
{
    const struct
    {
        int a, b;
    } orders[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {3, 3}};
    // The uneven pairs (3, 1) and (1, 3) catch a routine that confuses its two limits, which the
    // even ones cannot.
    for (const auto& o : orders) {
        const std::string name = "orders " + std::to_string(o.a) + ", " + std::to_string(o.b);
        Grid A, B, R;
        fillGrid(A, kA, U0, V0);
        fillGrid(B, kB, U0, V0);
        ag_D2_AxB(A.origin(), B.origin(), R.origin(), o.a, o.b);
        const PolyVec cross = {kA[1] * kB[2] - kA[2] * kB[1], kA[2] * kB[0] - kA[0] * kB[2],
                               kA[0] * kB[1] - kA[1] * kB[0]};
        const Poly len2 = kA[0] * kA[0] + kA[1] * kA[1] + kA[2] * kA[2];
        Rows q;
        ag_D2_len2(A.origin(), q.r, o.a, o.b, 3);

        // sqrt of g^2 is g, and (g C) / g is C.
        const Poly g = Poly{{{{0, 0}, 2.0}, {{1, 0}, 1.0}, {{1, 1}, 1.0}, {{0, 2}, -1.0}}};
        // At (U0, V0) g is 2 + 0.3 - 0.12 - 0.16 = 2.02. It has to be positive: the root of g^2 is
        // |g|, so a negative g would come back with its sign turned, and one near 0 would spoil
        // the quotient.
        const Poly g2 = g * g;
        Rows f, root;
        for (int i = 0; i <= N; ++i)
            for (int j = 0; i + j <= N; ++j)
                f.v[i][j] = g2.d(i, j).eval(U0, V0);
        int error = 0;
        ag_D2_sqrt(f.r, root.r, o.a, o.b, &error);
        EXPECT_EQ(error, 0) << name;
        Rows gRows;
        for (int i = 0; i <= N; ++i)
            for (int j = 0; i + j <= N; ++j)
                gRows.v[i][j] = g.d(i, j).eval(U0, V0);
        Grid gB, quotient;
        fillGrid(gB, {g * kB[0], g * kB[1], g * kB[2]}, U0, V0);
        ag_D2_Adf(gB.origin(), gRows.r, quotient.origin(), o.a, o.b, 3, &error);
        EXPECT_EQ(error, 0) << name;
        // The quotient may overwrite its numerator.
        ag_D2_Adf(gB.origin(), gRows.r, gB.origin(), o.a, o.b, 3, &error);

        for (int i = 0; i <= o.a; ++i)
            for (int j = 0; j <= o.b; ++j) {
                // Orders outside the set are not compared, so nothing is asked here of what the
                // routines leave there.
                if (!inSet(i, j, o.a, o.b))
                    continue;
                const std::string at = name + ", (" + std::to_string(i) + ", " + std::to_string(j) + ")";
                expectVec(R.at(i, j),
                          {cross[0].d(i, j).eval(U0, V0), cross[1].d(i, j).eval(U0, V0),
                           cross[2].d(i, j).eval(U0, V0)},
                          1e-12, at + ": cross product");
                EXPECT_NEAR(q.v[i][j], len2.d(i, j).eval(U0, V0), 1e-12) << at << ": squared length";
                EXPECT_NEAR(root.v[i][j], g.d(i, j).eval(U0, V0), 1e-12) << at << ": square root";
                const std::array<double, 3> C = {kB[0].d(i, j).eval(U0, V0), kB[1].d(i, j).eval(U0, V0),
                                                 kB[2].d(i, j).eval(U0, V0)};
                expectVec(quotient.at(i, j), C, 1e-12, at + ": quotient");
                expectVec(gB.at(i, j), C, 1e-12, at + ": quotient in place");
            }
    }
}

struct ErrorReport
{
    int number, occurrence, errorClass, severity;
};
// It has static storage, so the lambda put into ag_error can fill it without capturing anything.
std::vector<ErrorReport> sm_errors;

class agDerivativeAlgebraErrors : public agLibraryTest
{
protected:
    agDerivativeAlgebraErrors()
    {
        sm_errors.clear();
        // The hook records each report, passes the number on through status when there is one, and
        // returns it.
        ag_error = [](int number, int occurrence, int errorClass, int severity, int* status) {
            sm_errors.push_back({number, occurrence, errorClass, severity});
            if (status)
                *status = number;
            return number;
        };
    }
};

TEST_F(agDerivativeAlgebraErrors, ARootOfZeroAndAQuotientByNearZero)
{
    struct Case
    {
        const char* name;
        double f00;
        bool root;
        int code;
    };
    // The two quotient cases bracket the limit below which a divisor counts as zero: 1e-20 must be
    // reported and 1e-10 must pass. The root refuses 0 and negative values but takes 1e-10.
    const Case cases[] = {
        {"the root of 0", 0.0, true, 4195},
        {"the root of a negative value", -1.0, true, 4195},
        {"the root of a small positive value", 1e-10, true, 0},
        {"a quotient by 1e-20", 1e-20, false, 4191},
        {"a quotient by 1e-10", 1e-10, false, 0},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so reports of the case before have to be dropped here.
        sm_errors.clear();
        Rows f, q;
        f.v[0][0] = c.f00;
        // Nonzero first derivatives make the routines really divide by the root or the divisor at
        // order 1.
        f.v[1][0] = f.v[0][1] = 1.0;
        Grid A;
        fillGrid(A, kA, U0, V0);
        int error = 0;
        if (c.root)
            ag_D2_sqrt(f.r, q.r, 1, 1, &error);
        else
            ag_D2_Adf(A.origin(), f.r, A.origin(), 1, 1, 3, &error);
        EXPECT_EQ(error, c.code) << c.name;
        if (c.code == 0) {
            EXPECT_TRUE(sm_errors.empty()) << c.name;
            continue;
        }
        // Stops the test unless there is exactly one report, as the lines below read element 0.
        ASSERT_EQ(sm_errors.size(), 1u) << c.name;
        EXPECT_EQ(sm_errors[0].number, c.code) << c.name;
        EXPECT_EQ(sm_errors[0].occurrence, 1) << c.name;
        EXPECT_EQ(sm_errors[0].errorClass, 904) << c.name;
        EXPECT_EQ(sm_errors[0].severity, 2) << c.name;
    }
}

// The graph S = (u, v, h(u, v)) and its offset S + d N, N = (-hu, -hv, 1) /
// sqrt(1 + hu^2 + hv^2), in closed form.
double height(double u, double v)
{
    // The same function as the Poly h in the offset test, and offsetPoint writes out its first
    // derivatives by hand. All three have to change together.
    return 0.3 * u * u + 0.2 * u * v - 0.1 * v * v * v + 0.05 * u * u * u;
}
std::array<double, 3> offsetPoint(double u, double v, double d)
{
    const double hu = 0.6 * u + 0.2 * v + 0.15 * u * u, hv = 0.2 * u - 0.3 * v * v;
    const double l = std::sqrt(1 + hu * hu + hv * hv);
    return {u - d * hu / l, v - d * hv / l, height(u, v) + d / l};
}

TEST(agDerivativeAlgebra, OffsetsAgainstCentralDifferences)
{
    const Poly h = Poly{{{{2, 0}, 0.3}, {{1, 1}, 0.2}, {{0, 3}, -0.1}, {{3, 0}, 0.05}}};
    const PolyVec S = {Poly{{{{1, 0}, 1.0}}}, Poly{{{{0, 1}, 1.0}}}, h};
    // The step balances two errors of the second differences: truncation of about e^2 = 1e-8, and
    // rounding of about 1e-16 / e^2 = 1e-8. Both stay below the tolerance 1e-6; a step of 1e-6
    // would raise the rounding to about 1e-4.
    const double u = 0.3, v = -0.2, e = 1e-4;
    for (int reverse = 0; reverse <= 1; ++reverse) {
        // The library gets the positive distance and the flag, the closed form a signed distance:
        // reversed, 0.7 must give the offset at -0.7.
        const double d = 0.7, side = reverse ? -d : d;
        Grid G, R;
        fillGrid(G, S, u, v);
        int error = 0;
        ag_D2_off(G.origin(), reverse, R.origin(), 2, 2, &error, d);
        ASSERT_EQ(error, 0);
        auto O = [&](double x, double y) { return offsetPoint(x, y, side); };
        const std::string name = reverse ? "reversed" : "along the normal";
        std::array<double, 3> want[6];
        const std::array<double, 3> P = O(u, v), Pu1 = O(u + e, v), Pu0 = O(u - e, v), Pv1 = O(u, v + e),
                                    Pv0 = O(u, v - e), Ppp = O(u + e, v + e), Ppm = O(u + e, v - e),
                                    Pmp = O(u - e, v + e), Pmm = O(u - e, v - e);
        for (int k = 0; k < 3; ++k) {
            want[0][k] = P[k];
            want[1][k] = (Pu1[k] - Pu0[k]) / (2 * e);
            want[2][k] = (Pv1[k] - Pv0[k]) / (2 * e);
            want[3][k] = (Pu1[k] - 2 * P[k] + Pu0[k]) / (e * e);
            // The mixed derivative comes from the four diagonal neighbours; terms in u alone or v
            // alone cancel between them.
            want[4][k] = (Ppp[k] - Ppm[k] - Pmp[k] + Pmm[k]) / (4 * e * e);
            want[5][k] = (Pv1[k] - 2 * P[k] + Pv0[k]) / (e * e);
        }
        expectVec(R.at(0, 0), want[0], 1e-12, name + ": point");
        expectVec(R.at(1, 0), want[1], 1e-6, name + ": u");
        expectVec(R.at(0, 1), want[2], 1e-6, name + ": v");
        expectVec(R.at(2, 0), want[3], 1e-6, name + ": uu");
        expectVec(R.at(1, 1), want[4], 1e-6, name + ": uv");
        expectVec(R.at(0, 2), want[5], 1e-6, name + ": vv");
    }
    Grid G, R;
    int error = 0;
    ag_D2_off(G.origin(), 0, R.origin(), AG_D2_MAX_ORDER + 1, 0, &error, 1.0);
    EXPECT_EQ(error, 1) << "orders beyond the work grids";
}

TEST(agDerivativeAlgebra, CurvesOnSurfacesByTheChainRule)
{
    struct Case
    {
        const char* name;
        PolyVec S;
        std::vector<std::array<double, 2>> uv;  // the curve's orders 0 .. n
        std::vector<std::array<double, 3>> want;
    };
    const double t = 0.7, s = 0.5;
    const Case cases[] = {
        // (t, t^2, t^3) along u = t, v = t^2.
        {"(u, v, uv) along (t, t^2)",
         {Poly{{{{1, 0}, 1.0}}}, Poly{{{{0, 1}, 1.0}}}, Poly{{{{1, 1}, 1.0}}}},
         {{t, t * t}, {1, 2 * t}, {0, 2}, {0, 0}},
         {{t, t * t, t * t * t}, {1, 1.4, 1.47}, {0, 2, 4.2}, {0, 0, 6}}},
        // (s^4, s^4, s^4) along u = v = s: the fourth order and zero beyond.
        {"(u^4, v^4, u^2 v^2) along (s, s)",
         {Poly{{{{4, 0}, 1.0}}}, Poly{{{{0, 4}, 1.0}}}, Poly{{{{2, 2}, 1.0}}}},
         {{s, s}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {{0.0625, 0.0625, 0.0625}, {0.5, 0.5, 0.5}, {3, 3, 3}, {12, 12, 12}, {24, 24, 24}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        Grid G;
        fillGrid(G, c.S, c.uv[0][0], c.uv[0][1]);
        Chain uv, R;
        for (std::size_t k = 0; k < c.uv.size(); ++k) {
            uv.P[k][0] = c.uv[k][0];
            uv.P[k][1] = c.uv[k][1];
        }
        // An order the call fails to write keeps 99 and fails the comparison, even where the
        // expected value is 0.
        for (auto& P : R.P)
            P[0] = P[1] = P[2] = 99.0;
        // The second case goes to order 5, one more than the grid holds. Its surface has degree 4,
        // so the derivatives that are missing are zero and so is the expected value.
        const int n = int(c.want.size()) - 1;
        ag_D2_crv_srf(uv.head(), G.origin(), R.head(), n, 3);
        for (int k = 0; k <= n; ++k)
            expectVec(R.P[k], c.want[std::size_t(k)], 1e-14, std::string(c.name) + ", order " + std::to_string(k));
    }
}

TEST(agDerivativeAlgebra, InversesOfPlanarMaps)
{
    struct Case
    {
        const char* name;
        PolyVec F;
        double u, v;
        int result;
        std::array<double, 3> Gx, Gy, Gxx, Gxy, Gyy;  // (u, v) pairs, third value unused
    };
    // In the inverse's grid the first index counts x and the second y, and each entry holds the
    // pair (u, v). For the quadratic map at u = 0.5, v = y - x^2 gives vx = -2 * 0.5 = -1 and vxx
    // = -2. The singular map has the determinant 1 * 2 - 1 * 2 = 0.
    const Case cases[] = {
        // (x, y) = (2u + v + 1, -u + 3v + 2): the inverse matrix is [[3, -1], [1, 2]] / 7.
        {"an affine map",
         {Poly{{{{1, 0}, 2.0}, {{0, 1}, 1.0}, {{0, 0}, 1.0}}}, Poly{{{{1, 0}, -1.0}, {{0, 1}, 3.0}, {{0, 0}, 2.0}}},
          Poly{}},
         0.4, -0.3, 0,
         {3.0 / 7, 1.0 / 7, 0}, {-1.0 / 7, 2.0 / 7, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        // (x, y) = (u, v + u^2): u = x, v = y - x^2.
        {"a quadratic map", {Poly{{{{1, 0}, 1.0}}}, Poly{{{{0, 1}, 1.0}, {{2, 0}, 1.0}}}, Poly{}}, 0.5, 0.1, 0,
         {1, -1, 0}, {0, 1, 0}, {0, -2, 0}, {0, 0, 0}, {0, 0, 0}},
        {"a singular map", {Poly{{{{1, 0}, 1.0}, {{0, 1}, 1.0}}}, Poly{{{{1, 0}, 2.0}, {{0, 1}, 2.0}}}, Poly{}}, 0.0,
         0.0, 1, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        Grid F, G;
        fillGrid(F, c.F, c.u, c.v);
        ASSERT_EQ(ag_D2_inv2(F.origin(), G.origin()), c.result) << c.name;
        // A singular map has no inverse to compare; its return value 1 is all that is checked.
        if (c.result != 0)
            continue;
        expectVec(G.at(1, 0), c.Gx, 1e-12, std::string(c.name) + ": (ux, vx)", 2);
        expectVec(G.at(0, 1), c.Gy, 1e-12, std::string(c.name) + ": (uy, vy)", 2);
        expectVec(G.at(2, 0), c.Gxx, 1e-12, std::string(c.name) + ": xx", 2);
        expectVec(G.at(1, 1), c.Gxy, 1e-12, std::string(c.name) + ": xy", 2);
        expectVec(G.at(0, 2), c.Gyy, 1e-12, std::string(c.name) + ": yy", 2);
    }
}

// D^(i, j) of R (cos v cos u, cos v sin u, sin v).
std::array<double, 3> sphere(double R, int i, int j, double u, double v)
{
    // Each differentiation of a sine or cosine advances its angle by a right angle, so orders i
    // and j become shifts of u and v. The z coordinate does not depend on u and vanishes for i >
    // 0.
    const double h = std::acos(-1.0) / 2;
    const double cv = std::cos(v + j * h), sv = std::sin(v + j * h);
    return {R * cv * std::cos(u + i * h), R * cv * std::sin(u + i * h), i == 0 ? R * sv : 0.0};
}

TEST(agDerivativeAlgebra, HeightOfASphereOverItsTangentPlane)
{
    for (double u : {0.4, 2.0})
        for (double v : {0.3, -1.0}) {
            Grid S;
            S.fill([&](int i, int j) { return sphere(2.0, i, j, u, v); });
            const std::array<double, 3> P = sphere(2.0, 0, 0, u, v), Su = sphere(2.0, 1, 0, u, v);
            // The outward unit normal, as the radius is 2. The sphere falls away from its tangent
            // plane against it, so the height has the second derivative -1/2 in every tangent
            // direction and no mixed one, however p and q are turned.
            const double n[3] = {P[0] / 2, P[1] / 2, P[2] / 2};
            // This is 2 cos v, which is not 0 at either v; at a pole there would be no direction
            // to divide by it.
            const double l = std::sqrt(Su[0] * Su[0] + Su[1] * Su[1] + Su[2] * Su[2]);
            // p along Su, q = n x p, turned by a third of a right angle.
            const double p0[3] = {Su[0] / l, Su[1] / l, Su[2] / l};
            const double q0[3] = {n[1] * p0[2] - n[2] * p0[1], n[2] * p0[0] - n[0] * p0[2],
                                  n[0] * p0[1] - n[1] * p0[0]};
            const double c = std::cos(0.5), s = std::sin(0.5);
            const double p[3] = {c * p0[0] + s * q0[0], c * p0[1] + s * q0[1], c * p0[2] + s * q0[2]};
            const double q[3] = {-s * p0[0] + c * q0[0], -s * p0[1] + c * q0[1], -s * p0[2] + c * q0[2]};
            Rows f;
            // The start value 9 makes sure that the call itself writes the zeros of orders 0 and
            // 1.
            for (auto& row : f.v)
                for (double& x : row)
                    x = 9.0;
            ag_der2_srf_tan_fr(S.origin(), p, q, n, f.r);
            EXPECT_NEAR(f.v[2][0], -0.5, 1e-12) << u << ", " << v;
            EXPECT_NEAR(f.v[1][1], 0.0, 1e-12) << u << ", " << v;
            EXPECT_NEAR(f.v[0][2], -0.5, 1e-12) << u << ", " << v;
            EXPECT_EQ(f.v[0][0], 0.0);
            EXPECT_EQ(f.v[0][1], 0.0);
            EXPECT_EQ(f.v[1][0], 0.0);
        }
}

// A point moving past the cylinder x^2 + y^2 = 1, S(u, v) = (cos u, sin u, v):
// its normal foot is (cos a, sin a, z) with a the point's angle about z.
std::array<double, 3> moving(double t, int k)
{
    // Entry k of each row is the k-th derivative, written out by hand up to order 3, so k must
    // stay within 0 .. 3.
    const double x[4] = {2 + 0.3 * t * t, 0.6 * t, 0.6, 0};
    const double y[4] = {0.5 * t + 0.1 * t * t * t, 0.5 + 0.3 * t * t, 0.6 * t, 0.6};
    const double z[4] = {0.2 * t - t * t, 0.2 - 2 * t, -2, 0};
    return {x[k], y[k], z[k]};
}
std::array<double, 3> foot(double t)
{
    const std::array<double, 3> K = moving(t, 0);
    const double a = std::atan2(K[1], K[0]);
    return {std::cos(a), std::sin(a), K[2]};
}

TEST(agDerivativeAlgebra, NormalFootOfAMovingPoint)
{
    // The step is larger than in the offset test because the third difference divides by 8 h^3 =
    // 8e-6. With h = 1e-4 it would divide rounding of 1e-16 by 8e-12, an error of about 1e-5 and
    // above the tolerance. The fourth-order formulas keep truncation near h^4 = 1e-8.
    const double t = 0.4, h = 1e-2;
    const std::array<double, 3> F = foot(t);
    const double a = std::atan2(F[1], F[0]);
    Grid S;
    // The cylinder's derivatives are taken at the foot itself, u = a and v = F[2]: the projection
    // gets this one grid and differentiates from there.
    S.fill([&](int i, int j) -> std::array<double, 3> {
        if (j == 0)
            return {std::cos(a + i * std::acos(-1.0) / 2), std::sin(a + i * std::acos(-1.0) / 2), i == 0 ? F[2] : 0.0};
        return j == 1 && i == 0 ? std::array<double, 3>{0, 0, 1} : std::array<double, 3>{0, 0, 0};
    });
    Chain K, uv, P, r;
    for (int k = 0; k <= 3; ++k) {
        const std::array<double, 3> Kk = moving(t, k);
        std::copy(Kk.begin(), Kk.end(), K.P[k]);
    }
    ag_D_prj_cv_sf_nm(K.head(), S.origin(), uv.head(), P.head(), r.head(), 3);

    // Differences of fourth order in h.
    auto f = [&](int m) { return foot(t + m * h); };
    std::array<double, 3> want[4];
    for (int k = 0; k < 3; ++k) {
        want[0][k] = F[k];
        want[1][k] = (-f(2)[k] + 8 * f(1)[k] - 8 * f(-1)[k] + f(-2)[k]) / (12 * h);
        want[2][k] = (-f(2)[k] + 16 * f(1)[k] - 30 * F[k] + 16 * f(-1)[k] - f(-2)[k]) / (12 * h * h);
        want[3][k] = (-f(3)[k] + 8 * f(2)[k] - 13 * f(1)[k] + 13 * f(-1)[k] - 8 * f(-2)[k] + f(-3)[k]) /
                     (8 * h * h * h);
    }
    for (int k = 0; k <= 3; ++k) {
        const std::string name = "order " + std::to_string(k);
        expectVec(P.P[k], want[k], k == 0 ? 1e-12 : 1e-6, name + ": the foot");
        const std::array<double, 3> Kk = moving(t, k);
        expectVec(r.P[k], {P.P[k][0] - Kk[0], P.P[k][1] - Kk[1], P.P[k][2] - Kk[2]}, 1e-12, name + ": S - K");
    }
    // Along the cylinder (u, v) moves as the angle and the height.
    EXPECT_NEAR(uv.P[1][1], want[1][2], 1e-6);
    EXPECT_NEAR(uv.P[2][1], want[2][2], 1e-6);
}

// The plane z = 0 and the cylinder x^2 + y^2 = 1 meet in the unit circle.
void planeAndCylinder(Grid& plane, Grid& cylinder)
{
    // The plane is (1 + u, v, 0) at u = v = 0, and the cylinder is taken at angle 0 and height 0.
    // Both grids therefore start at the common point (1, 0, 0).
    plane.fill([](int i, int j) -> std::array<double, 3> {
        if (i == 0 && j == 0)
            return {1, 0, 0};
        return i + j == 1 ? std::array<double, 3>{double(i), double(j), 0} : std::array<double, 3>{0, 0, 0};
    });
    cylinder.fill([](int i, int j) -> std::array<double, 3> {
        if (j == 0)
            return {std::cos(i * std::acos(-1.0) / 2), std::sin(i * std::acos(-1.0) / 2), 0};
        return j == 1 && i == 0 ? std::array<double, 3>{0, 0, 1} : std::array<double, 3>{0, 0, 0};
    });
}

TEST(agDerivativeAlgebra, TheCurveCommonToTwoSurfaces)
{
    Grid plane, cylinder;
    planeAndCylinder(plane, cylinder);
    const double q[3] = {0, 1, 0};
    Chain P;
    // Starting at 7 shows that the call sets the status to 0 itself on success.
    int error = 7;
    ag_D_sxs(plane.origin(), cylinder.origin(), P.head(), q, 2, &error);
    ASSERT_EQ(error, 0);
    // By arc length from (1, 0, 0) the circle is (cos s, sin s, 0), which gives these three values
    // at s = 0, with P' along q.
    expectVec(P.P[0], {1, 0, 0}, 1e-12, "the point");
    expectVec(P.P[1], {0, 1, 0}, 1e-12, "P'");
    expectVec(P.P[2], {-1, 0, 0}, 1e-12, "P''");

    // Order 0 is the middle of the two points.
    Grid moved, other;
    planeAndCylinder(moved, other);
    // Lifts only the plane's point, to z = 0.5, while the cylinder's stays at 0; the middle is at
    // 0.25.
    moved.at(0, 0)[2] = 0.5;
    ag_D_sxs(moved.origin(), other.origin(), P.head(), q, 0, &error);
    expectVec(P.P[0], {1, 0, 0.25}, 1e-12, "the middle");

    // Two copies of the plane have no curve in common.
    Grid plane2;
    planeAndCylinder(plane2, other);
    ag_D_sxs(plane.origin(), plane2.origin(), P.head(), q, 1, &error);
    EXPECT_NE(error, 0) << "a singular system";

    // Along a reference curve, order 3 is refused and nothing written.
    Chain C, out;
    // The circle (cos s, sin s, 0) and its first three derivatives at s = 0.
    const double circle[4][3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (int k = 0; k < 4; ++k)
        std::copy(circle[k], circle[k] + 3, C.P[k]);
    for (auto& Pk : out.P)
        Pk[0] = Pk[1] = Pk[2] = 5.0;
    error = 0;
    ag_D_sxs_prj_cv(plane.origin(), cylinder.origin(), C.head(), out.head(), 3, &error);
    EXPECT_EQ(error, 2);
    for (const auto& Pk : out.P)
        expectVec(Pk, {5, 5, 5}, 0.0, "an output left alone");
    // The unit circle itself as the reference gives it back.
    ag_D_sxs_prj_cv(plane.origin(), cylinder.origin(), C.head(), out.head(), 2, &error);
    ASSERT_EQ(error, 0);
    for (int k = 0; k <= 2; ++k)
        expectVec(out.P[k], {circle[k][0], circle[k][1], circle[k][2]}, 1e-12, "order " + std::to_string(k));
}

TEST(agDerivativeAlgebra, NothingAllocates)
{
    // All operands are built before the hooks are, as the maps of Poly allocate while the grids
    // are filled. Anything added to this test that allocates belongs above the hooks too.
    Grid A, B, R, plane, cylinder;
    fillGrid(A, kA, U0, V0);
    fillGrid(B, kB, U0, V0);
    planeAndCylinder(plane, cylinder);
    Rows f, q;
    Chain uv, out, K, C;
    const double p[3] = {1, 0, 0}, qq[3] = {0, 1, 0}, n[3] = {0, 0, 1};
    int error = 0;
    agCountingHooks hooks;
    ag_D2_AxB(A.origin(), B.origin(), R.origin(), 3, 3);
    ag_D2_len2(A.origin(), f.r, 3, 3, 3);
    // f holds the squared length of A, whose first coordinate alone is 1 + 0.3 + 0.16 = 1.46. The
    // root and the quotient by it thus stay far from their error cases.
    ag_D2_sqrt(f.r, q.r, 3, 3, &error);
    ag_D2_Adf(A.origin(), q.r, R.origin(), 3, 3, 3, &error);
    ag_D2_off(A.origin(), 0, R.origin(), 3, 3, &error, 0.5);
    ag_D2_crv_srf(uv.head(), A.origin(), out.head(), 5, 3);
    ag_D2_inv2(A.origin(), R.origin());
    ag_der2_srf_tan_fr(A.origin(), p, qq, n, f.r);
    ag_D_prj_cv_sf_nm(K.head(), A.origin(), uv.head(), out.head(), nullptr, 3);
    ag_D_sxs(plane.origin(), cylinder.origin(), out.head(), qq, 2, &error);
    // Gives the reference curve the circle's tangent (0, 1, 0); all its other values are 0.
    C.P[1][1] = 1.0;
    ag_D_sxs_prj_cv(plane.origin(), cylinder.origin(), C.head(), out.head(), 2, &error);
    EXPECT_EQ(hooks.allocations(), 0);
}

} // namespace
