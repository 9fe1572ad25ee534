// One curve span against one bicubic patch, before the driver makes the side
// codes final: crossings with their provisional codes, a span on the patch
// from edge to edge, a collapsed edge, and a branch of the subdivision that
// reaches the depth limit beside a crossing elsewhere.

#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

// A bicubic patch over [0, 1]^2 whose net point (i, j) is P(i, j).
ag_surface* patchOf(const std::function<Vec(int, int)>& P)
{
    agSurfaceData s;
    s.mu = s.mv = 3;
    s.u = agKnots(3, 1, true);
    s.v = agKnots(3, 1, true);
    s.points.assign(std::size_t(48), 0.0);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const Vec X = P(i, j);
            std::copy(X.begin(), X.end(), s.point(i, j));
        }
    return agMakeSurface(s);
}

ag_surface* flatPatch()
{
    return patchOf([](int i, int j) { return Vec{i / 3.0, j / 3.0, 0}; });
}

// A one-span Bezier spline over [0, 1] of the given control points.
ag_spline* bezier(const std::vector<Vec>& points)
{
    const int m = int(points.size()) - 1;
    std::vector<double> knots(std::size_t(2 * m), 0.0), flat;
    std::fill(knots.begin() + m, knots.end(), 1.0);
    for (const Vec& P : points)
        flat.insert(flat.end(), P.begin(), P.end());
    int error = 0;
    ag_spline* bs = ag_bs_array(m, 1, knots.data(), 0, flat.data(), 3, 0, &error);
    EXPECT_NE(bs, nullptr) << error;
    return bs;
}

// The cubic with power coefficients a0 + a1 s + a2 s^2 + a3 s^3 as Bezier points.
std::vector<Vec> cubicFromPower(const Vec& a0, const Vec& a1, const Vec& a2, const Vec& a3)
{
    std::vector<Vec> b(4);
    for (int k = 0; k < 3; ++k) {
        b[0][k] = a0[k];
        b[1][k] = a0[k] + a1[k] / 3;
        b[2][k] = a0[k] + 2 * a1[k] / 3 + a2[k] / 3;
        b[3][k] = a0[k] + a1[k] + a2[k] + a3[k];
    }
    return b;
}

// A request over borrowed span and patch, freeing what it made.
struct Pair
{
    Pair(ag_spline* span, ag_surface* patch, double eps = 1e-6)
    {
        req.eps = eps + 1e-6;
        req.ply = ag_bld_ply(3);
        req.biply = ag_bld_biply();
        req.ply->Bez = span;
        req.biply->Bez = patch;
    }
    ~Pair()
    {
        ag_db_csxdl_eps(&req.csxd0);
        if (req.ply->Bezh == req.ply->Bez)
            req.ply->Bezh = nullptr;
        req.ply->Bez = nullptr;
        if (req.biply->Bezh == req.biply->Bez)
            req.biply->Bezh = nullptr;
        req.biply->Bez = nullptr;
        ag_db_ply(&req.ply);
        ag_db_biply(&req.biply);
    }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;
    std::vector<ag_csxd*> records() const
    {
        std::vector<ag_csxd*> out;
        if (ag_csxd* x = req.csxd0)
            do {
                out.push_back(x);
                x = x->next;
            } while (x != req.csxd0);
        return out;
    }
    ag_ply_biply_pair req{};
};

// Every record lies on the span at t and on the patch at (u, v).
void expectOnBoth(ag_spline* span, ag_surface* patch, const Pair& p, const std::string& name)
{
    for (ag_csxd* x : p.records()) {
        double C[3], S[3];
        ag_eval_span_0(span, C, x->t);
        ag_eval_srf_0(patch, S, x->uv[0], x->uv[1]);
        EXPECT_LT(ag_v_dist(C, x->C, 3), 1e-9) << name;
        EXPECT_LT(ag_v_dist(C, S, 3), p.req.eps) << name;
    }
}

