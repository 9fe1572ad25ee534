/*
 * Exercises the spline, curve and curve-list classes, partly through the generic entries such as
 * ag_check and ag_copy and partly through the slots of their class records. Fixtures come from
 * seeded clamped data, so a test can rebuild the same numbers for an independent reference.
 * Expected values are result codes, hand-computed parameters, or positions sampled before a change
 * and mapped by a plain formula. Objects are released with ag_delete; a curve or spline handed to
 * a list or curve goes with its owner.
 */
#include "agCountingHooks.h"
#include "agEditSupport.h"
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// The control points in order, copied out so that they can be compared after the spline has
// changed. A rational point carries its weight as the last value.
std::vector<std::vector<double>> controlPoints(const ag_spline* bs)
{
    std::vector<std::vector<double>> points;
    // Starts at node0 because the nodes to its left hold knots only and have no point to read.
    for (const ag_cnode* n = bs->node0; n; n = n->next)
        points.emplace_back(n->Pw, n->Pw + AGI_bs_point_size(bs));
    return points;
}

// A clamped spline over [0, 1]; the caller deletes it. Repeating a value in interior raises that
// knot's multiplicity: {0.5, 0.5} leaves a cubic C1 there and a quadratic only C0. The same
// arguments give the same control points.
ag_spline* makeSpline(int degree, std::vector<double> interior, int dim, bool rational, unsigned seed)
{
    return agMakeSpline(agClampedData(degree, interior, dim, rational, seed));
}

// A two-spline curve over [0, 2] joined at (1, 1).
ag_curve* twoSplines(double gap)
{
    agSplineData a = agClampedData(3, {0.5}, 2, false, 50);
    agSplineData b = agClampedData(3, {0.5}, 2, false, 51);
    // Moves the second domain from [0, 1] to [1 + gap, 2 + gap]. The gap is in the parameter
    // alone, since the end points are made to coincide below.
    for (double& k : b.knots)
        k += 1.0 + gap;
    // A clamped spline passes through its first and last control points, so overwriting those two
    // pins the joint. The remaining points come from different seeds, which leaves the tangents on
    // the two sides unequal.
    a.points[a.points.size() - 2] = 1;
    a.points[a.points.size() - 1] = 1;
    b.points[0] = 1;
    b.points[1] = 1;
    return agMakeCurve({agMakeSpline(a), agMakeSpline(b)}, 0);
}

