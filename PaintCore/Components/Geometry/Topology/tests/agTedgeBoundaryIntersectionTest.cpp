// A trimming edge against the boundary of a face: free straight and polyline
// edges against the unit square z = 0 (its sides counter-clockwise from
// y = 0) and against a comb.  Every point is checked on the edge at its t
// and on the boundary edge at its bnd_t (1e-9).

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"
#include "agTopologyFixtures.h"
#include "agTopologyMethods.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// A free trimming edge (no boundary, no twin) along the polyline through the
// points, parametrised by point index.
ag_tedge* freeEdge(const std::vector<std::array<double, 3>>& pts)
{
    agSplineData s{1, 3, false, {}, {}};
    for (std::size_t i = 0; i < pts.size(); ++i) {
        s.knots.push_back(double(i));
        s.points.insert(s.points.end(), pts[i].begin(), pts[i].end());
    }
    ag_curve* crv = agMakeCurve({agMakeSpline(s)}, 0);
    return ag_bld_te(nullptr, nullptr, nullptr, crv, 0, -1, 0.0, 0.0, 1, nullptr, nullptr);
}

struct Answer
{
    ag_tefxdp* list = nullptr;
    int status = -1;
    int err = 0;
    Answer(ag_tedge* te, ag_face* face) { ag_x_te_bnd_eps(te, face, &list, &status, &err, AG_tol_dist); }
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

void expectOnBoth(ag_tedge* te, const ag_tefxdp* p)
{
    double E[3], B[3], D[3];
    ag_eval_crv_1(ag_edge_of_te(te), E, D, p->t);
    ag_eval_crv_1(ag_edge_of_te(p->fxd0->bnd_te), B, D, p->fxd0->bnd_t);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p->P[i], E[i], 1e-9);
        EXPECT_NEAR(p->P[i], B[i], 1e-9);
    }
}

struct Square
{
    ag_face* face = agFaceOver(agUnitPlane());
    ~Square() { ag_delete(&face); }
    Square() = default;
    Square(const Square&) = delete;
    Square& operator=(const Square&) = delete;
};

