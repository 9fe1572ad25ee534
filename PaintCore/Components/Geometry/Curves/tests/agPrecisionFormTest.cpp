/*
 * Checks how splines answer when they carry an exact curve, here a circle, beside their control
 * points. A circle spline is built with the form or plain, handed to one routine, and the result
 * is compared with values worked out from sines and cosines, since the parameter is the angle
 * itself. Forms can share one block of circle data through a counter, so the ownership tests read
 * the running total of freed blocks before they start and compare against the difference. The
 * return codes matter as much as the numbers: they tell "no form" from "done" and from "out of
 * memory".
 */
#include "agCircleForm.h"
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agPerpFeet.h"
#include "agClosestPoint.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double kPi = M_PI;

std::vector<double> exactPoint(double r, double t, double cx = 0, double cy = 0)
{
    return {cx + r * std::cos(t), cy + r * std::sin(t)};
}

// "No form" has no single code: counts and queries give 0, evaluation gives 2, and box, copy, caps
// and the control point move give 1. A caller that tests for 0 alone would misread some of these.
TEST(agPrecisionForm, WithoutAFormEverythingAnswersNone)
{
    ag_spline* bs = agPlainCircleSpline(1.0, 0.0, kPi, 2, 2);
    ASSERT_TRUE(bs);
    EXPECT_EQ(ag_q_bs_prc(bs), 0);
    double P[2];
    double* out[1] = {P};
    EXPECT_EQ(ag_eval_bs_prc(0, bs, out, 0.5), 2);
    // The bounds start inverted, minimum 7 above maximum -7, so that a write by the refused call
    // would show.
    double mn[2] = {7, 7}, mx[2] = {-7, -7};
    ag_mmbox box{mn, mx};
    EXPECT_EQ(ag_bs_box_prc(bs, 0, &box), 1);
    EXPECT_EQ(mn[0], 7);
    EXPECT_EQ(mx[1], -7);
    const double plane[2] = {0.5, 0}, normal[2] = {1, 0};
    double t[5];
    EXPECT_EQ(ag_x_ipl_prc_bs(plane, normal, bs, t, 5), 0);
    ag_spline* other = agPlainCircleSpline(1.0, 0.0, kPi, 2, 2);
    EXPECT_EQ(ag_bs_copy_prc(bs, other, 0), 1);
    double caps[9];
    EXPECT_EQ(ag_Bez_caps_prc(bs, caps, nullptr, 0, 1), 1);
    EXPECT_EQ(ag_bs_prc_lin(bs), 1);
    EXPECT_EQ(ag_prp_prc(plane, bs, t, 5, 0, kPi), 0);
    ag_db_bs(&other);
    ag_db_bs(&bs);
}

// The spline's evaluation answers from the exact circle, not from its points.
TEST(agPrecisionForm, EvaluationFollowsTheExactCurve)
{
    const double r = 2.0;
    // Radius 2 about (1, -1), a full turn in the plane, four spans of a quarter turn each.
    ag_spline* bs = agCircleSpline(r, 0.0, 2 * kPi, 2, 4, 1.0, -1.0);
    ASSERT_TRUE(bs);
    ag_spline* plain = agPlainCircleSpline(r, 0.0, 2 * kPi, 2, 4);
    double worst = 0.0;
    // 0, pi/2 and 2 pi are span ends and the rest lie inside spans, so both kinds of parameter are
    // covered.
    for (double t : {0.0, 0.3, kPi / 4, 1.0, kPi / 2, 2.5, 4.0, 2 * kPi}) {
        double P[2], D1[2], D2[2];
        ASSERT_GE(ag_eval_bs_2(bs, P, D1, D2, t), 0) << t;
        const auto want = exactPoint(r, t, 1.0, -1.0);
        EXPECT_NEAR(P[0], want[0], 1e-14) << t;
        EXPECT_NEAR(P[1], want[1], 1e-14) << t;
        EXPECT_NEAR(D1[0], -r * std::sin(t), 1e-14) << t;
        EXPECT_NEAR(D2[1], -r * std::sin(t), 1e-14) << t;
        double Q[2];
        ag_eval_bs_0(plain, Q, t);
        // The plain circle is centred on the origin, so its point is shifted by (1, -1) before the
        // two are compared.
        worst = std::max(worst, std::fabs(Q[0] + 1.0 - P[0]) + std::fabs(Q[1] - 1.0 - P[1]));
    }
    // Without this gap the checks above would prove nothing, because an answer taken from the
    // control points would pass them too.
    EXPECT_GT(worst, 1e-3) << "the control points are only an approximation";
    ag_db_bs(&plain);
    ag_db_bs(&bs);
}

