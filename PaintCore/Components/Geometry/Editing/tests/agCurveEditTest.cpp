/*
 * Cuts, reverses, joins and steps through single splines and curves made of several, and checks
 * that the shape survives. Edits work in place, so a test that compares shapes first takes a copy
 * or samples and afterwards compares positions at matching parameters. A curve keeps its splines
 * in a ring through next and prev, starting at bs0, with each domain continuing the one before.
 * Splines handed to a curve belong to it and go when it is deleted, while a divide returns a
 * separate object that needs its own delete.
 */
#include "agEditSupport.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Copies the values out of the nodes, weights included, so the result can still be compared after
// the spline has been edited.
std::vector<std::vector<double>> controlPoints(const ag_spline* bs)
{
    std::vector<std::vector<double>> points;
    for (const ag_cnode* n = bs->node0; n; n = n->next)
        points.emplace_back(n->Pw, n->Pw + AGI_bs_point_size(bs));
    return points;
}

// Returned as a vector so that both ends can be compared in one expectation.
std::vector<double> domain(const ag_spline* bs)
{
    double range[2];
    ag_domain_bs(bs, range);
    return {range[0], range[1]};
}

// A clamped cubic over [t0, t0 + 1] whose start is P and whose end is Q.
ag_spline* piece(double t0, std::vector<double> P, std::vector<double> Q, unsigned seed, bool rational = false)
{
    // The knots run over [0, 1] with one inside at 0.5, giving two spans; the loop then shifts
    // them by t0. A clamped spline starts at its first control point and ends at its last, so
    // overwriting those two fixes where the piece begins and ends. For a rational piece, P and Q
    // carry the weight as a third value.
    agSplineData s = agClampedData(3, {0.5}, 2, rational, seed);
    for (double& k : s.knots)
        k += t0;
    const int size = s.pointSize();
    std::copy(P.begin(), P.end(), s.points.begin());
    std::copy(Q.begin(), Q.end(), s.points.end() - size);
    return agMakeSpline(s);
}

// A failed evaluation returns NaN, which equals nothing, not even itself, so it cannot pass a
// comparison by accident.
std::vector<double> curvePosition(ag_curve* crv, double t)
{
    std::vector<double> P(std::size_t(crv->dim), NAN);
    ag_cpoint out{nullptr, nullptr, P.data()};
    if (ag_eval_crv(t, 0, crv, &out) < 0)
        P.assign(P.size(), NAN);
    return P;
}

TEST(agSplineDivide, CutsAtTheEndsAndInside)
{
    ag_spline* bs = agMakeSpline(agClampedData(3, {0.3, 0.6}, 2, true, 20));
    // The return value tells the cases apart: null for a parameter at or before the start or not a
    // number, and the spline itself for one at the end or a hair beyond. In both cases nothing is
    // cut.
    EXPECT_EQ(ag_bs_div(bs, 0.0), nullptr);
    EXPECT_EQ(ag_bs_div(bs, -1.0), nullptr);
    EXPECT_EQ(ag_bs_div(bs, 1.0), bs);
    EXPECT_EQ(ag_bs_div(bs, 1.0 + 1e-11), bs);
    EXPECT_EQ(ag_bs_div(bs, std::nan("")), nullptr);

    // A cut inside a span, one exactly on a knot and one 1e-12 beside a knot. Copies are cut, so
    // bs stays whole as the reference.
    for (double t : {0.45, 0.3, 0.6 + 1e-12}) {
        ag_spline* whole = ag_bs_copy(bs, nullptr, nullptr);
        const auto before = agSample(whole, 0, 1);
        const std::string name = "t " + std::to_string(t);
        // The new spline is the front part; the one passed in keeps the rear part and its address.
        ag_spline* front = ag_bs_div(whole, t);
        ASSERT_NE(front, nullptr) << name;
        ASSERT_NE(front, whole) << name;
        agExpectSoundChain(front, name + " front");
        agExpectSoundChain(whole, name + " rear");
        EXPECT_EQ(front->next, whole) << name;
        EXPECT_EQ(whole->prev, front) << name;
        EXPECT_EQ(ag_q_bs_mek(front), 1) << name;
        EXPECT_EQ(ag_q_bs_mek(whole), 1) << name;
        // The cut may settle on a nearby knot instead of t itself, so the checks below use the
        // parameter actually reached.
        const double cut = domain(front)[1];
        EXPECT_NEAR(cut, t, 1e-10) << name;
        EXPECT_EQ(domain(whole)[0], cut) << name;
        // Both parts have to hold the very same point here, hence no tolerance.
        EXPECT_EQ(agPosition(front, cut), agPosition(whole, cut)) << name;
        EXPECT_LT(agDeviation(agSample(bs, 0, cut), agSample(front, 0, cut)), 1e-12) << name;
        EXPECT_LT(agDeviation(agSample(bs, cut, 1), agSample(whole, cut, 1)), 1e-12) << name;
        (void)before;
        ag_delete(&front);
        ag_delete(&whole);
    }
    ag_delete(&bs);
}

