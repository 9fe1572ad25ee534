// The normal-foot iterations, the apexes of tangent lines, and sorted lists
// of parameter values.

#include "agAnalyticNets.h"
#include "agClosestReference.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A gentle bicubic over [0, 3]^2 with seeded heights below 0.3.
agSurfaceData gentle(unsigned seed)
{
    agSurfaceData s;
    s.mu = s.mv = 3;
    s.u = agKnots(3, 3, true);
    s.v = agKnots(3, 3, true);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> height(-0.3, 0.3);
    s.points.resize(std::size_t(s.columns() * s.rows() * 3));
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            double* p = s.point(i, j);
            p[0] = 3.0 * i / (s.columns() - 1);
            p[1] = 3.0 * j / (s.rows() - 1);
            p[2] = height(random);
        }
    return s;
}

std::vector<double> values(ag_cp_list* list)
{
    std::vector<double> out;
    for (ag_cpoint* p = list->cp1; p; p = p->next)
        out.push_back(p->point[0]);
    return out;
}

}  // namespace

TEST(agNormalFoot, NewtonFindsTheFootOrSaysWhy)
{
    const agSurfaceData data = gentle(4);
    ag_surface* srf = agMakeSurface(data);
    ASSERT_NE(srf, nullptr);
    std::mt19937 random(8);
    std::uniform_real_distribution<double> param(0.5, 2.5), lift(-0.4, 0.4);
    for (int i = 0; i < 10; ++i) {
        const double u = param(random), v = param(random);
        const std::vector<double> S = agSurfaceDerivative(data, 0, 0, u, v);
        const std::string name = "case " + std::to_string(i);
        // On the surface, started there: 0 by the 1-norm test.
        double uv[2], N[3], residual = -1;
        EXPECT_EQ(ag_pt_nrm_srf_it3(srf, S.data(), std::vector<double>{u, v}.data(), nullptr, nullptr, uv, nullptr, N,
                                    &residual),
                  0)
            << name;
        // Off it: the foot that the sampled reference finds.
        const double P[3] = {S[0] + 0.1 * lift(random), S[1] + 0.1 * lift(random), S[2] + lift(random)};
        double refUv[2];
        const double ref = agReferenceClosest(data, P, refUv);
        const double start[2] = {u + 0.1, v - 0.1};
        double foot[3];
        EXPECT_EQ(ag_pt_nrm_srf_it3(srf, P, start, nullptr, nullptr, uv, foot, N, &residual), 0) << name;
        EXPECT_NEAR(agReferenceDistance(data, P, uv[0], uv[1]), ref, 1e-9) << name;
        EXPECT_LT(residual, AG_tol_dist) << name;
        double uu = start[0], vv = start[1];
        EXPECT_EQ(ag_pt_nrm_srf_it2(srf, P, &uu, &vv, &residual), 0) << name;
        EXPECT_NEAR(uu, uv[0], 1e-12) << name;
        // Through the driver, to the same foot.
        uu = start[0];
        vv = start[1];
        double Sd[3];
        EXPECT_EQ(ag_pt_nrm_srf_it(srf, P, &uu, &vv, Sd), 0) << name;
        EXPECT_NEAR(agReferenceDistance(data, P, uu, vv), ref, 1e-9) << name;
    }
    // A point that is not finite fails at once.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double bad[3] = {nan, 0, 0}, start[2] = {1, 1};
    double uv[2], N[3], residual;
    EXPECT_EQ(ag_pt_nrm_srf_it3(srf, bad, start, nullptr, nullptr, uv, nullptr, N, &residual), -1);
    ag_delete(&srf);
}

TEST(agNormalFoot, AtAPoleTheSingularSystemMovesTheFreeParameter)
{
    // A bilinear patch whose edge u = 0 is collapsed to (0, 0, 1); there Sv
    // vanishes, and for P with (S - P) . Suv = 0 the Newton system is
    // singular.
    agSurfaceData data;
    data.u = {0, 1};
    data.v = {0, 1};
    data.points = {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0};
    ag_surface* srf = agMakeSurface(data);
    ASSERT_NE(srf, nullptr);
    const double P[3] = {2.0, 0.0, 0.0}, start[2] = {0.0, 0.3};
    double uv[2] = {-1, -1}, N[3], residual;
    srf->poleu = 0;
    EXPECT_EQ(ag_pt_nrm_srf_it3(srf, P, start, nullptr, nullptr, uv, nullptr, N, &residual), 1)
        << "singular, and no collapsed edge explains it";
    EXPECT_EQ(uv[0], 0.0);
    EXPECT_EQ(uv[1], 0.3);
    // With the pole flag u moves alone: pinned in v by the bounds so that
    // only the first pass's rule shows, u leaves the pole.
    srf->poleu = 1;
    const double lo[2] = {0.0, 0.3}, hi[2] = {1.0, 0.3};
    ag_pt_nrm_srf_it3(srf, P, start, lo, hi, uv, nullptr, N, &residual);
    EXPECT_GT(uv[0], 0.0) << "u moved off the pole";
    EXPECT_EQ(uv[1], 0.3);
    ag_delete(&srf);
}