// The sanitizer run shows any data freed early or never.
TEST(agPrecisionForm, CopiesShareTheDataUntilTheLastGoes)
{
    const int freed = agCircleDataFreed();
    ag_spline* source = agCircleSpline(1.0, 0.0, kPi / 2, 2, 1);
    ASSERT_TRUE(source);
    ag_prc_bs* form = ag_get_bs_prc(source);
    ASSERT_TRUE(form);
    // A form that was not copied from another is its own origin.
    EXPECT_EQ(form->origin, form);

    // A one-span copy keeps the form, with the source's form as its origin.
    ag_spline* copy = ag_Bez_copy(source, nullptr);
    ASSERT_TRUE(copy);
    ag_prc_bs* copied = ag_get_bs_prc(copy);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->origin, form);
    EXPECT_EQ(copied->data, form->data);
    EXPECT_EQ(copied->owner, copy);
    // The copy has a routine table of its own with the same entry in it, so replacing a routine on
    // one form leaves the other form's table as it was.
    EXPECT_NE(copied->routines, form->routines);
    EXPECT_EQ(copied->routines->evaluate, form->routines->evaluate);
    // The counter is reached through a pointer and stands at one per living form: 2 with the copy,
    // 1 once the copy is deleted.
    EXPECT_EQ(*form->shares, 2);

    // Deleting the copy leaves the data.
    ag_db_bs(&copy);
    EXPECT_EQ(agCircleDataFreed(), freed);
    EXPECT_EQ(*form->shares, 1);

    // Deleting the source while a copy lives keeps the data for the copy.
    ag_spline* second = agPlainCircleSpline(1.0, 0.0, kPi / 2, 2, 1);
    // 0 means the form was attached; a source without a form gives 1 and a refused allocation
    // gives -1.
    ASSERT_EQ(ag_bs_copy_prc(source, second, 0), 0);
    ag_db_bs(&source);
    EXPECT_EQ(agCircleDataFreed(), freed);
    double P[2];
    // The source is gone by now, so a correct point at pi/3, (0.5, sqrt(3)/2), can only come from
    // the data that the copy still holds.
    ASSERT_GE(ag_eval_bs_0(second, P, kPi / 3), 0);
    EXPECT_NEAR(P[0], 0.5, 1e-15);
    EXPECT_NEAR(P[1], std::sqrt(3.0) / 2, 1e-15);
    ag_db_bs(&second);
    EXPECT_EQ(agCircleDataFreed(), freed + 1);
}

// Copying onto a spline that already has a form first gives up the old one. The circle of radius 3
// had a single share, so it is freed at once. Afterwards a and b share the circle of radius 1,
// which makes two blocks freed in total and not three.
TEST(agPrecisionForm, ACopyReplacesTheTargetsForm)
{
    const int freed = agCircleDataFreed();
    ag_spline* a = agCircleSpline(1.0, 0.0, kPi, 2, 2);
    ag_spline* b = agCircleSpline(3.0, 0.0, kPi, 2, 2);
    ASSERT_EQ(ag_bs_copy_prc(a, b, 0), 0);
    EXPECT_EQ(agCircleDataFreed(), freed + 1) << "b's own circle goes";
    double P[2];
    ag_eval_bs_0(b, P, 0.0);
    EXPECT_NEAR(P[0], 1.0, 1e-15);
    ag_db_bs(&a);
    ag_db_bs(&b);
    EXPECT_EQ(agCircleDataFreed(), freed + 2);
}

