/*
 * Checks the small-vector arithmetic and its yes/no queries against results worked out
 * independently. elementWiseCases() is the shared part: the in-place test compares each entry's
 * library call with that entry's own plain expression, and the allocation test replays the same
 * calls while the memory hooks are counted. The other tests use fixed inputs with hand-worked
 * answers for products, lengths, frames and return codes. Results are compared with == where both
 * sides must round alike, and with a tolerance elsewhere. The table is constant and each test sets
 * up its own arrays, so the tests can run in any order.
 */
#include "agCountingHooks.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The factors all differ and kB is negative, so a swapped factor or a lost sign changes the
// result.
constexpr double kA = 1.75, kB = -0.625, kC = 3.5, kD = 0.1;
// Must be at least the largest n tested: expected has kMaxDim elements and each stored array one
// more. With n up to 8, at least two guard elements follow the data.
constexpr int kMaxDim = 9;
// No table entry can produce this value: with inputs within 10 of zero, the largest result is
// (1.75 + 0.625 + 3.5 + 0.1) * 10 = 59.75 in size.
constexpr double kGuard = -12345.678;

// One element-wise function: how many of the inputs A, B, M, E it reads, the call,
// and its element written as a plain expression.  The old output value is passed
// too, for the functions that add into their output.
struct ElementWise
{
    const char* name;
    // Also sets how many in-place runs there are, one for each input. It cannot exceed 4, the
    // length of in.
    int inputs;
    // The inputs are pointers to non-const because the output may be one of them.
    std::function<void(double* const in[4], double* out, int n)> call;
    // Compared with == against the library's result, so the order of the operations matters:
    // another grouping of the sums can round differently and fail.
    std::function<double(const double in[4], double old)> element;
};

// Built on the first call and kept until the program ends, so the reference stays valid for both
// tests that use it.
const std::vector<ElementWise>& elementWiseCases()
{
    static const std::vector<ElementWise> cases = {
        {"copy", 1, [](double* const in[4], double* o, int n) { ag_V_copy(in[0], o, n); },
         [](const double v[4], double) { return v[0]; }},
        {"zero", 0, [](double* const[4], double* o, int n) { ag_V_zero(o, n); },
         [](const double[4], double) { return 0.0; }},
        {"neg", 1, [](double* const in[4], double* o, int n) { ag_V_neg(in[0], o, n); },
         [](const double v[4], double) { return -v[0]; }},
        {"ApB", 2, [](double* const in[4], double* o, int n) { ag_V_ApB(in[0], in[1], o, n); },
         [](const double v[4], double) { return v[0] + v[1]; }},
        {"AmB", 2, [](double* const in[4], double* o, int n) { ag_V_AmB(in[0], in[1], o, n); },
         [](const double v[4], double) { return v[0] - v[1]; }},
        {"mid", 2, [](double* const in[4], double* o, int n) { ag_V_mid(in[0], in[1], o, n); },
         [](const double v[4], double) { return (v[0] + v[1]) * 0.5; }},
        {"aA", 1, [](double* const in[4], double* o, int n) { ag_V_aA(in[0], o, n, kA); },
         [](const double v[4], double) { return kA * v[0]; }},
        {"ApbB", 2, [](double* const in[4], double* o, int n) { ag_V_ApbB(in[0], in[1], o, n, kB); },
         [](const double v[4], double) { return v[0] + kB * v[1]; }},
        {"AmbB", 2, [](double* const in[4], double* o, int n) { ag_V_AmbB(in[0], in[1], o, n, kB); },
         [](const double v[4], double) { return v[0] - kB * v[1]; }},
        {"aApB", 2, [](double* const in[4], double* o, int n) { ag_V_aApB(in[0], in[1], o, n, kA); },
         [](const double v[4], double) { return kA * v[0] + v[1]; }},
        {"aAmB", 2, [](double* const in[4], double* o, int n) { ag_V_aAmB(in[0], in[1], o, n, kA); },
         [](const double v[4], double) { return kA * v[0] - v[1]; }},
        {"aApbB", 2, [](double* const in[4], double* o, int n) { ag_V_aApbB(in[0], in[1], o, n, kA, kB); },
         [](const double v[4], double) { return kA * v[0] + kB * v[1]; }},
        {"ApbBpcC", 3,
         [](double* const in[4], double* o, int n) { ag_V_ApbBpcC(in[0], in[1], in[2], o, n, kB, kC); },
         [](const double v[4], double) { return v[0] + kB * v[1] + kC * v[2]; }},
        {"aApbBpC", 3,
         [](double* const in[4], double* o, int n) { ag_V_aApbBpC(in[0], in[1], in[2], o, n, kA, kB); },
         [](const double v[4], double) { return kA * v[0] + kB * v[1] + v[2]; }},
        {"aApbBmC", 3,
         [](double* const in[4], double* o, int n) { ag_V_aApbBmC(in[0], in[1], in[2], o, n, kA, kB); },
         [](const double v[4], double) { return kA * v[0] + kB * v[1] - v[2]; }},
        {"aApbBpcC", 3,
         [](double* const in[4], double* o, int n) { ag_V_aApbBpcC(in[0], in[1], in[2], o, n, kA, kB, kC); },
         [](const double v[4], double) { return kA * v[0] + kB * v[1] + kC * v[2]; }},
        {"aA_4sum", 4,
         [](double* const in[4], double* o, int n) {
             // The one entry that reads in[3], and so the one that runs with the output on the
             // fourth input.
             ag_V_aA_4sum(in[0], in[1], in[2], in[3], o, n, kA, kB, kC, kD);
         },
         [](const double v[4], double) { return kA * v[0] + kB * v[1] + kC * v[2] + kD * v[3]; }},
        {"peq", 1, [](double* const in[4], double* o, int n) { ag_V_peq(in[0], o, n, kA); },
         [](const double v[4], double old) { return old + kA * v[0]; }},
        {"meq", 1, [](double* const in[4], double* o, int n) { ag_V_meq(in[0], o, n, kA); },
         [](const double v[4], double old) { return old - kA * v[0]; }},
    };
    return cases;
}

