/*
 * Checks ag_tes_pre_bnd, which readies a run of trimming edges for tessellation by cutting pedges
 * where u or v turns, marking the edges monotone and making neighbouring ends meet exactly.
 * edgeWith builds an edge that has only a pedge, the call changes that pedge in place, and the
 * cases then look at its splines and end points. The random case uses monotone to sample the
 * resulting splines and pedgeAt to compare the pedge with a copy taken before the call.
 */
#include "agEditSupport.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agSplineReference.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using agTessellationBoundary = agLibraryTest;

// A lone trimming edge with the pedge made of the spline data given.
ag_tedge* edgeWith(const agSplineData& data)
{
    // The pedge goes to the edge, so deleting the edge is enough. With no previous edge given,
    // each edge starts out alone.
    ag_curve* pedge = agMakeCurve({agMakeSpline(data)}, 0);
    return ag_bld_te(nullptr, nullptr, nullptr, nullptr, 0, -1, 0.0, 0.0, 0, pedge, nullptr);
}

// -1, 1 or 0 (both ways) for how coordinate c runs over 200 samples.
bool monotone(ag_spline* bs, int c)
{
    const double a = *bs->node0->t, b = *bs->noden->t;
    double prev = agPosition(bs, a)[c];
    int way = 0;
    for (int i = 1; i <= 200; ++i) {
        const double x = agPosition(bs, a + (b - a) * i / 200.0)[c];
        const double d = x - prev;
        prev = x;
        // Steps this small are rounding on a level stretch. Skipping them leaves the direction as
        // it was, so a coordinate that stands still counts as monotone.
        if (std::fabs(d) < 1e-12)
            continue;
        const int s = d > 0 ? 1 : -1;
        if (way != 0 && s != way)
            return false;
        way = s;
    }
    return true;
}

std::vector<double> pedgeAt(ag_curve* pedge, double t)
{
    double P[2] = {};
    ag_eval_crv_0(pedge, P, t);
    return {P[0], P[1]};
}