// Refuses the first, second, third and fourth allocation in turn. Whichever one fails, the copy
// has to hand back what it took before, and the source's share counter must end at 1 again.
TEST(agPrecisionForm, MemoryRefusedLeavesNothing)
{
    ag_spline* source = agCircleSpline(1.0, 0.0, kPi, 2, 2);
    ag_spline* target = agPlainCircleSpline(1.0, 0.0, kPi, 2, 2);
    for (int refuse = 1; refuse <= 4; ++refuse) {
        agCountingHooks hooks;
        hooks.refuseAllocation(refuse);
        const int result = ag_bs_copy_prc(source, target, 0);
        // Success means the copy needed fewer allocations than the refused number. The new form is
        // then cleared while the hooks still count, so that nothing is outstanding and the next
        // round starts from a plain target.
        if (result == 0)
            ag_sub_str_clr(&target->sub);
        else
            EXPECT_EQ(result, -1) << "refusal " << refuse;
        EXPECT_EQ(hooks.outstanding(), 0) << "refusal " << refuse;
    }
    EXPECT_EQ(*ag_get_bs_prc(source)->shares, 1);
    ag_db_bs(&source);
    ag_db_bs(&target);
}

// Tolerance of the box: the sampling settles (the extremes of a circle's
// quarters lie at their ends) and widens by AG_tol_dist / 10.
TEST(agPrecisionForm, TheBoxComesFromTheExactCurve)
{
    const double r = 2.0, widening = AG_tol_dist / 10;
    ag_spline* bs = agCircleSpline(r, 0.0, 2 * kPi, 2, 4, 1.0, -1.0);
    ASSERT_TRUE(bs);
    const ag_mmbox* box = ag_box(bs);
    ASSERT_TRUE(box);
    // Centre (1, -1) plus and minus 2: the first row holds the minima, the second the maxima.
    const double want[2][2] = {{-1.0, -3.0}, {3.0, 1.0}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(box->min[i], want[0][i] - widening, 1e-15) << i;
        EXPECT_NEAR(box->max[i], want[1][i] + widening, 1e-15) << i;
    }
    // One span: the second quarter, [pi/2, pi].
    double mn[2], mx[2];
    ag_mmbox one{mn, mx};
    // With 1 as second argument the box covers only the span that bs->node stands on, so the node
    // must be set before the call. Over [pi/2, pi] x runs from 1 down to -1 and y from 1 down to
    // -1.
    bs->node = bs->node0->next;
    ASSERT_EQ(ag_bs_box_prc(bs, 1, &one), 0);
    EXPECT_NEAR(mn[0], -1.0 - widening, 1e-15);
    EXPECT_NEAR(mx[0], 1.0 + widening, 1e-15);
    EXPECT_NEAR(mn[1], -1.0 - widening, 1e-15);
    EXPECT_NEAR(mx[1], 1.0 + widening, 1e-15);
    // Starting at the end knot there is nothing to bound.
    bs->node = bs->noden;
    EXPECT_EQ(ag_bs_box_prc(bs, 1, &one), 1);
    ag_db_bs(&bs);
}

