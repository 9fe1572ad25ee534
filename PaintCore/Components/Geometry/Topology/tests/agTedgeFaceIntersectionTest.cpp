// A trimming edge against a face: free straight and curved edges against
// plane faces over the unit square z = 0 (whole, or trimmed to a smaller
// square), each reported point checked on the edge at t and on the surface
// at its (u, v) (1e-9); and the unit cube of six plane faces joined into a
// shell, whose outer side the ray crossings decide.

#include "agCountingHooks.h"
#include "agAnalyticNets.h"
#include "agGeometry.h"
#include "agSplineReference.h"
#include "agTopologyFixtures.h"
#include "agTopologyMethods.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Point3 = std::array<double, 3>;

ag_tedge* freeEdge(ag_curve* crv)
{
    return ag_bld_te(nullptr, nullptr, nullptr, crv, 0, -1, 0.0, 0.0, 1, nullptr, nullptr);
}

ag_tedge* freeLine(const Point3& a, const Point3& b)
{
    return freeEdge(ag_crv_line_2pt(a.data(), b.data(), 3));
}

ag_face* planeFace(ag_boundary* boundary = nullptr)
{
    ag_surface* srf = agUnitPlane();
    ag_set_stype(srf);
    if (!boundary)
        return agFaceOver(srf);
    return ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
}

struct Answer
{
    ag_tefxdp* list = nullptr;
    int status = -1;
    int err = 0;
    Answer(ag_tedge* te, ag_face* face, double eps = AG_tol_dist)
    {
        ag_x_te_face_eps(te, face, &list, &status, &err, eps);
    }
    ~Answer() { ag_db_tefxdpl(&list); }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    std::vector<ag_tefxdp*> points() const
    {
        std::vector<ag_tefxdp*> out;
        AGI_visit_ring(list, [&](ag_tefxdp* p) { out.push_back(p); });
        return out;
    }
};

// Every point lies on the edge at t and on the face's surface at each
// datum's (u, v); the list is sorted and circular, and every returned code
// lies in -2 .. 4.
void expectSound(ag_tedge* te, const Answer& a)
{
    const auto pts = a.points();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const ag_tefxdp* p = pts[i];
        EXPECT_EQ(p->kind, 0);
        EXPECT_EQ(p->next->prev, p);
        if (i > 0) {
            EXPECT_GE(p->t, pts[i - 1]->t);
        }
        double E[3];
        if (ag_curve* edge = ag_edge_of_te(te)) {
            ag_eval_crv_0(edge, E, p->t);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(E[k], p->P[k], 1e-9);
        }
        AGI_visit_ring(p->fxd0, [&](ag_tefxd* d) {
            EXPECT_GE(d->from, -2);
            EXPECT_LE(d->from, 4);
            EXPECT_GE(d->to, -2);
            EXPECT_LE(d->to, 4);
            double S[3];
            ag_eval_srf_0(d->face->srf, S, d->uv[0], d->uv[1]);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(S[k], p->P[k], 1e-9);
        });
    }
}

TEST(agTedgeFaceIntersection, StraightEdgesAgainstPlaneFaces)
{
    const struct
    {
        const char* name;
        Point3 a, b;
        bool trimmed;  // the face is the square [0.25, 0.75]^2 of the plane
        std::vector<Point3> points;
        std::vector<std::array<int, 2>> codes;
        bool onBoundary;
    } cases[] = {
        {"crossing inside against the normal", {0.5, 0.5, 1}, {0.5, 0.5, -1}, false, {{0.5, 0.5, 0}}, {{1, -1}}, false},
        {"crossing inside along the normal", {0.4, 0.6, -1}, {0.4, 0.6, 1}, false, {{0.4, 0.6, 0}}, {{-1, 1}}, false},
        {"crossing outside the boundary", {0.1, 0.1, 1}, {0.1, 0.1, -1}, true, {}, {}, false},
        {"starting on the face", {0.5, 0.5, 0}, {0.5, 0.5, 1}, false, {{0.5, 0.5, 0}}, {{0, 1}}, false},
        {"crossing on a boundary edge", {0.5, 0.25, 1}, {0.5, 0.25, -1}, true, {{0.5, 0.25, 0}}, {{1, -1}}, true},
        {"lying in the face across it", {-0.5, 0.5, 0}, {1.5, 0.5, 0}, true, {{0.25, 0.5, 0}, {0.75, 0.5, 0}},
         {{0, 3}, {3, 0}}, true},
        {"running along a boundary edge", {-0.5, 0, 0}, {1.5, 0, 0}, false, {{0, 0, 0}, {1, 0, 0}}, {{0, 4}, {4, 0}},
         true},
        {"missing the plane", {0.5, 0.5, 1}, {0.5, 0.5, 2}, false, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ag_face* face = planeFace(c.trimmed ? agLoop({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}}, 0)
                                            : nullptr);
        ag_tedge* te = freeLine(c.a, c.b);
        {
            Answer a(te, face);
            EXPECT_EQ(a.status, 0);
            EXPECT_EQ(a.err, 0);
            expectSound(te, a);
            const auto p = a.points();
            ASSERT_EQ(p.size(), c.points.size());
            for (std::size_t i = 0; i < p.size(); ++i) {
                SCOPED_TRACE(i);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(p[i]->P[k], c.points[i][k], 1e-9);
                ASSERT_NE(p[i]->fxd0, nullptr);
                EXPECT_EQ(p[i]->fxd0->tan_te, 11111);
                EXPECT_EQ(p[i]->fxd0->tan_tw, 11111);
                EXPECT_EQ(p[i]->sing_pt, nullptr);
                EXPECT_EQ(p[i]->fxd0->bnd_te != nullptr, c.onBoundary);
                EXPECT_EQ(p[i]->fxd0->from, c.codes[i][0]);
                EXPECT_EQ(p[i]->fxd0->to, c.codes[i][1]);
            }
        }
        ag_db_te(&te);
        ag_delete(&face);
    }
}