// Every element-wise function, in every dimension path (the written-out ones and
// the loop), with a separate output and with the output being each input in turn,
// matches the plain loop exactly and writes nothing past n.
TEST(agVector, ElementWiseInPlaceMatchesPlainLoops)
{
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(38);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    for (const ElementWise& c : elementWiseCases()) {
        // With n = 0 all ten elements are guards, so even a single write is noticed.
        for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
            // -1 stands for the separate output. An entry without inputs, such as "zero", runs
            // with that alone.
            for (int alias = -1; alias < c.inputs; ++alias) {
                SCOPED_TRACE(std::string(c.name) + " n=" + std::to_string(n) +
                             (alias < 0 ? " separate output" : " output is input " + std::to_string(alias)));
                // Four inputs and, as the fifth array, the separate output. It is filled again for
                // each aliasing, because an in-place call destroys one of its inputs.
                double store[5][kMaxDim + 1];
                for (auto& array : store) {
                    for (int i = 0; i < n; ++i)
                        array[i] = value(rng);
                    for (int i = n; i <= kMaxDim; ++i)
                        array[i] = kGuard;
                }
                double* in[4] = {store[0], store[1], store[2], store[3]};
                double* out = alias < 0 ? store[4] : in[alias];
                // Worked out before the call, while an aliased input still holds its old values.
                // For "peq" with the output on input 0, an element x must become x + 1.75 x.
                double expected[kMaxDim];
                for (int i = 0; i < n; ++i) {
                    const double v[4] = {in[0][i], in[1][i], in[2][i], in[3][i]};
                    expected[i] = c.element(v, out[i]);
                }
                c.call(in, out, n);
                for (int i = 0; i < n; ++i)
                    EXPECT_EQ(out[i], expected[i]) << "element " << i;
                // Runs up to kMaxDim inclusive, the last element of the array; for n = 8 it looks
                // at elements 8 and 9.
                for (int i = n; i <= kMaxDim; ++i)
                    EXPECT_EQ(out[i], kGuard) << "written past the dimension at " << i;
            }
        }
    }
}