TEST(agPrecisionForm, TheBoxRefusesMoreThanFourCoordinates)
{
    ag_spline* bs = agCircleSpline(1.0, 0.0, kPi, 5, 2);
    ASSERT_TRUE(bs);
    double mn[5] = {7, 7, 7, 7, 7}, mx[5] = {-7, -7, -7, -7, -7};
    ag_mmbox box{mn, mx};
    EXPECT_EQ(ag_bs_box_prc(bs, 0, &box), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(mn[i] == 7 && mx[i] == -7) << "nothing written, coordinate " << i;
    // ag_box passes the refusal on as null and does not fall back on the control points.
    EXPECT_EQ(ag_box(bs), nullptr);
    // Four coordinates are bounded.
    ag_spline* four = agCircleSpline(1.0, 0.0, kPi, 4, 2);
    const ag_mmbox* b4 = ag_box(four);
    ASSERT_TRUE(b4);
    // The tolerance of 1e-6 takes in the widening of the box. Over half a turn y peaks at 1, and
    // the fourth coordinate stays 0.
    EXPECT_NEAR(b4->max[1], 1.0, 1e-6);
    EXPECT_NEAR(b4->max[3], 0.0, 1e-6);
    ag_db_bs(&four);
    ag_db_bs(&bs);
}

struct LineSamples
{
    int calls = 0;
};

// Samples 2t + 1, which runs from 1 to 3 over [0, 1], and counts its calls through the data
// pointer. The spline argument is ignored, so the bounds depend on this function alone.
int lineSample(ag_spline*, void* data, double* out, double t)
{
    ++static_cast<LineSamples*>(data)->calls;
    out[0] = 2 * t + 1;
    return 0;
}

TEST(agPrecisionForm, SamplingBoxOfAStraightSegment)
{
    ag_spline* bs = agCircleSpline(1.0, 0.0, kPi, 2, 2);
    const double tol = 1e-3;
    double mn[1], mx[1];
    ag_mmbox box{mn, mx};
    LineSamples samples;
    ASSERT_EQ(ag_bs_node_box_f(bs, 1, lineSample, &samples, &box, 0, 0.0, 1.0, tol, nullptr, nullptr, nullptr,
                               nullptr),
              0);
    // Two ends, then the new midpoints of each halving: 1 for k = 2, 2 for k = 4, 4 for k = 8,
    // nine calls in all. Points sampled earlier are not evaluated again.
    EXPECT_EQ(samples.calls, 2 + 1 + 2 + 4) << "settled at k = 8";
    EXPECT_DOUBLE_EQ(mn[0], 1.0 - tol / 10);
    EXPECT_DOUBLE_EQ(mx[0], 3.0 + tol / 10);

    // The positions of a straight spline, sampled without a routine.
    ag_spline* segment = agMakeSpline({1, 2, false, {0, 1}, {0, 0, 3, 1}});
    double smn[2], smx[2];
    ag_mmbox sbox{smn, smx};
    ASSERT_EQ(ag_bs_node_box_f(segment, 2, nullptr, nullptr, &sbox, 0, 0.0, 1.0, tol, nullptr, nullptr, nullptr,
                               nullptr),
              0);
    EXPECT_DOUBLE_EQ(smn[0], -tol / 10);
    EXPECT_DOUBLE_EQ(smn[1], -tol / 10);
    EXPECT_DOUBLE_EQ(smx[0], 3 + tol / 10);
    EXPECT_DOUBLE_EQ(smx[1], 1 + tol / 10);
    ag_db_bs(&segment);

    // A high limit below the end value stops at the second sample.
    const int flag = 1;
    // The samples at the ends are 1 and 3. Since 3 exceeds 2.5 the call returns 1 at once, and the
    // maximum is left at exactly 3, without the widening.
    const double limit = 2.5;
    samples.calls = 0;
    EXPECT_EQ(ag_bs_node_box_f(bs, 1, lineSample, &samples, &box, 1, 0.0, 1.0, tol, nullptr, &flag, nullptr,
                               &limit),
              1);
    EXPECT_EQ(samples.calls, 2);
    EXPECT_EQ(mx[0], 3.0);
    ag_db_bs(&bs);
}

// Tolerance 1e-9 on the cap's height.
TEST(agPrecisionForm, CapsOfAQuarterCircle)
{
    for (double r : {1.0, 3.0, 0.25}) {
        ag_spline* bs = agCircleSpline(r, 0.0, kPi / 2, 2, 1);
        double out[9];
        ASSERT_EQ(ag_Bez_caps_prc(bs, out, nullptr, -1.0, 5.0), 0) << r << ": the interval is clamped";
        EXPECT_NEAR(out[0], r, 1e-15) << r;
        EXPECT_NEAR(out[1], 0, 1e-15) << r;
        EXPECT_NEAR(out[3], -std::sqrt(0.5), 1e-15) << r;
        EXPECT_NEAR(out[4], std::sqrt(0.5), 1e-15) << r;
        EXPECT_NEAR(out[6], r * std::sqrt(2.0), 1e-14) << r;
        EXPECT_NEAR(out[7], r * (1 - std::cos(kPi / 4)), 1e-9) << r;
        // The tangent at the start meets the chord at 45 degrees: sin^2 = 0.5,
        // below 0.75, so sampling stops there.
        EXPECT_NEAR(out[8], 0.5, 1e-12) << r;
        ag_db_bs(&bs);
    }
}

// Tolerance 1e-9 on the zeros.
TEST(agPrecisionForm, ZerosAlongTheCurve)
{
    ag_spline* bs = agCircleSpline(1.0, 0.0, 5 * kPi, 2, 10);
    struct Case
    {
        const char* name;
        int n;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"n = 2 stops after two", 2, {kPi / 2, 3 * kPi / 2}},
        {"n = 10 finds all five", 10, {kPi / 2, 3 * kPi / 2, 5 * kPi / 2, 7 * kPi / 2, 9 * kPi / 2}},
    };
    for (const Case& c : cases) {
        double out[10];
        const int count = ag_bs_prc_zero(bs, nullptr, nullptr, c.n, out, 0.0, 5 * kPi);
        ASSERT_EQ(count, int(c.want.size())) << c.name;
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(out[i], c.want[i], 1e-9) << c.name << " zero " << i;
    }
    ag_db_bs(&bs);
}