TEST(agSpanPatch, ProvisionalCodesOfOneSpan)
{
    ag_surface* patch = flatPatch();
    const struct
    {
        const char* name;
        std::vector<Vec> points;
        std::vector<double> t;
        std::vector<int> codes;  // from, to of each record
    } cases[] = {
        {"crossing downwards", {{0.3, 0.4, 1}, {0.6, 0.5, -1}}, {0.5}, {3, -3}},
        {"crossing upwards, curved", {{0.2, 0.2, -0.5}, {0.5, 0.9, 0}, {0.8, 0.3, 0.5}}, {0.5}, {-3, 3}},
        {"starting on the patch", {{0.3, 0.4, 0}, {0.5, 0.5, 1}}, {0}, {-4, 3}},
        {"ending on the patch from below", {{0.3, 0.4, -1}, {0.5, 0.5, 0}}, {1}, {-3, -4}},
        // Through the patch's side u = 1, crossing the plane beyond it.
        {"crossing beyond a side", {{0.5, 0.5, 1}, {1.5, 0.5, -1.0 / 3.0}}, {}, {}},
    };
    for (const auto& c : cases) {
        ag_spline* span = bezier(c.points);
        {
            Pair p(span, patch);
            int err = -1;
            ag_x_ply_biply_eps(&p.req, &err);
            EXPECT_EQ(err, 0) << c.name;
            const auto recs = p.records();
            ASSERT_EQ(recs.size(), c.t.size()) << c.name;
            for (std::size_t i = 0; i < recs.size(); ++i) {
                EXPECT_NEAR(recs[i]->t, c.t[i], 1e-9) << c.name;
                EXPECT_EQ(recs[i]->from, c.codes[2 * i]) << c.name;
                EXPECT_EQ(recs[i]->to, c.codes[2 * i + 1]) << c.name;
            }
            if (!recs.empty() && (c.t[0] == 0 || c.t[0] == 1)) {
                EXPECT_EQ(recs[0]->at_t_knot, 1) << c.name;
            }
            expectOnBoth(span, patch, p, c.name);
        }
        ag_db_bs(&span);
    }
    ag_delete(&patch);
}

TEST(agSpanPatch, AnalyticModeMeetsAPlaneInClosedForm)
{
    // The plane z = 0.25 over [0, 1]^2 as a bilinear patch the library types
    // as a plane; the span's crossing is at t = 0.375.
    ag_surface* plane = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);
    const double corners[4][3] = {{0, 0, 0.25}, {1, 0, 0.25}, {0, 1, 0.25}, {1, 1, 0.25}};
    int k = 0;
    for (ag_snode* row = plane->node0; row; row = row->vnext)
        for (ag_snode* n = row; n && k < 4; n = n->unext, ++k)
            std::copy(corners[k], corners[k] + 3, n->Pw);
    ag_set_stype(plane);
    ASSERT_EQ(ag_get_srf_type(plane), AG_SRF_PLANE);
    ag_spline* span = bezier({{0.2, 0.3, 1}, {0.6, 0.7, -1}});
    {
        Pair p(span, plane);
        ag_ccxd* const none[4] = {nullptr, nullptr, nullptr, nullptr};
        int err = -1;
        ag_x_ply_biply_eps_ge(&p.req, nullptr, nullptr, none, 1, &err);
        EXPECT_EQ(err, 0);
        const auto recs = p.records();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(p.req.ply->tree, nullptr) << "no subdivision tree was built";
        EXPECT_NEAR(recs[0]->t, 0.375, 1e-12);
        EXPECT_EQ(recs[0]->from, 3);
        EXPECT_EQ(recs[0]->to, -3);
        expectOnBoth(span, plane, p, "analytic mode");
    }
    ag_db_bs(&span);
    ag_delete(&plane);
}