TEST(agSplineReverse, TwiceRestoresAndMirrorsTheParameter)
{
    // A triple knot in a cubic lets the curve have a kink, and the uneven knots around it would
    // expose a reversal that kept their order.
    ag_spline* bs = agMakeSpline(agClampedData(3, {0.2, 0.5, 0.5, 0.5, 0.8}, 2, true, 21));
    ag_spline* original = ag_bs_copy(bs, nullptr, nullptr);
    const auto knots = agNodeKnots(bs);
    const auto points = controlPoints(bs);
    ASSERT_EQ(ag_bs_rev_dir(bs), 0);
    agExpectSoundChain(bs, "reversed");
    // Reversal negates the parameter: the point at t moves to -t, and [0, 1] becomes [-1, 0].
    EXPECT_EQ(domain(bs), (std::vector<double>{-1.0, 0.0}));
    auto reversed = agNodeKnots(bs);
    // The reversed list opens with -1 three times and then -0.8, so index 4 is the first of the
    // triple knot.
    EXPECT_EQ(reversed[4], -0.5) << "the triple knot negated once";
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        const auto P = agPosition(bs, -t), Q = agPosition(original, t);
        EXPECT_NEAR(P[0], Q[0], 1e-12) << t;
        EXPECT_NEAR(P[1], Q[1], 1e-12) << t;
    }
    ASSERT_EQ(ag_bs_rev_dir(bs), 0);
    // Negating and swapping lose no digits, so two reversals must give back the same values
    // exactly.
    EXPECT_EQ(agNodeKnots(bs), knots);
    EXPECT_EQ(controlPoints(bs), points);
    EXPECT_EQ(agRuns(bs), agRuns(original));
    EXPECT_EQ(ag_bs_rev_dir(nullptr), -1);
    ag_delete(&original);
    ag_delete(&bs);
}

TEST(agSplineJoin, ClampedCubicsMeetWithAKnotOfMultiplicityThree)
{
    // B starts at 5 and not at 1, so the join has to shift its knots: what was [5, 6] becomes [1,
    // 2].
    ag_spline* A = piece(0, {0, 0}, {1, 1}, 22);
    ag_spline* B = piece(5, {1, 1}, {2, 0}, 23);
    ag_spline* refA = ag_bs_copy(A, nullptr, nullptr);
    ag_spline* refB = ag_bs_copy(B, nullptr, nullptr);
    const int spans = A->span_count, spansB = B->span_count;
    EXPECT_EQ(ag_bs_tmerge(A, &B), 0);
    // A successful join uses B up and clears the caller's pointer, leaving only A to delete.
    EXPECT_EQ(B, nullptr);
    agExpectSoundChain(A, "joined");
    // Empty spans count too: 2 + 3 + 2 - 1 = 6, matching the five inner knots 0.5, 1, 1, 1 and
    // 1.5.
    EXPECT_EQ(A->span_count, spans + 3 + spansB - 1);
    EXPECT_EQ(agRuns(A), (std::vector<int>{3, 1, 3, 1, 3}));
    EXPECT_EQ(domain(A), (std::vector<double>{0.0, 2.0}));
    EXPECT_LT(agDeviation(agSample(refA, 0, 1), agSample(A, 0, 1)), 1e-12);
    EXPECT_LT(agDeviation(agSample(refB, 5, 6), agSample(A, 1, 2)), 1e-12);
    ag_delete(&refA);
    ag_delete(&refB);
    ag_delete(&A);
}

