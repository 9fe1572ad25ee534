// The intersection of whole curves: lines, arcs and circles in closed form,
// everything else span pair by span pair.  Every reported point is checked by
// evaluating both curves at its parameters.

#include "agCurveCurve.h"
#include "agEditSupport.h"
#include "agGeometry.h"
#include "agHooks.h"
#include "agLibraryState.h"
#include "agLineCirclePairs.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using agCurveCurve = agLibraryTest;

struct Header
{
    Header(ag_curve* a, ag_curve* b, double eps = 1e-6)
    {
        h.id = AG_XCC_HEADER_ID;
        h.crvA = a;
        h.crvB = b;
        h.eps = eps;
    }
    ~Header()
    {
        ag_db_ccxdl_eps(&h.ccxd0);
        // ag_delete nulls what it frees: ask first whether both are one.
        const bool one = h.crvB == h.crvA;
        ag_delete(&h.crvA);
        if (!one)
            ag_delete(&h.crvB);
    }
    int run()
    {
        int err = -1;
        ag_x_crv_crv_eps(&h, &err);
        return err;
    }
    std::vector<ag_ccxd*> records() const
    {
        std::vector<ag_ccxd*> out;
        for (ag_ccxd* x = h.ccxd0; x; x = x->next == h.ccxd0 ? nullptr : x->next)
            out.push_back(x);
        return out;
    }
    ag_xcc_header h{};
};

ag_curve* segment(double x0, double y0, double x1, double y1)
{
    const double P[] = {x0, y0}, Q[] = {x1, y1};
    return ag_crv_line_t2pt(P, Q, 2, 0, 1);
}

ag_curve* arc3(std::array<double, 2> a, std::array<double, 2> b, std::array<double, 2> c)
{
    int code = 0;
    ag_spline* bs = ag_bs_carc_3pt(a.data(), b.data(), c.data(), 2, &code);
    return ag_crv_bs(bs);
}

// Points are the curves at the parameters (1e-9), within eps of each other;
// the list is sorted by s and circular; codes are -1, 0 or 1, and every
// overlap start is followed by its end.
void expectSound(const Header& r, const std::string& name)
{
    SCOPED_TRACE(name);
    const int dim = r.h.crvA->dim;
    double last = -1e300;
    const auto x = r.records();
    for (std::size_t i = 0; i < x.size(); ++i) {
        const ag_ccxd* c = x[i];
        EXPECT_EQ(c->next->prev, c);
        EXPECT_GE(c->s, last - 1e-10);
        last = c->s;
        double PA[3], PB[3];
        ag_eval_crv_0(r.h.crvA, PA, c->s);
        ag_eval_crv_0(r.h.crvB, PB, c->t);
        double d2 = 0;
        for (int k = 0; k < dim; ++k) {
            EXPECT_NEAR(c->A[k], PA[k], 1e-9);
            EXPECT_NEAR(c->B[k], PB[k], 1e-9);
            d2 += (PA[k] - PB[k]) * (PA[k] - PB[k]);
        }
        EXPECT_LE(std::sqrt(d2), r.h.eps + 1e-12);
        EXPECT_TRUE(c->from >= -1 && c->from <= 1) << c->from;
        EXPECT_TRUE(c->to >= -1 && c->to <= 1) << c->to;
        if (c->to == 0 && i + 1 < x.size()) {
            EXPECT_EQ(x[i + 1]->from, 0) << "an overlap ends at the next record";
        }
    }
}

} // namespace