TEST(agVector, SwapAndCrossProductInPlace)
{
    double A[3] = {1, 2, 3}, B[3] = {-4, 5, 0.5};
    ag_V_swap(A, B, 3);
    EXPECT_EQ(A[0], -4);
    EXPECT_EQ(A[2], 0.5);
    EXPECT_EQ(B[1], 2);
    // An exchange done by sums and differences instead of a temporary would turn the vector into
    // zeros here.
    ag_V_swap(A, A, 3);
    EXPECT_EQ(A[1], 5) << "a swap with itself changes nothing";

    const double a[3] = {1, 2, 3}, b[3] = {-4, 5, 0.5};
    // Comes to (-14, -12.5, 13); all the terms are exact in binary, so == is fair.
    const double cross[3] = {2 * 0.5 - 3 * 5, 3 * -4 - 1 * 0.5, 1 * 5 - 2 * -4};
    for (int alias = 0; alias < 2; ++alias) {
        SCOPED_TRACE(alias ? "output is B" : "output is A");
        double x[3] = {a[0], a[1], a[2]}, y[3] = {b[0], b[1], b[2]};
        // Each component of the product reads two components of both inputs. Storing the first one
        // before the others are worked out would spoil them, which this aliasing brings to light.
        ag_V_AxB(x, y, alias ? y : x);
        const double* r = alias ? y : x;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r[i], cross[i]);
    }
}

