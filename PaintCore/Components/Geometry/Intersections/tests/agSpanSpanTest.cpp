// The intersection of two curve spans: shared ends, the same curve, the box
// test, a line against a span, the subdivision with its closest approach, the
// abort and a seeded comparison with a reference of the test's own.  Every
// reported point is checked by evaluating both spans at its parameters.

#include "agGeometry.h"
#include "agHooks.h"
#include "agLibraryState.h"
#include "agSpanPairs.h"
#include "agSpanSpan.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using agSpanSpan = agLibraryTest;

// A span record owning a Bezier of the points given (dim 2, over [a, b]).
ag_ply* spanOf(std::vector<double> points, double a = 0, double b = 1, bool rational = false)
{
    const int size = rational ? 3 : 2;
    const int m = int(points.size()) / size - 1;
    std::vector<double> knots(std::size_t(m), a);
    knots.insert(knots.end(), std::size_t(m), b);
    ag_spline* bs = agMakeSpline({m, 2, rational, knots, points});
    bs->ctype = AG_BEZIER;
    ag_ply* ply = ag_bld_ply(2);
    ply->Bez = bs;
    return ply;
}

// A straight cubic from P to Q: degree 3, so not a line for the dispatch.
ag_ply* straightCubic(double px, double py, double qx, double qy)
{
    std::vector<double> pts;
    for (int i = 0; i <= 3; ++i)
        for (double c : {px + (qx - px) * i / 3.0, py + (qy - py) * i / 3.0})
            pts.push_back(c);
    return spanOf(pts);
}

struct Request
{
    Request(ag_ply* a, ag_ply* b, double eps = 1e-6) { req = {eps, a, b, nullptr, 0}; }
    ~Request()
    {
        ag_db_ccxdl_eps(&req.ccxd0);
        ag_db_ply(&req.plyA);
        ag_db_ply(&req.plyB);
    }
    std::vector<ag_ccxd*> records() const
    {
        std::vector<ag_ccxd*> out;
        for (ag_ccxd* x = req.ccxd0; x; x = x->next == req.ccxd0 ? nullptr : x->next)
            out.push_back(x);
        return out;
    }
    ag_ply_pair req{};
};

// Each record's points are the spans at its parameters (1e-9) and lie within
// eps of each other; the list is circular and sorted by s.
void expectSoundRecords(const Request& r, const std::string& name)
{
    SCOPED_TRACE(name);
    ag_spline* A = ag_Bez_ply(r.req.plyA);
    ag_spline* B = ag_Bez_ply(r.req.plyB);
    double last = -1e300;
    for (const ag_ccxd* x : r.records()) {
        EXPECT_EQ(x->next->prev, x);
        EXPECT_GE(x->s, last);
        last = x->s;
        double PA[2], PB[2];
        ag_eval_bs_0(A, PA, x->s);
        ag_eval_bs_0(B, PB, x->t);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(x->A[i], PA[i], 1e-9);
            EXPECT_NEAR(x->B[i], PB[i], 1e-9);
        }
        EXPECT_LE(std::hypot(PA[0] - PB[0], PA[1] - PB[1]), r.req.eps + 1e-12);
        EXPECT_TRUE(x->from >= -1 && x->from <= 1) << x->from;
        EXPECT_TRUE(x->to >= -1 && x->to <= 1) << x->to;
    }
}

} // namespace