TEST(agSplineJoin, RationalJointsWithDifferentWeightsKeepTheShape)
{
    // The pieces meet at (1, 1) with weights 0.5 and 2. The joined spline has one control point
    // there, so one side's weights must all be scaled by a common factor, which leaves its shape
    // unchanged.
    ag_spline* A = piece(0, {0, 0, 1}, {1, 1, 0.5}, 24, true);
    ag_spline* B = piece(1, {1, 1, 2}, {2, 0, 1}, 25, true);
    ag_spline* refB = ag_bs_copy(B, nullptr, nullptr);
    EXPECT_EQ(ag_bs_merge(A, &B), 0);
    EXPECT_LT(agDeviation(agSample(refB, 1, 2), agSample(A, 1, 2)), 1e-12);
    ag_delete(&refB);
    ag_delete(&A);
}

TEST(agSplineJoin, RefusalsLeaveBothAlone)
{
    struct Case
    {
        const char* name;
        std::vector<double> startB;
        int degreeB;
        int expected;
    };
    // A gap of 0.1 between the ends gives -2 and a different degree gives -1. After either, B is
    // still the caller's and is deleted here.
    const Case cases[] = {
        {"apart", {1.1, 1}, 3, -2},
        {"other degree", {1, 1}, 2, -1},
    };
    for (const Case& c : cases) {
        ag_spline* A = piece(0, {0, 0}, {1, 1}, 26);
        agSplineData s = agClampedData(c.degreeB, {}, 2, false, 27);
        std::copy(c.startB.begin(), c.startB.end(), s.points.begin());
        ag_spline* B = agMakeSpline(s);
        const auto points = controlPoints(A);
        EXPECT_EQ(ag_bs_tmerge(A, &B), c.expected) << c.name;
        ASSERT_NE(B, nullptr) << c.name;
        EXPECT_EQ(controlPoints(A), points) << c.name;
        ag_delete(&A);
        ag_delete(&B);
    }
}

TEST(agCurveAssembly, AppendingARingBringsItAlongAndContinuesTheParameter)
{
    // The domains start at 0, 10 and 20 on purpose; appending has to shift them to run on from one
    // another.
    ag_curve* crv = ag_crv_bs(piece(0, {0, 0}, {1, 0}, 30));
    ASSERT_NE(crv, nullptr);
    ag_spline* b = piece(10, {1, 0}, {2, 0}, 31);
    ag_spline* c = piece(20, {2, 0}, {3, 0}, 32);
    // b and c form a ring of their own.
    b->next = b->prev = c;
    c->next = c->prev = b;
    ag_crv_app_bs(crv, b);
    // Appending b brings in its whole ring, so the count goes from 1 to 3, and c then closes the
    // ring back to bs0.
    EXPECT_EQ(crv->nbs, 3);
    // Appending leaves the form at -2; ag_get_form_crv below then answers 0, open, since the curve
    // ends at (3, 0) and not at its start.
    EXPECT_EQ(crv->form, -2);
    EXPECT_EQ(crv->bs0->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, crv->bs0);
    EXPECT_EQ(domain(b), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(domain(c), (std::vector<double>{2.0, 3.0}));
    double range[2];
    EXPECT_EQ(ag_dom_def_crv(crv, range), 0);
    EXPECT_EQ(range[1], 3.0);
    EXPECT_EQ(ag_get_form_crv(crv), 0);
    ag_delete(&crv);
}

TEST(agCurveAssembly, CopyCombineAndReparametrise)
{
    ag_curve* A = ag_crv_bs(piece(0, {0, 0}, {1, 0}, 33));
    ag_crv_app_bs(A, piece(0, {1, 0}, {2, 0}, 34));
    ag_curve* copy = ag_crv_copy(A, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nbs, 2);
    EXPECT_NE(copy->bs0, A->bs0);
    // Two steps lead back to the start, so the copy is a closed ring of its own.
    EXPECT_EQ(copy->bs0->next->next, copy->bs0);
    EXPECT_EQ(curvePosition(copy, 1.5), curvePosition(A, 1.5));

    ag_curve* B = ag_crv_bs(piece(7, {2, 0}, {3, 1}, 35));
    EXPECT_EQ(ag_get_form_crv(A), 0);
    // B's splines move over to A. B stays behind as an empty object that still has to be deleted.
    EXPECT_EQ(ag_crv_combine(A, B), A);
    EXPECT_EQ(A->nbs, 3);
    EXPECT_EQ(B->nbs, 0);
    EXPECT_EQ(B->bs0, nullptr);
    double range[2];
    ag_dom_def_crv(A, range);
    EXPECT_EQ(range[1], 3.0);

    // The start moves to 10 and the length of 3 is kept, so 11.5 is the point the copy has at 1.5.
    ag_crv_re_par(A, 10.0);
    ag_dom_def_crv(A, range);
    EXPECT_EQ(range[0], 10.0);
    EXPECT_EQ(range[1], 13.0);
    EXPECT_EQ(curvePosition(A, 11.5), curvePosition(copy, 1.5));

    // The parameter is negated along with the direction: [10, 13] becomes [-13, -10].
    ag_crv_rev_par(A);
    ag_dom_def_crv(A, range);
    EXPECT_EQ(range[0], -13.0);
    EXPECT_EQ(range[1], -10.0);
    ag_delete(&B);
    ag_delete(&copy);
    ag_delete(&A);
}

TEST(agCurveAssembly, ReversalKeepingOrNotTheDomain)
{
    ag_curve* crv = ag_crv_bs(piece(0, {0, 0}, {1, 0}, 36));
    ag_crv_app_bs(crv, piece(0, {1, 0}, {2, 1}, 37));
    ag_curve* original = ag_crv_copy(crv, nullptr);
    // This reversal negates the domain, so the old point at t is now found at -t.
    ag_crv_rev_dir(crv);
    double range[2];
    ag_dom_def_crv(crv, range);
    EXPECT_EQ(range[0], -2.0);
    EXPECT_EQ(range[1], 0.0);
    for (double t : {0.0, 0.3, 1.0, 1.7, 2.0}) {
        const auto P = curvePosition(crv, -t), Q = curvePosition(original, t);
        EXPECT_NEAR(P[0], Q[0], 1e-12) << t;
        EXPECT_NEAR(P[1], Q[1], 1e-12) << t;
    }
    // This variant keeps the domain [0, 2], so parameter 0 now gives the former end (2, 1). It
    // must come after the loop above, which needs the original direction.
    ag_crv_dir_rev(original);
    ag_dom_def_crv(original, range);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 2.0);
    const auto P = curvePosition(original, 0.0);
    EXPECT_NEAR(P[0], 2.0, 1e-15);
    ag_delete(&original);
    ag_delete(&crv);
}