// The feet of perpendiculars from a point off the circle, through the span
// routines that ask the form: tolerance 1e-9.
TEST(agPrecisionForm, PerpendicularFeet)
{
    ag_spline* span = agCircleSpline(1.0, 0.0, 2 * kPi, 2, 1);
    const double Q[2] = {2 * std::cos(1.0), 2 * std::sin(1.0)};
    double feet[10];
    // Q lies at distance 2 in direction 1, so the line through the centre meets the circle at the
    // near foot 1 and the far foot 1 + pi.
    ASSERT_EQ(ag_prp_prc(Q, span, feet, 10, 0.0, 2 * kPi), 2);
    EXPECT_NEAR(feet[0], 1.0, 1e-9);
    EXPECT_NEAR(feet[1], 1.0 + kPi, 1e-9);

    const double range[2] = {0.0, 1.0};
    double roots[99];
    // ag_prp_pow reports its roots as fractions of the span, so the same feet appear divided by 2
    // pi, at about 0.159 and 0.659.
    ASSERT_EQ(ag_prp_pow(Q, span, range, roots), 2);
    EXPECT_NEAR(roots[0], 1.0 / (2 * kPi), 1e-9);
    EXPECT_NEAR(roots[1], (1.0 + kPi) / (2 * kPi), 1e-9);

    ag_spline* quarter = agCircleSpline(1.0, 0.0, kPi / 2, 2, 1);
    const double R[2] = {3 * std::cos(0.7), 3 * std::sin(0.7)};
    double t = -1;
    // The opposite foot, 0.7 + pi, lies outside [0, pi/2], which leaves a single candidate.
    ASSERT_EQ(ag_cls_pt_powab(quarter, R, &t), 1);
    EXPECT_NEAR(t, 0.7, 1e-9);
    ag_db_bs(&quarter);
    ag_db_bs(&span);
}