// A free edge along the quadratic Bezier arc through the three points.
ag_tedge* freeArc(const Point3& a, const Point3& b, const Point3& c)
{
    agSplineData s{2, 3, false, {0, 0, 1, 1}, {}};
    for (const Point3* p : {&a, &b, &c})
        s.points.insert(s.points.end(), p->begin(), p->end());
    return freeEdge(agMakeCurve({agMakeSpline(s)}, 0));
}

TEST(agTedgeFaceIntersection, CurvedEdgesAndCurvedFaces)
{
    // z = u v over the unit square: a saddle, not analytic.
    const double saddle[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    const struct
    {
        const char* name;
        bool onSaddle;
        Point3 a, b, c;
        double eps;
        std::vector<Point3> points;
        std::vector<std::array<int, 2>> codes;
    } cases[] = {
        // z = (1 - 2t)^2 touches the plane at t = 1/2.
        {"touching from above", false, {0.2, 0.5, 1}, {0.5, 0.5, -1}, {0.8, 0.5, 1}, 1e-6, {{0.5, 0.5, 0}}, {{2, 2}}},
        // z = 1 - 6t + 6t^2 crosses at t = (3 -+ sqrt 3) / 6.
        {"dipping through the plane", false, {0.2, 0.5, 1}, {0.5, 0.5, -2}, {0.8, 0.5, 1}, 1e-6,
         {{0.2 + 0.6 * (3 - std::sqrt(3.0)) / 6, 0.5, 0}, {0.2 + 0.6 * (3 + std::sqrt(3.0)) / 6, 0.5, 0}},
         {{1, -1}, {-1, 1}}},
        {"lying in the plane", false, {0.2, 0.2, 0}, {0.5, 0.9, 0}, {0.8, 0.2, 0}, 1e-6, {{0.2, 0.2, 0}, {0.8, 0.2, 0}},
         {{0, 3}, {3, 0}}},
        {"an overlap reported within the tolerance but off the surface", false, {0.2, 0.2, 1e-5}, {0.5, 0.9, 1e-5},
         {0.8, 0.2, 1e-5}, 1e-4, {}, {}},
        {"a vertical line through the saddle", true, {0.5, 0.5, 1}, {0.5, 0.5, 0.5}, {0.5, 0.5, -1}, 1e-6,
         {{0.5, 0.5, 0.25}}, {{1, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ag_face* face = c.onSaddle ? agFaceOver(agBilinear(saddle)) : planeFace();
        if (c.onSaddle)
            ag_set_stype(face->srf);
        ag_tedge* te = freeArc(c.a, c.b, c.c);
        if (c.eps > AG_tol_dist) {
            // The curve-surface step does report the overlap that is then refused.
            ag_xcs_header h{};
            h.eps = c.eps;
            h.crv = te->edge;
            h.srf = face->srf;
            int status = 0;
            ag_x_crv_srf_eps(&h, &status);
            EXPECT_NE(h.csxd0, nullptr);
            ag_db_csxdl_eps(&h.csxd0);
        }
        {
            Answer a(te, face, c.eps);
            EXPECT_EQ(a.status, 0);
            EXPECT_EQ(a.err, 0);
            expectSound(te, a);
            const auto p = a.points();
            ASSERT_EQ(p.size(), c.points.size());
            for (std::size_t i = 0; i < p.size(); ++i) {
                SCOPED_TRACE(i);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(p[i]->P[k], c.points[i][k], 1e-9);
                EXPECT_EQ(p[i]->fxd0->from, c.codes[i][0]);
                EXPECT_EQ(p[i]->fxd0->to, c.codes[i][1]);
            }
        }
        ag_db_te(&te);
        ag_delete(&face);
    }
}

// The cone r = z for z in [0, 1] as a face over its whole net: the side
// v = vmin collapses into the apex, and its trimming edge is degenerate.
TEST(agTedgeFaceIntersection, ADegenerateEdgeMeetsAFaceThroughItsPole)
{
    ag_surface* cone = agMakeSurface(agRevolve(agLineProfile(0, 0, 1, 1), agSweep{}));
    ag_face* coneFace = agFaceOver(cone);
    ag_tedge* apex = nullptr;
    AGI_visit_ring(coneFace->ob->te0, [&](ag_tedge* te) {
        if (!apex && ag_q_te_sing(te, 1, nullptr))
            apex = te;
    });
    ASSERT_NE(apex, nullptr);
    const double wall[4][3] = {{0, -1, -1}, {0, 1, -1}, {0, -1, 1}, {0, 1, 1}};  // x = 0
    ag_face* plane = agFaceOver(agBilinear(wall));
    ag_set_stype(plane->srf);
    {
        Answer a(apex, plane);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.err, 0);
        const auto p = a.points();
        ASSERT_EQ(p.size(), 2u);  // the two generators in the plane
        const double s = std::sqrt(0.5);
        for (ag_tefxdp* x : p) {
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(x->P[k], 0, 1e-9);
            ASSERT_NE(x->sing_pt, nullptr);
            EXPECT_EQ(x->sing_pt->status, 1);
            EXPECT_NEAR(std::fabs(x->vec1[1]), s, 1e-9);
            EXPECT_NEAR(x->vec1[2], s, 1e-9);
            EXPECT_EQ(x->kind, 0);
            ASSERT_NE(x->fxd0, nullptr);
            EXPECT_EQ(std::abs(x->fxd0->from), 1);
            EXPECT_EQ(x->fxd0->from, -x->fxd0->to);
            EXPECT_NEAR(x->fxd0->uv[0], 0.5, 1e-9);
            EXPECT_NEAR(x->fxd0->uv[1], 0.5, 1e-9);
        }
        EXPECT_EQ(p[0]->fxd0->from, -p[1]->fxd0->from);
    }
    ag_delete(&plane);
    ag_delete(&coneFace);
}

TEST(agTedgeFaceIntersection, APolylineCrossingInItsSecondSpanIsFound)
{
    ag_face* face = planeFace();
    agSplineData s{1, 3, false, {0, 1, 2}, {0.5, 0.5, 2, 0.5, 0.5, 1, 0.4, 0.5, -1}};
    ag_tedge* te = freeEdge(agMakeCurve({agMakeSpline(s)}, 0));
    {
        Answer a(te, face);
        expectSound(te, a);
        const auto p = a.points();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0]->P[0], 0.45, 1e-9);
        EXPECT_NEAR(p[0]->t, 1.5, 1e-9);
        EXPECT_EQ(p[0]->fxd0->from, 1);
        EXPECT_EQ(p[0]->fxd0->to, -1);
    }
    ag_db_te(&te);
    ag_delete(&face);
}

TEST(agTedgeFaceIntersection, RefusalsAndTheEdgeToleranceStay)
{
    ag_face* face = planeFace();
    ag_tedge* te = freeLine({0.5, 0.5, 1}, {0.5, 0.5, -1});
    ag_tefxdp* list = nullptr;
    int status = -1, err = 0;
    ag_x_te_face_eps(nullptr, face, &list, &status, &err, 1e-6);
    EXPECT_EQ(status, 1);
    ag_x_te_face_eps(te, nullptr, &list, &status, &err, 1e-6);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(list, nullptr);

    // A boundary edge with a tolerance, against a face it lies in and one it
    // crosses, with memory refused at every allocation in turn: its e_tol,
    // pinned to 0 within the planar path, comes back on every path.
    ag_face* other = planeFace();
    ag_tedge* side = agSide(other, 0);
    side->e_tol = 1e-4;
    const double corners[4][3] = {{0.5, -1, -1}, {0.5, 1, -1}, {0.5, -1, 1}, {0.5, 1, 1}};
    ag_face* wall = agFaceOver(agBilinear(corners));
    ag_set_stype(wall->srf);
    for (ag_face* f : {face, wall}) {
        {
            Answer warm(side, f);  // the kept boxes and trees are made outside the count
            EXPECT_EQ(side->e_tol, 1e-4);
        }
        for (int n = 1; n < 400; ++n) {
            agCountingHooks hooks;
            hooks.refuseAllocation(n);
            {
                Answer a(side, f);
                EXPECT_EQ(side->e_tol, 1e-4) << n;
            }
            EXPECT_EQ(hooks.outstanding(), 0) << n;
            if (!hooks.refused())
                break;
        }
    }
    ag_delete(&wall);
    ag_delete(&other);
    ag_db_te(&te);
    ag_delete(&face);
}

// A polyline dipping below the plane z = 0 by delta at its corner crosses
// it twice, delta apart in space and in parameter: within the distance
// tolerance the two crossings are one point that keeps the outer codes of
// both (the edge stays above on either side); beyond it they stay two.
TEST(agTedgeFaceIntersection, CrossingsWithinTheToleranceMergeKeepingTheirOuterCodes)
{
    const struct
    {
        double delta;
        std::vector<std::array<int, 2>> codes;
    } cases[] = {
        {2e-7, {{1, 1}}},
        {5e-7, {{1, 1}}},
        {3e-6, {{1, -1}, {-1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        ag_face* face = planeFace();
        agSplineData s{1, 3, false, {0, 1, 2}, {0.2, 0.5, 1, 0.5, 0.5, -c.delta, 0.8, 0.5, 1}};
        ag_tedge* te = freeEdge(agMakeCurve({agMakeSpline(s)}, 0));
        {
            Answer a(te, face);
            EXPECT_EQ(a.err, 0);
            expectSound(te, a);
            const auto p = a.points();
            ASSERT_EQ(p.size(), c.codes.size());
            for (std::size_t i = 0; i < p.size(); ++i) {
                EXPECT_NEAR(p[i]->t, 1, 2 * c.delta);
                EXPECT_EQ(p[i]->fxd0->from, c.codes[i][0]) << i;
                EXPECT_EQ(p[i]->fxd0->to, c.codes[i][1]) << i;
            }
        }
        ag_db_te(&te);
        ag_delete(&face);
    }
}

// The unit cylinder about z for z in [-1, 1], normals outward, as a face.
ag_face* cylinderFace()
{
    ag_face* f = agFaceOver(agMakeSurface(agRevolve(agLineProfile(1, -1, 1, 1), agSweep{})));
    ag_set_stype(f->srf);
    return f;
}

ag_face* wallFace(const double (&corners)[4][3])
{
    ag_face* f = agFaceOver(agBilinear(corners));
    ag_set_stype(f->srf);
    return f;
}

// Tangency of faces that are not both planes: decided by the orientation of
// the normals and by whether the surfaces overlap at the point, here at the
// cylinder's point (s, s, 0), s = sqrt(1/2), in the middle of a quarter span.
TEST(agTedgeFaceIntersection, FacesThatAreNotPlanesAreTangentByTheirNormalsAndOverlap)
{
    const double s = std::sqrt(0.5);
    ag_face* cylinder = cylinderFace();
    ag_face* copy = cylinderFace();
    const double touching[4][3] = {{2 * s, 0, 0}, {0, 2 * s, 0}, {2 * s, 0, 1}, {0, 2 * s, 1}};  // normal (s, s, 0)
    const double crossing[4][3] = {{0, 0, -1}, {2 * s, 2 * s, -1}, {0, 0, 1}, {2 * s, 2 * s, 1}};
    ag_face* plane = wallFace(touching);
    ag_face* across = wallFace(crossing);
    const double u0 = *cylinder->srf->node0->u, u1 = *cylinder->srf->noden->u;
    const double v0 = *cylinder->srf->node0->v, v1 = *cylinder->srf->noden->v;
    const double uvC[2] = {u0 + 0.125 * (u1 - u0), 0.5 * (v0 + v1)};
    double P[3], N[3];
    ASSERT_GE(ag_eval_srf_0_n(cylinder->srf, P, N, uvC[0], uvC[1]), 0);
    ASSERT_NEAR(P[0], s, 1e-12);
    ASSERT_NEAR(P[1], s, 1e-12);
    const double uvPlane[2] = {0.5, 0}, uvAcross[2] = {0.5, 0.5};
    const double outward[3] = {s, s, 0}, inward[3] = {-s, -s, 0}, normalAcross[3] = {s, -s, 0};
    const struct
    {
        const char* name;
        ag_face* other;
        int flip;
        const double* uv;
        const double* n;
        int expected;
    } cases[] = {
        {"the same cylinder", copy, 0, uvC, N, 2},
        {"the same cylinder flipped", copy, 1, uvC, N, -2},
        {"its tangent plane", plane, 0, uvPlane, outward, 1},
        {"its tangent plane flipped", plane, 1, uvPlane, outward, -1},
        {"its tangent plane, normal given reversed", plane, 0, uvPlane, inward, -1},
        {"a plane through its axis", across, 0, uvAcross, normalAcross, 0},
    };
    for (const auto& k : cases) {
        k.other->flipnorm = k.flip;
        EXPECT_EQ(ag_ff_tan(cylinder, uvC, N, k.other, k.uv, k.n), k.expected) << k.name;
        k.other->flipnorm = 0;
    }

    // The side of the tangent plane through the point touches the cylinder:
    // the point carries the tangency of the edge's own face with the
    // cylinder, and its codes say that it touches from outside.
    ag_tedge* side = nullptr;
    AGI_visit_ring(plane->ob->te0, [&](ag_tedge* te) {
        double M[3], r[2];
        ag_domain_crv(te->edge, r);
        ag_eval_crv_0(te->edge, M, 0.5 * (r[0] + r[1]));
        if (std::fabs(M[0] - s) + std::fabs(M[1] - s) + std::fabs(M[2]) < 1e-12)
            side = te;
    });
    ASSERT_NE(side, nullptr);
    {
        Answer a(side, cylinder);
        EXPECT_EQ(a.err, 0);
        expectSound(side, a);
        const auto p = a.points();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0]->P[0], s, 1e-9);
        EXPECT_NEAR(p[0]->P[1], s, 1e-9);
        EXPECT_EQ(p[0]->fxd0->tan_te, 1);
        EXPECT_EQ(p[0]->fxd0->tan_tw, 11111);
        EXPECT_EQ(p[0]->fxd0->from, 2);
        EXPECT_EQ(p[0]->fxd0->to, 2);
    }
    for (ag_face* f : {cylinder, copy, plane, across})
        ag_delete(&f);
}

// A flat "bow-tie" patch over the unit square: its rows run opposite ways, so
// Su vanishes along v = 1/2 and it has no normal there.
ag_face* bowTieFace()
{
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    return agFaceOver(agBilinear(corners));
}

// A surface normal that cannot be had while a point of a boundary edge is
// refined is an error (the answer is empty), not a tangency left unknown.
TEST(agTedgeFaceIntersection, ANormalThatCannotBeHadFailsThePoint)
{
    {
        // The edge's own face has no normal where the edge meets the wall:
        // its side u = 0 runs from (0, 0, 0) to (1, 1, 0) and crosses x = 1/2
        // at v = 1/2.
        ag_face* own = bowTieFace();
        const double corners[4][3] = {{0.5, -1, -1}, {0.5, 2, -1}, {0.5, -1, 1}, {0.5, 2, 1}};
        ag_face* wall = agFaceOver(agBilinear(corners));
        ag_set_stype(wall->srf);
        ag_tedge* side = nullptr;
        AGI_visit_ring(own->ob->te0, [&](ag_tedge* te) {
            double A[3], B[3], r[2];
            ag_domain_crv(te->edge, r);
            ag_eval_crv_0(te->edge, A, r[0]);
            ag_eval_crv_0(te->edge, B, r[1]);
            if ((A[0] - 0.5) * (B[0] - 0.5) < 0 && std::fabs(A[0] - A[1]) < 1e-12 && std::fabs(B[0] - B[1]) < 1e-12)
                side = te;
        });
        ASSERT_NE(side, nullptr);
        Answer a(side, wall);
        EXPECT_EQ(a.err, 7396) << "own face";
        EXPECT_EQ(a.list, nullptr);
        ag_delete(&wall);
        ag_delete(&own);
    }
    {
        // The face met has no normal there: a side of a wall through
        // (1/2, 1/2, 0) crosses the bow-tie at v = 1/2.
        ag_face* met = bowTieFace();
        const double corners[4][3] = {{0.5, 0.5, -1}, {0.5, 1.5, -1}, {0.5, 0.5, 1}, {0.5, 1.5, 1}};
        ag_face* wall = agFaceOver(agBilinear(corners));
        ag_tedge* side = nullptr;
        AGI_visit_ring(wall->ob->te0, [&](ag_tedge* te) {
            double A[3], r[2];
            ag_domain_crv(te->edge, r);
            ag_eval_crv_0(te->edge, A, 0.5 * (r[0] + r[1]));
            if (std::fabs(A[0] - 0.5) + std::fabs(A[1] - 0.5) + std::fabs(A[2]) < 1e-12)
                side = te;
        });
        ASSERT_NE(side, nullptr);
        Answer a(side, met);
        EXPECT_EQ(a.err, 7396) << "face met";
        EXPECT_EQ(a.list, nullptr);
        ag_delete(&wall);
        ag_delete(&met);
    }
}

// The boundary pass checks the stretch after a point that runs on the face
// by evaluating the edge between its points; a free edge that carries a
// tolerance has no surface to be evaluated on, and that is an error, not a
// stretch taken as inside.
TEST(agTedgeFaceIntersection, AnEdgeThatCannotBeEvaluatedOnItsStretchFails)
{
    for (double tolerance : {0.0, 1e-4}) {
        SCOPED_TRACE(tolerance);
        ag_face* face = planeFace(agLoop({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}}, 0));
        ag_tedge* te = freeLine({0.5, 0.5, 0}, {0.75, 0.5, 0});  // ends on the boundary
        te->e_tol = tolerance;
        {
            Answer a(te, face);
            EXPECT_EQ(a.status, 0);
            if (tolerance == 0) {
                EXPECT_EQ(a.err, 0);
                expectSound(te, a);
                const auto p = a.points();
                ASSERT_EQ(p.size(), 2u);
                EXPECT_NEAR(p[1]->P[0], 0.75, 1e-9);
                EXPECT_EQ(p[0]->fxd0->to, 3);
            } else {
                EXPECT_NE(a.err, 0);
                EXPECT_EQ(a.list, nullptr);
            }
        }
        EXPECT_EQ(te->e_tol, tolerance);
        ag_db_te(&te);
        ag_delete(&face);
    }
}

// ---- the unit cube

// The bilinear face through the corners, its normal Su x Sv outward.
ag_face* cubeFace(const double (&c)[4][3])
{
    ag_surface* srf = agBilinear(c);
    ag_set_stype(srf);
    return agFaceOver(srf);
}

struct Cube
{
    ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, 0, nullptr);
    explicit Cube(int faces = 6)
    {
        const double sides[6][4][3] = {
            {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}},  // z = 0
            {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}},  // y = 0
            {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}},  // x = 1
            {{0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}},  // y = 1
            {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}},  // x = 0
            {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}},  // z = 1
        };  // each face meets one joined before it
        for (int i = 0; i < faces; ++i) {
            ag_face* f = cubeFace(sides[i]);
            int err = 0;
            const int joined = ag_sh_join_face_e(shell, f, 0, 10, &err, 1e-6, 1e-6);
            EXPECT_NE(joined, 0) << i;
            EXPECT_EQ(err, 0) << i;
            if (joined == 0)
                ag_delete(&f);
        }
    }
    ~Cube() { ag_delete(&shell); }
    Cube(const Cube&) = delete;
    Cube& operator=(const Cube&) = delete;
    std::vector<ag_tedge*> edges() const
    {
        std::vector<ag_tedge*> out;
        AGI_visit_ring(shell->face0, [&](ag_face* f) {
            AGI_visit_ring(f->ob, [&](ag_boundary* b) { AGI_visit_ring(b->te0, [&](ag_tedge* te) { out.push_back(te); }); });
        });
        return out;
    }
};

