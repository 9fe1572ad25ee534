// Points against trimmed faces on the plane patch S(u, v) = (u, v, 0), where
// parameter and space distances agree: the parity classification with holes,
// the point surely inside, and the status of a face point against its nearest
// trimming edge.  Random points are checked against a crossing-number test of
// the same polygons written here.

#include "agGeometry.h"
#include "agLinks.h"
#include "agTopologyMethods.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Polygon = std::vector<std::array<double, 2>>;

// A face over the unit plane bounded by the polygons, the first the outer
// boundary, the others holes.
ag_face* polygonFace(const std::vector<Polygon>& loops)
{
    ag_boundary* first = nullptr;
    for (std::size_t k = 0; k < loops.size(); ++k) {
        ag_boundary* b = agLoop(loops[k], k == 0 ? 0 : 1);
        if (!first)
            first = b;
        else
            AGI_ring_insert(b, first->prev, first);
    }
    ag_face* face = ag_bld_face(nullptr, nullptr, nullptr, agUnitPlane(), 0, 0, first);
    AGI_visit_ring(first, [&](ag_boundary* b) { b->owner = face; });
    return face;
}

const Polygon kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Polygon kHole = {{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}};

TEST(agFacePoint, ParameterPointsAgainstBoundaries)
{
    ag_face* face = polygonFace({kSquare, kHole});
    const struct
    {
        const char* name;
        double u, v;
        int active;  // -1: any negative answer
    } cases[] = {{"inside", 0.2, 0.5, 1},          {"in the hole", 0.5, 0.5, 0},
                 {"beyond the box", 1.5, 0.5, 0},  {"on the outer boundary", 0.5, 0.0, -1},
                 {"on the hole's side", 0.4, 0.5, -1}, {"on the hole's top", 0.5, 0.6, -1}};
    for (const auto& c : cases) {
        int doubt = 7;
        const int got = ag_q_f_uv_act(face, &doubt, c.u, c.v);
        if (c.active < 0)
            EXPECT_LT(got, 0) << c.name;
        else
            EXPECT_EQ(got, c.active) << c.name;
        EXPECT_EQ(doubt, 0) << c.name;
    }
    int doubt = 1;
    EXPECT_EQ(ag_bnd_active(nullptr, &doubt, 5, 5), 1) << "no boundary admits everything";
    EXPECT_EQ(doubt, 0);

    // The kept box answers first: shrunk to the lower half it rejects (0.5,
    // 0.75) without casting a ray, though the rays would find it inside.
    ag_mmbox* box = ag_box(face->ob);
    ASSERT_NE(box, nullptr);
    box->max[1] = 0.5;
    EXPECT_EQ(ag_q_f_uv_act(face, &doubt, 0.2, 0.75), 0);
    EXPECT_EQ(ag_q_uv_bnd(face->ob->te0, 1, &doubt, 0.2, 0.75), 0);
    EXPECT_EQ(ag_q_uv_bnd(face->ob->te0, 0, &doubt, 0.2, 0.75), 1) << "a hole admits what its box leaves out";
    ag_delete(&face);
}

TEST(agFacePoint, PointSurelyInside)
{
    const struct
    {
        const char* name;
        std::vector<Polygon> loops;
        double u, v;
    } cases[] = {
        // The first line, at 0.49 of the box, crosses at 0 and 1.
        {"square", {kSquare}, 0.49, 0.52},
        // It passes the hole: of the two equal stretches the first, [0, 0.4].
        {"square with a hole", {kSquare, kHole}, 0.49, 0.52 * 0.4},
        // The unit square without its left half below v = 0.9: the first
        // line, at u = 0.49, meets only the strip at the top, too thin for
        // the tolerance, and so does the second, at 0.245; the third, at
        // 0.735, crosses the full height.
        {"L shape", {{{0, 0.9}, {0.5, 0.9}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}}}, 0.98 * 0.75, 0.52},
    };
    for (const auto& c : cases) {
        ag_face* face = polygonFace(c.loops);
        double u = -1, v = -1;
        int doubt = 7;
        const double tol = std::string(c.name) == "L shape" ? 0.2 : 100 * AG_tol_knot2;
        EXPECT_EQ(ag_uv_f_act(face, &u, &v, &doubt, tol), 1) << c.name;
        EXPECT_EQ(doubt, 0) << c.name;
        EXPECT_NEAR(u, c.u, 1e-12) << c.name;
        EXPECT_NEAR(v, c.v, 1e-12) << c.name;
        ag_delete(&face);
    }
}

