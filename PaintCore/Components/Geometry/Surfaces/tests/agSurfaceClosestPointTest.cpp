// The closest point of a surface: the global search against a sampled
// reference, its pruning, edge snapping and patch lists, the per-patch starts,
// the local walks and the error measures.

#include "agClosestReference.h"
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A seeded surface over about [0, 4]^2: a grid of control points moved by up
// to 0.4 in every coordinate, weights in [0.5, 2] when rational.
agSurfaceData seeded(int degree, int spansU, int spansV, int rat, unsigned seed)
{
    agSurfaceData s;
    s.mu = s.mv = degree;
    s.ratu = s.ratv = rat;
    s.u = agKnots(degree, spansU, true);
    s.v = agKnots(degree, spansV, true);
    std::mt19937 random(seed);
    agFillPoints(s, random);
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            double* p = s.point(i, j);
            p[0] = 0.4 * p[0] + 4.0 * i / (s.columns() - 1);
            p[1] = 0.4 * p[1] + 4.0 * j / (s.rows() - 1);
            p[2] = 0.4 * p[2];
        }
    return s;
}

// A degree-1 net of the given points (row by row, v outer) over [0, columns - 1] x [0, rows - 1].
agSurfaceData bilinear(int columns, int rows, const std::vector<double>& points)
{
    agSurfaceData s;
    for (int i = 0; i < columns; ++i)
        s.u.push_back(i);
    for (int j = 0; j < rows; ++j)
        s.v.push_back(j);
    s.points = points;
    return s;
}

// A flat grid of degree 1 in z = 0 with nu x nv unit spans.
agSurfaceData flatGrid(int nu, int nv)
{
    std::vector<double> points;
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i)
            points.insert(points.end(), {double(i), double(j), 0.0});
    return bilinear(nu + 1, nv + 1, points);
}

double dist3(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The first patches visited, by the u and v knots at their first node.
struct Visits
{
    std::vector<std::pair<double, double>> order;
};
int recordingPatch(ag_surface* patch, void* data, const double* P, double* st, double* d2)
{
    static_cast<Visits*>(data)->order.push_back({*patch->node0->u, *patch->node0->v});
    return ag_cls_pt_Bezs(patch, nullptr, P, st, d2);
}

}  // namespace

TEST(agSurfaceClosestPoint, GlobalSearchAgreesWithTheSampledReference)
{
    struct Case
    {
        const char* name;
        agSurfaceData data;
    };
    const Case cases[] = {
        {"bicubic 5 x 5", seeded(3, 5, 5, 0, 21)},
        {"rational bicubic 5 x 5", seeded(3, 5, 5, 1, 22)},
        {"homogeneous bicubic 5 x 5", seeded(3, 5, 5, -1, 23)},
        {"biquintic 2 x 2", seeded(5, 2, 2, 0, 24)},
    };
    std::mt19937 random(31);
    std::uniform_real_distribution<double> unit(0.0, 1.0), coord(-4.0, 8.0), offset(-0.04, 0.04);
    for (const Case& c : cases) {
        ag_surface* srf = agMakeSurface(c.data);
        ASSERT_NE(srf, nullptr) << c.name;
        double dom[4];
        agReferenceDomain(c.data, dom);
        for (int i = 0; i < 8; ++i) {
            const bool near = i % 2 == 0;
            double P[3];
            if (near) {
                const std::vector<double> S = agSurfaceDerivative(c.data, 0, 0, dom[0] + unit(random) * (dom[2] - dom[0]),
                                                                  dom[1] + unit(random) * (dom[3] - dom[1]));
                for (int k = 0; k < 3; ++k)
                    P[k] = S[std::size_t(k)] + offset(random);
            } else {
                for (double& x : P)
                    x = coord(random);
            }
            const std::string name = std::string(c.name) + (near ? " near " : " far ") + std::to_string(i);
            double refUv[2], uv[2] = {-1, -1};
            const double ref = agReferenceClosest(c.data, P, refUv);
            int error = 9;
            ASSERT_EQ(ag_cls_pt_srf(srf, P, uv, &error), 1) << name;
            EXPECT_EQ(error, 0) << name;
            EXPECT_GE(uv[0], dom[0]) << name;
            EXPECT_LE(uv[0], dom[2]) << name;
            EXPECT_NEAR(agReferenceDistance(c.data, P, uv[0], uv[1]), ref, 1e-9) << name;

            // The polish never loses against the patch walk's own answer.
            double raw[2], d2 = -2.0;
            ASSERT_EQ(ag_cls_srf(srf, ag_cls_pt_Bezs, nullptr, P, raw, &d2, &error), 1) << name;
            EXPECT_LE(agReferenceDistance(c.data, P, uv[0], uv[1]),
                      agReferenceDistance(c.data, P, raw[0], raw[1]) + 1e-15)
                << name;

            // The class's close-point slot answers the same.
            double slot[2];
            EXPECT_EQ(ag_close_point(srf, P, slot), 0) << name;
            EXPECT_EQ(slot[0], uv[0]) << name;
            EXPECT_EQ(slot[1], uv[1]) << name;
        }
        ag_delete(&srf);
    }
}