// Crossings within 1e-9 of the closed-form angles.
TEST(agPrecisionForm, PlaneCrossingsAndSides)
{
    ag_spline* circle = agCircleSpline(1.0, 0.0, 2 * kPi, 2, 4);
    ag_spline* quarter = agCircleSpline(1.0, 0.0, kPi / 2, 2, 1);
    const double xHalf[2] = {0.5, 0}, xOne[2] = {1, 0}, xTwo[2] = {2, 0};
    const double plus[2] = {1, 0}, minus[2] = {-1, 0};
    double t[5];
    // The plane is x = 0.5, and cos t = 0.5 at pi/3 and 5 pi/3.
    ASSERT_EQ(ag_x_ipl_prc_bs(xHalf, plus, circle, t, 5), 2);
    EXPECT_NEAR(t[0], kPi / 3, 1e-9);
    EXPECT_NEAR(t[1], 5 * kPi / 3, 1e-9);

    struct Case
    {
        const char* name;
        ag_spline* bs;
        const double* P;
        const double* N;
        // -1 allows a touch at the start of the spline and 1 a touch at its end. The quarter
        // leaves x = 1 at its start and then stays below it, so an allowed touch gives the side of
        // the rest, -1, while a touch at the other end counts as a crossing, 0. Turning the normal
        // turns the sign.
        int side;
        int want;
    };
    const Case cases[] = {
        {"crossing twice", circle, xHalf, plus, 1, 0},
        {"wholly below", circle, xTwo, plus, 1, -1},
        {"wholly above", circle, xTwo, minus, 1, 1},
        {"touching at the start, expected there", quarter, xOne, plus, -1, -1},
        {"touching at the start, expected at the end", quarter, xOne, plus, 1, 0},
        {"touching at the start, normal turned", quarter, xOne, minus, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_q_prc_bs_pl(c.P, c.N, c.bs, c.side), c.want) << c.name;
    ag_db_bs(&quarter);
    ag_db_bs(&circle);
}

// Each control point is moved to the exact point at the knot of its own node. The count after the
// loop guards against a node list that ends early and would let the checks pass unseen.
TEST(agPrecisionForm, ControlPointsMoveOntoTheCurve)
{
    const double r = 2.0;
    ag_spline* bs = agCircleSpline(r, 0.0, 2 * kPi, 2, 4, 1.0, 0.5);
    ASSERT_EQ(ag_bs_prc_lin(bs), 0);
    int k = 0;
    for (ag_cnode* n = bs->node0; n; n = n->next, ++k) {
        const auto want = exactPoint(r, *n->t, 1.0, 0.5);
        EXPECT_NEAR(n->Pw[0], want[0], 1e-15) << "point " << k;
        EXPECT_NEAR(n->Pw[1], want[1], 1e-15) << "point " << k;
    }
    EXPECT_EQ(k, 2 + 4);
    ag_db_bs(&bs);
}

// Returns 7, a code that the box tests above do not get from the built-in path, so seeing it
// proves that the answer was passed through unchanged.
int boxSeven(ag_spline*, int, ag_mmbox*)
{
    return 7;
}

// Reports no crossings only when called with room for 5 and the knot tolerance. Other arguments
// give -9, so the test also pins down what the caller passes on.
int planeNone(const double*, const double*, ag_spline*, double*, int max, double tol)
{
    return max == 5 && tol == AG_tol_knot ? 0 : -9;
}

TEST(agPrecisionForm, TheFormsRoutinesAnswerFirst)
{
    ag_spline* bs = agCircleSpline(1.0, 0.0, 2 * kPi, 2, 4);
    ag_prc_bs* form = ag_get_bs_prc(bs);
    form->routines->box = boxSeven;
    form->routines->plane = planeNone;
    double mn[2], mx[2];
    ag_mmbox box{mn, mx};
    EXPECT_EQ(ag_bs_box_prc(bs, 0, &box), 7);
    const double P[2] = {0.5, 0}, N[2] = {1, 0};
    // The circle really crosses x = 0.5, which would give 0. As the replaced routine denies it,
    // the side is read from the middle of the spline, (-1, 0) at t = pi, hence -1.
    EXPECT_EQ(ag_q_prc_bs_pl(P, N, bs, 1), -1) << "the routine sees no crossing; the middle is below";
    ag_db_bs(&bs);
}

} // namespace