// S(u, v) = (C(u), v) for the closed cubic loop C through the origin: the
// sides u = 0 and u = 1 meet in space along the z axis.
ag_surface* teardrop()
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 3, 1, 0, 0, 0, 0);
    const double C[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    int k = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext, ++k)
        for (int i = 0; i < 4 && row; ++i) {
            ag_snode* n = row;
            for (int j = 0; j < i; ++j)
                n = n->unext;
            ag_V_set3(n->Pw, C[i][0], C[i][1], k);
        }
    srf->formu = 1;
    return srf;
}

TEST(agFacePoint, StatusAgainstTheNearestEdge)
{
    const Polygon inner = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}};
    // The hole [0.4, 0.6] x [0.2, 0.6] runs counter-clockwise like the outer
    // boundary, so (0.5, 0.1) lies 0.1 inside the outer bottom edge and 0.1
    // outside the hole's.
    const Polygon sameWay = {{0.4, 0.2}, {0.6, 0.2}, {0.6, 0.6}, {0.4, 0.6}};
    const struct
    {
        const char* name;
        std::vector<Polygon> loops;
        double u, v, tol, etol;
        int status;
        double dist;
        int warn;
        double Q[2];  // the nearest boundary point; NAN when none
    } cases[] = {
        {"inside, no edge in reach", {kSquare}, 0.5, 0.5, 0.1, 0, 3, 1, 0, {NAN, NAN}},
        {"outside, no edge in reach", {inner}, 0.05, 0.5, 0.1, 0, -3, -1, 0, {NAN, NAN}},
        {"inside within tol", {kSquare}, 0.5, 0.05, 0.1, 0, 1, 0.05, 0, {0.5, 0}},
        {"on the boundary", {kSquare}, 0.3, 0.0, 0.1, 0, 1, 0, 0, {0.3, 0}},
        {"outside within tol", {inner}, 0.15, 0.5, 0.1, 0, -1, -0.05, 0, {0.2, 0.5}},
        {"outside beyond tol", {inner}, 0.05, 0.5, 0.1, 0.5, -2, -1, 0, {0.2, 0.5}},
        {"inside beyond tol", {inner}, 0.5, 0.35, 0.1, 0.5, 2, 1, 0, {0.5, 0.2}},
        {"equal distances on both sides", {kSquare, sameWay}, 0.5, 0.1, 0.15, 0, -1, -0.1, 0, {0.5, 0.2}},
    };
    for (const auto& c : cases) {
        ag_face* face = polygonFace(c.loops);
        AGI_visit_ring(face->ob, [&](ag_boundary* b) { AGI_visit_ring(b->te0, [&](ag_tedge* e) { e->e_tol = c.etol; }); });
        const double uv[2] = {c.u, c.v};
        int status = 99, warn = 99, err = 0;
        double point[3] = {NAN, NAN, NAN}, t = NAN, tp = NAN, dist = NAN;
        ag_tedge* te = nullptr;
        ag_act_pt_face(face, uv, &status, point, &te, &t, c.tol, &tp, &dist, &warn, &err);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_NEAR(dist, c.dist, 1e-12) << c.name;
        EXPECT_EQ(warn, c.warn) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        if (!std::isnan(c.Q[0])) {
            ASSERT_NE(te, nullptr) << c.name;
            EXPECT_NEAR(point[0], c.Q[0], 1e-12) << c.name;
            EXPECT_NEAR(point[1], c.Q[1], 1e-12) << c.name;
            double uvp[2];
            ag_eval_crv_0(te->pedge, uvp, tp);
            EXPECT_NEAR(uvp[0], c.Q[0], 1e-9) << c.name << ": tp is the pedge's parameter there";
            EXPECT_NEAR(uvp[1], c.Q[1], 1e-9) << c.name;
        }
        ag_delete(&face);
    }
}