// With n = 0 the lengths, distances and products measure 0 and nothing is written.
TEST(agVector, DimensionZeroMeasuresNothing)
{
    // Reading even the first coordinate would give a non-zero result, for example 3 for the length
    // of A.
    const double A[2] = {3, 4}, B[2] = {1, 1};
    struct Case
    {
        const char* name;
        double value;
    } cases[] = {
        {"dot", ag_v_dot(A, B, 0)},     {"len", ag_v_len(A, 0)},         {"len1", ag_v_len1(A, 0)},
        {"len2", ag_v_len2(A, 0)},      {"dist", ag_v_dist(A, B, 0)},    {"dist1", ag_v_dist1(A, B, 0)},
        {"dist2", ag_v_dist2(A, B, 0)}, {"difdot", ag_v_difdot(A, B, B, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, 0.0) << c.name;

    double V[2] = {kGuard, kGuard};
    // Starts at a value other than 0, so the 0 expected below must have been written by ag_V_unit.
    int status = 7;
    ag_V_unit(A, V, 0, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(V[0], kGuard);
    EXPECT_EQ(ag_V_norm(V, 0), 0);
    EXPECT_EQ(V[0], kGuard);
}

TEST(agVector, ScalarProductsAndWeightedPoints)
{
    const double A[4] = {1, 2, 3, 4}, B[4] = {2, -1, 0.5, 1}, M[3] = {0, 0, 1};
    EXPECT_EQ(ag_v_dot(A, B, 4), 2 - 2 + 1.5 + 4);
    EXPECT_EQ(ag_v_len(A, 2), std::sqrt(5.0));
    // Sums the sizes of the differences: |1 - 2| + |2 + 1| + |3 - 0.5| = 6.5.
    EXPECT_EQ(ag_v_dist1(A, B, 3), 1 + 3 + 2.5);
    // (A - B) . M: the difference is (-1, 3, 2.5) and M picks out its last coordinate.
    EXPECT_EQ(ag_v_difdot(A, B, M, 3), 2.5);
    EXPECT_EQ(ag_v_wedge(A, B), 1 * -1 - 2 * 2);
    EXPECT_EQ(ag_v_gwedge(nullptr, A, B, 2), -5) << "the normal is not read in 2-D";
    // In 3-D the first argument does count. The cross product of the first three coordinates is
    // (4, 5.5, -5), and M selects -5, the same value as the 2-D wedge.
    EXPECT_EQ(ag_v_gwedge(M, A, B, 3), ag_v_trip(M, A, B));
    EXPECT_EQ(ag_v_xnorm(A, A), 0.0);

    // P = (3, 1, 2) over the plane z = 0 through Q = (0, 0, 0): its foot (3, 1, 0)
    // lies sqrt(10) from Q.
    const double P[3] = {3, 1, 2}, Q[3] = {0, 0, 0};
    EXPECT_DOUBLE_EQ(ag_V_proj_clspt_srf(P, Q, M), std::sqrt(10.0));

    // The dimension 2 leaves out the weight, so the arrays need three elements. (2, 4, 2) is the
    // point (2/2, 4/2) = (1, 2) with the weight 2 kept in the last place.
    double Pw[3] = {2, 4, 2}, real[3];
    EXPECT_EQ(ag_V_Pw_to_real(Pw, real, 2), 2);
    EXPECT_EQ(real[0], 1);
    EXPECT_EQ(real[1], 2);
    EXPECT_EQ(real[2], 2);
    EXPECT_EQ(ag_V_Pw_to_hom(real, real, 2), 2) << "in place";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(real[i], Pw[i]);
}

TEST(agVector, NormalisingAndUnitVectors)
{
    // The square, 1e-40, is still an ordinary double, so the zero result comes from a limit on the
    // length and not from underflow.
    double tiny[3] = {1e-20, 0, 0};
    EXPECT_EQ(ag_V_norm(tiny, 3), 0);
    EXPECT_EQ(tiny[0], 0.0) << "a vector of length 1e-20 becomes the zero vector";

    double v[3] = {3, 0, 4};
    EXPECT_EQ(ag_V_norm(v, 3), 1);
    // Exact equality holds for the quotient 3 / 5. Multiplying by the rounded reciprocal 0.2 would
    // give 0.6000000000000001 and fail.
    EXPECT_EQ(v[0], 0.6);
    EXPECT_EQ(v[2], 0.8);

    const double zero[3] = {0, 0, 0};
    double unit[3];
    // Preset to 0, so the -1 below must come from the call.
    int status = 0;
    ag_V_unit(zero, unit, 3, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(unit[0], 0.0);
    EXPECT_EQ(unit[1], 0.0);
    EXPECT_EQ(unit[2], 1.0) << "the unit vector of a zero vector is the last axis";

    double w[2] = {0, -2};
    ag_V_unit(w, w, 2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(w[1], -1.0);

    // Has length 5e-3, between the two eps values used: 1e-2 returns 0 and copies the input, 1e-3
    // returns 1 and scales it to (0.6, 0.8).
    const double small[2] = {3e-3, 4e-3};
    double out[2];
    EXPECT_EQ(ag_V_unit_eps(small, out, 2, 1e-2), 0);
    EXPECT_EQ(out[0], small[0]) << "eps above the length leaves the output equal to the input";
    EXPECT_EQ(out[1], small[1]);
    EXPECT_EQ(ag_V_unit_eps(small, out, 2, 1e-3), 1);
    EXPECT_DOUBLE_EQ(out[0], 0.6);
}

TEST(agVector, CrossProductChecks)
{
    struct Case
    {
        const char* name;
        double A[3], B[3];
        // 0 for a usable product, 1 or 2 for a negligible first or second vector, 3 for both, 4
        // for parallel vectors, opposite ones included.
        int code;
    } cases[] = {
        {"two zero vectors", {0, 0, 0}, {0, 0, 0}, 3},
        {"first negligible", {1e-20, 0, 0}, {0, 1, 0}, 1},
        {"second negligible", {0, 1, 0}, {0, 0, 1e-20}, 2},
        {"parallel unit vectors", {0, 0, 1}, {0, 0, 1}, 4},
        {"opposite", {1, 2, 3}, {-2, -4, -6}, 4},
        {"sound", {1, 0, 0}, {0.5, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        double R[3];
        EXPECT_EQ(ag_V_AxB_ok(c.A, c.B, R), c.code) << c.name;
        double cross[3];
        ag_V_AxB(c.A, c.B, cross);
        // The product is written whatever the code says, so a caller has to look at the code and
        // not at R.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(R[i], cross[i]) << c.name;
    }
}

// The frame is right-handed and orthonormal, with U along N; within 4e-16.
TEST(agVector, OrthonormalFrames)
{
    // Takes in all three axes: a helper axis picked without regard to N could be parallel to one
    // of them and make a cross product vanish. The lengths differ from 1 as well, so U has to be
    // scaled.
    const double normals[][3] = {{0, 0, 5}, {1, 0, 0}, {0, -2, 0}, {1, 1, 1}, {-0.3, 0.2, 0.9}, {3, 4, 0}};
    for (const auto& N : normals) {
        SCOPED_TRACE(std::to_string(N[0]) + "," + std::to_string(N[1]) + "," + std::to_string(N[2]));
        double U[3], V[3], W[3];
        ag_V_basis_3d(N, U, V, W);
        const double lenN = ag_v_len(N, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(U[i], N[i] / lenN, 4e-16);
        EXPECT_NEAR(ag_v_len(V, 3), 1.0, 4e-16);
        EXPECT_NEAR(ag_v_len(W, 3), 1.0, 4e-16);
        EXPECT_NEAR(ag_v_dot(U, V, 3), 0.0, 4e-16);
        EXPECT_NEAR(ag_v_dot(U, W, 3), 0.0, 4e-16);
        // Swapping V and W would pass the checks above and fail only here, with -1.
        EXPECT_NEAR(ag_v_trip(U, V, W), 1.0, 4e-16) << "right-handed";
    }
    double N[3] = {0, 0, 2}, V[3] = {kGuard, kGuard, kGuard}, W[3] = {kGuard, kGuard, kGuard};
    ag_V_basis_3d(N, N, V, W);
    EXPECT_EQ(N[2], 1.0) << "U may be N";
    // V and W are not written for such a normal, so a caller must set them beforehand or test U
    // for zero.
    double zero[3] = {0, 0, 1e-17}, V0[3] = {kGuard, kGuard, kGuard}, W0[3] = {kGuard, kGuard, kGuard};
    ag_V_basis_3d(zero, zero, V0, W0);
    EXPECT_EQ(zero[2], 0.0) << "a vanishing normal gives a zero U";
    EXPECT_EQ(V0[0], kGuard) << "and leaves V and W";
    EXPECT_EQ(W0[2], kGuard);
}

TEST(agVectorQuery, DistanceAndLengthTests)
{
    const double O[3] = {0, 0, 0};
    // dist2 takes a squared tolerance: 5e-7 squared is 2.5e-13, below 1e-12, while 2e-6 squared is
    // 4e-12. The square of 1e-150 is 1e-300, still above zero in a double, so a zero tolerance can
    // tell tiny from O.
    const double near[3] = {5e-7, 0, 0}, far[3] = {2e-6, 0, 0}, same[3] = {0, 0, 0}, tiny[3] = {0, 0, 1e-150};
    const double ones[3] = {1, 1, 0}, onesMore[3] = {1, 1, 0.1};
    // (3, 4) has length exactly 5, which shows that the limit itself is accepted. For (-3, 4) the
    // sum of sizes is 7, where a sum that kept the signs would give 1.
    const double v34[2] = {3, 4}, v341[2] = {3, 4.1}, vm34[2] = {-3, 4};
    struct Case
    {
        const char* name;
        int got, expected;
    } cases[] = {
        {"dist2 with 1e-12 accepts 5e-7 apart", ag_q_dist2(O, near, 3, 1e-12), 1},
        {"dist2 with 1e-12 refuses 2e-6 apart", ag_q_dist2(O, far, 3, 1e-12), 0},
        {"dist with 0 accepts identical points", ag_q_dist(O, same, 3, 0.0), 1},
        {"dist with 0 refuses any difference", ag_q_dist(O, tiny, 3, 0.0), 0},
        {"dist at the tolerance", ag_q_dist(O, far, 3, 2e-6), 1},
        {"dist below it", ag_q_dist(O, far, 3, 1.9e-6), 0},
        {"dist1 sums the coordinates", ag_q_dist1(O, ones, 3, 2.0), 1},
        {"dist1 over", ag_q_dist1(O, onesMore, 3, 2.0), 0},
        {"len", ag_q_len(v34, 2, 5.0), 1},
        {"len over", ag_q_len(v341, 2, 5.0), 0},
        {"len1", ag_q_len1(vm34, 2, 7.0), 1},
        {"len1 over", ag_q_len1(vm34, 2, 6.9), 0},
        {"len2", ag_q_len2(v34, 2, 25.0), 1},
        {"len2 over", ag_q_len2(v34, 2, 24.9), 0},
        {"no coordinates", ag_q_dist(O, far, 0, 0.0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(agVectorQuery, EqualityAndParallelism)
{
    // The tolerance is relative for long vectors: a gap of 1 passes at 1e9, although near 1 a gap
    // of 1e-3 is already refused.
    struct Equal
    {
        const char* name;
        double P[2], Q[2];
        int expected;
    } equal[] = {
        {"near the origin the floor n^2 eps exceeds 1e-18", {0, 0}, {1e-9, 0}, 1},
        {"apart by 1e-3", {1, 0}, {1.001, 0}, 0},
        {"the tolerance grows with the lengths", {1e9, 0}, {1e9 + 1, 0}, 1},
        {"far apart at that size", {1e9, 0}, {1e9 + 100, 0}, 0},
    };
    for (const Equal& c : equal)
        EXPECT_EQ(ag_q_V_equal(c.P, c.Q, 2), c.expected) << c.name;

    struct Parallel
    {
        const char* name;
        double A[2], B[2];
        // 1 and -1 tell the two directions apart and 0 means not parallel. A zero second vector
        // gives 2, but a zero first vector gives 3 whatever the second is. The limit lies between
        // slopes 0.008 (0.46 degrees) and 0.01 (0.57 degrees).
        int expected;
    } parallel[] = {
        {"opposite", {1, 0}, {-2, 0}, -1},
        {"two zero vectors", {0, 0}, {0, 0}, 3},
        {"second zero", {1, 0}, {0, 0}, 2},
        {"first zero", {0, 0}, {0, 3}, 3},
        {"same direction", {2, 2}, {1, 1}, 1},
        {"within half a degree", {1, 0}, {1, 0.008}, 1},
        {"beyond half a degree", {1, 0}, {1, 0.01}, 0},
        {"right angle", {1, 0}, {0, 1}, 0},
    };
    for (const Parallel& c : parallel)
        EXPECT_EQ(ag_q_V_parallel(c.A, c.B, 2), c.expected) << c.name;
}

// Nothing of the vector arithmetic calls the memory hooks.
TEST(agVector, AllocatesNothing)
{
    // Stands before the first vector call, so that the whole run is counted.
    agCountingHooks hooks;
    double A[6] = {1, 2, 3, 4, 5, 6}, B[6] = {6, 5, 4, 3, 2, 1}, R[6];
    for (const ElementWise& c : elementWiseCases()) {
        double* in[4] = {A, B, A, B};
        c.call(in, R, 6);
    }
    int status;
    ag_V_unit(A, R, 6, &status);
    ag_V_norm(R, 6);
    // The three outputs are the two halves of R and the start of B. B therefore changes before the
    // queries below, which does no harm because their results are not looked at.
    ag_V_basis_3d(A, R, R + 3, B);
    ag_q_V_parallel(A, B, 6);
    ag_q_V_equal(A, B, 6);
    ag_v_dist(A, B, 6);
    EXPECT_EQ(hooks.allocations(), 0);
}

} // namespace
