/*
 * Checks the segment, parallelogram and arc routines in two ways: tables of cases worked by hand,
 * and seeded random cases whose answer is rebuilt from simpler distances. The random checks rest
 * on the squared distance being convex in the parameters, so its minimum over a bounded region
 * lies at an inside critical point or on the border, which pointSegment2 measures. They also put
 * the returned parameters back into the geometry, so a right distance with wrong parameters fails.
 */
#include "agCountingHooks.h"
#include "agDistance.h"
#include "agVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

// Squared distance from Q to the segment S + r D, r in [0, len] (D of unit length).
double pointSegment2(const double* Q, const double* S, const double* D, double len)
{
    double r = 0.0;
    // With D of unit length the dot product is the parameter of the foot itself, with no division.
    // Clamping it gives the nearest point, since the distance along a line only grows away from
    // the foot.
    for (int i = 0; i < 3; ++i)
        r += (Q[i] - S[i]) * D[i];
    r = std::min(std::max(r, 0.0), len);
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double d = Q[i] - (S[i] + r * D[i]);
        d2 += d * d;
    }
    return d2;
}

void unitRandom(std::mt19937& rng, double* v)
{
    std::normal_distribution<double> g;
    // Three normal deviates point in every direction with equal likelihood. Very short vectors are
    // drawn again so that normalising does not magnify their rounding.
    do {
        for (int i = 0; i < 3; ++i)
            v[i] = g(rng);
    } while (ag_v_len(v, 3) < 0.1);
    ag_V_norm(v, 3);
}

TEST(agDistance, SegmentPairs)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    // Leans from x by 3e-8, whose square is the 9e-16 under the root, so the length is 1. The
    // cosine with x is about 1 - 4.5e-16, only some two units of rounding below 1.
    const double nearlyX[3] = {1 / std::sqrt(1 + 9e-16), 3e-8 / std::sqrt(1 + 9e-16), 0};
    // In the clamped case the first segment ends at x = 3 and the second lies on x = 5, so the
    // squared distance is 2 * 2 = 4. In the collinear case [0, 2] and [1, 4] share the stretch
    // from 1 to 2, so the pairs (1, 0) and (2, 1) bound the overlap and unique is 0.
    struct Case
    {
        const char* name;
        double P0[3];
        const double* D0;
        double P1[3];
        const double* D1;
        double len0, len1;
        double d2, t0, t1;
        int parallel, unique;
        double t0b, t1b;  // checked when unique is 0
    } cases[] = {
        {"crossing", {0, 0, 0}, x, {1, -1, 2}, y, 3, 3, 4, 1, 1, 0, 1, 0, 0},
        {"closest pair clamped", {0, 0, 0}, x, {5, -1, 0}, y, 3, 3, 4, 3, 1, 0, 1, 0, 0},
        {"parallel, beyond the end", {0, 0, 0}, x, {4, 1, 0}, x, 2, 1, 5, 2, 0, 1, 1, 0, 0},
        {"parallel, before the start", {0, 0, 0}, x, {-3, 1, 0}, x, 2, 1, 5, 0, 1, 1, 1, 0, 0},
        {"collinear overlap", {0, 0, 0}, x, {1, 0, 0}, x, 2, 3, 0, 1, 0, 1, 0, 2, 1},
        {"parallel overlap offset", {0, 0, 0}, x, {1, 2, 0}, x, 2, 3, 4, 1, 0, 1, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No expected parameter is -1, so an output the call leaves alone can be told from one it
        // writes.
        double t0 = -1, t1 = -1, t0b = -1, t1b = -1;
        int parallel = -1, unique = -1;
        const double d2 =
            ag_d2_linlin(c.P0, c.D0, c.P1, c.D1, &t0, &t1, c.len0, c.len1, &t0b, &t1b, &parallel, &unique, 3);
        EXPECT_NEAR(d2, c.d2, 1e-15);
        EXPECT_NEAR(t0, c.t0, 1e-15);
        EXPECT_NEAR(t1, c.t1, 1e-15);
        EXPECT_EQ(parallel, c.parallel);
        EXPECT_EQ(unique, c.unique);
        if (c.unique == 0) {
            EXPECT_NEAR(t0b, c.t0b, 1e-15);
            EXPECT_NEAR(t1b, c.t1b, 1e-15);
        } else {
            EXPECT_EQ(t0b, -1) << "the second pair is written only for an overlap";
        }
    }

    // Nearly parallel (below the parallel test) and meeting at the start only: the
    // start pair is the one within the distance tolerance.
    const double O[3] = {0, 0, 0};
    double t0, t1, t0b, t1b;
    int parallel, unique;
    // Over 100 units the two lines drift 3e-6 apart, more than the distance tolerance of 1e-6, so
    // the far ends do not count as touching and the answer is a single pair although parallel is
    // 1.
    const double d2 = ag_d2_linlin(O, x, O, nearlyX, &t0, &t1, 100, 100, &t0b, &t1b, &parallel, &unique, 3);
    EXPECT_EQ(parallel, 1);
    EXPECT_EQ(unique, 1);
    EXPECT_EQ(d2, 0.0);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 0.0);
    // Meeting at the far end only: the far pair is reported.
    const double far[3] = {100, 0, 0};
    // Runs from (100, 0, 0) back towards the origin, so the segments touch at parameter 100 of the
    // first and 0 of the second, and are 3e-6 apart at the other end.
    const double back[3] = {-nearlyX[0], -nearlyX[1], 0};
    const double d2Far = ag_d2_linlin(O, x, far, back, &t0, &t1, 100, 100, &t0b, &t1b, &parallel, &unique, 3);
    EXPECT_EQ(unique, 1);
    EXPECT_LT(d2Far, 1e-24);
    EXPECT_NEAR(t0, 100, 1e-12);
    EXPECT_NEAR(t1, 0, 1e-12);
}