TEST(agTedgeFaceIntersection, TheUnitCubeIsAnOuterShellAndTurnsInwardWhenFlipped)
{
    Cube cube;
    EXPECT_EQ(ag_n_face_null_twin(cube.shell->face0, 0), 0);
    cube.shell->outer = 0;
    ag_sh_set_outer(cube.shell);
    EXPECT_EQ(cube.shell->outer, 1);
    ag_sh_flipnrm(cube.shell);
    cube.shell->outer = 0;
    ag_sh_set_outer(cube.shell);
    EXPECT_EQ(cube.shell->outer, -1);

    Cube open(5);
    open.shell->outer = 0;
    ag_sh_set_outer(open.shell);
    EXPECT_EQ(open.shell->outer, 0);
}

// A ray whose face intersections fail, one at a time at every allocation in
// turn, is given up and another is shot from the next face: the flag comes
// out right or stays 0 (no ray could be made), never of the wrong sign, and
// nothing is left behind.  The cube's ray leaves from its face x = 1 and
// crosses only that face outward, the flipped cube's also crosses x = 0.
TEST(agTedgeFaceIntersection, ARayThatFailsOrCrossesNothingIsShotAgain)
{
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        Cube cube;
        if (flipped)
            ag_sh_flipnrm(cube.shell);
        const int expected = flipped ? -1 : 1;
        int baseline = 0;
        // Every face's kept boxes and trees are made here, outside the counts:
        // a ray along each face's normal against every face.
        std::vector<ag_face*> faces;
        AGI_visit_ring(cube.shell->face0, [&](ag_face* f) { faces.push_back(f); });
        for (ag_face* f : faces) {
            double u = 0, v = 0, P[3], N[3], E[3];
            int doubt = 0;
            ASSERT_EQ(ag_uv_f_act(f, &u, &v, &doubt, 100 * AG_tol_knot2), 1);
            ASSERT_GE(ag_eval_srf_0_n(f->srf, P, N, u, v), 0);
            ag_V_ApbB(P, N, E, 3, f->flipnorm ? -2.0 : 2.0);
            ag_tedge* ray = freeLine({P[0], P[1], P[2]}, {E[0], E[1], E[2]});
            for (ag_face* g : faces)
                Answer warm(ray, g, 10 * AG_tol_dist);
            ag_db_te(&ray);
        }
        {
            agCountingHooks counted;
            cube.shell->outer = 0;
            ag_sh_set_outer(cube.shell);
            ASSERT_EQ(cube.shell->outer, expected);
            baseline = counted.allocations();
        }
        ASSERT_GT(baseline, 0);
        int retried = 0;
        for (int n = 1; n <= baseline; ++n) {
            agCountingHooks hooks;
            hooks.refuseAllocation(n);
            cube.shell->outer = 0;
            ag_sh_set_outer(cube.shell);
            EXPECT_TRUE(cube.shell->outer == expected || cube.shell->outer == 0) << n << ": " << cube.shell->outer;
            EXPECT_EQ(hooks.outstanding(), 0) << n;
            if (cube.shell->outer == expected && hooks.allocations() > baseline + baseline / 2)
                ++retried;
        }
        EXPECT_GT(retried, 0) << "some refusal ended a ray that a second ray replaced";
    }
}