TEST(agNormalFoot, ApexesOfTangentLines)
{
    const double s = std::sqrt(0.5);
    struct Case
    {
        const char* name;
        double P1[3], D1[3], P2[3], D2[3];
        int result;
        double X1[3];
    };
    const Case cases[] = {
        // A quarter circle from (1, 0) to (0, 1): the tangents meet at (1, 1).
        {"meeting", {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, 1, {1, 1, 0}},
        // The end lifted by 0.5: the lines pass each other.
        {"skew", {1, 0, 0}, {0, 1, 0}, {0, 1, 0.5}, {-1, 0, 0}, 2, {1, 1, 0}},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0, {0, 0.5, 0}},
        {"antiparallel, solved but singular", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 0, {0, 0.5, 0}},
        // The apex 0.05 of the way from P1: t1 = 0.05, t2 = 0.95.
        {"apex too near the start", {0, 0, 0}, {1, 0, 0}, {0.05, 0.95, 0}, {0, 1, 0}, 0, {0.025, 0.475, 0}},
        {"apex behind the start", {0, 0, 0}, {1, 0, 0}, {-1, 1, 0}, {0, 1, 0}, 0, {-0.5, 0.5, 0}},
        {"apex at a third", {0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 1, 0}, 1, {1, 0, 0}},
        {"diagonal", {0, 0, 0}, {s, s, 0}, {2, 0, 0}, {s, -s, 0}, 1, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        double X1[3], X2[3];
        EXPECT_EQ(ag_quad_rayray(c.P1, c.D1, c.P2, c.D2, X1, X2), c.result) << c.name;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(X1[k], c.X1[k], 1e-12) << c.name << " " << k;
        if (c.result == 1) {
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(X2[k], c.X1[k], 1e-12) << c.name;
        }
        // The tangent-triangle apex agrees where the share rule does not bite.
        double apex[3];
        const int tri = ag_tri_rayray(c.P1, c.D1, c.P2, c.D2, apex, 3);
        if (c.result == 1) {
            EXPECT_EQ(tri, 1) << c.name;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(apex[k], c.X1[k], 1e-12) << c.name;
        }
    }
    // The triangle's own rules: both parameters above AG_tol_dist10, else the midpoint.
    const double P1[3] = {0, 0, 0}, D1[3] = {1, 0, 0}, P2[3] = {0.05, 0.95, 0}, D2[3] = {0, 1, 0};
    double apex[3];
    EXPECT_EQ(ag_tri_rayray(P1, D1, P2, D2, apex, 3), 1) << "no share rule";
    EXPECT_NEAR(apex[0], 0.05, 1e-12);
    const double Q2[3] = {0.0, 1.0, 0};
    EXPECT_EQ(ag_tri_rayray(P1, D1, Q2, D2, apex, 3), 0) << "t1 = 0";
    EXPECT_NEAR(apex[1], 0.5, 1e-12);
}

TEST(agNormalFoot, SortedParameterLists)
{
    struct Case
    {
        const char* name;
        double value;
        std::vector<double> want;
        int position;  // where the new point lands
    };
    const Case cases[] = {
        {"equal to an inner value: before it", 0.5, {0.2, 0.5, 0.5, 0.7}, 1},
        {"equal to the first: after it", 0.2, {0.2, 0.2, 0.5, 0.7}, 1},
        {"below the first", 0.1, {0.1, 0.2, 0.5, 0.7}, 0},
        {"above the last", 0.9, {0.2, 0.5, 0.7, 0.9}, 3},
        {"equal to the last: before it", 0.7, {0.2, 0.5, 0.7, 0.7}, 2},
    };
    for (const Case& c : cases) {
        ag_cp_list* list = nullptr;
        for (double x : {0.2, 0.5, 0.7})
            ASSERT_EQ(ag_cpl_bld_ins(&list, x), 1);
        std::vector<ag_cpoint*> before;
        for (ag_cpoint* p = list->cp1; p; p = p->next)
            before.push_back(p);
        ASSERT_EQ(ag_cpl_ins(list, c.value), 1) << c.name;
        EXPECT_EQ(values(list), c.want) << c.name;
        EXPECT_EQ(list->n, 4) << c.name;
        // The new point is the one not there before, at its place.
        int at = 0;
        for (ag_cpoint* p = list->cp1; p; p = p->next, ++at)
            if (std::find(before.begin(), before.end(), p) == before.end()) {
                EXPECT_EQ(at, c.position) << c.name;
            }
        EXPECT_EQ(list->cpn->next, nullptr);
        EXPECT_EQ(list->cp1->prev, nullptr);
        ag_db_cpl(&list);
    }
    EXPECT_EQ(ag_cpl_bld_ins(nullptr, 0.5), 0) << "no list pointer";
}
