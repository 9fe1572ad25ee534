// One span against analytic surfaces in closed form: lines against a plane
// patch, and against exact rational nets of a cylinder, a cone, a sphere and
// a torus about the z axis, whose crossings are written here.  Every record
// is checked by evaluating the span at t and the surface at (u, v); points
// within 1e-9 of the closed form unless a case states otherwise.

#include "agAnalyticNets.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

ag_surface* planePatch()
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    int k = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n && k < 4; n = n->unext, ++k)
            std::copy(corners[k], corners[k] + 3, n->Pw);
    ag_set_stype(srf);
    return srf;
}

ag_surface* revolved(const agProfile& profile, int stype)
{
    ag_surface* srf = agMakeSurface(agRevolve(profile, agSweep{}));
    srf->stype = stype;
    if (stype == AG_SRF_SPHERE)
        srf->polev = 3;
    return srf;
}

// A stack header over the span's curve and the surface, freeing its list.
struct Result
{
    Result(ag_spline* span, ag_surface* srf, double eps = 1e-6)
    {
        header.eps = eps;
        header.srf = srf;
        ag_x_Bez_srf_spec_eps(span, &header, &err);
    }
    ~Result() { ag_db_csxdl_eps(&header.csxd0); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    std::vector<ag_csxd*> records() const
    {
        std::vector<ag_csxd*> out;
        if (ag_csxd* x = header.csxd0)
            do {
                out.push_back(x);
                x = x->next;
            } while (x != header.csxd0);
        return out;
    }
    ag_xcs_header header{};
    int err = -1;
};

ag_spline* lineSpan(const std::vector<double>& A, const std::vector<double>& B)
{
    const double knots[2] = {0, 1};
    std::vector<double> points = A;
    points.insert(points.end(), B.begin(), B.end());
    int error = 0;
    ag_spline* bs = ag_bs_array(1, 1, knots, 0, points.data(), 3, 0, &error);
    EXPECT_NE(bs, nullptr);
    return bs;
}

// Every record lies on both: the span at t, the surface at (u, v).
void expectOnBoth(ag_spline* span, ag_surface* srf, const Result& r, const std::string& name)
{
    for (ag_csxd* x : r.records()) {
        double C[3], S[3];
        ag_eval_span_0(span, C, x->t);
        ag_eval_srf_0(srf, S, x->uv[0], x->uv[1]);
        EXPECT_LT(ag_v_dist(C, x->C, 3), 1e-12) << name;
        EXPECT_LT(ag_v_dist(C, S, 3), 1e-6) << name;
        EXPECT_GE(x->from, -2) << name;
        EXPECT_LE(x->from, 2) << name;
        EXPECT_GE(x->to, -2) << name;
        EXPECT_LE(x->to, 2) << name;
    }
}

TEST(agSpanAnalytic, LinesAgainstAnalyticSurfaces)
{
    const double s3 = std::sqrt(3.0), s34 = std::sqrt(0.75);
    const double pi = std::acos(-1.0);
    const struct
    {
        const char* name;
        ag_surface* srf;
        std::vector<double> A, B;  // the line over [0, 1]
        std::vector<double> x;     // the x of each crossing, ascending
        double tol;
        std::vector<int> codes;    // from, to of each record
    } cases[] = {
        {"plane, against its normal", planePatch(), {0.3, 0.4, 1}, {0.3, 0.4, -1}, {0.3}, 1e-9, {1, -1}},
        {"cylinder r 2, line y = 1", revolved(agLineProfile(2, -3, 2, 3), AG_SRF_CYLINDER), {-5, 1, 0}, {5, 1, 0},
         {-s3, s3}, 1e-9, {1, -1, -1, 1}},
        {"cone r = 1 + z, line z = 0.5", revolved(agLineProfile(1, 0, 2, 1), AG_SRF_CONE), {-3, 0, 0.5}, {3, 0, 0.5},
         {-1.5, 1.5}, 1e-9, {1, -1, -1, 1}},
        // Radii 2 and 2 + 1e-8 are within eps: the cylinder of radius 2.
        {"cone as a cylinder", revolved(agLineProfile(2, -3, 2 + 1e-8, 3), AG_SRF_CONE), {-5, 1, 0}, {5, 1, 0},
         {-s3, s3}, 1e-7, {1, -1, -1, 1}},
        {"sphere r 1, line z = 0.5", revolved(agArcProfile(0, 0, 1, -pi / 2, 2), AG_SRF_SPHERE), {-2, 0, 0.5},
         {2, 0, 0.5}, {-s34, s34}, 1e-9, {1, -1, -1, 1}},
        {"torus R 3 rho 1, the x axis", revolved(agArcProfile(3, 0, 1, 0, 4), AG_SRF_TORUS), {-5, 0, 0}, {5, 0, 0},
         {-4, -2, 2, 4}, 1e-9, {1, -1, -1, 1, 1, -1, -1, 1}},
        // Touching from outside at x = 0: one record, above on both sides.
        {"cylinder touched from outside", revolved(agLineProfile(2, -3, 2, 3), AG_SRF_CYLINDER), {-5, 2, 0},
         {5, 2, 0}, {0}, 1e-6, {1, 1}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.srf, nullptr) << c.name;
        ag_spline* span = lineSpan(c.A, c.B);
        {
            Result r(span, c.srf);
            EXPECT_EQ(r.err, 0) << c.name;
            const auto recs = r.records();
            // A point on the seam of a closed net comes once from each side
            // of it (the driver thins them): compare the distinct points.
            std::vector<ag_csxd*> distinct;
            for (ag_csxd* x : recs) {
                if (!distinct.empty() && ag_v_dist(distinct.back()->C, x->C, 3) < 1e-9) {
                    EXPECT_EQ(x->from, distinct.back()->from) << c.name;
                    EXPECT_EQ(x->to, distinct.back()->to) << c.name;
                    continue;
                }
                distinct.push_back(x);
            }
            ASSERT_EQ(distinct.size(), c.x.size()) << c.name;
            for (std::size_t i = 0; i < distinct.size(); ++i) {
                EXPECT_NEAR(distinct[i]->C[0], c.x[i], c.tol) << c.name << ", record " << i;
                EXPECT_EQ(distinct[i]->from, c.codes[2 * i]) << c.name << ", record " << i;
                EXPECT_EQ(distinct[i]->to, c.codes[2 * i + 1]) << c.name << ", record " << i;
            }
            expectOnBoth(span, c.srf, r, c.name);
        }
        ag_db_bs(&span);
        ag_surface* srf = c.srf;
        ag_delete(&srf);
    }
}

TEST(agSpanAnalytic, SpansOnAndAgainstAPlane)
{
    ag_surface* plane = planePatch();
    // Lying in the plane: records only at the span's ends, 0 between.
    ag_spline* inside = lineSpan({0.2, 0.3, 0}, {0.7, 0.3, 0});
    {
        Result r(inside, plane);
        const auto recs = r.records();
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_EQ(recs[0]->t, 0);
        EXPECT_EQ(recs[0]->from, -2);
        EXPECT_EQ(recs[0]->to, 0);
        EXPECT_EQ(recs[1]->t, 1);
        EXPECT_EQ(recs[1]->from, 0);
        EXPECT_EQ(recs[1]->to, -2);
        expectOnBoth(inside, plane, r, "in the plane");
    }
    ag_db_bs(&inside);

    // Starting on the plane, leaving it along its normal.
    ag_spline* leaving = lineSpan({0.3, 0.4, 0}, {0.3, 0.4, 1});
    {
        Result r(leaving, plane);
        const auto recs = r.records();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0]->from, -2);
        EXPECT_EQ(recs[0]->to, 1);
        EXPECT_EQ(recs[0]->at_t_knot, 1);
    }
    ag_db_bs(&leaving);

    // A quarter circle about (0.2, 0.5, -0.3) of radius 0.6 from angle 0 to
    // 90 degrees in the plane y = 0.5, stored homogeneous (and as weights
    // beside the points): it crosses z = 0 at 30 degrees.
    const double w = std::sqrt(0.5);
    const double knots[4] = {0, 0, 1, 1};
    for (int rat : {-1, 1}) {
        std::vector<double> pts = {0.8, 0.5, -0.3, 1, 0.8, 0.5, 0.3, w, 0.2, 0.5, 0.3, 1};
        if (rat == -1)
            for (int k = 0; k < 3; ++k)
                pts[4 + std::size_t(k)] *= w;
        int error = 0;
        ag_spline* arc = ag_bs_array(2, 1, knots, 0, pts.data(), 3, 1, &error);
        ASSERT_NE(arc, nullptr) << error;
        arc->rat = rat;
        Result r(arc, plane);
        const auto recs = r.records();
        ASSERT_EQ(recs.size(), 1u) << rat;
        EXPECT_NEAR(recs[0]->C[0], 0.2 + 0.6 * std::sqrt(0.75), 1e-9) << rat;
        EXPECT_NEAR(recs[0]->C[2], 0, 1e-9) << rat;
        EXPECT_EQ(recs[0]->from, -1) << rat;
        EXPECT_EQ(recs[0]->to, 1) << rat;
        expectOnBoth(arc, plane, r, "arc");
        ag_db_bs(&arc);
    }
    ag_delete(&plane);
}