TEST(agTedgeBoundaryIntersection, MeetingPointsAgainstTheUnitSquare)
{
    struct Point
    {
        double x, y;
        int side;  // the boundary edge named
        int from, to;
    };
    const struct
    {
        const char* name;
        std::vector<std::array<double, 3>> edge;
        std::vector<Point> expected;
    } cases[] = {
        {"crossing one boundary edge", {{0.5, -0.5, 0}, {0.5, 0.5, 0}}, {{0.5, 0, 0, 100, 100}}},
        {"crossing two boundary edges", {{0.5, -0.5, 0}, {0.5, 1.5, 0}}, {{0.5, 0, 0, 100, 100}, {0.5, 1, 2, 100, 100}}},
        {"running along a boundary edge beyond both ends",
         {{-0.5, 0, 0}, {1.5, 0, 0}},
         {{0, 0, 0, 100, 4}, {1, 0, 0, 4, 100}}},
        {"along two boundary edges round a vertex",
         {{0.5, 0, 0}, {1, 0, 0}, {1, 0.5, 0}},
         {{0.5, 0, 0, 100, 4}, {1, 0, 0, 4, 4}, {1, 0.5, 1, 4, 100}}},
        {"missing the face", {{2, -1, 0}, {2, 1, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Square square;
        ag_tedge* te = freeEdge(c.edge);
        {
            Answer a(te, square.face);
            EXPECT_EQ(a.status, 0);
            EXPECT_EQ(a.err, 0);
            const auto p = a.points();
            ASSERT_EQ(p.size(), c.expected.size());
            for (std::size_t i = 0; i < p.size(); ++i) {
                SCOPED_TRACE(i);
                const Point& e = c.expected[i];
                EXPECT_NEAR(p[i]->P[0], e.x, 1e-9);
                EXPECT_NEAR(p[i]->P[1], e.y, 1e-9);
                EXPECT_EQ(p[i]->kind, 1);
                EXPECT_EQ(p[i]->sing_pt, nullptr);
                ASSERT_NE(p[i]->fxd0, nullptr);
                EXPECT_EQ(p[i]->fxd0->next, p[i]->fxd0);
                EXPECT_EQ(p[i]->fxd0->face, square.face);
                EXPECT_EQ(p[i]->fxd0->from, e.from);
                EXPECT_EQ(p[i]->fxd0->to, e.to);
                EXPECT_EQ(p[i]->fxd0->dist, 0);
                EXPECT_NEAR(p[i]->fxd0->uv[0], e.x, 1e-9);  // the square's (u, v) is its (x, y)
                EXPECT_NEAR(p[i]->fxd0->uv[1], e.y, 1e-9);
                EXPECT_EQ(p[i]->fxd0->bnd_te, agSide(square.face, e.side));
                expectOnBoth(te, p[i]);
                if (i > 0) {
                    EXPECT_GT(p[i]->t, p[i - 1]->t);
                }
            }
        }
        ag_db_te(&te);
    }
}

TEST(agTedgeBoundaryIntersection, AnEdgeWithoutACurveLeavesTheListAlone)
{
    Square square;
    ag_tedge* te = ag_bld_te(nullptr, nullptr, nullptr, nullptr, 0, -1, 0.0, 0.0, 1, nullptr, nullptr);
    ag_tefxdp* list = ag_bld_tefxdp(nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
    ag_tefxdp* kept = list;
    int status = -1, err = 0;
    ag_x_te_bnd_eps(te, square.face, &list, &status, &err, AG_tol_dist);
    EXPECT_EQ(list, kept);
    EXPECT_EQ(status, 0);
    ag_db_tefxdpl(&list);
    ag_db_te(&te);
}

// The unit square's top side cut into n teeth rising from y = 0.2: a line at
// y = 0.5 crosses both sides of every tooth.
ag_face* comb(int n)
{
    std::vector<std::array<double, 2>> uv = {{0, 0}, {1, 0}, {1, 0.2}};
    for (int i = n - 1; i >= 0; --i) {
        const double L = double(i) / n, R = L + 0.5 / n;
        uv.push_back({R, 0.2});
        uv.push_back({R, 1});
        uv.push_back({L, 1});
        uv.push_back({L, 0.2});
    }
    uv.pop_back();  // (0, 0.2) of the first tooth closes to (0, 0)
    uv.push_back({0, 1});
    return ag_bld_face(nullptr, nullptr, nullptr, agUnitPlane(), 0, 0, agLoop(uv, 0));
}

TEST(agTedgeBoundaryIntersection, EveryCrossingOfAManyToothedCombComesBack)
{
    const int teeth = 60;
    ag_face* face = comb(teeth);
    ag_tedge* te = freeEdge({{-0.5, 0.5, 0}, {1.5, 0.5, 0}});
    {
        Answer a(te, face);
        EXPECT_EQ(a.status, 0);
        const auto p = a.points();
        ASSERT_EQ(p.size(), std::size_t(2 * teeth));
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i]->P[1], 0.5, 1e-9);
            if (i > 0) {
                EXPECT_GT(p[i]->t, p[i - 1]->t);
            }
        }
    }
    ag_db_te(&te);
    ag_delete(&face);
}

TEST(agTedgeBoundaryIntersection, AMemoryRefusalGivesStatusTwoAndLeaksNothing)
{
    Square square;
    ag_tedge* te = freeEdge({{0.5, -0.5, 0}, {0.5, 1.5, 0}});
    {
        Answer warm(te, square.face);  // the curves' kept boxes and trees are made outside the count
        ASSERT_EQ(warm.points().size(), 2u);
    }
    int refusedWithStatus = 0;
    for (int n = 1;; ++n) {
        agCountingHooks hooks;
        hooks.refuseAllocation(n);
        ag_tefxdp* list = nullptr;
        int status = -1, err = 0;
        ag_x_te_bnd_eps(te, square.face, &list, &status, &err, AG_tol_dist);
        const bool refused = hooks.refused();
        int count = AGI_visit_ring(list, [](ag_tefxdp*) {});
        ag_db_tefxdpl(&list);
        EXPECT_EQ(hooks.outstanding(), 0) << n;
        if (!refused) {
            EXPECT_EQ(count, 2);
            break;
        }
        if (status == 2) {
            ++refusedWithStatus;
            EXPECT_EQ(count, 0) << n;
            EXPECT_NE(err, 0) << n;
        }
    }
    EXPECT_GT(refusedWithStatus, 0);
    ag_db_te(&te);
}

} // namespace

namespace {

int sm_location = 0;
int recordLocation(int number, int location, int, int, int* status)
{
    sm_location = location;
    if (status)
        *status = number;
    return number;
}

// A boundary edge of a second face meets the square along part of its side 0
// (y = 0, x from 0.5 to 1.5): its points carry the tangency of the two faces,
// and a face whose normal cannot be had fails with status 2.
TEST(agTedgeBoundaryIntersection, BoundaryEdgesCarryTheFacesTangencyAndFailWithStatusTwo)
{
    Square square;
    ag_face* other = agFaceOver(agUnitPlane(0.5));
    ag_tedge* te = agSide(other, 0);
    {
        Answer a(te, square.face);
        EXPECT_EQ(a.status, 0);
        const auto p = a.points();
        ASSERT_EQ(p.size(), 2u);
        for (ag_tefxdp* x : p) {
            EXPECT_EQ(x->fxd0->tan_te, 2);  // coplanar faces with the same normal
            EXPECT_EQ(x->fxd0->tan_tw, 11111);
            EXPECT_NEAR(x->uv_te[1], 0, 1e-9);
        }
        EXPECT_EQ(p[0]->fxd0->to, 4);
        EXPECT_EQ(p[1]->fxd0->from, 4);
    }
    const agErrorHook saved = ag_error;
    ag_error = recordLocation;
    ag_surface* srf = other->srf;
    other->srf = nullptr;
    {
        sm_location = 0;
        Answer a(te, square.face);
        EXPECT_EQ(a.status, 2);
        EXPECT_EQ(a.err, 4347);
        EXPECT_EQ(a.list, nullptr);
        EXPECT_EQ(sm_location, 2);  // the own face's normal
    }
    other->srf = srf;
    ag_error = saved;
    ag_delete(&other);
}

} // namespace