// Shared ends, the same curve and the box test, each in one table.
TEST_F(agSpanSpan, EndsSameCurvesAndBoxes)
{
    {
        // A ends where B starts, B going on: one record at the joint.
        Request r(spanOf({0, 0, 1, 1, 2, 0}), spanOf({2, 0, 3, -1, 4, 0}));
        int err = -1;
        ag_x_ply_ply_eps(&r.req, &err);
        EXPECT_EQ(err, 0);
        const auto x = r.records();
        ASSERT_EQ(x.size(), 1u);
        EXPECT_EQ(x[0]->s, 1.0);
        EXPECT_EQ(x[0]->t, 0.0);
        EXPECT_EQ(x[0]->from, 1);
        EXPECT_EQ(x[0]->to, -1);
        expectSoundRecords(r, "continuing spans");
    }
    {
        // The same curve, one reversed: an overlap from end to end.
        Request r(spanOf({0, 0, 1, 1, 2, 0}), spanOf({2, 0, 1, 1, 0, 0}));
        int err = -1;
        ag_x_ply_ply_eps(&r.req, &err);
        EXPECT_EQ(err, 0);
        const auto x = r.records();
        ASSERT_EQ(x.size(), 2u);
        EXPECT_EQ(x[0]->s, 0.0);
        EXPECT_EQ(x[0]->t, 1.0);
        EXPECT_EQ(x[0]->from, -1);
        EXPECT_EQ(x[0]->to, 0);
        EXPECT_EQ(x[1]->s, 1.0);
        EXPECT_EQ(x[1]->t, 0.0);
        EXPECT_EQ(x[1]->from, 0);
        EXPECT_EQ(x[1]->to, -1);
    }
    {
        // Boxes 1.5 eps apart (eps 1e-3): nothing.
        Request r(spanOf({0, 0, 1, 1, 2, 0}), spanOf({0, 1.0015, 1, 2, 2, 1.0015}), 1e-3);
        int err = -1;
        ag_x_ply_ply_eps(&r.req, &err);
        EXPECT_EQ(err, 0);
        EXPECT_TRUE(r.records().empty());
    }
}

// The record builder snaps to the ends, so a record at A's start carries
// at_s_knot and the final pass gives it from -1.
TEST_F(agSpanSpan, RecordsAtTheStartOfA)
{
    // A starts on B's interior: the crossing is A's start.
    Request r(spanOf({1, 0, 1, 1, 2, 2}), spanOf({0, 0, 1, 0, 2, 0}));
    int err = -1;
    ag_x_ply_ply_eps(&r.req, &err);
    EXPECT_EQ(err, 0);
    const auto x = r.records();
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0]->s, 0.0);
    EXPECT_EQ(x[0]->at_s_knot, 1);
    EXPECT_EQ(x[0]->from, -1);
    EXPECT_EQ(x[0]->to, 1);
    EXPECT_NEAR(x[0]->t, 0.5, 1e-9);
    int e = -1;
    ag_ccxd* snapped = ag_st_to_ply_plyd(&r.req, &e, 0.5e-10, 0.5);
    ASSERT_NE(snapped, nullptr);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(snapped->s, 0.0) << "within AG_tol_knot of the start: snapped";
    EXPECT_EQ(snapped->at_s_knot, 1);
    ag_db_ccxd_eps(&snapped);
}