TEST(agSpanPatch, SpanOnThePatchFromEdgeToEdge)
{
    // z = u^2 v^2; the iso-curve u = 0.5 is (0.5, v, v^2 / 4), a parabola.
    static const double c[4] = {0, 0, 1.0 / 3.0, 1};
    ag_surface* patch = patchOf([](int i, int j) { return Vec{i / 3.0, j / 3.0, c[i] * c[j]}; });
    ag_spline* span = bezier({{0.5, 0, 0}, {0.5, 0.5, 0}, {0.5, 1, 0.25}});
    {
        Pair p(span, patch);
        int err = -1;
        ag_x_ply_biply_eps(&p.req, &err);
        EXPECT_EQ(err, 0);
        const auto recs = p.records();
        ASSERT_GE(recs.size(), 2u);
        EXPECT_LE(recs.size(), 3u);
        EXPECT_EQ(recs.front()->t, 0);
        EXPECT_EQ(recs.back()->t, 1);
        for (std::size_t i = 0; i + 1 < recs.size(); ++i) {
            EXPECT_EQ(recs[i]->to, 0) << i;
            EXPECT_EQ(recs[i + 1]->from, 0) << i;
        }
        expectOnBoth(span, patch, p, "on the patch");
    }
    ag_db_bs(&span);
    ag_delete(&patch);
}

TEST(agSpanPatch, CollapsedEdgeGivesNoBoundaryPoints)
{
    // The side v = 0 collapsed to the point (0.5, 0, 0), which the span
    // passes through.
    ag_surface* patch = patchOf([](int i, int j) {
        const double w = j / 3.0;
        return Vec{0.5 + (i / 3.0 - 0.5) * w, w, 0};
    });
    ag_spline* span = bezier({{0.5, 0, 1}, {0.5, 0, -1}});
    Pair p(span, patch);
    ag_ccxd* list = nullptr;
    int err = -1;
    ag_x_ply_bnd_eps(p.req.ply, p.req.biply, 0, &list, &err, p.req.eps);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(list, nullptr);
    ag_db_ccxdl_eps(&list);
    ag_x_ply_bnd_eps(p.req.ply, p.req.biply, 3, &list, &err, p.req.eps);
    EXPECT_EQ(err, 0);
    EXPECT_NE(list, nullptr) << "the side u = 0 ends at the same point and is not collapsed";
    ag_db_ccxdl_eps(&list);
    ag_db_bs(&span);
    ag_delete(&patch);
}

TEST(agSpanPatch, DepthLimitEndsOnlyItsBranch)
{
    // A cubic that turns back sharply at s = 0.3 on the plane X = 2Z and
    // crosses it again near s = 0.8.  With r = s - 0.3:
    //   X = k r^2, Y = 0.5, Z = k (r^3 + e r),
    // on the plane where r = 0 or 2 r^2 - r + 2e = 0.  The turn keeps its
    // pieces curved down to the depth limit; the crossing lies in the other
    // half of the span.
    const double k = 1e5, e = 1e-6, r0 = 0.3;
    // Power coefficients in s of r^2, r^3 and r.
    const Vec a0 = {k * r0 * r0, 0.5, k * (-r0 * r0 * r0 - e * r0)};
    const Vec a1 = {-2 * k * r0, 0, k * (3 * r0 * r0 + e)};
    const Vec a2 = {k, 0, -3 * k * r0};
    const Vec a3 = {0, 0, k};
    ag_spline* span = bezier(cubicFromPower(a0, a1, a2, a3));
    // The plane X = 2Z, w from -1000 to 20000 along (2, 0, 1), y in [0, 1].
    ag_surface* patch = patchOf([](int i, int j) {
        const double w = -1000 + 21000 * i / 3.0;
        return Vec{2 * w, j / 3.0, w};
    });
    const double far = r0 + (1 + std::sqrt(1 - 16 * e)) / 4;

    Pair p(span, patch);
    int err = -1;
    ag_ss_tr* c = ag_tree_ply(p.req.ply, &err);
    ag_patch_tr* s = ag_tree_biply(p.req.biply, &err);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(s, nullptr);
    err = 0;
    EXPECT_EQ(ag_x_ply_biply_tree(&p.req, c, s, 0, &err), 1) << "the turn reached the limit";
    EXPECT_EQ(err, 0);
    bool crossing = false;
    for (ag_csxd* x : p.records())
        crossing = crossing || std::fabs(x->t - far) < 1e-9;
    EXPECT_TRUE(crossing) << "the crossing at s = " << far << " beside the deep branch";
    expectOnBoth(span, patch, p, "deep branch");
    ag_db_ss_tr(&c);
    ag_db_sp2_tr(&s);
    ag_db_bs(&span);
    ag_delete(&patch);
}

} // namespace
