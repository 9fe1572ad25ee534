/*
 * Checks the searches for the spline or span that holds a parameter, the span counters, two
 * derivative routines and the iteration driver built on such positions. The searches start from
 * the place remembered in crv->bs or bs->node and leave their answer there, so the tests set that
 * place before a call and read it afterwards. The derivative routines are compared with closed
 * forms or with finite differences. The driver is run with scripted callbacks that record where it
 * evaluates, and the recorded path is compared step by step.
 */
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Builds a degree 1 spline with one span between each pair of neighbouring knots: {0, 1, 2} gives
// two. No control points are passed, since the tests that use it look only at parameters. The
// caller has to release the result.
ag_spline* line(std::vector<double> knots)
{
    return ag_bs_array(1, int(knots.size()) - 1, knots.data(), 0, nullptr, 1, 0, nullptr);
}

TEST(agSearch, SplineOfACurve)
{
    // The two splines meet at 1, the one value that both contain and where the three searches
    // differ.
    ag_curve* crv = agMakeCurve({line({0, 1}), line({1, 2})}, 0);
    ag_spline* first = crv->bs0;
    ag_spline* second = first->next;
    using Find = int (*)(ag_curve*, double);
    struct Case
    {
        const char* name;
        Find find;
        ag_spline* from;
        double t;
        // 1 means the value was found. With 0 the curve is still left on a definite spline: beyond
        // the end on the last, below the start or for NaN on the first. A one-sided search also
        // gives 0 at the end of the curve where that side has nothing.
        int result;
        ag_spline* found;
    } cases[] = {
        {"left at the joint", ag_find_bs_l, first, 1, 1, first},
        {"left at the joint from the right", ag_find_bs_l, second, 1, 1, first},
        {"right at the joint", ag_find_bs_r, first, 1, 1, second},
        {"right at the joint from the right", ag_find_bs_r, second, 1, 1, second},
        {"plain at the joint keeps its start", ag_find_bs, second, 1, 1, second},
        {"plain at the joint from the left", ag_find_bs, first, 1, 1, first},
        {"right at the curve's end", ag_find_bs_r, first, 2, 0, first},
        {"left at the curve's start", ag_find_bs_l, second, 0, 0, first},
        {"plain at the curve's end", ag_find_bs, first, 2, 1, second},
        {"plain beyond the end", ag_find_bs, first, 2.5, 0, second},
        {"plain below the start", ag_find_bs, second, -1, 0, first},
        {"inside", ag_find_bs, first, 1.5, 1, second},
        {"NaN", ag_find_bs, second, kNaN, 0, first},
        {"plus infinity", ag_find_bs, first, kInf, 0, second},
        {"minus infinity", ag_find_bs_r, second, -kInf, 0, first},
    };
    for (const Case& c : cases) {
        // The start has to be set for each case because the plain search stays where it is when
        // that spline already contains the value: at 1 it answers first from first and second from
        // second.
        crv->bs = c.from;
        EXPECT_EQ(c.find(crv, c.t), c.result) << c.name;
        EXPECT_EQ(crv->bs, c.found) << c.name;
    }
    EXPECT_EQ(ag_find_bs(nullptr, 0), -1);
    ag_delete(&crv);
}