TEST(agSplineClass, MessagesWordForWord)
{
    // Every check and compare message of the spline, curve and curve-list
    // classes, entry 0 (the count) among them.
    struct Case
    {
        int id;
        // Picks the table: the compare messages when set, the check messages otherwise.
        bool compare;
        int number;
        const char* text;
    };
    // Entry 0 states how many messages follow it, so adding one means a new row here and a new
    // count in entry 0. Texts must match to the character, final periods included, and those are
    // not uniform between the classes.
    const Case cases[] = {
        {AG_SPLINE_ID, false, 0, "0: 31 (number of valid AG_SPLINE ag_check() messages)"},
        {AG_SPLINE_ID, false, 1, "1: The AG_SPLINE object class record is corrupt."},
        {AG_SPLINE_ID, false, 2, "2: NULL ->node pointer"},
        {AG_SPLINE_ID, false, 3, "3: NULL ->noden pointer"},
        {AG_SPLINE_ID, false, 4, "4: dimension < 1"},
        {AG_SPLINE_ID, false, 5, "5: degree < 1"},
        {AG_SPLINE_ID, false, 6, "6: illegal number of spans"},
        {AG_SPLINE_ID, false, 7, "7: illegal ->rat flag"},
        {AG_SPLINE_ID, false, 8, "8: illegal ->form flag"},
        {AG_SPLINE_ID, false, 9, "9: illegal ->ctype flag"},
        {AG_SPLINE_ID, false, 10, "10: too few nodes to the left of ->node0"},
        {AG_SPLINE_ID, false, 11, "11: too many nodes to the left of ->node0"},
        {AG_SPLINE_ID, false, 12, "12: NULL ->node0->next pointer"},
        {AG_SPLINE_ID, false, 13, "13: too few nodes to the right of ->node0"},
        {AG_SPLINE_ID, false, 14, "14: ->noden incorrectly set"},
        {AG_SPLINE_ID, false, 15, "15: too few nodes to the right of ->noden"},
        {AG_SPLINE_ID, false, 16, "16: too many nodes to the right of ->noden"},
        {AG_SPLINE_ID, false, 17, "17: illegal ->node pointer"},
        {AG_SPLINE_ID, false, 18, "18: node has a NULL ->t pointer"},
        {AG_SPLINE_ID, false, 19, "19: *bs->noden->t <= *bs->node0->t"},
        {AG_SPLINE_ID, false, 20, "20: knot with multiplicity > degree"},
        {AG_SPLINE_ID, false, 21, "21: knots descending or too close together"},
        {AG_SPLINE_ID, false, 22, "22: node has NULL ->Pw pointer"},
        {AG_SPLINE_ID, false, 23, "23: illegal non-positive weight"},
        {AG_SPLINE_ID, false, 24, "24: non-positive denominator at ->node0->t"},
        {AG_SPLINE_ID, false, 25, "25: non-positive denominator at ->noden->t"},
        {AG_SPLINE_ID, false, 26, "26: non-positive denominator"},
        {AG_SPLINE_ID, false, 27, "27: an incorrect ->form flag"},
        {AG_SPLINE_ID, false, 28, "28: ->ctype = AG_POWER.. or AG_BEZIER.. but not a Bezier"},
        {AG_SPLINE_ID, false, 29, "29: ->ctype = AG_C2_CUBIC but spline is not a cubic"},
        {AG_SPLINE_ID, false, 30, "30: ->ctype != an allowed curve or spline type"},
        {AG_SPLINE_ID, false, 31, "31: bspline is not G1 and has degree >= 2"},
        {AG_SPLINE_ID, true, 0, "0: 12 (number of valid AG_SPLINE ag_compare() messages)"},
        {AG_SPLINE_ID, true, 1, "1: Different dimensions"},
        {AG_SPLINE_ID, true, 2, "2: Different ->ctype flags"},
        {AG_SPLINE_ID, true, 3, "3: Different ->form flags"},
        {AG_SPLINE_ID, true, 4, "4: Different degrees"},
        {AG_SPLINE_ID, true, 5, "5: Different number of spans"},
        {AG_SPLINE_ID, true, 6, "6: Different ->rat flags"},
        {AG_SPLINE_ID, true, 7, "7: Different domains"},
        {AG_SPLINE_ID, true, 8, "8: Different knot values"},
        {AG_SPLINE_ID, true, 9, "9: Different knot multiplicities"},
        {AG_SPLINE_ID, true, 10, "10: Corrupt knot vector found"},
        {AG_SPLINE_ID, true, 11, "11: Different control points"},
        {AG_SPLINE_ID, true, 12, "12: Different bounding boxes"},
        {AG_CURVE_ID, false, 0, "0: 14 (number of valid AG_CURVE ag_check() messages)"},
        {AG_CURVE_ID, false, 1, "1: AG_CURVE object class record is corrupt."},
        {AG_CURVE_ID, false, 2, "2: ->bs0 is NULL."},
        {AG_CURVE_ID, false, 3, "3: ->nbs < 1."},
        {AG_CURVE_ID, false, 4, "4: ->form < -2 or ->form > 2."},
        {AG_CURVE_ID, false, 5, "5: ->bs0->prev is NULL."},
        {AG_CURVE_ID, false, 6, "6: ->bs0->prev->next != ->bs0."},
        {AG_CURVE_ID, false, 7, "7: Unable to determine curve's domain."},
        {AG_CURVE_ID, false, 8, "8: ->bs0 is a corrupt bspline."},
        {AG_CURVE_ID, false, 9, "9: ->bs0->prev is a corrupt bspline."},
        {AG_CURVE_ID, false, 10, "10: ->bs is a corrupt bspline."},
        {AG_CURVE_ID, false, 11, "11: ->dim != ->bs->dim."},
        {AG_CURVE_ID, false, 12, "12: Neighboring bsplines not continuously parametrized."},
        {AG_CURVE_ID, false, 13, "13: Curve does not contain a loop of ->nbs bsplines."},
        {AG_CURVE_ID, false, 14, "14: ->bs does not point to a bspline in curve's loop."},
        {AG_CURVE_ID, true, 0, "0: 9 (number of valid AG_CURVE ag_compare() messages)"},
        {AG_CURVE_ID, true, 1, "1: Different ->dim values."},
        {AG_CURVE_ID, true, 2, "2: Different ->form values."},
        {AG_CURVE_ID, true, 3, "3: Different ->nbs values."},
        {AG_CURVE_ID, true, 4, "4: Curves have negative ->nbs values."},
        {AG_CURVE_ID, true, 5, "5: Different ->bs0 bsplines."},
        {AG_CURVE_ID, true, 6, "6: Different ->bs0->prev bsplines."},
        {AG_CURVE_ID, true, 7, "7: Different -bs bsplines."},
        {AG_CURVE_ID, true, 8, "8: Curves do not have loops of ->nbs bsplines."},
        {AG_CURVE_ID, true, 9, "9: Curves have different bounding boxes"},
        {AG_CRVS_LIST_ID, false, 0, "0: 9 (number of valid AG_CRVS_LIST ag_check() messages)"},
        {AG_CRVS_LIST_ID, false, 1, "1: The AG_CRVS_LIST object class record is corrupt."},
        {AG_CRVS_LIST_ID, false, 2, "2: ->n < 0"},
        {AG_CRVS_LIST_ID, false, 3, "3: ->n == 0 but ->crvs0 != NULL"},
        {AG_CRVS_LIST_ID, false, 4, "4: ->n == 0 but ->crvs != NULL"},
        {AG_CRVS_LIST_ID, false, 5, "5: fewer than ->n AG_CRVS in list"},
        {AG_CRVS_LIST_ID, false, 6, "6: there is a bad AG_CURVE in the list"},
        {AG_CRVS_LIST_ID, false, 7, "7: crvs0->prev != NULL"},
        {AG_CRVS_LIST_ID, false, 8, "8: the ->n - th AG_CRVS has ->next != NULL"},
        {AG_CRVS_LIST_ID, false, 9, "9: ->crvs is not in the list"},
        {AG_CRVS_LIST_ID, true, 0, "0: 4 (number of valid AG_CRVS_LIST ag_compare() messages)"},
        {AG_CRVS_LIST_ID, true, 1, "1: Different values of ->n"},
        {AG_CRVS_LIST_ID, true, 2, "2: Different AG_CURVEs in lists/loops"},
        {AG_CRVS_LIST_ID, true, 3, "3: The first list has fewer than ->n AG_CRVS"},
        {AG_CRVS_LIST_ID, true, 4, "4: The second list has fewer than ->n AG_CRVS"},
    };
    for (const Case& c : cases) {
        // ag_message finds the table through an object, so an empty one of the class is enough to
        // ask for its texts.
        ag_ob* ob = ag_create(c.id);
        const ag_messages* messages = ag_get_class_record(unsigned(c.id))->messages;
        // Entry 0 is read straight from the table. For the rest, ag_message takes check codes as
        // they are and compare codes raised by 500, so compare message 11 is asked for as 511, the
        // code the generic ag_compare returns.
        const char* text = c.number == 0 ? (c.compare ? messages->compare[0] : messages->check[0])
                                         : ag_message(ob, c.compare ? 500 + c.number : c.number);
        EXPECT_STREQ(text, c.text) << c.id << (c.compare ? " compare " : " check ") << c.number;
        ag_delete(&ob);
    }
}