TEST(agTedgeFaceIntersection, CubeEdgesAgreeInEveryDefinitionMode)
{
    Cube cube;
    const auto edges = cube.edges();
    ASSERT_EQ(edges.size(), 24u);
    for (ag_tedge* te : edges) {
        ASSERT_NE(te->twin, nullptr);
        double range[2];
        ASSERT_EQ(ag_domain_crv(ag_edge_of_te(te), range), 0);
        for (double f : {0.0, 0.3, 0.5, 1.0}) {
            const double t = range[0] + f * (range[1] - range[0]);
            double E[3];
            ag_eval_crv_0(ag_edge_of_te(te), E, t);
            for (int kind = 1; kind <= 6; ++kind) {
                SCOPED_TRACE(kind);
                double D[3] = {};
                ag_cpoint node;
                ag_cpoint* chain = ag_set_cpn(&node, D, 0, 3);
                int status = 0, error = 0;
                ag_eval_te(0, te, -kind, chain, nullptr, nullptr, t, nullptr, nullptr, &status, &error);
                EXPECT_EQ(error, 0);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(D[k], E[k], 1e-9);
            }
        }
    }
    // A mesh vertex on a cube edge keeps the pedge parameter of its point.
    ag_tedge* te = edges[1];
    double range[2];
    ag_domain_crv(ag_edge_of_te(te), range);
    const double t = 0.5 * (range[0] + range[1]);
    ag_meshvertex* v = ag_bld_meshvertex_one(te, t);
    ASSERT_NE(v, nullptr);
    const ag_meshvertex_on* on = AGI_vertex_on(v);
    double uv[3], S[3], P[3];
    ag_eval_crv_0(te->pedge, uv, on->parameter[1]);
    ag_eval_srf_0(ag_face_of_te(te)->srf, S, uv[0], uv[1]);
    ag_get_meshvertex_coord(v, P);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(S[k], P[k], 1e-9);
    ag_delete(&v);
}