// Segments against segments in closed form.
TEST_F(agCurveCurve, SegmentPairs)
{
    const struct
    {
        const char* name;
        std::array<double, 4> a, b;
        std::vector<std::array<double, 4>> expected;  // s, t, from, to
    } cases[] = {
        {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, {{0.5, 0.5, 1, 1}}},
        {"touching end to end", {0, 0, 1, 0}, {1, 0, 2, 1}, {{1.0, 0.0, 1, -1}}},
        {"collinear, overlapping", {0, 0, 2, 0}, {1, 0, 3, 0}, {{0.5, 0.0, 1, 0}, {1.0, 0.5, 0, -1}}},
        {"parallel, 2 eps apart", {0, 0, 2, 0}, {0, 2e-6, 2, 2e-6}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Header r(segment(c.a[0], c.a[1], c.a[2], c.a[3]), segment(c.b[0], c.b[1], c.b[2], c.b[3]));
        EXPECT_EQ(r.run(), 0);
        const auto x = r.records();
        ASSERT_EQ(x.size(), c.expected.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(x[i]->s, c.expected[i][0], 1e-12);
            EXPECT_NEAR(x[i]->t, c.expected[i][1], 1e-12);
            EXPECT_EQ(x[i]->from, int(c.expected[i][2]));
            EXPECT_EQ(x[i]->to, int(c.expected[i][3]));
        }
        expectSound(r, c.name);
    }
}

// Lines and arcs: closed-form points (1e-12), homogeneous storage included,
// and an arc that is no circle going the general way.
TEST_F(agCurveCurve, LinesAndArcs)
{
    const double h = std::sqrt(0.5);
    for (bool homogeneous : {false, true}) {
        SCOPED_TRACE(homogeneous ? "homogeneous quarter circle" : "quarter circle");
        ag_curve* quarter = arc3({1, 0}, {h, h}, {0, 1});
        if (homogeneous)
            ag_bs_to_hom(quarter->bs0);
        Header r(segment(0, 0, 2, 2), quarter);
        EXPECT_EQ(r.run(), 0);
        const auto x = r.records();
        ASSERT_EQ(x.size(), 1u);
        EXPECT_NEAR(x[0]->B[0], h, 1e-12);
        EXPECT_NEAR(x[0]->B[1], h, 1e-12);
        EXPECT_EQ(x[0]->from, 1);
        EXPECT_EQ(x[0]->to, 1);
        expectSound(r, "line and arc");
    }
    {
        // The unit circles about (0, 0) and (1, 0), as the halves that meet.
        Header r(arc3({0, -1}, {1, 0}, {0, 1}), arc3({1, 1}, {0, 0}, {1, -1}));
        EXPECT_EQ(r.run(), 0);
        const auto x = r.records();
        ASSERT_EQ(x.size(), 2u);
        EXPECT_NEAR(x[0]->A[0], 0.5, 1e-12);
        EXPECT_NEAR(x[0]->A[1], -0.8660254037844386, 1e-12);
        EXPECT_NEAR(x[1]->A[0], 0.5, 1e-12);
        EXPECT_NEAR(x[1]->A[1], 0.8660254037844386, 1e-12);
        expectSound(r, "two circles");
    }
    {
        // A parabola marked as a circle: the conic test refuses it, and the
        // general way finds its two crossings with a straight cubic.
        ag_curve* fake = agMakeCurve({agMakeSpline({2, 2, false, {0, 0, 1, 1}, {-1, 0.5, 0, -1.5, 1, 0.5}})}, 0);
        fake->bs0->ctype = AG_BS_CIRCLE;
        ag_curve* axis =
            agMakeCurve({agMakeSpline({3, 2, false, {0, 0, 0, 1, 1, 1}, {-2, 0, -2.0 / 3, 0, 2.0 / 3, 0, 2, 0}})}, 0);
        Header r(axis, fake);
        EXPECT_EQ(r.run(), 0);
        const auto x = r.records();
        ASSERT_EQ(x.size(), 2u);
        for (const ag_ccxd* c : x)
            EXPECT_NEAR(c->B[1], 0.0, 1e-9);
        expectSound(r, "no circle after all");
    }
}

// Two unit circles touching at (1, 0): as arcs in closed form, and as plain
// rational splines through the span subdivision (a touching pair).  Within
// eps = 1e-6 the circles are near each other for |y| up to about 1e-3.
TEST_F(agCurveCurve, TouchingArcs)
{
    for (bool general : {false, true}) {
        SCOPED_TRACE(general ? "by subdivision" : "in closed form");
        ag_curve* left = arc3({0, -1}, {1, 0}, {0, 1});
        ag_curve* right = arc3({2, 1}, {1, 0}, {2, -1});
        if (general)
            left->bs0->ctype = right->bs0->ctype = 0;
        Header r(left, right);
        EXPECT_EQ(r.run(), 0);
        const auto x = r.records();
        ASSERT_GE(x.size(), 1u);
        for (const ag_ccxd* c : x) {
            EXPECT_NEAR(c->A[0], 1.0, 1e-6);
            EXPECT_NEAR(c->A[1], 0.0, 1.5e-3);
        }
        expectSound(r, "touching arcs");
    }
}

// The driver's own cases.
TEST_F(agCurveCurve, DriverCases)
{
    {
        ag_curve* c = segment(0, 0, 1, 1);
        Header r(c, c, 0.0);
        EXPECT_EQ(r.run(), 0);
        EXPECT_TRUE(r.records().empty()) << "a curve against itself";
        EXPECT_EQ(r.h.eps, 0.0) << "nothing done";
    }
    {
        Header r(segment(0, 0, 2, 2), segment(0, 2, 2, 0), 0.0);
        EXPECT_EQ(r.run(), 0);
        EXPECT_EQ(r.h.eps, 1e-6) << "raised to AG_tol_dist";
    }
    {
        // Boxes apart: at once, whatever the forms.
        ag_curve* broken = agMakeCurve({agMakeSpline({1, 2, false, {0, 1}, {0, 0, 1, 0}}),
                                        agMakeSpline({1, 2, false, {1, 2}, {5, 5, 6, 5}})},
                                       -1);
        Header r(broken, segment(10, 10, 11, 11));
        EXPECT_EQ(r.run(), 0);
    }
    {
        const double P[] = {0, 0, 0}, Q[] = {1, 1, 0};
        Header r(segment(0, 0, 1, 1), ag_crv_line_t2pt(P, Q, 3, 0, 1));
        EXPECT_EQ(r.run(), 4) << "other dimensions";
    }
    {
        // A closed triangle crossed through its start vertex: the records at
        // its start and at its end leave with the same flags.
        ag_curve* triangle =
            agMakeCurve({agMakeSpline({1, 2, false, {0, 1, 2, 3}, {0, 0, 2, 0, 0, 2, 0, 0}})}, 1);
        Header r(triangle, segment(-1, -1, 1, 1));
        EXPECT_EQ(r.run(), 0);
        const auto x = r.records();
        ASSERT_GE(x.size(), 2u);
        const ag_ccxd* first = x.front();
        const ag_ccxd* last = x.back();
        EXPECT_EQ(first->s, 0.0);
        EXPECT_EQ(last->s, 3.0);
        EXPECT_EQ(first->at_s_knot, last->at_s_knot);
        EXPECT_EQ(first->from, last->from);
        EXPECT_EQ(first->to, last->to);
        expectSound(r, "closed triangle");
    }
}

namespace {

int sm_asked = 0;

int answerYes()
{
    ++sm_asked;
    return 1;
}

int answerNo()
{
    ++sm_asked;
    return 0;
}

ag_curve* randomCubic(int spans, int dim, bool rational, unsigned seed)
{
    std::vector<double> interior;
    for (int i = 1; i < spans; ++i)
        interior.push_back(double(i) / spans);
    return agMakeCurve({agMakeSpline(agClampedData(3, interior, dim, rational, seed))}, 0);
}

} // namespace

// A host that asks to stop ends the walk at once with the driver's 3; what the
// list held stays.
TEST_F(agCurveCurve, AbortStopsTheWalk)
{
    // Bring the recursion's call counter to the call before a question.
    ag_ply* far[2] = {ag_bld_ply(2), ag_bld_ply(2)};
    far[0]->Bez = agMakeSpline({3, 2, false, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 0, 2, 0, 3, 0}});
    far[1]->Bez = agMakeSpline({3, 2, false, {0, 0, 0, 1, 1, 1}, {0, 9, 1, 9, 2, 9, 3, 9}});
    ag_ply_pair req{1e-6, far[0], far[1], nullptr, 0};
    int e = 0;
    ag_ss_tr* a = ag_tree_ply(far[0], &e);
    ag_ss_tr* b = ag_tree_ply(far[1], &e);
    sm_asked = 0;
    ag_check_abort_func = answerNo;
    for (int i = 0; i < 5000 && sm_asked == 0; ++i)
        ag_x_ply_ply_pairs(&req, a, b, &e);
    for (int i = 0; i < 4999; ++i)
        ag_x_ply_ply_pairs(&req, a, b, &e);
    ag_db_ply(&far[0]);
    ag_db_ply(&far[1]);

    Header r(randomCubic(10, 2, false, 7), randomCubic(10, 2, false, 8));
    const double P[] = {0, 0};
    r.h.ccxd0 = ag_bld_ccxd_eps(nullptr, nullptr, P, P, 0, 2, -5.0, -5.0, 0.0);
    sm_asked = 0;
    ag_check_abort_func = answerYes;
    EXPECT_EQ(r.run(), 3);
    EXPECT_EQ(sm_asked, 1) << "asked once: the walk stopped";
    ASSERT_FALSE(r.records().empty());
    EXPECT_EQ(r.records().front()->s, -5.0) << "the list kept what it held";
    ag_check_abort_func = nullptr;
}