// The search stops at the first span that contains the value, so a knot belongs to either
// neighbour depending on the direction: 1 is found in span0 going forward and in span1 coming back
// from span2. The domain's end belongs to the last real span, and nodes outside the spans, such as
// noden, are valid places to start.
TEST(agSearch, NodeOfASpline)
{
    // A clamped cubic with knots 0, 1, 2, 3: spans start at the nodes of knots 0, 1, 2.
    ag_spline* bs = ag_bs_array(3, 3, nullptr, 0, nullptr, 1, 0, nullptr);
    ag_cnode* span0 = bs->node0;
    ag_cnode* span1 = span0->next;
    ag_cnode* span2 = span1->next;
    struct Case
    {
        const char* name;
        ag_cnode* from;
        double t;
        int result;
        ag_cnode* found;
    } cases[] = {
        {"the domain's end", span0, 3, 1, span2},
        {"beyond the end", span0, 3.5, 0, span2},
        {"below the start", span2, -1, 0, span0},
        {"the start", span2, 0, 1, span0},
        {"a knot walking forward", span0, 1, 1, span0},
        {"a knot walking back", span2, 1, 1, span1},
        {"inside", span0, 1.5, 1, span1},
        {"in the current span", span1, 1.25, 1, span1},
        {"from noden", bs->noden, 2.5, 1, span2},
        {"from a knot-only node", span0->prev, 2.5, 1, span2},
        {"NaN", span1, kNaN, 0, span0},
        {"plus infinity", span0, kInf, 0, span2},
    };
    for (const Case& c : cases) {
        bs->node = c.from;
        EXPECT_EQ(ag_find_cnode(bs, c.t), c.result) << c.name;
        EXPECT_EQ(bs->node, c.found) << c.name;
    }
    EXPECT_EQ(ag_find_cnode(nullptr, 1), -1);
    ag_db_bs(&bs);
}

TEST(agSearch, PeriodicSplineFindsTheSameSpanOnePeriodOn)
{
    ag_spline* bs = ag_bld_bs_kn(1, nullptr, nullptr, 0, 3, 4, 0, 2, 1);  // domain [0, 4]
    for (double t : {0.5, 1.0, 2.7, 3.9}) {
        bs->node = bs->node0;
        EXPECT_EQ(ag_find_cnode(bs, t), 1) << t;
        ag_cnode* span = bs->node;
        for (double shift : {4.0, -4.0, 8.0}) {
            bs->node = bs->node0;
            EXPECT_EQ(ag_find_cnode(bs, t + shift), 1) << t << " + " << shift;
            EXPECT_EQ(bs->node, span) << t << " + " << shift;
        }
    }
    ag_db_bs(&bs);
}

