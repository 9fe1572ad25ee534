// The list of curve-surface results: adding with side-code merging and
// duplicates, the curve's ends, points on degenerate edges, the span-patch
// clean-up and the thinning of a finished list.  The curve runs along x at
// y = 0.5 over [0, 1] (unit speed), the surface is the plane patch
// S(u, v) = (u, v, 0) on [0, 1] x [0, 1], so a hundredth of each range is 0.01.

#include "agAllocate.h"
#include "agAnalyticNets.h"
#include "agCountingHooks.h"
#include "agCurveSurfaceList.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using agCurveSurfaceList = agLibraryTest;

ag_surface* unitPlane()
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    int k = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n && k < 4; n = n->unext, ++k)
            std::copy(corners[k], corners[k] + 3, n->Pw);
    return srf;
}

ag_curve* lineAlongX(double length = 1.0)
{
    const double P0[] = {0, 0.5, 0}, P1[] = {length, 0.5, 0};
    return ag_crv_line_t2pt(P0, P1, 3, 0, length);
}

ag_csxd* point(double t, double dist, int from = 1, int to = -1, double v = 0.5)
{
    auto* x = AGI_alloc_record<ag_csxd>();
    x->next = x->prev = x;
    x->t = t;
    x->uv[0] = t;
    x->uv[1] = v;
    x->C[0] = t;
    x->C[1] = v;
    x->S[0] = t;
    x->S[1] = v;
    x->S[2] = dist;
    x->dist = dist;
    x->from = from;
    x->to = to;
    return x;
}

// A stack header over borrowed geometry, freeing its list at the end.
struct Header
{
    Header(ag_curve* crv, ag_surface* srf)
    {
        h.id = AG_XCS_HEADER_ID;
        h.crv = crv;
        h.srf = srf;
    }
    ~Header() { ag_db_csxdl_eps(&h.csxd0); }
    int add(ag_csxd* x)
    {
        const int r = ag_csxd_add_data(x, &h);
        if (r == 0)
            ag_db_csxd_eps(&x);
        return r;
    }
    std::vector<const ag_csxd*> records() const
    {
        std::vector<const ag_csxd*> out;
        for (const ag_csxd* x = h.csxd0; x; x = x->next == h.csxd0 ? nullptr : x->next) {
            EXPECT_EQ(x->next->prev, x);
            out.push_back(x);
        }
        return out;
    }
    std::vector<double> ts() const
    {
        std::vector<double> out;
        for (const ag_csxd* x : records())
            out.push_back(x->t);
        return out;
    }
    ag_xcs_header h{};
};

// A closed polyline over [0, 3] through (0, 0.5), (1, 0.5), (1, 1) and back.
ag_curve* closedLoop()
{
    return agMakeCurve({agMakeSpline({1, 3, false, {0, 1, 2, 3}, {0, 0.5, 0, 1, 0.5, 0, 1, 1, 0, 0, 0.5, 0}})}, 1);
}

struct Geometry
{
    Geometry(ag_curve* c = lineAlongX()) : crv(c), srf(unitPlane()) {}
    ~Geometry()
    {
        ag_delete(&crv);
        ag_delete(&srf);
    }
    ag_curve* crv;
    ag_surface* srf;
};

} // namespace

// Duplicates within the parameter window AG_tol_dist / |C'| (1e-6 here) when
// their distances differ a hundredfold, or within AG_tol_knot (1e-10), and
// within a hundredth of the ranges in (u, v).
TEST_F(agCurveSurfaceList, DuplicatesKeepTheBetterGeometry)
{
    const struct
    {
        const char* name;
        double t, dist, v;
        int result;
        double keptDist;
    } cases[] = {
        {"same place, nearer: its geometry kept", 0.5, 1e-9, 0.5, 0, 1e-9},
        {"same place, farther: the listed one stays", 0.5, 1e-5, 0.5, 0, 1e-7},
        {"in the window, distances alike: two", 0.5 + 5e-7, 2e-7, 0.5, 1, 1e-7},
        {"in the window, a hundredfold nearer", 0.5 + 5e-7, 1e-10, 0.5, 0, 1e-10},
        {"closer than the knot tolerance", 0.5 + 5e-11, 2e-7, 0.5, 0, 1e-7},
        {"same t, apart in v", 0.5, 1e-9, 0.52, 1, 1e-7},
    };
    agCountingHooks hooks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry g;
        Header header(g.crv, g.srf);
        ASSERT_EQ(header.add(point(0.5, 1e-7)), 1);
        EXPECT_EQ(header.add(point(c.t, c.dist, 1, -1, c.v)), c.result);
        ASSERT_EQ(header.records().size(), c.result == 0 ? 1u : 2u);
        EXPECT_EQ(header.h.csxd0->dist, c.keptDist);
        if (c.result == 0 && c.keptDist == c.dist) {
            EXPECT_EQ(header.h.csxd0->t, c.t);
        }
    }
    EXPECT_EQ(hooks.outstanding(), 0);
}