TEST(agSurfaceClosestPoint, AnswersAreNeverFartherThanAPointInHand)
{
    // Bicubic surfaces of 2 x 3 spans and a point high above them, beyond the
    // patches' curvature, where the tangent-plane walk strays: the global
    // answer is the sampled nearest point, and the local walk started there
    // keeps it.
    const double P[3] = {3.234, 0.684, 2.817};
    for (const unsigned seed : {8u, 10u, 258u, 307u}) {
        const agSurfaceData data = seeded(3, 2, 3, 0, seed);
        ag_surface* srf = agMakeSurface(data);
        ASSERT_NE(srf, nullptr) << seed;
        double refUv[2];
        const double ref = agReferenceClosest(data, P, refUv);
        double uv[2];
        int error = 9;
        ASSERT_EQ(ag_cls_pt_srf(srf, P, uv, &error), 1) << seed;
        EXPECT_EQ(error, 0) << seed;
        EXPECT_NEAR(agReferenceDistance(data, P, uv[0], uv[1]), ref, 1e-9) << seed;

        double u = refUv[0], v = refUv[1], F[3];
        ag_cls_pt_srf_uv(srf, P, &u, &v, F, 1e-6);
        EXPECT_LE(agReferenceDistance(data, P, u, v), ref + 1e-12) << seed;
        ag_delete(&srf);
    }
}

TEST(agSurfaceClosestPoint, NearestBoxFirstButTheGlobalWinnerWins)
{
    // Two bilinear spans: the first the slanted square z = x over [0, 1]^2,
    // whose box holds P; the second folds back to the strip z = 1 over
    // x in [0.2, 1], whose box is farther but whose surface is nearer.
    const agSurfaceData data = bilinear(3, 2, {0, 0, 0, 1, 0, 1, 0.2, 0, 1, 0, 1, 0, 1, 1, 1, 0.2, 1, 1});
    ag_surface* srf = agMakeSurface(data);
    ASSERT_NE(srf, nullptr);
    const double P[3] = {0.1, 0.5, 0.9};
    Visits visits;
    double uv[2], d2 = -2.0;
    int error = 0;
    ASSERT_EQ(ag_cls_srf(srf, recordingPatch, &visits, P, uv, &d2, &error), 1);
    ASSERT_EQ(visits.order.size(), 2u);
    EXPECT_EQ(visits.order[0].first, 0.0) << "the patch whose box holds P comes first";
    ASSERT_EQ(ag_cls_pt_srf(srf, P, uv, &error), 1);
    double refUv[2];
    const double ref = agReferenceClosest(data, P, refUv);
    EXPECT_NEAR(ref, std::sqrt(0.02), 1e-12) << "the strip's far edge";
    EXPECT_EQ(uv[0], 2.0) << "on the far edge, exactly";
    EXPECT_NEAR(agReferenceDistance(data, P, uv[0], uv[1]), ref, 1e-9);
    EXPECT_EQ(*srf->node->u, 1.0) << "the node is left on the winning patch";

    // A bound below every answer finds nothing; one above the best keeps it.
    double tight = 0.01;
    EXPECT_EQ(ag_cls_srf(srf, ag_cls_pt_Bezs, nullptr, P, uv, &tight, &error), 0);
    EXPECT_EQ(tight, 0.01);
    double loose = 1.0;
    EXPECT_EQ(ag_cls_srf(srf, ag_cls_pt_Bezs, nullptr, P, uv, &loose, &error), 1);
    EXPECT_NEAR(loose, 0.02, 1e-12);
    ag_delete(&srf);
}