// Seeded random cubic curves of one and ten spans, polynomial and rational,
// in the plane and in space: every record is sound, and every transversal
// crossing (above 1 degree) of a reference written here is reported within
// 1e-9 in s and t.  The reference samples each curve into 200 segments a span,
// finds the crossing segment pairs and refines each by a two-variable
// iteration in long double.
TEST_F(agCurveCurve, SeededCurvesAgainstAReference)
{
    int crossings = 0;
    unsigned seed = 920;
    for (int spans : {1, 10})
        for (int dim : {2, 3})
            for (bool rational : {false, true})
                for (int k = 0; k < 2; ++k) {
                    const std::string name = std::to_string(spans) + " spans, dim " + std::to_string(dim) +
                                             (rational ? ", rational" : "") + ", pair " + std::to_string(k);
                    const unsigned seedA = seed++, seedB = seed++;
                    Header r(randomCubic(spans, dim, rational, seedA), randomCubic(spans, dim, rational, seedB));
                    EXPECT_EQ(r.run(), 0) << name;
                    expectSound(r, name);
                    if (dim != 2)
                        continue;
                    const int n = 200 * spans;
                    std::vector<std::array<double, 2>> qa(std::size_t(n + 1)), qb(std::size_t(n + 1));
                    for (int i = 0; i <= n; ++i) {
                        ag_eval_crv_0(r.h.crvA, qa[std::size_t(i)].data(), double(i) / n);
                        ag_eval_crv_0(r.h.crvB, qb[std::size_t(i)].data(), double(i) / n);
                    }
                    for (int i = 0; i < n; ++i)
                        for (int j = 0; j < n; ++j) {
                            const auto &p0 = qa[std::size_t(i)], &p1 = qa[std::size_t(i + 1)];
                            const auto &q0 = qb[std::size_t(j)], &q1 = qb[std::size_t(j + 1)];
                            const double d1x = p1[0] - p0[0], d1y = p1[1] - p0[1];
                            const double d2x = q1[0] - q0[0], d2y = q1[1] - q0[1];
                            const double den = d1x * d2y - d1y * d2x;
                            if (den == 0)
                                continue;
                            const double u = ((q0[0] - p0[0]) * d2y - (q0[1] - p0[1]) * d2x) / den;
                            const double v = ((q0[0] - p0[0]) * d1y - (q0[1] - p0[1]) * d1x) / den;
                            if (u < 0 || u >= 1 || v < 0 || v >= 1)
                                continue;
                            if (std::fabs(den) / (std::hypot(d1x, d1y) * std::hypot(d2x, d2y)) < std::sin(M_PI / 180))
                                continue;
                            long double s = (i + u) / n, t = (j + v) / n;
                            for (int it = 0; it < 30; ++it) {
                                double PA[2], DA[2], PB[2], DB[2];
                                ag_eval_crv_1(r.h.crvA, PA, DA, double(s));
                                ag_eval_crv_1(r.h.crvB, PB, DB, double(t));
                                const long double fx = PA[0] - PB[0], fy = PA[1] - PB[1];
                                const long double det = -DA[0] * (long double)DB[1] + DA[1] * (long double)DB[0];
                                if (det == 0)
                                    break;
                                s -= (-fx * DB[1] + fy * DB[0]) / det;
                                t -= (DA[0] * fy - DA[1] * fx) / det;
                            }
                            if (s < 1e-6 || s > 1 - 1e-6 || t < 1e-6 || t > 1 - 1e-6)
                                continue;
                            ++crossings;
                            bool found = false;
                            for (const ag_ccxd* x : r.records())
                                found = found ||
                                        (std::fabs(x->s - double(s)) < 1e-9 && std::fabs(x->t - double(t)) < 1e-9);
                            EXPECT_TRUE(found) << name << ": crossing at s " << double(s) << ", t " << double(t);
                        }
                }
    EXPECT_GT(crossings, 5) << "the seeds make crossings";
}