TEST_F(agTessellationBoundary, AnArchInVIsCutOnceAtItsTop)
{
    // v = 2 w(1 - w) on [0, 1]: its top at 1/2.
    const agSplineData arch{2, 2, false, {0, 0, 1, 1}, {0, 0, 0.5, 1, 1, 0}};
    ag_tedge* te = edgeWith(arch);
    int err = 0;
    // Giving the same edge as first and last makes a run of one.
    EXPECT_EQ(ag_tes_pre_bnd(te, te, nullptr, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(te->mono, 1);
    // The slope of v is 2 - 4w, which changes sign once, at w = 1/2, while u = w never turns. One
    // cut leaves two splines, both keeping the knot 0.5 so that the parameter runs on unchanged.
    ASSERT_EQ(te->pedge->nbs, 2);
    EXPECT_NEAR(*te->pedge->bs0->noden->t, 0.5, 1e-10);
    EXPECT_NEAR(*te->pedge->bs0->next->node0->t, 0.5, 1e-10);
    EXPECT_NEAR(pedgeAt(te->pedge, 0.5)[1], 0.5, 1e-12);
    ag_delete(&te);
}

TEST_F(agTessellationBoundary, MonotonePedgesAreNotCut)
{
    const struct
    {
        const char* name;
        agSplineData data;
    } cases[] = {
        {"a segment", {1, 2, false, {0, 1}, {0, 0, 1, 0.3}}},
        {"a monotone quadratic", {2, 2, false, {0, 0, 1, 1}, {0, 0, 0.5, 0.8, 1, 1}}},
        {"a cubic across v", {3, 2, false, {0, 0, 0, 1, 1, 1}, {0, 0, 0.3, 0.0, 0.7, 1, 1, 1}}},
    };
    // The cubic is the closest case: v = 3w^2 - 2w^3 has the slope 6w(1 - w), which is zero at
    // both ends but changes sign nowhere between them, so it must stay in one piece.
    for (const auto& c : cases) {
        ag_tedge* te = edgeWith(c.data);
        int err = 0;
        ag_tes_pre_bnd(te, te, nullptr, &err);
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_EQ(te->mono, 1) << c.name;
        EXPECT_EQ(te->pedge->nbs, 1) << c.name;
        ag_delete(&te);
    }
    // A lone edge without a pedge has nothing to cut and passes, unlike a missing pedge in a run
    // of two, which FailuresStoreTheirCode expects to fail.
    ag_tedge* bare = ag_bld_te(nullptr, nullptr, nullptr, nullptr, 0, -1, 0.0, 0.0, 0, nullptr, nullptr);
    int err = 0;
    ag_tes_pre_bnd(bare, bare, nullptr, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bare->mono, 1) << "without a pedge";
    ag_delete(&bare);
}

TEST_F(agTessellationBoundary, AFirstLegNearlyAlongVBecomesExactlyVertical)
{
    const agSplineData data{2, 2, false, {0, 0, 1, 1}, {0.25, 0, 0.25 + 1e-16 * 4, 0.5, 1, 1}};
    // Doubles near 0.25 lie about 5.6e-17 apart, so the added 4e-16 survives rounding. Without
    // this check the case could pass with a leg that was vertical from the start.
    ASSERT_NE(data.points[2], data.points[0]);
    ag_tedge* te = edgeWith(data);
    int err = 0;
    ag_tes_pre_bnd(te, te, nullptr, &err);
    EXPECT_EQ(err, 0);
    // The comparison is exact on purpose, since a leg that is only nearly vertical is what the
    // call has to remove.
    EXPECT_EQ(te->pedge->bs0->node0->next->Pw[0], 0.25);
    ag_delete(&te);
}

// Two straight pedges whose ends lie 1e-8 apart in u meet at their midpoint,
// unless one leg at the joint runs along v: then the other end moves onto it.
TEST_F(agTessellationBoundary, JointsOfARunMeetExactly)
{
    const struct
    {
        const char* name;
        double a0u;          // u of the first pedge's start
        double meet;         // where both ends lie afterwards
    } cases[] = {
        {"both legs slanted", 0.0, 0.5 + 0.5e-8},
        {"the first leg along v", 0.5, 0.5},
    };
    for (const auto& c : cases) {
        // A ends at u = 0.5 and B starts at 0.5 + 1e-8, so slanted legs meet at 0.5 + 0.5e-8.
        // Starting A at u = 0.5 makes it vertical; moving its end would tilt it, so B's start
        // moves to 0.5 instead.
        ag_tedge* A = edgeWith({1, 2, false, {0, 1}, {c.a0u, 0, 0.5, 0.2}});
        ag_tedge* B = edgeWith({1, 2, false, {0, 1}, {0.5 + 1e-8, 0.2, 1, 1}});
        AGI_ring_insert(B, static_cast<ag_tedge*>(nullptr), A);
        int err = 0;
        ag_tes_pre_bnd(A, B, nullptr, &err);
        EXPECT_EQ(err, 0) << c.name;
        // The two ends must be the same double, not merely close; the next check then says where
        // they lie.
        EXPECT_EQ(A->pedge->bs0->noden->Pw[0], B->pedge->bs0->node0->Pw[0]) << c.name;
        EXPECT_NEAR(A->pedge->bs0->noden->Pw[0], c.meet, 1e-15) << c.name;
        EXPECT_EQ(A->mono, 1);
        EXPECT_EQ(B->mono, 1);
        // B leaves the ring first, so the two edges are deleted independently.
        AGI_unlink(B);
        ag_delete(&A);
        ag_delete(&B);
    }
}

TEST_F(agTessellationBoundary, FailuresStoreTheirCode)
{
    int err = 0;
    EXPECT_EQ(ag_tes_pre_bnd(nullptr, nullptr, nullptr, &err), 1);
    EXPECT_EQ(err, AG_ERR_TES_PRE_BND) << "no trimming edge";
    ag_tedge* A = edgeWith({1, 2, false, {0, 1}, {0, 0, 1, 0}});
    ag_tedge* B = ag_bld_te(nullptr, A, nullptr, nullptr, 0, -1, 0.0, 0.0, 0, nullptr, nullptr);
    // The previous failure left its code in err, and without the reset the next check could pass
    // on that old value.
    err = 0;
    EXPECT_EQ(ag_tes_pre_bnd(A, B, nullptr, &err), 1);
    EXPECT_EQ(err, AG_ERR_TES_PRE_BND) << "a run with a missing pedge";
    AGI_unlink(B);
    ag_delete(&A);
    ag_delete(&B);
}

// Seeded random pedges of degree 2 to 5: afterwards every spline is monotone
// in u and in v, and the pedge runs as before.
TEST_F(agTessellationBoundary, RandomPedgesBecomeMonotoneAndKeepTheirShape)
{
    int cuts = 0;
    for (int degree = 2; degree <= 5; ++degree) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            const std::string name = "degree " + std::to_string(degree) + " seed " + std::to_string(seed);
            // The seed seed * 7 + degree is different for each of the 16 pairs, so no spline is
            // tried twice.
            const agSplineData data = agClampedData(degree, {0.3, 0.6}, 2, seed % 2 == 0, seed * 7 + degree);
            ag_tedge* te = edgeWith(data);
            // The pedge is cut in place, so its old shape has to be copied beforehand.
            ag_curve* before = ag_crv_copy(te->pedge, nullptr);
            int err = 0;
            ag_tes_pre_bnd(te, te, nullptr, &err);
            ASSERT_EQ(err, 0) << name;
            EXPECT_EQ(te->mono, 1) << name;
            // A pedge starts as one spline, so each further one stands for a cut.
            cuts += te->pedge->nbs - 1;
            ag_spline* bs = te->pedge->bs0;
            for (int k = 0; k < te->pedge->nbs; ++k, bs = bs->next) {
                EXPECT_TRUE(monotone(bs, 0)) << name << " spline " << k << " in u";
                EXPECT_TRUE(monotone(bs, 1)) << name << " spline " << k << " in v";
            }
            // Comparing at equal t checks the parametrisation as well as the shape.
            for (int i = 0; i <= 50; ++i) {
                const double t = i / 50.0;
                const auto p = pedgeAt(before, t), q = pedgeAt(te->pedge, t);
                EXPECT_NEAR(q[0], p[0], 1e-12) << name << " at " << t;
                EXPECT_NEAR(q[1], p[1], 1e-12) << name << " at " << t;
            }
            ag_delete(&before);
            ag_delete(&te);
        }
    }
    // This guards against an empty success: if hardly any of the 16 pedges needed a cut, the
    // checks above would prove little.
    EXPECT_GT(cuts, 8) << "random splines turn";
}

} // namespace