TEST(agSurfaceClosestPoint, AnswersNearAnEdgeComeBackOnIt)
{
    ag_surface* srf = agMakeSurface(flatGrid(3, 2));  // [0, 3] x [0, 2]
    struct Case
    {
        const char* name;
        double P[3];
        double uv[2];
    };
    const Case cases[] = {
        {"beyond umax", {3.5, 1.2, 0.4}, {3.0, 1.2}},
        {"beyond umin and vmax", {-0.5, 2.5, -1.0}, {0.0, 2.0}},
        {"within a hair of vmin", {1.5, 1e-17, 0.3}, {1.5, 0.0}},
        {"inside", {1.25, 0.75, 2.0}, {1.25, 0.75}},
    };
    for (const Case& c : cases) {
        double uv[2];
        int error = 0;
        ASSERT_EQ(ag_cls_pt_srf(srf, c.P, uv, &error), 1) << c.name;
        EXPECT_NEAR(uv[0], c.uv[0], 1e-12) << c.name;
        EXPECT_NEAR(uv[1], c.uv[1], 1e-12) << c.name;
        for (int k = 0; k < 2; ++k) {
            if (c.uv[k] == 0.0 || c.uv[k] == 3.0 || (k == 1 && c.uv[k] == 2.0)) {
                EXPECT_EQ(uv[k], c.uv[k]) << c.name << ": exactly on the edge";
            }
        }
    }
    ag_delete(&srf);
}

TEST(agSurfaceClosestPoint, PatchListsLiveOnTheStackUpTo25)
{
    ag_surface* small = agMakeSurface(flatGrid(5, 5));
    ag_surface* large = agMakeSurface(flatGrid(13, 2));
    const double P[3] = {1.3, 0.7, 0.5};
    double uv[2];
    int error = 0;
    // The walk itself, with a per-patch answer that takes no memory: the
    // middle of each patch, at its corner's squared distance.
    const agClsPatchFn quiet = [](ag_surface* patch, void*, const double* Q, double* st, double* d2) {
        st[0] = st[1] = 0.5;
        *d2 = (Q[0] - patch->node0->Pw[0]) * (Q[0] - patch->node0->Pw[0]);
        return 1;
    };
    // The store of work patches fills on first use.
    double d2 = -2.0;
    ASSERT_EQ(ag_cls_srf(small, quiet, nullptr, P, uv, &d2, &error), 1);
    ASSERT_EQ(ag_cls_pt_srf(large, P, uv, &error), 1);
    {
        agCountingHooks hooks;
        d2 = -2.0;
        EXPECT_EQ(ag_cls_srf(small, quiet, nullptr, P, uv, &d2, &error), 1);
        EXPECT_EQ(hooks.allocations(), 0) << "25 patches";
    }
    {
        agCountingHooks hooks;
        d2 = -2.0;
        EXPECT_EQ(ag_cls_srf(large, quiet, nullptr, P, uv, &d2, &error), 1);
        EXPECT_EQ(hooks.allocations(), 3) << "26 patches: three lists";
        EXPECT_EQ(hooks.outstanding(), 0);
        EXPECT_TRUE(hooks.sizesMatched());
    }
    for (int refused = 1; refused <= 3; ++refused) {
        agCountingHooks hooks;
        hooks.refuseAllocation(refused);
        EXPECT_EQ(ag_cls_pt_srf(large, P, uv, &error), 0) << refused;
        EXPECT_EQ(error, 3) << refused;
        EXPECT_EQ(hooks.outstanding(), 0) << refused;
    }
    ag_delete(&small);
    ag_delete(&large);
}