TEST(agSplineClass, ChecksOfSmallFixtures)
{
    struct Case
    {
        const char* name;
        int expected;
        // Damages a valid spline in one way, so that the check has a single reason to fail and the
        // expected code is unambiguous.
        void (*corrupt)(ag_spline*);
    };
    const Case cases[] = {
        {"fresh clamped cubic of one span", 0, [](ag_spline*) {}},
        {"one knot-only node removed", 10,
         [](ag_spline* bs) {
             // A cubic needs two knot-only nodes left of node0, and taking the first away leaves
             // one. Its neighbour's back link is cut so that the list does not lead to the deleted
             // node.
             ag_cnode* gone = AGI_getFirstSplineNode(bs);
             gone->next->prev = nullptr;
             // Cleared first, so that the delete cannot reach the knot value through this node.
             gone->t = nullptr;
             ag_db_cnd(&gone, 0);
         }},
        {"no noden", 3, [](ag_spline* bs) { bs->noden = nullptr; }},
        {"illegal rat", 7, [](ag_spline* bs) { bs->rat = 2; }},
        {"illegal type code", 30, [](ag_spline* bs) { bs->ctype = 77; }},
        {"C2 cubic flag on a cubic", 0, [](ag_spline* bs) { bs->ctype = AG_BS_C2_CUBIC; }},
        {"a stray current node", 17, [](ag_spline* bs) { bs->node = reinterpret_cast<ag_cnode*>(bs); }},
        {"a zero weight", 23,
         [](ag_spline* bs) {
             // The spline starts out polynomial and has no weights to spoil. Once it is rational,
             // the third value of a 2-D point is the weight.
             ag_bs_make_rat(bs);
             bs->node0->next->Pw[2] = 0.0;
         }},
        {"a homogeneous zero weight at a knot of full multiplicity", 26,
         [](ag_spline* bs) {
             // In homogeneous form a zero is reported as a vanishing denominator, 26, and not as
             // the illegal weight 23 of the case before.
             ag_bs_make_rat(bs);
             ag_bs_to_hom(bs);
             bs->node0->Pw[2] = 0.0;
             // The coordinates are already multiplied by the weight, so a point of weight 0 gets
             // zero coordinates as well.
             bs->node0->Pw[0] = bs->node0->Pw[1] = 0.0;
         }},
        {"a form that does not fit", 27, [](ag_spline* bs) { bs->form = 1; }},
    };
    for (const Case& c : cases) {
        // Knots 0, 0, 0, 1, 1, 1 and four control points: the smallest clamped cubic, rebuilt for
        // every case so that no damage carries over.
        ag_spline* bs = makeSpline(3, {}, 2, false, 52);
        c.corrupt(bs);
        EXPECT_EQ(ag_check(bs), c.expected) << c.name;
        agPrintCapture capture;
        // The printing check does not return the particular code: it answers 100 for any of these
        // failures and leaves the reason in the printed text.
        EXPECT_EQ(ag_get_class_record(AG_SPLINE_ID)->check_print(bs, 1), c.expected ? 100 : 0) << c.name;
        if (c.expected) {
            EXPECT_NE(capture.text().find(ag_message(bs, c.expected)), std::string::npos) << c.name;
        }
        // The illegal type code and the stray current node are put back before the delete, so that
        // it does not have to act on either of them.
        bs->ctype = 0;
        bs->node = bs->node0;
        ag_delete(&bs);
    }
}