// Random skew segments against the smallest of the interior critical pair and the
// four end-to-segment distances, within 1e-12 relative.
TEST(agDistance, RandomSegmentPairsAgainstEndDistances)
{
    std::mt19937 rng(3801);
    std::uniform_real_distribution<double> coord(-2.0, 2.0), length(0.1, 3.0);
    for (int trial = 0; trial < 2000; ++trial) {
        double P0[3], P1[3], D0[3], D1[3];
        for (int i = 0; i < 3; ++i) {
            P0[i] = coord(rng);
            P1[i] = coord(rng);
        }
        unitRandom(rng, D0);
        unitRandom(rng, D1);
        const double len0 = length(rng), len1 = length(rng);
        double t0, t1;
        int parallel, unique;
        const double d2 =
            ag_d2_linlin(P0, D0, P1, D1, &t0, &t1, len0, len1, nullptr, nullptr, &parallel, &unique, 3);

        double E0[3], E1[3];
        ag_V_ApbB(P0, D0, E0, 3, len0);
        ag_V_ApbB(P1, D1, E1, 3, len1);
        // The border of the parameter rectangle has four sides, each fixing one end of one segment
        // while the other parameter runs, which makes each a point-to-segment distance.
        double best = std::min({pointSegment2(P0, P1, D1, len1), pointSegment2(E0, P1, D1, len1),
                                pointSegment2(P1, P0, D0, len0), pointSegment2(E1, P0, D0, len0)});
        const double c = ag_v_dot(D0, D1, 3);
        const double w0 = ag_v_difdot(P1, P0, D0, 3), w1 = ag_v_difdot(P1, P0, D1, 3);
        // Setting both derivatives of the squared distance to zero gives s - c u = w0 and u - c s
        // = -w1; putting the second into the first gives this s. The point counts only when both
        // parameters lie within their segments.
        const double s = (w0 - w1 * c) / (1 - c * c), u = c * s - w1;
        if (s >= 0 && s <= len0 && u >= 0 && u <= len1) {
            double A[3], B[3];
            ag_V_ApbB(P0, D0, A, 3, s);
            ag_V_ApbB(P1, D1, B, 3, u);
            best = std::min(best, ag_v_dist2(A, B, 3));
        }
        // The added 1 keeps the bound from vanishing when the segments nearly meet; for large
        // values it acts as a relative bound.
        ASSERT_NEAR(d2, best, 1e-12 * (1 + best)) << "trial " << trial;
        double A[3], B[3];
        ag_V_ApbB(P0, D0, A, 3, t0);
        ag_V_ApbB(P1, D1, B, 3, t1);
        ASSERT_NEAR(ag_v_dist2(A, B, 3), d2, 1e-12 * (1 + d2)) << "the parameters give the distance, trial " << trial;
    }
}