// A line span goes the closed-form way: its interior crossings come from the
// line routine, a crossing at one of its ends from the end tests.
TEST_F(agSpanSpan, LineSpans)
{
    const double h = 0.5;  // the arch y = 2x(2 - x)/2 over [0, 2] (peak 1) at height h
    const double x0 = 1 - std::sqrt(1 - h), x1 = 1 + std::sqrt(1 - h);
    const struct
    {
        const char* name;
        std::vector<double> line;
        std::vector<double> xs;
    } cases[] = {
        {"crossing twice", {-1, h, 3, h}, {x0, x1}},
        {"ending on the arch", {-1, h, x0, h}, {x0}},
        {"starting on the arch", {x1, h, 3, h}, {x1}},
        {"passing above", {-1, 1.5, 3, 1.5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request r(spanOf({0, 0, 1, 2, 2, 0}), spanOf(c.line));
        EXPECT_EQ(ag_ply_span_type(ag_Bez_ply(r.req.plyB)), 1);
        int err = -1;
        ag_x_ply_ply_eps(&r.req, &err);
        EXPECT_EQ(err, 0);
        const auto x = r.records();
        ASSERT_EQ(x.size(), c.xs.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(x[i]->A[0], c.xs[i], 1e-12);
            EXPECT_NEAR(x[i]->A[1], h, 1e-12);
            EXPECT_EQ(x[i]->from, 1);
            EXPECT_EQ(x[i]->to, 1);
        }
        expectSoundRecords(r, c.name);
    }
}

// The recursion entered with straight cubics, which the line route does not
// take: a right-angle crossing, a tangential touch and an overlap.
TEST_F(agSpanSpan, RecursionFindsCrossingsAndTouches)
{
    {
        Request r(straightCubic(0, 0, 2, 2), straightCubic(0, 2, 2, 0));
        int err = -1;
        ag_x_ply_ply_eps(&r.req, &err);
        EXPECT_EQ(err, 0);
        const auto x = r.records();
        ASSERT_EQ(x.size(), 1u);
        EXPECT_NEAR(x[0]->s, 0.5, 1e-9);
        EXPECT_NEAR(x[0]->t, 0.5, 1e-9);
        EXPECT_EQ(x[0]->from, 1);
        EXPECT_EQ(x[0]->to, 1);
        expectSoundRecords(r, "right angle");
    }
    {
        // y = x^2 - 1 (as a cubic) against y = -1, raised to degree 3: they
        // touch at x = 0, and are within eps = 1e-6 of each other for |x| up
        // to 1e-3.
        Request r(spanOf({-1, 0, -1.0 / 3, -4.0 / 3, 1.0 / 3, -4.0 / 3, 1, 0}), straightCubic(-1, -1, 1, -1));
        int err = -1;
        ag_x_ply_ply_eps(&r.req, &err);
        EXPECT_EQ(err, 0);
        const auto x = r.records();
        ASSERT_GE(x.size(), 1u);
        EXPECT_LT(std::fabs(x[0]->A[0]), 1e-3);
        expectSoundRecords(r, "tangential touch");
    }
}

// Identical loops of high curvature per parameter (a loop over [0, 4e-6])
// never come apart: their pieces are still bent when the intervals are
// shorter than AG_tol_dist, and the recursion gives up with 3.
TEST_F(agSpanSpan, IdenticalLoopsGiveUp)
{
    const std::vector<double> loop = {0, 0, 4, 4, -4, 4, 0.1, 0};
    Request r(spanOf(loop, 0, 4e-6), spanOf(loop, 0, 4e-6));
    int e = 0;
    ag_ss_tr* a = ag_tree_ply(r.req.plyA, &e);
    ag_ss_tr* b = ag_tree_ply(r.req.plyB, &e);
    ASSERT_EQ(e, 0);
    int err = 0;
    ag_x_ply_ply_pairs(&r.req, a, b, &err);
    EXPECT_EQ(err, 3);
}

int sm_hookCalls = 0;
int sm_stopAt = 0;

// Counts its calls and asks to stop at the sm_stopAt-th.
int countingAbort()
{
    return ++sm_hookCalls == sm_stopAt ? 1 : 0;
}

// The recursion asks the host every 5000th call (counted over all requests):
// a yes stops it with 4, and the span-span intersection reports its own 3.
TEST_F(agSpanSpan, AbortStopsTheRecursion)
{
    // Far apart leaves: each call only counts.
    Request far(straightCubic(0, 0, 1, 0), straightCubic(0, 5, 1, 5));
    int e = 0;
    ag_ss_tr* a = ag_tree_ply(far.req.plyA, &e);
    ag_ss_tr* b = ag_tree_ply(far.req.plyB, &e);
    ASSERT_EQ(e, 0);
    sm_hookCalls = 0;
    sm_stopAt = 2;
    ag_check_abort_func = countingAbort;
    int calls = 0, err = 0;
    while (sm_hookCalls == 0 && calls < 6000) {
        ag_x_ply_ply_pairs(&far.req, a, b, &err);
        ++calls;
    }
    EXPECT_EQ(err, 0) << "the first question is answered no";
    EXPECT_EQ(sm_hookCalls, 1);
    EXPECT_LE(calls, 5000);
    for (int i = 0; i < 4999; ++i)
        ag_x_ply_ply_pairs(&far.req, a, b, &err);
    EXPECT_EQ(sm_hookCalls, 1) << "asked once in 5000 calls";
    EXPECT_EQ(err, 0);

    // The next call is the 5000th: it is the first of a crossing pair.
    Request r(straightCubic(0, 0, 2, 2), straightCubic(0, 2, 2, 0));
    int result = -1;
    ag_x_ply_ply_eps(&r.req, &result);
    EXPECT_EQ(sm_hookCalls, 2);
    EXPECT_EQ(result, 3);
    ag_check_abort_func = nullptr;
}

// Seeded random cubic pairs, polynomial and rational: every transversal
// crossing of a reference written here (polylines of 2000 segments, refined
// by a two-variable iteration in long double) is reported within 1e-9.
TEST_F(agSpanSpan, SeededCubicsAgainstAReference)
{
    std::mt19937 random(92);
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0), weight(0.5, 2.0);
    int crossings = 0;
    for (int pair = 0; pair < 40; ++pair) {
        const bool rational = pair % 2 == 1;
        std::vector<double> pa, pb;
        for (std::vector<double>* p : {&pa, &pb})
            for (int i = 0; i < 4; ++i) {
                p->push_back(coordinate(random));
                p->push_back(coordinate(random));
                if (rational)
                    p->push_back(weight(random));
            }
        Request r(spanOf(pa, 0, 1, rational), spanOf(pb, 0, 1, rational));
        int err = -1;
        ag_x_ply_ply_eps(&r.req, &err);
        EXPECT_EQ(err, 0) << "pair " << pair;
        expectSoundRecords(r, "pair " + std::to_string(pair));

        // The reference.
        ag_spline* A = ag_Bez_ply(r.req.plyA);
        ag_spline* B = ag_Bez_ply(r.req.plyB);
        const int n = 2000;
        std::vector<std::array<double, 2>> qa(n + 1), qb(n + 1);
        for (int i = 0; i <= n; ++i) {
            ag_eval_bs_0(A, qa[std::size_t(i)].data(), double(i) / n);
            ag_eval_bs_0(B, qb[std::size_t(i)].data(), double(i) / n);
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const auto &p0 = qa[std::size_t(i)], &p1 = qa[std::size_t(i + 1)];
                const auto &q0 = qb[std::size_t(j)], &q1 = qb[std::size_t(j + 1)];
                const double d1x = p1[0] - p0[0], d1y = p1[1] - p0[1], d2x = q1[0] - q0[0], d2y = q1[1] - q0[1];
                const double den = d1x * d2y - d1y * d2x;
                if (den == 0)
                    continue;
                const double u = ((q0[0] - p0[0]) * d2y - (q0[1] - p0[1]) * d2x) / den;
                const double v = ((q0[0] - p0[0]) * d1y - (q0[1] - p0[1]) * d1x) / den;
                if (u < 0 || u >= 1 || v < 0 || v >= 1)
                    continue;
                const double sin = std::fabs(den) / (std::hypot(d1x, d1y) * std::hypot(d2x, d2y));
                if (sin < std::sin(M_PI / 180))
                    continue;
                // Refine on the true spans.
                long double s = (i + u) / n, t = (j + v) / n;
                for (int it = 0; it < 30; ++it) {
                    double PA[2], DA[2], PB[2], DB[2];
                    ag_eval_bs_1(A, PA, DA, double(s));
                    ag_eval_bs_1(B, PB, DB, double(t));
                    const long double fx = PA[0] - PB[0], fy = PA[1] - PB[1];
                    const long double det = -DA[0] * (long double)DB[1] + DA[1] * (long double)DB[0];
                    if (det == 0)
                        break;
                    const long double ds = (-fx * DB[1] + fy * DB[0]) / det;
                    const long double dt = (DA[0] * fy - DA[1] * fx) / det;
                    s -= ds;
                    t -= dt;
                }
                if (s < 1e-6 || s > 1 - 1e-6 || t < 1e-6 || t > 1 - 1e-6)
                    continue;  // at an end: the end tests decide
                ++crossings;
                bool found = false;
                for (const ag_ccxd* x : r.records())
                    found = found || (std::fabs(x->s - double(s)) < 1e-9 && std::fabs(x->t - double(t)) < 1e-9);
                EXPECT_TRUE(found) << "pair " << pair << " crossing at s " << double(s) << ", t " << double(t);
            }
    }
    EXPECT_GT(crossings, 10) << "the seeds make crossings";
}