// A curve that hardly moves gives the knot tolerance as the window, not a
// division by its vanishing speed.
TEST_F(agCurveSurfaceList, AStillCurveUsesTheKnotTolerance)
{
    Geometry g(lineAlongX(1e-9));
    Header header(g.crv, g.srf);
    header.add(point(0.0, 1e-7));
    EXPECT_EQ(header.add(point(2e-10, 1e-10)), 1) << "apart by more than AG_tol_knot";
    EXPECT_EQ(header.records().size(), 2u);
}

TEST_F(agCurveSurfaceList, InsertionByT)
{
    Geometry g;
    Header header(g.crv, g.srf);
    for (double t : {0.5, 0.9, 0.1, 0.7, 0.3, 1.0, 0.0})
        header.add(point(t, 1e-7, 1, -1, t));
    EXPECT_EQ(header.ts(), (std::vector<double>{0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}));
}

// Side codes of points at the same place: a definite listed code wins, a
// listed curve end gives way, a domain boundary spreads.
TEST_F(agCurveSurfaceList, SideCodesMerge)
{
    const struct
    {
        const char* name;
        int listedTo, addedTo, mergedTo;
    } cases[] = {
        {"a span junction's end takes the next span's code", -2, 1, 1},
        {"a definite listed code wins", -1, 1, -1},
        {"a domain boundary spreads", 0, 2, 2},
        {"a provisional code gives way", 3, -1, -1},
        {"of two provisional codes the 4 gives way", 4, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry g;
        Header header(g.crv, g.srf);
        header.add(point(0.5, 1e-7, 1, c.listedTo));
        EXPECT_EQ(header.add(point(0.5, 1e-7, -2, c.addedTo)), 0);
        ASSERT_EQ(header.records().size(), 1u);
        EXPECT_EQ(header.h.csxd0->to, c.mergedTo);
        EXPECT_EQ(header.h.csxd0->from, 1);
    }
}

// On a closed curve its two ends are one place: the points there exchange
// codes but stay two.
TEST_F(agCurveSurfaceList, ClosedCurveEndsExchangeCodes)
{
    Geometry g(closedLoop());
    ASSERT_GT(ag_get_form_crv(g.crv), 0);
    Header header(g.crv, g.srf);
    ag_csxd* start = point(0.0, 1e-7, -2, 1, 0.5);
    ag_csxd* end = point(3.0, 1e-7, -1, -2, 0.5);
    end->uv[0] = 0.0;
    header.add(start);
    EXPECT_EQ(header.add(end), 1);
    ASSERT_EQ(header.records().size(), 2u);
    EXPECT_EQ(start->from, -1) << "the start's curve end gave way";
    EXPECT_EQ(end->to, 1) << "and so did the end's";
    EXPECT_EQ(start->to, 1);
    EXPECT_EQ(end->from, -1);

    // Marking the ends, on the closed curve as on an open one.
    ag_csxd_set_lr(&header.h);
    EXPECT_EQ(start->from, -2);
    EXPECT_EQ(end->to, -2);
    EXPECT_EQ(start->to, 1);
    EXPECT_EQ(end->from, -1);

    Geometry open;
    Header other(open.crv, open.srf);
    other.add(point(0.0, 1e-7, 1, 1));
    other.add(point(0.5, 1e-7, 1, 1));
    other.add(point(1.0, 1e-7, 1, 1));
    EXPECT_EQ(ag_csxd_set_lr(&other.h), other.h.csxd0);
    const auto r = other.records();
    EXPECT_EQ(r[0]->from, -2);
    EXPECT_EQ(r[0]->to, 1);
    EXPECT_EQ(r[1]->from, 1);
    EXPECT_EQ(r[1]->to, 1);
    EXPECT_EQ(r[2]->to, -2);
}

// A (u, v) on a collapsed edge has its free parameter moved to the middle of
// its range; adding a point does so first.
TEST_F(agCurveSurfaceList, DegenerateEdgesMoveTheFreeParameter)
{
    const struct
    {
        const char* name;
        int poleu, polev;
        double uv[2];
        int result;
        double moved[2];
    } cases[] = {
        {"v = vmin collapsed", 0, 1, {0.3, 0.0}, 1, {0.5, 0.0}},
        {"v = vmax collapsed", 0, 2, {0.9, 1.0}, 1, {0.5, 1.0}},
        {"u = umax collapsed", 2, 0, {1.0, 0.2}, 1, {1.0, 0.5}},
        {"off the collapsed edge", 0, 1, {0.3, 0.5}, 0, {0.3, 0.5}},
        {"no pole", 0, 0, {0.3, 0.0}, 0, {0.3, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry g;
        g.srf->poleu = c.poleu;
        g.srf->polev = c.polev;
        double uv[2] = {c.uv[0], c.uv[1]};
        EXPECT_EQ(ag_srf_sing_uv(g.srf, uv), c.result);
        EXPECT_EQ(uv[0], c.moved[0]);
        EXPECT_EQ(uv[1], c.moved[1]);
        Header header(g.crv, g.srf);
        ag_csxd* x = point(0.3, 1e-7, 1, 1, c.uv[1]);
        x->uv[0] = c.uv[0];
        header.add(x);
        EXPECT_EQ(x->uv[0], c.moved[0]);
        EXPECT_EQ(x->uv[1], c.moved[1]);
    }
}

// One span's results in the plane: the middle of three overlap points with
// monotone distances goes unless it carries a flag the others lack; of two
// close points on the surface the farther goes.
TEST_F(agCurveSurfaceList, SpanPatchCleanUp)
{
    const struct
    {
        const char* name;
        int middleFlag;
        std::vector<double> kept;
    } cases[] = {
        {"plain middle point", 0, {0.2, 0.8}},
        {"middle point at a knot", 1, {0.2, 0.5, 0.8}},
    };
    agCountingHooks hooks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry g;
        Header header(g.crv, g.srf);
        int k = 0;
        for (double t : {0.2, 0.5, 0.8}) {
            ag_csxd* x = point(t, 1e-8 * ++k, 0, 0, 0.5);
            if (t == 0.5)
                x->at_t_knot = c.middleFlag;
            header.add(x);
        }
        ag_ply_biply_clean(g.crv->bs0, g.srf, &header.h.csxd0, 1e-6);
        EXPECT_EQ(header.ts(), c.kept);
    }
    {
        Geometry g;
        Header header(g.crv, g.srf);
        header.add(point(0.50, 1e-7, -1, 1));
        header.add(point(0.52, 1e-8, 1, -1));
        ag_ply_biply_clean(g.crv->bs0, g.srf, &header.h.csxd0, 1e-6);
        ASSERT_EQ(header.ts(), (std::vector<double>{0.52}));
        EXPECT_EQ(header.h.csxd0->from, -1) << "the survivor takes the side the other came from";
        EXPECT_EQ(header.h.csxd0->to, -1);
    }
    EXPECT_EQ(hooks.outstanding(), 0);
}

// Thinning a finished list: of two points at one place the one at a domain
// boundary or a curve end is kept unless it is far and the other exact, else
// the nearer; inner overlap points go.
TEST_F(agCurveSurfaceList, ThinningAFinishedList)
{
    const struct
    {
        const char* name;
        double distA, distB;
        int toA, toB;
        double keptDist;
        int keptTo;
    } cases[] = {
        {"the nearer is kept, with its own way on", 1e-8, 1e-9, 1, -1, 1e-9, -1},
        {"the farther, leaving the domain, is kept", 1e-9, 1e-8, 1, 2, 1e-8, 2},
        {"not when it is far and the other exact", 1e-12, 1e-8, 1, 2, 1e-12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry g;
        Header header(g.crv, g.srf);
        ag_csxd* a = point(0.5, c.distA, 1, c.toA);
        ag_csxd* b = point(0.5 + 1e-4, c.distB, 1, c.toB);
        std::copy(a->C, a->C + 3, b->C);
        header.add(a);
        header.add(b);
        ASSERT_EQ(header.records().size(), 2u);
        ag_thin_Hcs(&header.h);
        ASSERT_EQ(header.records().size(), 1u);
        EXPECT_EQ(header.h.csxd0->dist, c.keptDist);
        EXPECT_EQ(header.h.csxd0->to, c.keptTo);
    }
    {
        Geometry g;
        Header header(g.crv, g.srf);
        header.add(point(0.2, 1e-7, 1, 0));
        header.add(point(0.5, 1e-7, 0, 0));
        header.add(point(0.8, 1e-7, 0, 1));
        ag_thin_Hcs(&header.h);
        EXPECT_EQ(header.ts(), (std::vector<double>{0.2, 0.8})) << "the overlap's inner point goes";
    }
}

// A record on the surface at uv, its curve point the surface point.
ag_csxd* onSurface(ag_surface* srf, double t, double u, double v, double dist, int from = 1, int to = -1)
{
    ag_csxd* x = point(t, dist, from, to);
    x->uv[0] = u;
    x->uv[1] = v;
    EXPECT_GE(ag_eval_srf_0(srf, x->S, u, v), 0);
    std::copy(x->S, x->S + 3, x->C);
    return x;
}

// Points on a seam, where the parameters of a closed direction meet at its two
// ends, are one place: found from both sides they are listed once, in adding
// as in thinning.  The cylinder of radius 1 runs its circle along u over
// [0, 4], the torus closes along u and v over [0, 4] x [0, 4].
TEST_F(agCurveSurfaceList, PointsOnASeamAreOnePlace)
{
    ag_surface* cylinder = agMakeSurface(agRevolve(agLineProfile(1, 0, 1, 1), agSweep{}));
    ag_surface* torus = agMakeSurface(agRevolve(agArcProfile(3, 0, 1, 0, 4), agSweep{}));
    ag_surface* plane = unitPlane();
    ag_curve* crv = lineAlongX();
    const struct
    {
        const char* name;
        ag_surface* srf;
        std::vector<std::array<double, 2>> uvs;  // added in order, at one t
        std::size_t listed;
    } cases[] = {
        {"the cylinder's seam", cylinder, {{0, 0.5}, {4, 0.5}}, 1},
        {"the cylinder's seam, the other way", cylinder, {{4, 0.25}, {0, 0.25}}, 1},
        {"near one end of the cylinder only", cylinder, {{0, 0.5}, {3.5, 0.5}}, 2},
        {"the torus's corner from its four patches", torus, {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, 1},
        {"the torus's v seam", torus, {{1.5, 4}, {1.5, 0}}, 1},
        {"opposite sides of an open plane", plane, {{0, 0.5}, {1, 0.5}}, 2},
    };
    agCountingHooks hooks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Header header(crv, c.srf);
        double dist = 1e-7;
        for (const auto& uv : c.uvs) {
            header.add(onSurface(c.srf, 0.5, uv[0], uv[1], dist));
            dist /= 2;  // each nearer than the last: its geometry is kept
        }
        const auto r = header.records();
        ASSERT_EQ(r.size(), c.listed);
        if (c.listed == 1) {
            EXPECT_EQ(r[0]->uv[0], c.uvs.back()[0]);
            EXPECT_EQ(r[0]->uv[1], c.uvs.back()[1]);
        }
    }
    {
        // Codes merge across the seam as at one place: the span junction's end
        // takes the other side's code.
        Header header(crv, cylinder);
        header.add(onSurface(cylinder, 0.5, 0, 0.5, 1e-7, 1, -2));
        EXPECT_EQ(header.add(onSurface(cylinder, 0.5, 4, 0.5, 1e-7, -2, 1)), 0);
        ASSERT_EQ(header.records().size(), 1u);
        EXPECT_EQ(header.h.csxd0->from, 1);
        EXPECT_EQ(header.h.csxd0->to, 1);
    }
    {
        // Thinning takes the two sides of the seam for one point too.
        Header header(crv, cylinder);
        header.add(onSurface(cylinder, 0.5, 0, 0.5, 1e-8));
        ag_csxd* other = onSurface(cylinder, 0.5 + 1e-4, 4, 0.5, 1e-9);
        header.add(other);
        ASSERT_EQ(header.records().size(), 2u) << "apart in t beyond the adding windows";
        ag_thin_Hcs(&header.h);
        ASSERT_EQ(header.records().size(), 1u);
        EXPECT_EQ(header.h.csxd0, other) << "the nearer kept";
    }
    ag_delete(&crv);
    ag_delete(&plane);
    ag_delete(&torus);
    ag_delete(&cylinder);
    EXPECT_EQ(hooks.outstanding(), 0);
}

// Merging a private list moves every record in and frees the duplicates.
TEST_F(agCurveSurfaceList, MergeAPrivateList)
{
    agCountingHooks hooks;
    {
        Geometry g;
        Header header(g.crv, g.srf);
        header.add(point(0.5, 1e-7));
        ag_csxd* list = nullptr;
        for (double t : {0.9, 0.5, 0.1}) {
            ag_csxd* x = point(t, 1e-9);
            if (list)
                AGI_ring_insert(x, list, list->prev);
            else
                list = x;
        }
        ag_csxd_mrg_eps(&header.h, &list);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(header.ts(), (std::vector<double>{0.1, 0.5, 0.9}));
    }
    EXPECT_EQ(hooks.outstanding(), 0);
}
