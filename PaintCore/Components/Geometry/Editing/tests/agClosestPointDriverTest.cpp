#include "agEditSupport.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

double distanceAt(ag_ob* ob, const double* P, double t)
{
    double X[4];
    if (ag_eval1_0(ob, X, t) < 0)
        return kInf;
    return std::sqrt(ag_v_dist2(X, P, ag_dim(ob)));
}

// The reference: the parameter of the nearest point of ob to P within [a, b],
// by 20,000 samples and then 100 golden sections about the best one.
double nearestIn(ag_ob* ob, const double* P, double a, double b)
{
    const int samples = 20000;
    const double h = (b - a) / samples;
    int best = 0;
    double bestD = kInf;
    for (int i = 0; i <= samples; ++i) {
        const double d = distanceAt(ob, P, i == samples ? b : a + i * h);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    double lo = std::fmax(a, a + (best - 1) * h), hi = std::fmin(b, a + (best + 1) * h);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int k = 0; k < 100; ++k) {
        const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        if (distanceAt(ob, P, x1) < distanceAt(ob, P, x2))
            hi = x2;
        else
            lo = x1;
    }
    const double mid = (lo + hi) / 2;
    return distanceAt(ob, P, mid) < bestD ? mid : a + best * h;
}

template <typename T>
struct Owned
{
    explicit Owned(T* o) : ob(o) {}
    ~Owned() { ag_delete(&ob); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* ob;
};

// A curve class of the test's own that hands everything to a spline and counts
// the evaluations: the driver's local search reaches any curve class through
// the generic entries, and the count shows how many steps it took.
struct agCounted : ag_ob
{
    ag_ob* inner;
    int evaluations;
};
constexpr int kCountedId = 40;

agCounted* counted(ag_ob* ob)
{
    return static_cast<agCounted*>(ob);
}

agCounted makeCounted(ag_ob* inner)
{
    static ag_class_record record = [] {
        ag_class_record r = ag_abstract_record(AG_POB1_ID, "AG_TEST_COUNTED", sizeof(agCounted), nullptr);
        r.eval = [](ag_ob* ob, int side, int nder, double** P, double t) {
            ++counted(ob)->evaluations;
            return ag_eval1_n(counted(ob)->inner, side, nder, P, t);
        };
        r.span_count = [](ag_ob* ob) { return ag_span_count(counted(ob)->inner); };
        r.span_vector = [](ag_ob* ob, double* T) { return ag_span_vector(counted(ob)->inner, T); };
        r.domain = [](ag_ob* ob, double* d) { return ag_domain(counted(ob)->inner, d); };
        r.dim = [](ag_ob* ob) { return ag_dim(counted(ob)->inner); };
        return r;
    }();
    if (!ag_get_class_record(kCountedId)) {
        EXPECT_EQ(ag_register_class(kCountedId, AG_POB1_ID, &record), 0);
    }
    agCounted c;
    c.id = kCountedId;
    c.inner = inner;
    c.evaluations = 0;
    return c;
}

// A straight line along x over [0, spans], one span of degree 1 per unit.
ag_spline* line(int spans)
{
    std::vector<double> points;
    for (int i = 0; i <= spans; ++i)
        points.insert(points.end(), {double(i), 0.0});
    int error = 0;
    return ag_bs_array(1, spans, nullptr, 0, points.data(), 2, 0, &error);
}

// y = x^2 for x in [-1, 1], as one quadratic Bezier span over [0, 1].
ag_spline* parabola()
{
    const double points[] = {-1, 1, 0, -1, 1, 1};
    int error = 0;
    return ag_bs_array(2, 1, nullptr, 0, points, 2, 0, &error);
}

// A regular polygon of `corners` corners on the unit circle, its seam at (1, 0),
// over [0, corners]: a closed spline of degree 1.
ag_spline* polygon(int corners)
{
    std::vector<double> points;
    for (int i = 0; i <= corners; ++i) {
        const double a = 2 * M_PI * (i % corners) / corners;
        points.insert(points.end(), {std::cos(a), std::sin(a)});
    }
    int error = 0;
    ag_spline* bs = ag_bs_array(1, corners, nullptr, 0, points.data(), 2, 0, &error);
    ag_set_form_bs_invalid(bs);
    return bs;
}

// Distances are compared within 1e-9 of the reference's, parameters within 1e-6
// (a minimum pins its parameter only to about the square root of the distance's
// precision).
TEST(agClosestPointDriver, NearTheGuessAgainstTheReference)
{
    Owned<ag_spline> y(parabola());
    Owned<ag_spline> seg(line(5));
    // A U of three segments over [0, 3], from (-1, 1) down, across and up.
    const double uPoints[] = {-1, 1, -1, 0, 1, 0, 1, 1};
    int error = 0;
    Owned<ag_spline> u(ag_bs_array(1, 3, nullptr, 0, uPoints, 2, 0, &error));
    struct Case
    {
        const char* name;
        ag_ob* ob;
        double P[2];
        double guess;
        double a, b;  // where the reference looks
        int maxIter;  // the fewest that do; 40 as well
    };
    // Newton's steps gain a constant factor a step (about the curvature times
    // the distance: 0.43 on the parabola, which needs 21 steps).
    const Case cases[] = {
        // (0, 0.8) lies as near the parabola's left branch as its right one.
        {"equidistant: the left part by a left guess", y.ob, {0, 0.8}, 0.3, 0, 0.5, 30},
        {"equidistant: the right part by a right guess", y.ob, {0, 0.8}, 0.7, 0.5, 1, 30},
        // (0, 2) lies as near the U's two ends.
        {"equidistant ends: the start by a guess near it", u.ob, {0, 2}, 0.3, 0, 0, 1},
        {"equidistant ends: the end by a guess near it", u.ob, {0, 2}, 2.7, 3, 3, 1},
        {"the end beyond the point", seg.ob, {7, 0}, 5, 5, 5, 1},
        {"the start before the point", seg.ob, {-2, 1}, 0, 0, 0, 1},
        {"inside a far span", seg.ob, {3.25, -1}, 0.5, 0, 5, 1},
        // (0.05, 0.8) has its nearest point on the right branch and a farther
        // local one at x = -0.5 (t = 0.25), behind the maximum near t = 0.46.
        {"a local minimum by the guess is kept", y.ob, {0.05, 0.8}, 0.3, 0, 0.45, 30},
    };
    for (const Case& c : cases) {
        for (int maxIter : {c.maxIter, 40}) {
            SCOPED_TRACE(std::string(c.name) + ", max_iter " + std::to_string(maxIter));
            double t = c.guess;
            EXPECT_EQ(rma_clspt_crv(c.ob, c.P, maxIter, &t), 0);
            const double ref = c.a == c.b ? c.a : nearestIn(c.ob, c.P, c.a, c.b);
            EXPECT_NEAR(distanceAt(c.ob, c.P, t), distanceAt(c.ob, c.P, ref), 1e-9);
            EXPECT_NEAR(t, ref, 1e-6);
        }
    }
    // The two parts are equally near: the guess alone chose.
    EXPECT_NEAR(nearestIn(y.ob, cases[0].P, 0, 0.5), 1 - nearestIn(y.ob, cases[0].P, 0.5, 1), 1e-6);
    // The kept local minimum is not the nearest point.
    const Case& kept = cases[7];
    EXPECT_NEAR(nearestIn(y.ob, kept.P, kept.a, kept.b), 0.25, 1e-6);
    EXPECT_GT(distanceAt(y.ob, kept.P, 0.25), distanceAt(y.ob, kept.P, nearestIn(y.ob, kept.P, 0, 1)) + 0.05);
}

// From a guess near the nearest point the driver finds it on splines of every
// kind and on a curve of two splines; max_iter 0 is the exact search itself.
TEST(agClosestPointDriver, SeededCurvesAgainstTheReference)
{
    std::mt19937 random(83);
    std::uniform_real_distribution<double> coordinate(-4, 4);
    struct Case
    {
        const char* name;
        int degree;
        int rat;
        int dim;
    };
    for (const Case& cs : {Case{"cubic", 3, 0, 2}, Case{"rational quadratic", 2, 1, 3},
                           Case{"homogeneous quartic", 4, -1, 2}}) {
        SCOPED_TRACE(cs.name);
        ag_spline* first = agMakeSpline(agClampedData(cs.degree, {0.3, 0.5}, cs.dim, cs.rat != 0, 7));
        if (cs.rat < 0)
            ag_bs_to_hom(first);
        Owned<ag_spline> bs(first);
        Owned<ag_curve> crv(ag_crv_bs(static_cast<ag_spline*>(ag_copy(first))));
        for (int k = 0; k < 12; ++k) {
            double P[3] = {coordinate(random), coordinate(random), coordinate(random)};
            for (ag_ob* ob : {static_cast<ag_ob*>(bs.ob), static_cast<ag_ob*>(crv.ob)}) {
                const double ref = nearestIn(ob, P, 0, 1);
                double t = std::fmin(1, std::fmax(0, ref + 0.02));
                EXPECT_EQ(rma_clspt_crv(ob, P, 40, &t), 0);
                EXPECT_NEAR(distanceAt(ob, P, t), distanceAt(ob, P, ref), 1e-9) << "point " << k;

                double exact = 0.0, global = 0.5;
                int err = 0;
                if (ob == bs.ob)
                    ASSERT_EQ(ag_cls_pt_bs(bs.ob, P, &exact, &err), 1);
                else
                    ASSERT_EQ(ag_cls_pt_crv(crv.ob, P, &exact, &err), 1);
                EXPECT_EQ(rma_clspt_crv(ob, P, 0, &global), 0);
                EXPECT_EQ(global, exact) << "max_iter 0 is the exact search";
            }
        }
    }
}

// The nearest point of the polygon to (2, 0) is its seam, parameter 0 and 20.
// With max_iter 3 the local search (5 steps, one span a step) cannot get there
// from 7 spans away, and the exact search answers one end; with max_iter 40 it
// walks there.  Either way the guess's side comes back.
TEST(agClosestPointDriver, TheSeamOnTheGuessSide)
{
    Owned<ag_spline> bs(polygon(20));
    ASSERT_GT(ag_get_form_bs(bs.ob), 0) << "closed";
    Owned<ag_curve> crv(ag_crv_bs(static_cast<ag_spline*>(ag_copy(bs.ob))));
    const double P[2] = {2, 0};
    double exact = -1;
    int err = 0;
    ASSERT_EQ(ag_cls_pt_bs(bs.ob, P, &exact, &err), 1);
    ASSERT_TRUE(exact == 0 || exact == 20) << "the exact search gives an end";
    for (ag_ob* ob : {static_cast<ag_ob*>(bs.ob), static_cast<ag_ob*>(crv.ob)})
        for (int maxIter : {3, 40})
            for (double guess : {13.0, 19.5, 7.0, 0.5}) {
                SCOPED_TRACE("guess " + std::to_string(guess) + ", max_iter " + std::to_string(maxIter));
                double t = guess;
                EXPECT_EQ(rma_clspt_crv(ob, P, maxIter, &t), 0);
                EXPECT_NEAR(t, guess > 10 ? 20 : 0, 1e-9);
            }
    // Without a local search there is no guess, and no side.
    double t = 13;
    EXPECT_EQ(rma_clspt_crv(bs.ob, P, 0, &t), 0);
    EXPECT_EQ(t, exact);
}

// Another class than a spline, curve or edge has no exact search: only the
// local one, of max(max_iter, 5) steps a phase.
TEST(agClosestPointDriver, AnotherClassAndTheStepLimit)
{
    Owned<ag_spline> five(line(5));
    Owned<ag_spline> six(line(6));
    struct Case
    {
        const char* name;
        ag_ob* inner;
        double P[2];
        double guess;
        int maxIter;
        int result;
        double t;  // the result, or the last step tried
        int evaluations;
    };
    // From 0.5 each Newton step ends at the next span's end: 2, 3, 4, then the
    // foot.  The fifth evaluation, at 4.5 on five spans, finds it; on six spans
    // the foot at 5.5 is the sixth.
    const Case cases[] = {
        {"max_iter 0: no search", five.ob, {4.5, 1}, 0.5, 0, -6, 0.5, 0},
        {"max_iter -1: no search", five.ob, {4.5, 1}, 0.5, -1, -6, 0.5, 0},
        {"max_iter 3 still takes 5 steps", five.ob, {4.5, 1}, 0.5, 3, 0, 4.5, 5},
        {"5 steps are not 6", six.ob, {5.5, 1}, 0.5, 3, -4, 5.5, 5},
        {"max_iter 6 takes 6", six.ob, {5.5, 1}, 0.5, 6, 0, 5.5, 6},
        {"the end at once", five.ob, {7, 1}, 5, 3, 0, 5, 1},
        {"the start at once", five.ob, {-1, -1}, 0, 3, 0, 0, 1},
        {"a guess beyond the end is clamped", five.ob, {7, 1}, 9, 3, 0, 5, 1},
    };
    for (const Case& c : cases) {
        agCounted ob = makeCounted(c.inner);
        double t = c.guess;
        EXPECT_EQ(rma_clspt_crv(&ob, c.P, c.maxIter, &t), c.result) << c.name;
        EXPECT_NEAR(t, c.t, 1e-12) << c.name;
        EXPECT_EQ(ob.evaluations, c.evaluations) << c.name;
    }
}

// However the search goes, no phase evaluates more than its limit.
TEST(agClosestPointDriver, TheEvaluationLimitHoldsOnEveryPath)
{
    std::mt19937 random(84);
    std::uniform_real_distribution<double> coordinate(-4, 4), unit(0, 1);
    Owned<ag_spline> wiggle(agMakeSpline(agClampedData(3, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, 2, true, 9)));
    for (int maxIter : {1, 3, 5, 8, 20}) {
        int worst = 0, failures = 0;
        for (int k = 0; k < 300; ++k) {
            agCounted ob = makeCounted(wiggle.ob);
            const double P[2] = {coordinate(random), coordinate(random)};
            double t = unit(random);
            if (rma_clspt_crv(&ob, P, maxIter, &t) != 0)
                ++failures;
            worst = std::max(worst, ob.evaluations);
        }
        EXPECT_LE(worst, 3 * std::max(maxIter, 5)) << "max_iter " << maxIter;
        if (maxIter <= 5) {
            EXPECT_GT(failures, 0) << "some searches run out of steps";
        }
    }
}

TEST(agClosestPointDriver, FailuresAndTrimmingEdges)
{
    Owned<ag_spline> bs(line(2));
    Owned<ag_curve> crv(ag_crv_bs(static_cast<ag_spline*>(ag_copy(bs.ob))));
    Owned<ag_point> point(static_cast<ag_point*>(ag_create(AG_POINT_ID)));
    const double P[2] = {1, 1}, bad[2] = {kNaN, 0}, far[2] = {kInf, 0};
    struct Case
    {
        const char* name;
        ag_ob* ob;
        const double* P;
        double guess;
        int maxIter;
        int result;
    };
    const Case cases[] = {
        {"a spline at a point not finite", bs.ob, bad, 0.5, 5, -2},
        {"a spline at a point not finite, no local search", bs.ob, far, 0.5, 0, -5},
        {"a spline from a guess not finite", bs.ob, P, kNaN, 5, -2},
        {"a spline without a local search reads no guess", bs.ob, P, kNaN, 0, 0},
        {"a curve at a point not finite", crv.ob, bad, 0.5, 5, -3},
        {"a curve from a guess not finite", crv.ob, P, kInf, 5, -3},
        {"a curve at a point not finite, no local search", crv.ob, bad, 0.5, 0, -6},
        {"a point object", point.ob, P, 0.5, 5, -4},
        {"a point object, no local search", point.ob, P, 0.5, 0, -6},
    };
    for (const Case& c : cases) {
        double t = c.guess;
        EXPECT_EQ(rma_clspt_crv(c.ob, c.P, c.maxIter, &t), c.result) << c.name;
        if (c.result < 0) {
            EXPECT_TRUE(std::isnan(c.guess) ? std::isnan(t) : t == c.guess) << c.name << ": the guess stays";
        }
    }
    double t = 0.5;
    EXPECT_EQ(rma_clspt_crv(nullptr, P, 5, &t), -1);
    EXPECT_EQ(rma_clspt_crv(bs.ob, nullptr, 5, &t), -1);
    EXPECT_EQ(rma_clspt_crv(bs.ob, P, 5, nullptr), -1);
    ag_ob unregistered{63};
    EXPECT_EQ(rma_clspt_crv(&unregistered, P, 5, &t), -1);

    // A trimming edge answers on its curve, the parameter negated when it runs
    // against it.
    ag_tedge* te = static_cast<ag_tedge*>(ag_create(AG_TEDGE_ID));
    ASSERT_NE(te, nullptr);
    EXPECT_EQ(rma_clspt_crv(te, P, 5, &t), -1) << "an edge without a curve";
    te->edge = crv.ob;
    for (int revedge : {0, 1})
        for (int maxIter : {0, 5}) {
            te->revedge = revedge;
            t = revedge ? -0.5 : 0.5;
            const double Q[2] = {1.25, 3};
            EXPECT_EQ(rma_clspt_crv(te, Q, maxIter, &t), 0);
            EXPECT_NEAR(t, revedge ? -1.25 : 1.25, 1e-9) << "revedge " << revedge << ", max_iter " << maxIter;
        }
    te->edge = nullptr;
    ag_delete(&te);
}

} // namespace