TEST(agSearch, SpanCounters)
{
    // The knots leave seven nodes from node0 on: one at 0, three at 1 and three at 2.
    const double triple[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    ag_spline* bs = ag_bs_array(3, 4, triple, 0, nullptr, 1, 0, nullptr);
    EXPECT_EQ(ag_n_sp_in_bs(bs), 2) << "a triple interior knot counts once";
    struct Case
    {
        int k, base, result;
    } cases[] = {{1, 0, 1}, {2, 3, 7}, {0, 3, 3}, {-1, 2, 2}, {9, 0, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(ag_n_node_sp(bs->node0, c.k, c.base), c.result) << c.k;
    // A null node gives 0, not the base of 3.
    EXPECT_EQ(ag_n_node_sp(nullptr, 1, 3), 0);
    ag_cnode* last = ag_f_bs_cnd_k(bs);
    EXPECT_EQ(last->next, nullptr);
    EXPECT_EQ(ag_Pw_bsk(bs), last->Pw) << "the last control point is on the last node";
    EXPECT_EQ(ag_n_sp_in_bs(nullptr), 0);
    EXPECT_EQ(ag_f_bs_cnd_k(nullptr), nullptr);
    EXPECT_EQ(ag_Pw_bsk(nullptr), nullptr);
    ag_db_bs(&bs);
    ag_spline* one = ag_bs_array(2, 1, nullptr, 0, nullptr, 1, 0, nullptr);
    EXPECT_EQ(ag_n_sp_in_bs(one), 1);
    ag_db_bs(&one);
}

// Chain points of the vectors given.
struct Chain
{
    explicit Chain(std::vector<std::vector<double>> v) : values(std::move(v)), points(values.size())
    {
        for (std::size_t k = 0; k < values.size(); ++k)
            points[k] = ag_cpoint{k + 1 < values.size() ? &points[k + 1] : nullptr, k ? &points[k - 1] : nullptr,
                                  values[k].data()};
    }
    ag_cpoint* chain() { return points.data(); }
    // Must stay declared before points: members are initialised in this order, and points takes
    // its size from values.
    std::vector<std::vector<double>> values;
    std::vector<ag_cpoint> points;
};

TEST(agCurveDerivatives, YOverX)
{
    // x = t^2 and y = t^3 seen from O = (0.5, -1): y + 1 = (x + 0.5)^(3/2).
    const double t = 1.3;
    Chain C({{t * t, t * t * t}, {2 * t, 3 * t * t}, {2, 6 * t}, {0, 6}, {0, 0}});
    const double O[2] = {0.5, -1}, X[2] = {1, 0}, Y[2] = {0, 1};
    double out[5], inverse[5];
    ASSERT_EQ(ag_der1_crv_xy(C.chain(), 4, O, X, Y, out, 0, inverse, 2), 0);
    // Each order is the previous one differentiated by t and divided by x' = 2t. The slope is 3t^2
    // / 2t = 1.5t, or 1.95 at t = 1.3, and the next is 1.5 / 2t = 0.75 / t.
    const double expected[5] = {t * t * t + 1, 1.5 * t, 0.75 / t, -0.375 / std::pow(t, 3), 0.5625 / std::pow(t, 5)};
    // After the value x - 0.5 come the derivatives of the parameter t with respect to x, not those
    // of x with respect to y: dt/dx = 1 / (2t), then -1 / (4t^3) and so on.
    const double inverseExpected[5] = {t * t - 0.5, 1 / (2 * t), -1 / (4 * std::pow(t, 3)), 3 / (8 * std::pow(t, 5)),
                                       -15 / (16 * std::pow(t, 7))};
    for (int k = 0; k <= 4; ++k) {
        EXPECT_NEAR(out[k], expected[k], 1e-13) << "order " << k;
        EXPECT_NEAR(inverse[k], inverseExpected[k], 1e-13) << "order " << k;
    }
    double two[3];
    ASSERT_EQ(ag_der1_crv_xy(C.chain(), 2, O, X, Y, two, 0, nullptr, 2), 0);
    EXPECT_NEAR(two[2], expected[2], 1e-13) << "fewer orders, no inverse";

    double start = -1;
    // Order -1 reads no chain and writes no derivatives, which is why both may be null here. The
    // value 4.0 less the origin's 0.5 gives 3.5.
    EXPECT_EQ(ag_der1_crv_xy(nullptr, -1, O, X, Y, nullptr, 4.0, &start, 2), 0);
    EXPECT_EQ(start, 3.5) << "only the inverse's value, from the value given";
    Chain vertical({{0, 0}, {0, 1}});
    // x' is 0 here, and the slope would need a division by it.
    EXPECT_EQ(ag_der1_crv_xy(vertical.chain(), 1, O, X, Y, out, 0, nullptr, 2), -1);
    // The chain ends at order 4, so order 5 has to be refused before it is read.
    EXPECT_EQ(ag_der1_crv_xy(C.chain(), 5, O, X, Y, out, 0, nullptr, 2), -1);
}

TEST(agCurveDerivatives, PointProjectedBetweenCurves)
{
    // Q(t) = (t, t^2, t^3); P(s) = (s, 1 - s^2 / 4, s / 2).  R(t) = P(s(t)) with
    // (P(s) - Q(t)).Q'(t) = 0, s(t) solved by Newton's method here.
    auto Q = [](double t, int k) -> std::vector<double> {
        switch (k) {
        case 0: return {t, t * t, t * t * t};
        case 1: return {1, 2 * t, 3 * t * t};
        case 2: return {0, 2, 6 * t};
        default: return {0, 0, 6};
        }
    };
    auto P = [](double s, int k) -> std::vector<double> {
        switch (k) {
        case 0: return {s, 1 - s * s / 4, s / 2};
        case 1: return {1, -s / 2, 0.5};
        default: return {0, -0.5, 0};
        }
    };
    auto dot = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    // Solves (P(s) - Q(t)).Q'(t) = 0 for s, starting at s = t. The slope of the left side in s is
    // P'(s).Q'(t), which is the divisor in each step. The number of rounds is fixed and there is
    // no convergence test.
    auto s = [&](double t) {
        double x = t;
        for (int i = 0; i < 60; ++i) {
            std::vector<double> d = P(x, 0);
            const std::vector<double> q = Q(t, 0);
            for (int c = 0; c < 3; ++c)
                d[c] -= q[c];
            x -= dot(d, Q(t, 1)) / dot(P(x, 1), Q(t, 1));
        }
        return x;
    };
    auto R = [&](double t) { return P(s(t), 0); };
    const double t = 0.4, h = 1e-3;
    const double s0 = s(t);
    Chain Pc({P(s0, 0), P(s0, 1), P(s0, 2)});
    Chain Qc({Q(t, 0), Q(t, 1), Q(t, 2), Q(t, 3)});
    // The results are written through the chain's pointers, so the storage for value, first and
    // second derivative must exist beforehand.
    Chain Rc({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    int error = 7;
    ag_D_cv_prj_cv(Pc.chain(), Qc.chain(), Rc.chain(), 2, 3, 1, &error);
    EXPECT_EQ(error, 0);
    for (int c = 0; c < 3; ++c) {
        // Central differences have an error that shrinks with the square of the step. Taking (4
        // D(h/2) - D(h)) / 3 cancels that term, so a step as large as 1e-3 is accurate enough and
        // rounding stays small.
        auto first = [&](double step) { return (R(t + step)[c] - R(t - step)[c]) / (2 * step); };
        auto second = [&](double step) { return (R(t + step)[c] - 2 * R(t)[c] + R(t - step)[c]) / (step * step); };
        EXPECT_NEAR(Rc.values[0][c], R(t)[c], 1e-12);
        EXPECT_NEAR(Rc.values[1][c], (4 * first(h / 2) - first(h)) / 3, 1e-7) << "coordinate " << c;
        EXPECT_NEAR(Rc.values[2][c], (4 * second(h / 2) - second(h)) / 3, 1e-6) << "coordinate " << c;
    }
    // Q'(0.4) = (1, 0.8, 0.48) and P' = (0.8, -1, 0) give 0.8 - 0.8 = 0. The speed of s is found
    // by dividing by this product, so no higher derivative exists.
    Chain flat({{0, 0, 0}, {0.8, -1, 0}, {0, 0, 0}});  // P' . Q'(0.4) = 0
    Rc.values[1] = {9, 9, 9};
    ag_D_cv_prj_cv(flat.chain(), Qc.chain(), Rc.chain(), 2, 3, 1, &error);
    EXPECT_EQ(error, 1) << "P' at right angles to Q'";
    EXPECT_EQ(Rc.values[1], (std::vector<double>{9, 9, 9})) << "the higher outputs stay unwritten";
    error = 7;
    ag_D_cv_prj_cv(Pc.chain(), Qc.chain(), Rc.chain(), 2, 3, 2, &error);
    EXPECT_EQ(error, 7) << "another type leaves everything";
}

// The driver's test callbacks: a parameter walks towards target by steps of
// at most `stride`, and the merit is the distance in millionths.  Every
// evaluation is recorded with the span the parameter then sits in.
struct Walk
{
    double target = 2.5;
    double stride = 0.7;
    // Counted from 0, as is failStep: 2 makes the third evaluation fail. The counters never equal
    // -1, so that value means no failure.
    int failEval = -1;  // the evaluation that sets status
    int failStep = -1;
    int evals = 0, steps = 0;
    std::vector<double> values, spanStarts;
    // These two read the parameter and the start of its span from the context, so that the same
    // callbacks serve splines and curves.
    std::function<double(ag_gen_iter_ctx*)> value;
    std::function<double(ag_gen_iter_ctx*)> spanStart;
};

// Proposes the next parameter without moving to it; the driver decides how much of the step is
// taken. The stride limits only forward steps, since behind the target the difference is negative
// and is taken whole.
void walkStep(ag_gen_iter_ctx* ctx)
{
    Walk* w = static_cast<Walk*>(ctx->data);
    if (w->steps++ == w->failStep)
        ctx->status = 5;
    double* proposal = ctx->n_bs ? ctx->bs_new : ctx->crv_new;
    const double t = w->value(ctx);
    *proposal = t + std::min(w->stride, w->target - t);
}

void walkEval(ag_gen_iter_ctx* ctx)
{
    Walk* w = static_cast<Walk*>(ctx->data);
    if (w->evals++ == w->failEval)
        ctx->status = 3;
    w->values.push_back(w->value(ctx));
    w->spanStarts.push_back(w->spanStart(ctx));
    // The factor keeps the merit large until the target is reached: half a unit away it is 500000.
    ctx->merit = std::fabs(w->target - w->value(ctx)) * 1e6;
}

// Sets up a context for one spline parameter. The context points at members of this same object,
// so a SplineWalk must not be copied or moved. The spline is borrowed and outlives the run, which
// lets one spline serve several walks.
struct SplineWalk
{
    explicit SplineWalk(ag_spline* spline, double t) : bs(spline), value(t)
    {
        ctx.n_bs = 1;
        ctx.bs = &bs;
        ctx.bs_wrap = &wrap;
        ctx.bs_t = &value;
        ctx.bs_new = &proposal;
        ctx.step = walkStep;
        ctx.eval = walkEval;
        ctx.data = &walk;
        ctx.steps = 20;
        ctx.refine = 2;
        walk.value = [](ag_gen_iter_ctx* c) { return *c->bs_t; };
        walk.spanStart = [](ag_gen_iter_ctx* c) { return *c->bs[0]->node->t; };
    }
    ag_spline* bs;
    double value, proposal = 0;
    int wrap = 0;
    Walk walk;
    ag_gen_iter_ctx ctx{};
};

// From 0.5 the step to 1.2 would cross knot 1, so it is cut to 1 while the span still starts at 0.
// The next step only moves into the span starting at 1, and then 1.7 is reached. Knot 2 repeats
// the pattern, and 2.5 follows. Only the first seven evaluations are compared, as more may come
// after.
TEST(agGenIter, StopsAtASpanBoundaryThenPassesIt)
{
    ag_spline* bs = line({0, 1, 2, 3});
    SplineWalk run(bs, 0.5);
    EXPECT_EQ(ag_gen_iter(&run.ctx), 0);
    EXPECT_EQ(run.value, 2.5);
    const std::vector<double> values = {0.5, 1, 1, 1.7, 2, 2, 2.5};
    const std::vector<double> starts = {0, 0, 1, 1, 1, 2, 2};
    ASSERT_GE(run.walk.values.size(), values.size());
    EXPECT_EQ(std::vector<double>(run.walk.values.begin(), run.walk.values.begin() + 7), values)
        << "stopped at each knot on the step that crosses it";
    EXPECT_EQ(std::vector<double>(run.walk.spanStarts.begin(), run.walk.spanStarts.begin() + 7), starts)
        << "and in the next span on the step after";
    ag_db_bs(&bs);
}

// The same two-step passage at the joint of two splines: 1 is evaluated first at the end of one
// and then at the start of the next, and crv->bs moves along with it.
TEST(agGenIter, CurveParameterCrossesIntoTheNextSpline)
{
    ag_curve* crv = agMakeCurve({line({0, 1}), line({1, 2})}, 0);
    ag_curve* curves[1] = {crv};
    double t = 0.5, proposal = 0;
    Walk walk;
    walk.target = 1.5;
    walk.value = [](ag_gen_iter_ctx* c) { return *c->crv_t; };
    walk.spanStart = [](ag_gen_iter_ctx* c) { return *c->crv[0]->bs->node->t; };
    ag_gen_iter_ctx ctx{};
    ctx.n_crv = 1;
    ctx.crv = curves;
    ctx.crv_t = &t;
    ctx.crv_new = &proposal;
    ctx.step = walkStep;
    ctx.eval = walkEval;
    ctx.data = &walk;
    ctx.steps = 20;
    ctx.refine = 2;
    EXPECT_EQ(ag_gen_iter(&ctx), 0);
    EXPECT_EQ(t, 1.5);
    EXPECT_EQ(crv->bs, crv->bs0->next);
    EXPECT_EQ(std::vector<double>(walk.values.begin(), walk.values.begin() + 4), (std::vector<double>{0.5, 1, 1, 1.5}));
    EXPECT_EQ(std::vector<double>(walk.spanStarts.begin(), walk.spanStarts.begin() + 4),
              (std::vector<double>{0, 0, 1, 1}));
    ag_delete(&crv);
}

TEST(agGenIter, DomainEndsClampOrWrap)
{
    ag_spline* bs = line({0, 1, 2});
    for (int wrap : {0, 1}) {
        SplineWalk run(bs, 1.5);
        run.wrap = wrap;
        run.walk.target = 10;
        // The first step is cut from 2.2 to the domain's end, 2. The second tries to go past it:
        // with wrap the parameter continues at 0 in the first span, otherwise it stays at 2 in the
        // last span, which starts at 1.
        run.ctx.steps = 2;
        EXPECT_EQ(ag_gen_iter(&run.ctx), 1) << "budget spent far from the target";
        EXPECT_EQ(run.value, wrap ? 0.0 : 2.0) << "wrap " << wrap;
        EXPECT_EQ(*bs->node->t, wrap ? 0.0 : 1.0) << "wrap " << wrap;
    }
    struct Case
    {
        double start, located;
    } cases[] = {{-1, 0}, {5, 2}, {kNaN, 0}};
    for (const Case& c : cases) {
        SplineWalk run(bs, c.start);
        // With no steps allowed, the first recorded value shows where the start was placed before
        // any evaluation; NaN goes to the domain's start.
        run.ctx.steps = 0;
        ag_gen_iter(&run.ctx);
        EXPECT_EQ(run.walk.values.front(), c.located) << "clamped into the domain: " << c.start;
    }
    ag_db_bs(&bs);
}

TEST(agGenIter, BudgetsAndFailures)
{
    ag_spline* bs = line({0, 1, 2, 3});
    struct Case
    {
        const char* name;
        int steps, failEval, failStep;
        int result;
    } cases[] = {
        {"converges", 20, -1, -1, 0},
        {"out of steps", 3, -1, -1, 1},
        {"the first evaluation fails", 20, 0, -1, -1},
        {"a later evaluation fails", 20, 2, -1, -1},
        {"a step fails", 20, -1, 1, -1},
    };
    for (const Case& c : cases) {
        SplineWalk run(bs, 0.5);
        run.ctx.steps = c.steps;
        run.walk.failEval = c.failEval;
        run.walk.failStep = c.failStep;
        EXPECT_EQ(ag_gen_iter(&run.ctx), c.result) << c.name;
        // A callback reports failure by setting status. The driver answers -1 and leaves the
        // status non-zero for the caller to read.
        if (c.result < 0) {
            EXPECT_NE(run.ctx.status, 0) << c.name;
        }
    }
    SplineWalk run(bs, 0.5);
    run.ctx.step = nullptr;
    EXPECT_EQ(ag_gen_iter(&run.ctx), -1) << "no step callback";
    EXPECT_EQ(ag_gen_iter(nullptr), -1);
    ag_db_bs(&bs);
}

} // namespace