TEST(agSplineClass, CompareCopyAndGenericCompare)
{
    ag_spline* bs = makeSpline(3, {0.5, 0.5}, 2, true, 53);
    ag_spline* copy = static_cast<ag_spline*>(ag_copy(bs));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_compare(bs, bs), 0);
    EXPECT_EQ(ag_compare(bs, copy), 0);
    EXPECT_EQ(agRuns(copy), agRuns(bs));
    // Only one coordinate moves, so dimension, degree, knots and multiplicities still agree and
    // the first difference found is 11, the control points.
    copy->node0->next->next->Pw[1] += 1e-3;
    // The class's own slot gives the bare number, while the generic entry adds 500, which keeps
    // compare codes apart from check codes.
    EXPECT_EQ(ag_get_class_record(AG_SPLINE_ID)->compare(bs, copy), 11);
    EXPECT_EQ(ag_compare(bs, copy), 511);
    ag_delete(&copy);
    ag_delete(&bs);
}

TEST(agSplineClass, PrintForms)
{
    // A newly created spline has form -2 and no nodes filled in by the test; printing it must
    // still succeed and name the form as invalid.
    ag_spline* bs = static_cast<ag_spline*>(ag_create(AG_SPLINE_ID));
    {
        // The inner block ends this capture before the next one starts, so each text is searched
        // on its own.
        agPrintCapture capture;
        EXPECT_EQ(ag_print(bs, 1), 0);
        EXPECT_NE(capture.text().find("->form -2  (invalid)\n"), std::string::npos) << capture.text();
        EXPECT_NE(capture.text().find("->rat 0 (not rational)\n"), std::string::npos);
    }
    ag_delete(&bs);
    bs = makeSpline(2, {0.5}, 2, false, 54);
    agPrintCapture capture;
    EXPECT_EQ(ag_print(bs, 2), 0);
    // Knots print as multiplicity and value. Here they are 0, 0, 0.5, 1, 1; five knots at degree 2
    // give 5 - 2 + 1 = 4 control points, of which the listing elides the middle two.
    EXPECT_NE(capture.text().find("(2) 0  (1) 0.5  (2) 1"), std::string::npos) << capture.text();
    EXPECT_NE(capture.text().find("... ( 2 control points ) ..., "), std::string::npos) << capture.text();
    ag_delete(&bs);
}

TEST(agSplineClass, EvaluationWarningsAtBreakPoints)
{
    // The double knot leaves 3 - 2 = 1 continuous derivative at 0.5, so order 2 draws the warning
    // there and order 1 does not.
    ag_spline* bs = makeSpline(3, {0.5, 0.5}, 2, false, 55);
    double P[2], D1[2], D2[2];
    double* out[3] = {P, D1, D2};
    const ag_class_record* r = ag_get_class_record(AG_SPLINE_ID);
    EXPECT_EQ(r->eval(bs, 1, 2, out, 0.5), 1) << "C1 only: the second derivative jumps";
    EXPECT_EQ(r->eval(bs, 1, 1, out, 0.5), 0);
    EXPECT_EQ(r->eval(bs, 1, 2, out, 0.25), 0);
    EXPECT_EQ(r->eval(bs, 1, 2, out, 1.0), 0) << "the open end is no break point";
    // An undefined parameter and a negative order are failures, not warnings, and so answer below
    // zero.
    EXPECT_EQ(r->eval(bs, 1, 0, out, std::nan("")), -1);
    EXPECT_EQ(r->eval(bs, 1, -1, out, 0.5), -1);
    ag_delete(&bs);

    // A C0 knot: the two sides give the two one-sided derivatives.
    ag_spline* c0 = makeSpline(2, {0.5, 0.5}, 2, false, 56);
    // Both calls write the position into the same P, since it is common to the two sides; only the
    // derivatives need separate storage.
    double left[2], right[2];
    double* lo[2] = {P, left};
    double* hi[2] = {P, right};
    // Degree 2 less multiplicity 2 is 0, which is below order 1, so the warning comes from either
    // side.
    EXPECT_EQ(r->eval(c0, -1, 1, lo, 0.5), 1);
    EXPECT_EQ(r->eval(c0, 1, 1, hi, 0.5), 1);
    // The same arguments and seed rebuild the data of c0, which gives a reference independent of
    // the class. Its derivative at the knot is the one from the right.
    const auto ref = agReferenceEval(agClampedData(2, {0.5, 0.5}, 2, false, 56), 0.5, 1);
    EXPECT_NEAR(right[0], ref[1][0], 1e-12);
    // Without a real jump between the sides, an evaluation that ignored the side argument would
    // pass too.
    EXPECT_GT(std::fabs(left[0] - right[0]) + std::fabs(left[1] - right[1]), 1e-6);
    ag_delete(&c0);
}