TEST(agFacePoint, SeamsUndecidedParityAndFailedEvaluation)
{
    // Near u = 0 of the teardrop the sides u = 0 and u = 1 are equally near in
    // space; side 1 comes first on the ring but its pedge point lies across
    // the seam, so side 3 is reported.
    ag_face* drop = agFaceOver(teardrop());
    const double near0[2] = {0.02, 0.5};
    int status = 99, warn = 99, err = 0;
    double point[3], t, tp, dist;
    ag_tedge* te = nullptr;
    ag_act_pt_face(drop, near0, &status, point, &te, &t, 0.2, &tp, &dist, &warn, &err);
    EXPECT_EQ(te, agSide(drop, 3));
    EXPECT_EQ(status, 1);
    EXPECT_GT(dist, 0);
    // Taken as open, the surface has no seam and side 1 stays.
    drop->srf->formu = 0;
    ag_act_pt_face(drop, near0, &status, point, &te, &t, 0.2, &tp, &dist, &warn, &err);
    EXPECT_EQ(te, agSide(drop, 1));
    ag_delete(&drop);

    // Trimming edges without 3-D curves are never within reach; a point on a
    // pedge leaves the parity undecided.
    ag_face* face = polygonFace({kSquare});
    AGI_visit_ring(face->ob->te0, [&](ag_tedge* e) { ag_delete(&e->edge); });
    const double onSide[2] = {0.5, 0.0};
    ag_act_pt_face(face, onSide, &status, point, &te, &t, 0.1, &tp, &dist, &warn, &err);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(dist, 0);
    EXPECT_EQ(warn, 1);

    // A surface that cannot be evaluated: -4, nothing else written.
    const double notANumber[2] = {NAN, 0.5};
    dist = 42;
    ag_act_pt_face(face, notANumber, &status, point, &te, &t, 0.1, &tp, &dist, &warn, &err);
    EXPECT_EQ(status, -4);
    EXPECT_EQ(dist, 42);
    ag_delete(&face);
}

// Crossing-number test of a point against a closed polygon.
bool insidePolygon(const Polygon& p, double u, double v)
{
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const auto& a = p[i];
        const auto& b = p[j];
        if ((a[1] > v) != (b[1] > v) && u < (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

double distanceToPolygon(const Polygon& p, double u, double v)
{
    double best = 1e300;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double s = std::clamp(((u - a[0]) * dx + (v - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(u - a[0] - s * dx, v - a[1] - s * dy));
    }
    return best;
}

TEST(agFacePoint, RandomPointsAgreeWithAPolygonTest)
{
    std::mt19937 rng(93);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int shape = 0; shape < 4; ++shape) {
        // A star-shaped outer polygon about (0.5, 0.5) and a triangular hole.
        Polygon outer, hole;
        const int n = 9;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * (k + 0.3 * unit(rng)) / n, r = 0.3 + 0.18 * unit(rng);
            outer.push_back({0.5 + r * std::cos(a), 0.5 + r * std::sin(a)});
        }
        for (int k = 0; k < 3; ++k) {
            const double a = 2 * M_PI * (k + 0.3 * unit(rng)) / 3, r = 0.1 + 0.1 * unit(rng);
            hole.push_back({0.5 + r * std::cos(a), 0.5 + r * std::sin(a)});
        }
        ag_face* face = polygonFace({outer, hole});
        for (int i = 0; i < 400; ++i) {
            const double u = unit(rng), v = unit(rng);
            if (distanceToPolygon(outer, u, v) < 1e-9 || distanceToPolygon(hole, u, v) < 1e-9)
                continue;
            const bool want = insidePolygon(outer, u, v) && !insidePolygon(hole, u, v);
            int doubt = 0;
            EXPECT_EQ(ag_q_f_uv_act(face, &doubt, u, v), want ? 1 : 0) << "shape " << shape << " at " << u << ", " << v;
        }
        ag_delete(&face);
    }
}

} // namespace