TEST(agSurfaceClosestPoint, IsoCurveStartsOfAPowerPatch)
{
    // A patch of degree 1 in u and 2 in v over [0, 1]^2, in power form.
    agSurfaceData data;
    data.mu = 1;
    data.mv = 2;
    data.u = {0, 1};
    data.v = {0, 0, 1, 1};
    data.points = {0, 0, 0, 1, 0, 0.5, 0, 0.5, 1, 1, 0.5, 1.5, 0, 1, 0, 1, 1, 0.5};
    ag_surface* srf = agMakeSurface(data);
    int error = 0;
    ag_surface* pow = ag_srf_Bez_to_pow(ag_srf_sp_to_Bez(srf, nullptr, &error));
    ASSERT_NE(pow, nullptr);
    pow->stype = AG_POWER01;
    const double P[3] = {0.2, 0.6, 1.4};
    double st[2] = {-1, -1}, d2 = -1;
    ag_dm_pows_pt_grd(pow, P, 1, 0, st, &d2);
    EXPECT_EQ(st[0], 0.0) << "the one curve of constant u lies at 0";
    // Its nearest point by sampling the curve u = 0 densely.
    double best = 1e300;
    for (int k = 0; k <= 200000; ++k)
        best = std::min(best, agReferenceDistance(data, P, 0.0, k / 200000.0));
    EXPECT_NEAR(std::sqrt(d2), best, 1e-9);
    EXPECT_NEAR(agReferenceDistance(data, P, 0.0, st[1]), best, 1e-9);
    ag_dm_pows_pt_grd(pow, P, 0, 0, st, &d2);
    EXPECT_EQ(d2, 999.9);
    EXPECT_EQ(st[0], 0.0);
    EXPECT_EQ(st[1], 0.0);
    ag_delete(&pow);
    ag_delete(&srf);
}

TEST(agSurfaceClosestPoint, AlternatingWalkThatKeepsMovingReportsItsLastPoint)
{
    // A plane patch whose iso-lines meet at 0.02 radians: projections onto
    // them alternately creep towards the foot at (0.5, 0.5).
    const agSurfaceData data = bilinear(2, 2, {0, 0, 0, 1, 0, 0, 1, 0.02, 0, 2, 0.02, 0});
    ag_surface* srf = agMakeSurface(data);
    int error = 0;
    ag_surface* pow = ag_srf_Bez_to_pow(ag_srf_sp_to_Bez(srf, nullptr, &error));
    ASSERT_NE(pow, nullptr);
    pow->stype = AG_POWER01;
    const double P[3] = {1.0, 0.01, 0.3};
    double uv[2] = {0.0, 0.0}, d2 = -1;
    EXPECT_EQ(ag_dm_pows_pt_it(pow, P, 16, uv, &d2, AG_tol_dist), 0);
    EXPECT_GT(uv[0] + uv[1], 0.0) << "it moved";
    EXPECT_NEAR(std::sqrt(d2), agReferenceDistance(data, P, uv[0], uv[1]), 1e-12) << "the last point's distance";
    EXPECT_GT(std::sqrt(d2), 0.3 + 1e-6) << "not yet at the foot";
    // Given room, the same walk converges to the foot (0.5, 0.5).
    double far[2] = {0.0, 0.0};
    // It stops once a round moves less than tol / 2, which at this slow rate
    // leaves it about a thousandth off the foot in the plane.
    EXPECT_EQ(ag_dm_pows_pt_it(pow, P, 100000, far, &d2, AG_tol_dist), 1);
    EXPECT_NEAR(std::sqrt(d2), 0.3, 1e-5);
    ag_delete(&pow);
    ag_delete(&srf);
}