// On a long spline the class's evaluation finds spans far from the one found
// last by the spline's index: at random it must give, bit for bit and with the
// same warning, what it gives in order, from either side, at knots, on double
// knots and between them.
TEST(agSplineClass, EvaluationAtRandomEqualsEvaluationInOrder)
{
    std::vector<double> interior;
    // Gives 199 distinct interior knots, of which the multiples of 29 (29, 58, 87, 116, 145 and
    // 174) are doubled. Those six warn at order 2 because 3 - 2 = 1, while a simple knot leaves 3
    // - 1 = 2 and does not.
    for (int k = 1; k < 200; ++k) {
        interior.push_back(k / 200.0);
        if (k % 29 == 0)
            interior.push_back(k / 200.0);
    }
    ag_spline* bs = makeSpline(3, interior, 2, true, 57);
    // The knots themselves are among the parameters, since that is where the choice of side and
    // the warning matter; the random values fall mostly between them.
    std::vector<double> ts = interior;
    // The fixed seed makes a run repeatable with a given standard library, though distributions
    // and shuffles may differ between libraries.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> anywhere(0, 1);
    for (int i = 0; i < 1500; ++i)
        ts.push_back(anywhere(random));
    ts.push_back(0);
    ts.push_back(1);
    std::sort(ts.begin(), ts.end());
    const ag_class_record* r = ag_get_class_record(AG_SPLINE_ID);
    // Result and numbers are compared exactly, with no tolerance: the route by which a span was
    // found must not change the arithmetic done in it.
    struct Value {
        int result;
        std::vector<double> numbers;
        bool operator==(const Value& o) const { return result == o.result && numbers == o.numbers; }
    };
    const auto at = [&](double t, int side) {
        double P[2], D1[2], D2[2];
        double* out[3] = {P, D1, D2};
        const int result = r->eval(bs, side, 2, out, t);
        return Value{result, {P[0], P[1], D1[0], D1[1], D2[0], D2[1]}};
    };
    for (int side : {1, -1}) {
        // Ascending parameters move the span search by small steps; these values are the reference
        // for the jumps that follow.
        std::vector<Value> inOrder;
        for (double t : ts)
            inOrder.push_back(at(t, side));
        // Indices are shuffled, not parameters, so that a value computed out of order can be
        // matched with its entry in inOrder.
        std::vector<size_t> order(ts.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::shuffle(order.begin(), order.end(), random);
        for (size_t k : order) {
            const Value v = at(ts[k], side);
            // Two equal failures would satisfy the comparison below, so a failure is ruled out
            // first.
            ASSERT_GE(v.result, 0) << ts[k];
            ASSERT_TRUE(v == inOrder[k]) << "t " << ts[k] << ", side " << side;
        }
    }
    ag_delete(&bs);
}

TEST(agSplineClass, TransformsOfPolynomialAndHomogeneousSplines)
{
    // Rows of a homogeneous matrix acting on (x, y, 1). The row halve gives every point the weight
    // 2, that is, half its coordinates. The row project gives the weight x + 1, which differs from
    // point to point.
    const double r0[3] = {1, 0, 0}, r1[3] = {0, 1, 0}, halve[3] = {0, 0, 2}, project[3] = {1, 0, 1};
    {
        ag_spline* bs = makeSpline(2, {}, 2, false, 57);
        const auto before = controlPoints(bs);
        const double* M[3] = {r0, r1, halve};
        EXPECT_EQ(ag_transform(bs, M), 0);
        // A weight common to all points can be divided out, so the spline stays polynomial.
        EXPECT_EQ(bs->rat, 0);
        const auto after = controlPoints(bs);
        // Halving is exact in binary floating point, so plain equality is right here.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i][0], before[i][0] / 2);
        const double* N[3] = {r0, r1, project};
        EXPECT_EQ(ag_transform(bs, N), 0);
        // The weight now varies along the spline, which a polynomial form cannot express, so it
        // must have turned rational.
        EXPECT_NE(bs->rat, 0);
        ag_delete(&bs);
    }
    // Homogeneous splines keep their shape under mirror, scale and translate.
    const double P[2] = {1, 2}, N[2] = {0.6, 0.8}, V[2] = {3, -1};
    struct Case
    {
        // The functions in a row share one signature, so that a single loop can drive all three
        // changes; each ignores the arguments it has no use for.
        const char* name;
        int (*change)(ag_spline*, const double*, const double*, const double*);
        void (*expected)(double*, const double*, const double*, const double*);
        // Whether a valid box survives the change. Scaling and translating map an axis-parallel
        // box to another one, but a mirror in a slanted line does not.
        bool keepsBox;
    };
    const Case cases[] = {
        {"mirror", [](ag_spline* s, const double* p, const double* n, const double*) { return ag_mirror(s, p, n); },
         [](double* X, const double* p, const double* n, const double*) {
             // d is the signed distance from X to the mirror line, and X moves by twice that along
             // N. For X = (0, 0), d = 0.6 + 1.6 = 2.2 and the image is (2.64, 3.52).
             const double d = (p[0] - X[0]) * n[0] + (p[1] - X[1]) * n[1];
             X[0] += 2 * d * n[0];
             X[1] += 2 * d * n[1];
         },
         false},
        {"scale", [](ag_spline* s, const double* p, const double*, const double*) { return ag_scale(s, p, 1.5); },
         [](double* X, const double* p, const double*, const double*) {
             // Scales about P, not the origin: (0, 0) goes to (1 - 1.5, 2 - 3) = (-0.5, -1).
             X[0] = p[0] + 1.5 * (X[0] - p[0]);
             X[1] = p[1] + 1.5 * (X[1] - p[1]);
         },
         true},
        {"translate", [](ag_spline* s, const double*, const double*, const double* v) { return ag_translate(s, v); },
         [](double* X, const double*, const double*, const double* v) {
             X[0] += v[0];
             X[1] += v[1];
         },
         true},
    };
    for (const Case& c : cases) {
        ag_spline* bs = makeSpline(3, {0.5}, 2, true, 58);
        ag_bs_to_hom(bs);
        // The box has to exist before the change, or the test of whether it was kept would say
        // nothing.
        ASSERT_NE(ag_box(bs), nullptr) << c.name;
        std::vector<std::vector<double>> expected;
        // Eleven points are sampled and mapped by the formula before the spline is altered; the
        // same parameters are read again afterwards, which also shows that the parametrization is
        // unchanged.
        for (int i = 0; i <= 10; ++i) {
            auto X = agPosition(bs, i / 10.0);
            c.expected(X.data(), P, N, V);
            expected.push_back(X);
        }
        EXPECT_EQ(c.change(bs, P, N, V), 0) << c.name;
        EXPECT_EQ(ag_q_box_valid(bs->box) != 0, c.keepsBox) << c.name;
        for (int i = 0; i <= 10; ++i) {
            const auto X = agPosition(bs, i / 10.0);
            EXPECT_NEAR(X[0], expected[i][0], 1e-12) << c.name << " " << i;
            EXPECT_NEAR(X[1], expected[i][1], 1e-12) << c.name << " " << i;
        }
        ag_delete(&bs);
    }
}

TEST(agSplineClass, BoxesOfHomogeneousSplines)
{
    // A homogeneous spline: the hull of the points divided by their weights.
    ag_spline* bs = makeSpline(2, {}, 1, true, 59);
    ag_bs_to_hom(bs);
    const ag_mmbox* box = ag_box(bs);
    ASSERT_NE(box, nullptr);
    // Starting values beyond any coordinate here, so that the first point replaces both.
    double lo = 1e300, hi = -1e300;
    for (const ag_cnode* n = bs->node0; n; n = n->next) {
        // In one dimension a homogeneous point is (w x, w), so the quotient is its Euclidean
        // position. With positive weights the curve stays within the range of these quotients.
        lo = std::min(lo, n->Pw[0] / n->Pw[1]);
        hi = std::max(hi, n->Pw[0] / n->Pw[1]);
    }
    EXPECT_DOUBLE_EQ(box->min[0], lo);
    EXPECT_DOUBLE_EQ(box->max[0], hi);
    ag_delete(&bs);

    // A negative inner weight: the halves are bounded until their weights agree.
    bs = agMakeSpline(agClampedData(2, {}, 1, true, 60));
    ag_bs_to_hom(bs);
    ag_cnode* middle = bs->node0->next;
    // The weights become 1, -0.2, 1. The middle point lies at -0.2 / -0.2 = 1, but with mixed
    // signs the points no longer bound the curve. One halving gives weights 1, 0.4, 0.4 and 0.4,
    // 0.4, 1, all positive, so each half can be bounded by its points.
    middle->Pw[0] = -0.2;
    middle->Pw[1] = -0.2;
    bs->node0->Pw[0] = 0.0;
    bs->node0->Pw[1] = 1.0;
    bs->noden->next->Pw[0] = 2.0;
    bs->noden->next->Pw[1] = 1.0;
    box = ag_box(bs);
    if (box) {
        for (int i = 0; i <= 50; ++i) {
            const auto X = agPosition(bs, i / 50.0);
            // A position that is not finite cannot lie in a box and is left out of the comparison.
            if (std::isfinite(X[0])) {
                EXPECT_GE(X[0], box->min[0] - 1e-9) << i;
                EXPECT_LE(X[0], box->max[0] + 1e-9) << i;
            }
        }
    }
    ag_delete(&bs);
}

TEST(agSplineClass, ClosePointOfASegmentIsClampedAtBothEnds)
{
    // The segment from (0, 0) to (4, 0) over [2, 4]. At degree 1 each end knot appears once, and
    // the parameter of a foot point at x is 2 + x / 2.
    agSplineData s{1, 2, false, {2, 4}, {0, 0, 4, 0}};
    struct Case
    {
        double x, y, t;
    };
    // The first two points project beyond the ends and are clamped to 2 and 4. The third has its
    // foot at x = 1, giving 2.5, and the last is the end point itself.
    const Case cases[] = {{-1, 3, 2}, {5, -3, 4}, {1, 7, 2.5}, {4, 0, 4}};
    ag_spline* bs = agMakeSpline(s);
    const ag_class_record* r = ag_get_class_record(AG_SPLINE_ID);
    for (const Case& c : cases) {
        const double P[2] = {c.x, c.y};
        // Lies outside the domain, so a call that left t unwritten could not pass.
        double t = -99;
        EXPECT_EQ(r->close_point(bs, P, &t), 0) << c.x;
        EXPECT_DOUBLE_EQ(t, c.t) << c.x;
    }
    const double bad[2] = {std::nan(""), 0};
    double t = 0;
    EXPECT_EQ(r->close_point(bs, bad, &t), -1);
    // One point is on the segment and the other 0.5 away, far above the tolerance of 1e-6. The
    // answer is 1 or 0, with the parameter delivered for the hit.
    const double on[2] = {1, 0}, off[2] = {1, 0.5};
    EXPECT_EQ(r->point_on(bs, on, &t, 1e-6), 1);
    EXPECT_DOUBLE_EQ(t, 2.5);
    EXPECT_EQ(r->point_on(bs, off, &t, 1e-6), 0);
    ag_delete(&bs);
}

TEST(agSplineClass, StreamFormsRoundTrip)
{
    // The three rational states: polynomial, weights kept beside Euclidean coordinates, and
    // homogeneous. The double knot at 0.5 makes the stream carry a multiplicity above one inside
    // the domain.
    for (int rat : {0, 1, -1}) {
        ag_spline* bs = makeSpline(3, {0.25, 0.5, 0.5, 0.75}, 3, rat != 0, 61);
        if (rat == -1)
            ag_bs_to_hom(bs);
        // Only this round computes a box before writing, so streams are tried both after a box was
        // asked for and without that.
        if (rat == 1)
            ag_box(bs);
        agMemoryStream stream;
        ASSERT_EQ(ag_write(bs, stream.handle()), 0) << rat;
        agMemoryStream in(stream.bytes());
        ag_ob* read = ag_read(in.handle());
        ASSERT_NE(read, nullptr) << rat;
        EXPECT_EQ(ag_compare(bs, read), 0) << rat;
        EXPECT_EQ(agRuns(static_cast<ag_spline*>(read)), agRuns(bs)) << rat;
        EXPECT_EQ(ag_check(read), 0) << rat;
        ag_delete(&read);
        // Every cut of the stream is refused, with nothing left behind.
        for (std::size_t cut = 0; cut + 1 < stream.bytes().size(); cut += 7) {
            // Set up before the read, so that whatever a refused read allocated and did not
            // release shows as outstanding.
            agCountingHooks hooks;
            agMemoryStream shortStream(std::vector<std::uint8_t>(stream.bytes().begin(), stream.bytes().begin() + cut));
            ag_ob* partial = ag_read(shortStream.handle());
            EXPECT_EQ(partial, nullptr) << rat << " cut " << cut;
            // Null when the expectation above holds. If a shortened stream were accepted, this
            // keeps the object from being counted as a leak as well.
            ag_delete(&partial);
            EXPECT_EQ(hooks.outstanding(), 0) << rat << " cut " << cut;
        }
        ag_delete(&bs);
    }
}

TEST(agCurveClass, ChecksOfSmallFixtures)
{
    struct Case
    {
        const char* name;
        double gap;
        int form;
        int expected;
        int computedForm;
    };
    // A gap of 1e-9 is too wide for a form of 0 and 1e-11 is close enough. With form -2 the check
    // works the form out itself, stores -1 and accepts the same 1e-9 gap.
    const Case cases[] = {
        {"second spline 1e-9 late", 1e-9, 0, 12, 0},
        {"second spline 1e-11 late", 1e-11, 0, 0, 0},
        {"form to be computed, 1e-9 late", 1e-9, -2, 0, -1},
    };
    for (const Case& c : cases) {
        ag_curve* crv = twoSplines(c.gap);
        crv->form = c.form;
        EXPECT_EQ(ag_check(crv), c.expected) << c.name;
        // The check writes to the curve when the form was left to be computed; a form already
        // given stays as it was.
        EXPECT_EQ(crv->form, c.computedForm) << c.name;
        ag_delete(&crv);
    }
    ag_curve* crv = twoSplines(0);
    ag_spline* stranger = makeSpline(2, {}, 2, false, 62);
    // A valid spline, but outside the curve's loop, so the check has to walk the loop to notice
    // it.
    crv->bs = stranger;
    EXPECT_EQ(ag_check(crv), 14);
    // Puts the current spline back inside the loop before the stranger is deleted, so that the
    // curve keeps no pointer to it.
    crv->bs = crv->bs0;
    EXPECT_EQ(ag_check(crv), 0);
    ag_delete(&stranger);
    ag_delete(&crv);
}

TEST(agCurveClass, EvaluationAcrossTheJoint)
{
    ag_curve* crv = twoSplines(0);
    const ag_class_record* r = ag_get_class_record(AG_CURVE_ID);
    double P[2], D[2];
    double* out[2] = {P, D};
    // Side 0 at the joint goes to the second spline, as the current spline shows, and side -1 to
    // the first. Both warn because the tangents differ there.
    EXPECT_EQ(r->eval(crv, 0, 1, out, 1.0), 1);
    EXPECT_EQ(crv->bs, crv->bs0->next);
    EXPECT_EQ(r->eval(crv, -1, 1, out, 1.0), 1);
    EXPECT_EQ(crv->bs, crv->bs0);
    EXPECT_EQ(r->eval(crv, -1, 1, out, 0.0), 0) << "the open curve's start";
    // 1.5 is a simple knot of the second cubic, which leaves two continuous derivatives, so order
    // 1 gives no warning.
    EXPECT_EQ(r->eval(crv, 1, 1, out, 1.5), 0);
    EXPECT_NEAR(P[0], agPosition(crv->bs0->next, 1.5)[0], 1e-15);
    ag_delete(&crv);
}

TEST(agCurveClass, StreamCopyCompareAndListBox)
{
    ag_curve* crv = twoSplines(0);
    ag_curve* copy = static_cast<ag_curve*>(ag_copy(crv));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_compare(crv, copy), 0);
    agMemoryStream stream;
    ASSERT_EQ(ag_write(crv, stream.handle()), 0);
    agMemoryStream in(stream.bytes());
    ag_ob* read = ag_read(in.handle());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ag_compare(crv, read), 0);
    ag_delete(&read);

    // A list of a 2-D and a 3-D curve.
    auto* list = static_cast<ag_crvs_list*>(ag_create(AG_CRVS_LIST_ID));
    // The list takes the copy over and deletes it with itself, which is why only crv is deleted
    // separately at the end.
    ag_crvl_app_crv(list, copy);
    ag_crvl_app_crv(list, ag_crv_bs(makeSpline(2, {}, 3, false, 63)));
    EXPECT_EQ(ag_check(list), 0);
    // The third values start at 9 to show that the box of the list reaches the higher dimension,
    // although its first curve has only two.
    double lo[3] = {9, 9, 9}, hi[3] = {9, 9, 9};
    EXPECT_EQ(ag_box_get(list, lo, hi), 0);
    EXPECT_NE(lo[2], 9.0);
    EXPECT_LE(lo[2], hi[2]);
    agMemoryStream listStream;
    ASSERT_EQ(ag_write(list, listStream.handle()), 0);
    agMemoryStream listIn(listStream.bytes());
    ag_ob* listRead = ag_read(listIn.handle());
    ASSERT_NE(listRead, nullptr);
    EXPECT_EQ(ag_compare(list, listRead), 0);
    ag_delete(&listRead);
    ag_delete(&list);
    ag_delete(&crv);
}

} // namespace

namespace {

TEST(agCurveClass, ClosePointAndPointTestThroughItsSplines)
{
    // The segment from (0, 0) to (2, 0) over [0, 1], so a foot point at x has parameter x / 2: 1.5
    // gives 0.75 and 0.5 gives 0.25.
    agSplineData s{1, 2, false, {0, 1}, {0, 0, 2, 0}};
    ag_curve* crv = ag_crv_bs(agMakeSpline(s));
    const ag_class_record* r = ag_get_class_record(AG_CURVE_ID);
    const double P[2] = {1.5, 1}, on[2] = {0.5, 0}, far[2] = {0.5, 3};
    double t = -1;
    EXPECT_EQ(r->close_point(crv, P, &t), 0);
    EXPECT_DOUBLE_EQ(t, 0.75);
    EXPECT_EQ(r->point_on(crv, on, &t, 1e-9), 1);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_EQ(r->point_on(crv, far, &t, 1e-9), 0);
    // An infinite coordinate has no close point and is refused, as NaN is for a spline.
    const double bad[2] = {INFINITY, 0};
    EXPECT_EQ(r->close_point(crv, bad, &t), -1);
    ag_delete(&crv);
}

} // namespace