TEST(agDistance, PointToParallelogram)
{
    const double P[3] = {0, 0, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0}, N[3] = {0, 0, 1};
    const double s45 = std::sqrt(0.5);
    const double V45[3] = {s45, s45, 0};
    // Beyond the corner, (3, 2, 0) is nearest to (2.5, 1, 0), giving 0.5 squared plus 1 squared,
    // or 1.25. Before the start, only the first parameter is clamped, to 0, and the second keeps
    // its 0.25.
    struct Case
    {
        const char* name;
        const double* V;
        double lenU, lenV;
        double Q[3];
        double d2, s, t;
    } cases[] = {
        {"above the inside", V, 2.5, 1, {1, 0.5, 2}, 4, 1, 0.5},
        {"beyond the far edge, clamped to lenU", V, 2.5, 1, {3, 0.5, 2}, 4.25, 2.5, 0.5},
        {"beyond a corner", V, 2.5, 1, {3, 2, 0}, 0.25 + 1, 2.5, 1},
        {"before the start", V, 2.5, 1, {-1, 0.25, 0}, 1, 0, 0.25},
        // (-1, 1) is sqrt(2) from the slanted edge, whose nearest point is the corner.
        {"oblique, beside the slanted edge", V45, 2, 2, {-1, 1, 0}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double st[2];
        const double d2 = ag_d2_prl_pt(P, U, c.V, N, c.Q, st, c.lenU, c.lenV);
        EXPECT_NEAR(d2, c.d2, 1e-15);
        EXPECT_NEAR(st[0], c.s, 1e-15);
        EXPECT_NEAR(st[1], c.t, 1e-15);
    }
}

// Random oblique parallelograms and points against the smallest of the inside
// foot and the four edge distances, within 1e-12 relative.
TEST(agDistance, RandomPointsAgainstEdgeDistances)
{
    std::mt19937 rng(3802);
    std::uniform_real_distribution<double> coord(-3.0, 3.0), length(0.2, 2.0);
    for (int trial = 0; trial < 3000; ++trial) {
        double P[3], U[3], Vdir[3], N[3], Q[3];
        for (int i = 0; i < 3; ++i) {
            P[i] = coord(rng);
            Q[i] = coord(rng);
        }
        unitRandom(rng, U);
        // A cosine of at most 0.9 in size keeps 1 - c * c at 0.19 or more, so the division for the
        // foot below and the normal from the cross product stay well conditioned.
        do
            unitRandom(rng, Vdir);
        while (std::fabs(ag_v_dot(U, Vdir, 3)) > 0.9);
        ag_V_AxB(U, Vdir, N);
        // The cross product of two unit vectors is as long as the sine of their angle, so an
        // oblique pair needs this step to give a unit normal.
        ag_V_norm(N, 3);
        const double lenU = length(rng), lenV = length(rng);
        double st[2];
        const double d2 = ag_d2_prl_pt(P, U, Vdir, N, Q, st, lenU, lenV);

        double PU[3], PV[3], PUV[3], minusU[3], minusV[3];
        ag_V_ApbB(P, U, PU, 3, lenU);
        ag_V_ApbB(P, Vdir, PV, 3, lenV);
        ag_V_ApbB(PU, Vdir, PUV, 3, lenV);
        ag_V_neg(U, minusU, 3);
        ag_V_neg(Vdir, minusV, 3);
        // Walks the border P, PU, PUV, PV and back to P; the last two edges run against U and
        // Vdir, hence the negated directions.
        double best = std::min({pointSegment2(Q, P, U, lenU), pointSegment2(Q, PU, Vdir, lenV),
                                pointSegment2(Q, PUV, minusU, lenU), pointSegment2(Q, PV, minusV, lenV)});
        // The foot, when it falls inside.
        double W[3];
        ag_V_AmB(Q, P, W, 3);
        const double c = ag_v_dot(U, Vdir, 3), b = ag_v_dot(W, U, 3), e = ag_v_dot(W, Vdir, 3);
        // Solves b = s + c t and e = c s + t, the conditions for W - s U - t Vdir to be at right
        // angles to both edges. When the foot is inside, only the height along N remains.
        const double s = (b - c * e) / (1 - c * c), t = (e - b * c) / (1 - c * c);
        if (s >= 0 && s <= lenU && t >= 0 && t <= lenV) {
            const double h = ag_v_dot(W, N, 3);
            best = std::min(best, h * h);
        }
        ASSERT_NEAR(d2, best, 1e-12 * (1 + best)) << "trial " << trial;
        double X[3];
        ag_V_aApbBpC(U, Vdir, P, X, 3, st[0], st[1]);
        ASSERT_NEAR(ag_v_dist2(Q, X, 3), d2, 1e-12 * (1 + d2)) << "st gives the distance, trial " << trial;
    }
}

TEST(agDistance, SegmentToParallelogram)
{
    const double P[3] = {0, 0, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0}, N[3] = {0, 0, 1};
    const double down[3] = {0, 0, -1}, alongX[3] = {1, 0, 0};
    // The expected values are plain distances, not squares. Crossing the plane outside, the
    // segment passes (2, 0.5, 0), which is 1 from the edge x = 1; ending above the inside, it
    // starts at height 3, runs down 1 and stops at 2.
    struct Case
    {
        const char* name;
        double L0[3];
        const double* D;
        double lenL;
        double distance;
    } cases[] = {
        {"crossing the inside", {0.5, 0.5, 1}, down, 2, 0},
        {"ending above the inside", {0.5, 0.5, 3}, down, 1, 2},
        {"above, lying flat", {0.2, 0.5, 0.5}, alongX, 0.5, 0.5},
        {"crossing the plane outside", {2, 0.5, 1}, down, 2, 1},
        {"flat beside an edge", {0, 3, 0}, alongX, 1, 2},
        {"passing over an edge", {-1, 0.5, 0.25}, alongX, 3, 0.25},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ag_d_prl_ln(P, N, U, V, c.L0, c.D, 1, 1, c.lenL), c.distance, 1e-15) << c.name;
}

TEST(agDistance, ArcCentreToMidpoint)
{
    // The offset case has radius 2, so its midpoint lies sqrt(2) from the centre in each
    // coordinate. The ends of a half circle are opposite each other, so their directions from the
    // centre cancel and single out no midpoint; the result is -1 and the centre is kept.
    struct Case
    {
        const char* name;
        double P0[2], P1[2], Z[2];
        int result;
        double expected[2];
    } cases[] = {
        {"quarter circle", {1, 0}, {0, 1}, {0, 0}, 0, {std::sqrt(0.5), std::sqrt(0.5)}},
        {"half circle", {1, 0}, {-1, 0}, {0, 0}, -1, {0, 0}},
        {"offset centre", {3, 2}, {1, 4}, {1, 2}, 0, {1 + std::sqrt(2.0), 2 + std::sqrt(2.0)}},
    };
    for (const Case& c : cases) {
        // The centre goes in and the midpoint comes out through the same array, so the call gets a
        // copy.
        double Z[2] = {c.Z[0], c.Z[1]};
        EXPECT_EQ(ag_2d_arc_center_to_midpoint(c.P0, c.P1, Z), c.result) << c.name;
        EXPECT_NEAR(Z[0], c.expected[0], 1e-15) << c.name;
        EXPECT_NEAR(Z[1], c.expected[1], 1e-15) << c.name;
    }
}

TEST(agDistance, AllocatesNothing)
{
    // The hooks must be in place before the calls; the results are ignored and only the count
    // matters.
    agCountingHooks hooks;
    const double P[3] = {0, 0, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0}, N[3] = {0, 0, 1}, Q[3] = {3, 2, 1};
    double st[2], t0, t1;
    int parallel, unique;
    ag_d2_prl_pt(P, U, V, N, Q, st, 1, 1);
    ag_d_prl_ln(P, N, U, V, Q, N, 1, 1, 2);
    ag_d2_linlin(P, U, Q, V, &t0, &t1, 1, 1, nullptr, nullptr, &parallel, &unique, 3);
    EXPECT_EQ(hooks.allocations(), 0);
}

} // namespace
