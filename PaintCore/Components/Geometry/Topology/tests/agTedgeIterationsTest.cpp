// The distance iterations on trimming edges and the pedge search, on straight
// and parabolic edges over plane patches whose answers are known in closed
// form; and the image of parameter-plane curves on a curved patch.

#include "agGeometry.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

ag_curve* bezier(int degree, const std::vector<double>& points, int dim)
{
    std::vector<double> knots(std::size_t(degree), 0.0);
    knots.insert(knots.end(), std::size_t(degree), 1.0);
    int error = 0;
    ag_spline* bs = ag_bs_array(degree, 1, knots.data(), 0, points.data(), dim, 0, &error);
    EXPECT_NE(bs, nullptr) << error;
    return ag_crv_bs(bs);
}

// A free trimming edge along a 3-D curve.
struct Edge
{
    explicit Edge(ag_curve* curve) : te(ag_bld_te(nullptr, nullptr, nullptr, curve, 0, -1, 0, 0, 1, nullptr, nullptr)) {}
    ~Edge() { ag_db_te(&te); }
    Edge(const Edge&) = delete;
    Edge& operator=(const Edge&) = delete;
    ag_tedge* te;
};

ag_curve* line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double A[3] = {x0, y0, z0}, B[3] = {x1, y1, z1};
    return ag_crv_line_2pt(A, B, 3);
}

TEST(agTedgeIterations, NearestPointOfAnEdge)
{
    const double range[2] = {0, 1};
    // A point beyond the end: the iteration clamps there twice and stops.
    Edge straight(line(0, 0, 0, 1, 0, 0));
    const struct
    {
        const char* name;
        double P[3];
        double start, t;
    } cases[] = {{"foot inside", {0.3, 2, 0}, 0.9, 0.3}, {"beyond the end", {1.5, 1, 0}, 0.5, 1.0},
                 {"before the start", {-2, 0, 1}, 0.5, 0.0}};
    for (const auto& c : cases) {
        double t = c.start, Q[3];
        int err = 0;
        EXPECT_EQ(ag_md_pt_te_it(c.P, straight.te, 10, range, &t, Q, &err), 1) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_NEAR(t, c.t, 1e-10) << c.name;
        EXPECT_NEAR(Q[0], c.t, 1e-10) << c.name;
    }
    // Q(t) = (t^3, 0, 0) stands still at t = 0 with Q'' = 0 there, and P lies
    // square to the curve: the step has no divisor.
    Edge cusp(bezier(3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 3));
    const double P[3] = {0, 1, 0};
    double t = 0, Q[3];
    int err = 0;
    EXPECT_EQ(ag_md_pt_te_it(P, cusp.te, 10, range, &t, Q, &err), 0);
    EXPECT_EQ(t, 0);
}