// An edge of the cube against the wall x = 0.5: the point carries its place
// on the edge's own face and on its twin's, and neither face is tangent to
// the wall.
TEST(agTedgeFaceIntersection, ACubeEdgeCarriesBothOfItsFaces)
{
    Cube cube;
    const double wall[4][3] = {{0.5, -1, -1}, {0.5, 1, -1}, {0.5, -1, 1}, {0.5, 1, 1}};
    ag_face* face = agFaceOver(agBilinear(wall));
    ag_set_stype(face->srf);
    int checked = 0;
    for (ag_tedge* te : cube.edges()) {
        double A[3], B[3], range[2];
        ag_domain_crv(ag_edge_of_te(te), range);
        ag_eval_crv_0(ag_edge_of_te(te), A, range[0]);
        ag_eval_crv_0(ag_edge_of_te(te), B, range[1]);
        if ((A[0] - 0.5) * (B[0] - 0.5) >= 0)
            continue;  // the edge does not cross the wall
        SCOPED_TRACE(checked);
        Answer a(te, face);
        EXPECT_EQ(a.err, 0);
        expectSound(te, a);
        const auto p = a.points();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0]->P[0], 0.5, 1e-9);
        EXPECT_EQ(p[0]->fxd0->tan_te, 0);
        EXPECT_EQ(p[0]->fxd0->tan_tw, 0);
        double S[3];
        ag_eval_srf_0(ag_face_of_te(te)->srf, S, p[0]->uv_te[0], p[0]->uv_te[1]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(S[k], p[0]->P[k], 1e-9);
        ag_eval_srf_0(ag_face_of_te(te->twin)->srf, S, p[0]->uv_tw[0], p[0]->uv_tw[1]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(S[k], p[0]->P[k], 1e-9);
        double uv[3];
        ag_eval_crv_0(te->pedge, uv, p[0]->t_pe);
        EXPECT_NEAR(uv[0], p[0]->uv_te[0], 1e-9);
        EXPECT_NEAR(uv[1], p[0]->uv_te[1], 1e-9);
        ++checked;
    }
    EXPECT_EQ(checked, 8);  // the four edges across x = 0.5, from both sides
    ag_delete(&face);
}