TEST(agCurveAssembly, JoiningTheCurveAndTheWholeCurveAsOneSpline)
{
    ag_curve* crv = ag_crv_bs(piece(0, {0, 0}, {1, 0}, 38));
    ag_crv_app_bs(crv, piece(0, {1, 0}, {2, 1}, 39));
    // The third piece differs in degree and is rational. Its first point is set to (2, 1) with
    // weight 1, so that it starts where the second piece ends.
    agSplineData quadratic = agClampedData(2, {}, 2, true, 40);
    quadratic.points[0] = 2;
    quadratic.points[1] = 1;
    quadratic.points[2] = 1;
    ag_crv_app_bs(crv, agMakeSpline(quadratic));
    ag_curve* original = ag_crv_copy(crv, nullptr);

    ag_spline* whole = ag_bs_crv(crv);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(crv->nbs, 3) << "the curve is untouched";
    EXPECT_EQ(whole->next, whole);
    // One spline has one degree and one kind, so the cubic pieces raise the quadratic to 3 and its
    // weights make the whole rational.
    EXPECT_EQ(whole->degree, 3);
    EXPECT_NE(whole->rat, 0);
    agExpectSoundChain(whole, "whole");
    // Steps of 0.125 are exact in binary, so the joints at 1 and 2 and the end at 3 are hit
    // precisely.
    for (double t = 0; t <= 3.0; t += 0.125) {
        const auto P = agPosition(whole, t), Q = curvePosition(original, t);
        EXPECT_NEAR(P[0], Q[0], 1e-12) << t;
        EXPECT_NEAR(P[1], Q[1], 1e-12) << t;
    }
    ag_delete(&whole);

    // Unlike ag_bs_crv, this joins in place and does not raise degrees: the two cubics become one
    // spline, and the domain starts at the given 4.
    ag_crv_bs_merge(crv, 4.0);
    EXPECT_EQ(crv->nbs, 2) << "the quadratic stays apart";
    EXPECT_EQ(crv->form, 0) << "a refusal for another degree leaves the curve open";
    double range[2];
    ag_dom_def_crv(crv, range);
    EXPECT_EQ(range[0], 4.0);
    ag_delete(&original);
    ag_delete(&crv);
}