TEST(agSpanAnalytic, KnotLinesAndTheDomainBoundary)
{
    // From the unit sphere's centre out through its equator, the knot line
    // v = 1 of its two-span profile, half-way between two meridians.
    const double pi = std::acos(-1.0);
    ag_surface* sphere = revolved(agArcProfile(0, 0, 1, -pi / 2, 2), AG_SRF_SPHERE);
    const double c = std::sqrt(2.0);
    ag_spline* span = lineSpan({0, 0, 0}, {c, c, 0});
    {
        Result r(span, sphere);
        const auto recs = r.records();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_NEAR(recs[0]->t, 0.5, 1e-9);
        EXPECT_NEAR(recs[0]->uv[1], 1, 1e-12);
        EXPECT_EQ(recs[0]->at_v_knot, 1);
        EXPECT_EQ(recs[0]->at_u_knot, 0);
        EXPECT_EQ(recs[0]->from, -1);
        EXPECT_EQ(recs[0]->to, 1);
        expectOnBoth(span, sphere, r, "through the equator");
    }
    ag_db_bs(&span);

    // In the unit plane patch and out across its edge u = 1: the record
    // there leaves the domain (to 2).
    ag_surface* patch = planePatch();
    ag_spline* out = lineSpan({0.5, 0.5, 0}, {1.5, 0.5, 0});
    {
        Result r(out, patch);
        const auto recs = r.records();
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_NEAR(recs[1]->t, 0.5, 1e-12);
        EXPECT_EQ(recs[1]->parallel, 1);
        EXPECT_EQ(recs[1]->from, 0);
        EXPECT_EQ(recs[1]->to, 2);
    }
    ag_db_bs(&out);
    ag_delete(&patch);

    // Through a sphere's poles: the pole lines are not intersected, and the
    // meridians meet the span only at the poles.
    ag_spline* axis = lineSpan({0, 0, -2}, {0, 0, 2});
    {
        Result r(axis, sphere);
        EXPECT_EQ(r.err, 0);
        for (ag_csxd* x : r.records())
            EXPECT_NEAR(std::fabs(x->C[2]), 1, 1e-9);
        expectOnBoth(axis, sphere, r, "through the poles");
    }
    ag_db_bs(&axis);
    ag_delete(&sphere);
}

} // namespace