// Seeded vertical lines against the plane face trimmed to a square with a
// hole: one point exactly when the crossing lies in the face, and only
// codes -2 .. 4.
TEST(agTedgeFaceIntersection, SeededLinesCrossExactlyWhereTheFaceIs)
{
    ag_boundary* outer = agLoop({{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}}, 0);
    ag_boundary* hole = agLoop({{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}}, 1);
    AGI_ring_insert(hole, outer, outer);
    ag_face* face = planeFace(outer);
    std::mt19937 random(93);
    std::uniform_real_distribution<double> coordinate(0, 1);
    for (int i = 0; i < 40; ++i) {
        const double x = coordinate(random), y = coordinate(random);
        auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
        if (near(x, 0.1) || near(x, 0.9) || near(y, 0.1) || near(y, 0.9) || near(x, 0.4) || near(x, 0.6) ||
            near(y, 0.4) || near(y, 0.6))
            continue;
        const bool inside = x > 0.1 && x < 0.9 && y > 0.1 && y < 0.9 && !(x > 0.4 && x < 0.6 && y > 0.4 && y < 0.6);
        ag_tedge* te = freeLine({x, y, -1}, {x, y, 1});
        {
            Answer a(te, face);
            expectSound(te, a);
            EXPECT_EQ(a.points().size(), inside ? 1u : 0u) << x << ", " << y;
        }
        ag_db_te(&te);
    }
    ag_delete(&face);
}

// Seeded arcs against the saddle z = u v: whatever they meet, every point
// lies on both, the list is sorted and every code lies in -2 .. 4.
TEST(agTedgeFaceIntersection, SeededArcsAgainstASaddleKeepTheInvariants)
{
    const double saddle[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    ag_face* face = agFaceOver(agBilinear(saddle));
    ag_set_stype(face->srf);
    std::mt19937 random(1993);
    std::uniform_real_distribution<double> xy(0, 1), z(-0.5, 1.5);
    int met = 0;
    for (int i = 0; i < 30; ++i) {
        const Point3 a{xy(random), xy(random), z(random)}, b{xy(random), xy(random), z(random)},
            c{xy(random), xy(random), z(random)};
        ag_tedge* te = freeArc(a, b, c);
        {
            Answer x(te, face);
            EXPECT_EQ(x.err, 0) << i;
            expectSound(te, x);
            met += x.points().empty() ? 0 : 1;
        }
        ag_db_te(&te);
    }
    EXPECT_GT(met, 5);
    ag_delete(&face);
}

} // namespace
