// Curves in a plane patch's parameters against planes across it; the patch is
// S(u, v) = (u, v, 0), so the crossings are known from the polygons.

#include "agGeometry.h"
#include "agSplineReference.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

ag_surface* unitPatch()
{
    agSurfaceData s;
    s.u = {0.0, 1.0};
    s.v = {0.0, 1.0};
    s.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    return agMakeSurface(s);
}

// The polygon through the points (u, v) with knots 0, 1, 2, ...
ag_curve* polygon(std::vector<double> points, int form = 0)
{
    const int spans = int(points.size()) / 2 - 1;
    std::vector<double> knots;
    for (int i = 0; i <= spans; ++i)
        knots.push_back(i);
    return agMakeCurve({agMakeSpline({1, 2, false, knots, points})}, form);
}

} // namespace

TEST(agSurfaceCurvePlane, WrapsOnceOnAClosedCurveAndStopsOnAnOpenOne)
{
    ag_surface* srf = unitPatch();
    const double P0[3] = {0.15, 0, 0}, N[3] = {2, 0, 0};
    struct Case
    {
        const char* name;
        std::vector<double> points;
        int form;
        double guess;
        int result;
        double t;
    };
    // From t = 0 the step points below the start; the closed polygon goes on
    // from its end and finds the crossing of its last side at t = 2.5.
    const Case cases[] = {
        {"closed, wraps to its end", {0.2, 0.5, 0.8, 0.5, 0.1, 0.9, 0.2, 0.5}, 1, 0, 3, 2.5},
        {"open, stops at its start", {0.2, 0.5, 0.8, 0.5, 0.1, 0.9, 0.2, 0.55}, 0, 0, 0, 0},
        {"open, stops at its end", {0.3, 0.1, 0.2, 0.5}, 0, 0.5, 0, 1},
        {"straight across", {0.1, 0.2, 0.9, 0.2}, 0, 0.6, 2, 0.0625},
    };
    for (const Case& c : cases) {
        ag_curve* crv = polygon(c.points, c.form);
        ASSERT_NE(crv, nullptr) << c.name;
        double t = c.guess, uv[2] = {-1, -1}, S[3] = {-1, -1, -1};
        EXPECT_EQ(ag_x_pecrv_pln_it(srf, crv, &t, P0, N, uv, AG_tol_dist, S), c.result) << c.name;
        EXPECT_NEAR(t, c.t, 1e-12) << c.name;
        double want[2];
        ag_eval_crv_0(crv, want, t);
        EXPECT_NEAR(uv[0], want[0], 1e-15) << c.name;
        EXPECT_NEAR(S[1], want[1], 1e-15) << c.name;
        ag_db_crv(&crv);
    }

    // u(t) = t^2 against x = 0.81 from t = 0.3: the step past the end is
    // clamped to it at once (halved it would land on the root 0.9).
    ag_curve* parabola = agMakeCurve({agMakeSpline({2, 2, false, {0, 0, 1, 1}, {0, 0.5, 0, 0.5, 1, 0.5}})}, 0);
    const double at81[3] = {0.81, 0, 0};
    double t = 0.3, uv[2], S[3];
    const int k = ag_x_pecrv_pln_it(srf, parabola, &t, at81, N, uv, AG_tol_dist, S);
    EXPECT_GT(k, 2);
    EXPECT_NEAR(t, 0.9, 1e-9);
    ag_db_crv(&parabola);

    ag_curve* crv = polygon({0.1, 0.2, 0.9, 0.2});
    t = 0.5;
    const double along[3] = {0, 1, 0}, nan[3] = {NAN, 0, 0};
    EXPECT_EQ(ag_x_pecrv_pln_it(srf, crv, &t, P0, along, uv, AG_tol_dist, S), 0) << "parallel";
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(ag_x_pecrv_pln_it(srf, crv, &t, nan, N, uv, AG_tol_dist, S), 0);
    ag_db_crv(&crv);
    ag_delete(&srf);
}