TEST(agSurfaceClosestPoint, LocalWalksAndErrorMeasures)
{
    ag_surface* srf = agMakeSurface(flatGrid(2, 2));  // z = 0 over [0, 2]^2, Su x Sv = +z
    const double beyond[3] = {2.7, 1.0, 0.5};
    double u = 1.0, v = 1.0, F[3];
    ag_cls_pt_srf_uv(srf, beyond, &u, &v, F, 1e-6);
    EXPECT_LE(u, 2.0 + AG_tol_knot) << "inside the domain";
    EXPECT_NEAR(u, 2.0, 2 * AG_tol_knot);
    const double lo[2] = {0.5, 0.5}, hi[2] = {1.5, 1.25};
    u = v = 1.0;
    // Held on the box, the walk cannot reach a foot there: it fails, on the box.
    EXPECT_EQ(ag_cls_pt_srf_pbox(srf, beyond, &u, &v, lo, hi, 1e-6, F), 0);
    EXPECT_EQ(u, 1.5) << "on the box";
    EXPECT_NEAR(v, 1.0, 1e-12);
    const double inside[3] = {0.9, 0.6, -0.3};
    u = v = 1.0;
    EXPECT_EQ(ag_cls_pt_srf_pbox(srf, inside, &u, &v, lo, hi, 1e-6, F), 1);
    EXPECT_NEAR(u, 0.9, 1e-9);
    EXPECT_NEAR(v, 0.6, 1e-9);

    struct Case
    {
        const char* name;
        double P[3];
        double distance;
        int error;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"above", {0.7, 1.2, 0.4}, 0.4, 0},
        {"below", {1.1, 0.3, -0.25}, -0.25, 0},
        {"not finite: no convergence", {nan, 0.3, 0.1}, 0.0, 1},
    };
    for (const Case& c : cases) {
        double uu = 1.0, vv = 1.0, foot[3];
        int error = 9;
        EXPECT_NEAR(ag_dm_pt_srf_uv(srf, c.P, foot, &uu, &vv, &error, 1e-9), c.distance, 1e-12) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (c.error == 0) {
            EXPECT_NEAR(foot[0], c.P[0], 1e-12) << c.name;
            EXPECT_NEAR(foot[2], 0.0, 1e-15) << c.name;
        }
    }

    // The distance from P to the normal line at uv.
    const double P[3] = {0.8, 0.1, 3.0}, at[2] = {0.5, 0.5};
    double S[3], N[3];
    EXPECT_NEAR(ag_pt_to_srf_error(P, srf, at, S, N), 0.5, 1e-12);
    EXPECT_NEAR(N[2], 1.0, 1e-15);
    const double onSurface[3] = {0.5, 0.5, 0.0};
    EXPECT_NEAR(dist3(S, onSurface), 0.0, 1e-15);
    EXPECT_NEAR(ag_pt_to_srf_error(P, srf, at, nullptr, nullptr), 0.5, 1e-12);
    ag_delete(&srf);
}

TEST(agSurfaceClosestPoint, APointThatIsNotFiniteFindsNothing)
{
    ag_surface* srf = agMakeSurface(flatGrid(2, 2));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double points[2][3] = {{nan, 0.5, 0.5}, {0.5, -inf, 0.5}};
    for (const auto& P : points) {
        double uv[2] = {7, 7}, d2 = -2;
        int error = 0;
        EXPECT_EQ(ag_cls_pt_srf(srf, P, uv, &error), 0);
        EXPECT_EQ(ag_cls_srf(srf, ag_cls_pt_Bezs, nullptr, P, uv, &d2, &error), 0);
        EXPECT_EQ(uv[0], 7.0);
        EXPECT_EQ(ag_close_point(srf, P, uv), -1);
    }
    ag_delete(&srf);
}