TEST(agTedgeIterations, CrossingEdgesMeet)
{
    // Lines are parametrised by length: they cross half-way, at 2^1.5 / 2.
    Edge a(line(0, 0, 0, 2, 2, 0)), b(line(0, 2, 0, 2, 0, 0));
    double t1 = 0.2, t2 = 2.5, Q1[3], Q2[3];
    int err = 0;
    EXPECT_EQ(ag_md_te_te_it(a.te, b.te, &t1, &t2, Q1, Q2, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(t1, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(t2, std::sqrt(2.0), 1e-12);
    EXPECT_LT(ag_v_dist(Q1, Q2, 3), 1e-12);
    EXPECT_NEAR(Q1[0], 1, 1e-12);
}

// The parabola z = 1 + (x - x0)^2 at y = 0.5, x = x0 - 0.5 .. x0 + 0.5,
// over the plane z = 0 on [0, 1] x [0, 1]: nearest and tangent at its vertex.
TEST(agTedgeIterations, EdgeAgainstSurface)
{
    ag_surface* plane = agUnitPlane();
    const double all[2] = {0, 1};
    const struct
    {
        const char* name;
        bool extreme;
        double x0;
        int result;
        double t, u;
    } cases[] = {{"nearest, vertex over the patch", false, 0.5, 1, 0.5, 0.5},
                 {"extreme, vertex over the patch", true, 0.5, 1, 0.5, 0.5},
                 {"nearest, vertex beyond u = 1", false, 1.4, -1, -1, 1.0}};
    for (const auto& c : cases) {
        Edge arc(bezier(2, {c.x0 - 0.5, 0.5, 1.25, c.x0, 0.5, 0.75, c.x0 + 0.5, 0.5, 1.25}, 3));
        double t = 0.3, u = 0.2, v = 0.7, Q[3], S[3];
        int err = 0;
        auto it = c.extreme ? ag_ext_te_srf_it : ag_md_te_srf_it;
        EXPECT_EQ(it(arc.te, plane, 20, all, all, all, &t, &u, &v, Q, S, &err), c.result) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        if (c.t >= 0) {
            EXPECT_NEAR(t, c.t, 1e-9) << c.name;
        }
        EXPECT_NEAR(u, c.u, 1e-9) << c.name;
        EXPECT_NEAR(v, 0.5, 1e-9) << c.name;
        EXPECT_NEAR(S[0], u, 1e-12) << c.name;
        EXPECT_NEAR(S[2], 0, 1e-12) << c.name;
        // Whichever side stopped, Q is the point of the parabola nearest S.
        const double slope = 2 * (Q[0] - c.x0);
        EXPECT_NEAR(Q[2], 1 + (Q[0] - c.x0) * (Q[0] - c.x0), 1e-12) << c.name;
        EXPECT_NEAR((Q[0] - S[0]) + slope * (Q[2] - S[2]), 0, 1e-9) << c.name;
    }
    ag_delete(&plane);
}

TEST(agTedgeIterations, PedgeParameterNearestAPoint)
{
    // Side 0 of a face over the plane runs from (0, 0) to (1, 0).
    ag_face* face = agFaceOver(agUnitPlane());
    ag_tedge* te = agSide(face, 0);
    double domain[2];
    ASSERT_EQ(ag_domain_crv(te->pedge, domain), 0);
    const double a = domain[0], b = domain[1];
    const struct
    {
        const char* name;
        double x;     // the point's x
        double start;  // as a fraction of the pedge's domain
    } cases[] = {{"started at the foot", 0.25, 0.25}, {"foot in the same span", 0.7, 0.1},
                 {"foot at the start", 0.0, 0.8}};
    for (const auto& c : cases) {
        const double P[3] = {c.x, -0.3, 0.4};
        double tp = a + c.start * (b - a), uv[2] = {9, 9};
        EXPECT_EQ(ag_md_pebs_pt_it(P, te, &tp, uv, 1), 1) << c.name;
        EXPECT_NEAR(tp, a + c.x * (b - a), 1e-9) << c.name;
        EXPECT_NEAR(uv[0], c.x, 1e-9) << c.name;
        EXPECT_NEAR(uv[1], 0, 1e-12) << c.name;
    }
    const double P[3] = {0.25, 1, 1};
    double tp = a + 0.25 * (b - a), uv[2];
    const double start = tp;
    EXPECT_EQ(ag_md_pebs_pt_it(P, te, &tp, uv, 1), 1);
    EXPECT_EQ(tp, start) << "a start at the foot does not move";
    ag_delete(&face);
}

// The bilinear saddle through (0,0,0), (1,0,0), (0,1,0), (1,1,1): S = (u, v, uv).
TEST(agTedgeIterations, ImageOfAParameterCurve)
{
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    ag_surface* saddle = agBilinear(corners);

    // u = 0.3 from v = 0.9 down to 0.2, over the pcurve's own [0, 1].
    const double A[2] = {0.3, 0.9}, B[2] = {0.3, 0.2};
    ag_curve* iso = ag_crv_line_2pt(A, B, 2);
    double range[2];
    ASSERT_EQ(ag_domain_crv(iso, range), 0);
    int warn = -1;
    ag_curve* image = ag_crv_srf_xyz_uv(saddle, iso, &warn, 1e-6);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(warn, 2) << "an open pcurve gives an open image";
    double imageRange[2];
    ASSERT_EQ(ag_domain_crv(image, imageRange), 0);
    EXPECT_NEAR(imageRange[0], range[0], 1e-12);
    EXPECT_NEAR(imageRange[1], range[1], 1e-12);
    for (double f : {0.0, 0.25, 0.5, 1.0}) {
        const double t = range[0] + f * (range[1] - range[0]);
        double uv[2], P[3];
        ag_eval_crv_0(iso, uv, t);
        ag_eval_crv_0(image, P, t);
        EXPECT_NEAR(P[0], uv[0], 1e-12) << f;
        EXPECT_NEAR(P[1], uv[1], 1e-12) << f;
        EXPECT_NEAR(P[2], uv[0] * uv[1], 1e-12) << f;
    }
    ag_delete(&image);
    ag_delete(&iso);

    // A diagonal is fitted; it is open as well.
    const double C[2] = {0.1, 0.1}, D[2] = {0.9, 0.8};
    ag_curve* diagonal = ag_crv_line_2pt(C, D, 2);
    image = ag_crv_srf_xyz_uv(saddle, diagonal, &warn, 1e-6);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(warn, 2);
    double diagonalRange[2], P[3];
    ASSERT_EQ(ag_domain_crv(image, diagonalRange), 0);
    ag_eval_crv_0(image, P, diagonalRange[1]);
    EXPECT_NEAR(P[2], 0.9 * 0.8, 1e-5);
    ag_delete(&image);
    ag_delete(&diagonal);

    // A closed square of iso-lines gives a closed image.
    ag_boundary* square = agLoop({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.7}, {0.2, 0.7}}, 0);
    ag_curve* loop = ag_bld_crv(2);
    ag_tedge* te = square->te0;
    do {
        ag_crv_app_bs(loop, ag_bs_copy(te->pedge->bs0, nullptr, nullptr));
        te = te->next;
    } while (te != square->te0);
    ASSERT_EQ(ag_get_form_crv(loop), 1);
    image = ag_crv_srf_xyz_uv(saddle, loop, &warn, 1e-6);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(warn, 0);
    EXPECT_EQ(ag_get_form_crv(image), 1);
    ag_delete(&image);
    ag_delete(&loop);
    ag_delete(&square);
    ag_delete(&saddle);
}

} // namespace