TEST(agCurveDivide, CutsAtAJointMoveWholeSplines)
{
    ag_curve* crv = ag_crv_bs(piece(0, {0, 0}, {1, 0}, 41));
    ag_crv_app_bs(crv, piece(0, {1, 0}, {2, 0}, 42));
    ag_crv_app_bs(crv, piece(0, {2, 0}, {3, 0}, 43));
    ag_spline* second = crv->bs0->next;
    const int spans = second->span_count;

    // At the start the answer is null and at the end the curve itself. Far past the end it is null
    // again.
    EXPECT_EQ(ag_crv_div(crv, 0.0), nullptr);
    EXPECT_EQ(ag_crv_div(crv, 3.0), crv);
    EXPECT_EQ(ag_crv_div(crv, 5.0), nullptr);

    // Parameter 1 is the joint between the first two splines, so the first passes to the head as
    // it is and the remaining two close up into a ring.
    ag_curve* head = ag_crv_div(crv, 1.0);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->nbs, 1);
    EXPECT_EQ(crv->nbs, 2);
    EXPECT_EQ(crv->bs0, second);
    EXPECT_EQ(second->span_count, spans) << "no spline was cut";
    EXPECT_EQ(crv->bs0->prev->next, crv->bs0);

    // Parameter 1.5 falls inside the spline over [1, 2]. Its front goes to the new curve and its
    // rear stays, so two splines remain here.
    ag_curve* middle = ag_crv_div(crv, 1.5);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->nbs, 1);
    EXPECT_EQ(crv->nbs, 2);
    double range[2];
    ag_dom_def_crv(middle, range);
    EXPECT_NEAR(range[1], 1.5, 1e-15);
    ag_dom_def_crv(crv, range);
    EXPECT_NEAR(range[0], 1.5, 1e-15);
    ag_delete(&middle);
    ag_delete(&head);
    ag_delete(&crv);
}

TEST(agCurveSpans, SteppingAcrossSplines)
{
    ag_curve* crv = ag_crv_bs(piece(0, {0, 0}, {1, 0}, 44));
    ag_crv_app_bs(crv, piece(0, {1, 0}, {0, 0}, 45));
    ag_spline* first = crv->bs0;
    ag_spline* last = first->next;
    ag_spline* bs = nullptr;
    ag_cnode* node = nullptr;

    // The position is held in two places, the curve's current spline and that spline's current
    // node. Here it is the last span of the last spline, so the next step has to leave the ring's
    // end.
    crv->bs = last;
    last->node = last->noden->prev;
    // Form 1 makes the step wrap from the end to the first span; with form 0 below the same step
    // returns 0 and reports the spline it is already on.
    crv->form = 1;
    EXPECT_EQ(ag_next_span_crv(crv, &bs, &node), 1);
    EXPECT_EQ(bs, first);
    EXPECT_EQ(node, first->node0);
    EXPECT_EQ(crv->bs, last) << "the curve's state stays";

    crv->form = 0;
    EXPECT_EQ(ag_next_span_crv(crv, &bs, &node), 0);
    EXPECT_EQ(bs, last);

    crv->bs = first;
    first->node = first->node0;
    EXPECT_EQ(ag_prev_span_crv(crv, &bs, &node), 0);
    // From the second span the step back stays within the spline, so it succeeds on an open curve
    // too.
    first->node = first->node0->next;
    EXPECT_EQ(ag_prev_span_crv(crv, &bs, &node), 1);
    EXPECT_EQ(node, first->node0);
    crv->form = 1;
    first->node = first->node0;
    EXPECT_EQ(ag_prev_span_crv(crv, &bs, &node), 1);
    EXPECT_EQ(bs, last);
    EXPECT_EQ(node, last->noden->prev);

    // Without a curve both outputs are cleared, so the values of the previous step do not linger.
    EXPECT_EQ(ag_next_span_crv(nullptr, &bs, &node), 0);
    EXPECT_EQ(bs, nullptr);
    EXPECT_EQ(node, nullptr);
    ag_delete(&crv);
}

} // namespace
