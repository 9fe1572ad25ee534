/*
 * Checks the operations that reshape, copy or match splines in place or into new ones: end moves,
 * trims, degree raises, rational conversion, transfer and knot matching. The usual pattern is to
 * sample the curve, run the edit, check that the node chain is sound, and sample again at the same
 * parameters; a correct edit changes the representation and not the curve. Refused edits are held
 * to more, as their control points must stay bit for bit the same. Counting allocation hooks
 * refuse a chosen request and count what is still held, which tests the failure paths. The splines
 * here are raw pointers, so every test deletes its own.
 */
#include "agCountingHooks.h"
#include "agEditSupport.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<double>> controlPoints(const ag_spline* bs)
{
    // Holds copies of the doubles, so a snapshot taken before an edit stays valid after the edit
    // has changed or freed the nodes.
    std::vector<std::vector<double>> points;
    for (const ag_cnode* n = bs->node0; n; n = n->next)
        points.emplace_back(n->Pw, n->Pw + AGI_bs_point_size(bs));
    return points;
}

// A cubic with uniform knots -2 .. 6 around its domain [0, 4]: neither end clamped.
ag_spline* uniformCubic(bool rational)
{
    // Nine knots and degree 3 need 9 - 3 + 1 = 7 points. The domain runs from the third knot, 0,
    // to the third from last, 4; the two knots outside on either side shape the end spans.
    agSplineData s{3, 2, rational, {-2, -1, 0, 1, 2, 3, 4, 5, 6}, {}};
    // The fixed seed makes every call with the same flag build the same spline. The rational one
    // also differs in its coordinates, because weights are drawn in between.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-3, 3), weight(0.5, 2);
    for (int i = 0; i < 7; ++i) {
        s.points.push_back(coordinate(random));
        s.points.push_back(coordinate(random));
        if (rational)
            s.points.push_back(weight(random));
    }
    return agMakeSpline(s);
}

TEST(agSplineCopy, KeepsTheKnotSharingWithFreshDoubles)
{
    ag_spline* bs = agMakeSpline(agClampedData(3, {0.25, 0.5, 0.5, 0.75}, 3, true, 1));
    // A box is attached so that the copy has one to duplicate. Its corners are (0, -1, -2) and (1,
    // 2, 3), different in every coordinate.
    bs->box = ag_bld_mmbox(3);
    for (int c = 0; c < 3; ++c) {
        bs->box->min[c] = -c;
        bs->box->max[c] = c + 1;
    }
    ag_spline* copy = ag_bs_copy(bs, nullptr, nullptr);
    ASSERT_NE(copy, nullptr);
    agExpectSoundChain(copy, "copy");
    // Nodes of a repeated knot share one double. Equal runs show that the copy has the same
    // sharing, and the pointer comparison below shows that its doubles are its own.
    EXPECT_EQ(agRuns(copy), agRuns(bs));
    for (const ag_cnode *a = AGI_getFirstSplineNode(bs), *b = AGI_getFirstSplineNode(copy); a;
         a = a->next, b = b->next) {
        EXPECT_NE(a->t, b->t);
        EXPECT_EQ(*a->t, *b->t);
        // The walk starts at the first knot node, and nodes before node0 may have no control
        // point, hence the null case.
        EXPECT_TRUE(!a->Pw || a->Pw != b->Pw);
    }
    EXPECT_EQ(controlPoints(copy), controlPoints(bs));
    ASSERT_NE(copy->box, nullptr);
    EXPECT_EQ(copy->box->min[2], bs->box->min[2]);
    // A copy made without a neighbour is a ring of one.
    EXPECT_EQ(copy->next, copy);
    ag_delete(&copy);
    ag_delete(&bs);
}

TEST(agSplineCopy, RefusedMemoryLeavesNothing)
{
    ag_spline* bs = agMakeSpline(agClampedData(2, {0.5}, 2, false, 2));
    for (int n = 1; n < 40; ++n) {
        // The hooks are made after bs, so what they count as outstanding belongs to the copy
        // alone.
        agCountingHooks hooks;
        hooks.refuseAllocation(n);
        ag_spline* copy = ag_bs_copy(bs, nullptr, nullptr);
        // Once n exceeds the number of requests a copy makes, nothing is refused and a complete
        // copy comes back. It must be deleted before the count is read.
        if (copy) {
            agExpectSoundChain(copy, "refusal " + std::to_string(n));
            ag_delete(&copy);
        }
        EXPECT_EQ(hooks.outstanding(), 0) << n;
    }
    ag_delete(&bs);
}

TEST(agSplineEnds, MovesOfTheStartAndEnd)
{
    struct Case
    {
        const char* name;
        bool uniform;
        bool rational;
        bool atStart;
        double x;       // the new end, as a fraction of the domain from the start
        int expected;
    };
    const Case cases[] = {
        {"clamped start at its own knot", false, false, true, 0.0, 1},
        {"clamped end at its own knot", false, true, false, 1.0, 1},
        {"uniform start clamped", true, false, true, 0.0, 1},
        {"uniform end clamped", true, true, false, 1.0, 1},
        {"start moved outwards", false, false, true, -0.3, 1},
        {"start moved outwards, unclamped rational", true, true, true, -0.1, 1},
        {"start moved inwards within the first span", false, true, true, 0.1, 1},
        {"end moved outwards", true, false, false, 1.2, 1},
        {"end moved inwards within the last span", false, false, false, 0.9, 1},
        {"start at the next knot", false, false, true, 0.25, 0},
        {"start past the next knot", true, false, true, 0.6, 0},
        {"start just short of the next knot, within the knot tolerance", false, false, true, 0.25 - 1e-11, 0},
        {"end at the knot before it", false, true, false, 0.75, 0},
    };
    for (const Case& c : cases) {
        ag_spline* bs = c.uniform ? uniformCubic(c.rational)
                                  : agMakeSpline(agClampedData(3, {0.25, 0.5, 0.75}, 2, c.rational, 3));
        double range[2];
        ag_domain_bs(bs, range);
        // Turns the fraction into a parameter of the spline at hand: 0.6 is 2.4 on the uniform
        // domain [0, 4], well past the next knot 1, and 0.25 on the clamped domain [0, 1] is
        // exactly a knot.
        const double x = range[0] + c.x * (range[1] - range[0]);
        const double a = c.atStart ? x : range[0], b = c.atStart ? range[1] : x;
        // Sampled over the new domain but before the edit. For an outward move this evaluates the
        // end span beyond its end, and the extended spline must continue that same polynomial or
        // rational piece.
        const auto before = agSample(bs, a, b);
        const auto points = controlPoints(bs);
        const int result = c.atStart ? ag_bs_xtd_left(bs, x) : ag_bs_xtd_right(bs, x);
        EXPECT_EQ(result, c.expected) << c.name;
        agExpectSoundChain(bs, c.name);
        if (result == 0) {
            // A refused move must not leave half of its work behind, so the points are compared
            // exactly.
            EXPECT_EQ(controlPoints(bs), points) << c.name;
        } else {
            double now[2];
            ag_domain_bs(bs, now);
            // Compared without a tolerance: the end has to be the very double that was asked for.
            EXPECT_EQ(now[c.atStart ? 0 : 1], x) << c.name;
            // Asks whether the moved end is clamped, 0 being the start and 1 the end. A successful
            // move clamps it even if it was not clamped before.
            EXPECT_EQ(ag_q_bs_msek(bs, c.atStart ? 0 : 1), 1) << c.name;
            EXPECT_LT(agDeviation(before, agSample(bs, a, b)), 1e-12) << c.name;
            // The end was clamped and stays at its own knot, so there is nothing to compute and no
            // rounding may creep into the points.
            if (!c.uniform && (c.x == 0.0 || c.x == 1.0)) {
                EXPECT_EQ(controlPoints(bs), points) << c.name << ": nothing changes";
            }
        }
        ag_delete(&bs);
    }
}

TEST(agSplineEnds, RefusedMemoryChangesNothing)
{
    ag_spline* bs = uniformCubic(true);
    const auto points = controlPoints(bs);
    agCountingHooks hooks;
    // The very first request is refused, so the move must give up before it touches the spline:
    // same points, and the start still unclamped.
    hooks.refuseAllocation(1);
    EXPECT_EQ(ag_bs_xtd_left(bs, -1.0), 0);
    EXPECT_EQ(controlPoints(bs), points);
    EXPECT_EQ(ag_q_bs_msek(bs, 0), 0);
    ag_delete(&bs);
}

TEST(agSplineEnds, NonFiniteEndsAreRefused)
{
    ag_spline* bs = uniformCubic(false);
    // NaN compares false with every number, so a test such as x >= knot does not catch it.
    // INFINITY at the end lies outwards, a direction in which finite moves are accepted.
    EXPECT_EQ(ag_bs_xtd_left(bs, std::nan("")), 0);
    EXPECT_EQ(ag_bs_xtd_right(bs, INFINITY), 0);
    EXPECT_EQ(ag_bs_xtd_left(nullptr, 0.0), 0);
    ag_delete(&bs);
}

// Clamping through the knot routines now moves unclamped ends for real.
TEST(agSplineEnds, ClampingUnclampedEndsKeepsTheCurve)
{
    for (bool rational : {false, true}) {
        ag_spline* bs = uniformCubic(rational);
        // Sampled over the domain [0, 4], the part of the curve that clamping has to keep.
        const auto before = agSample(bs, 0, 4);
        EXPECT_EQ(ag_bs_mek(bs, 0), 0);
        EXPECT_EQ(ag_q_bs_mek(bs), 1);
        agExpectSoundChain(bs, "clamped");
        EXPECT_LT(agDeviation(before, agSample(bs, 0, 4)), 1e-12) << rational;
        ag_delete(&bs);
    }
}

TEST(agSplineTrim, PiecesOfTheDomain)
{
    struct Case
    {
        const char* name;
        double a, b;
        bool piece;
        double from, to;  // the piece's domain
    };
    // The asked range is cut down to the domain [0, 1]: 0.4 to 1.5 gives 0.4 to 1. If a is at the
    // end or after it, nothing of positive length is left and the result is null.
    const Case cases[] = {
        {"inner piece", 0.3, 0.6, true, 0.3, 0.6},
        {"a at the end", 1.0, 1.5, false, 0, 0},
        {"a after the end", 1.2, 1.5, false, 0, 0},
        {"b after the end", 0.4, 1.5, true, 0.4, 1.0},
        {"a before the start", -1.0, 0.5, true, 0.0, 0.5},
        {"across a knot", 0.2, 0.8, true, 0.2, 0.8},
    };
    // One spline serves all cases, so a trim must not change its input.
    ag_spline* bs = agMakeSpline(agClampedData(3, {0.25, 0.5, 0.75}, 2, true, 4));
    for (const Case& c : cases) {
        ag_spline* piece = ag_bs_trim(bs, c.a, c.b);
        EXPECT_EQ(piece != nullptr, c.piece) << c.name;
        if (!piece)
            continue;
        agExpectSoundChain(piece, c.name);
        double range[2];
        ag_domain_bs(piece, range);
        EXPECT_NEAR(range[0], c.from, 1e-15) << c.name;
        EXPECT_NEAR(range[1], c.to, 1e-15) << c.name;
        // Both are sampled at the same parameters, so the piece must keep the original
        // parametrisation and not just the shape.
        EXPECT_LT(agDeviation(agSample(bs, c.from, c.to), agSample(piece, c.from, c.to)), 1e-12) << c.name;
        ag_delete(&piece);
    }
    ag_delete(&bs);
}

TEST(agDegreeRaise, QuadraticBezierInnerPoints)
{
    agSplineData s{2, 2, false, {0, 0, 1, 1}, {0, 0, 3, 6, 9, 0}};
    ag_spline* bs = agMakeSpline(s);
    ag_spline* up = ag_bs_deg_up(bs);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->degree, 3);
    EXPECT_EQ(up->span_count, 1);
    const auto points = controlPoints(up);
    ASSERT_EQ(points.size(), 4u);
    // The inner points are P0 / 3 + 2 P1 / 3 = (2, 4) and 2 P1 / 3 + P2 / 3 = (2 + 3, 4 + 0) = (5,
    // 4), while the end points stay.
    const std::vector<std::vector<double>> expected = {{0, 0}, {2, 4}, {5, 4}, {9, 0}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR(points[i][c], expected[i][c], 1e-14) << i;
    ag_delete(&up);
    ag_delete(&bs);
}

TEST(agDegreeRaise, SimpleKnotBecomesDouble)
{
    ag_spline* bs = agMakeSpline(agClampedData(3, {0.4}, 2, false, 6));
    ag_spline* up = ag_bs_deg_up(bs);
    ASSERT_NE(up, nullptr);
    agExpectSoundChain(up, "quartic");
    EXPECT_EQ(up->degree, 4);
    // Ten knots and degree 4 give 10 - 4 + 1 = 7 points and 7 - 4 = 3 spans. The count includes
    // the empty span between the two knots at 0.4.
    EXPECT_EQ(up->span_count, 3);
    // Raising the degree adds one to every multiplicity, from 3, 1, 3 to 4, 2, 4. The curve is no
    // smoother at 0.4 than before, and a simple knot in a quartic would demand more.
    EXPECT_EQ(agRuns(up), (std::vector<int>{4, 2, 4}));
    EXPECT_EQ(up->ctype, 0);
    EXPECT_EQ(up->box, nullptr);
    EXPECT_LT(agDeviation(agSample(bs, 0, 1), agSample(up, 0, 1)), 1e-12);
    ag_delete(&up);
    ag_delete(&bs);
}

TEST(agDegreeRaise, SeededRandomSplinesKeepTheirShape)
{
    // The standard fixes the sequence of this generator for a given seed, so a failing run number
    // can be repeated.
    std::mt19937 random(11);
    for (int run = 0; run < 60; ++run) {
        const int degree = 1 + int(random() % 5);
        const bool rational = random() % 2 == 1;
        std::vector<double> interior;
        const int knots = int(random() % 4);
        for (int k = 0; k < knots; ++k)
            interior.push_back((k + 1) / double(knots + 1));
        // Degree 1 is left out, because a double knot in a polyline would let the curve jump. With
        // three knots, 0.25, 0.5, 0.75 becomes 0.25, 0.25, 0.5, 0.75.
        if (knots && degree > 1 && random() % 2)
            interior.insert(interior.begin() + 1, interior[0]);  // a double knot
        agSplineData s = agClampedData(degree, interior, 1 + int(random() % 3), rational, unsigned(run));
        ag_spline* bs = agMakeSpline(s);
        if (rational && random() % 2)
            ag_bs_to_hom(bs);
        const std::string name = "run " + std::to_string(run);
        ag_spline* up = ag_bs_deg_up(bs);
        ASSERT_NE(up, nullptr) << name;
        agExpectSoundChain(up, name);
        // The stored form must survive as well: 0 for polynomial, 1 for rational, -1 for
        // homogeneous.
        EXPECT_EQ(up->rat, bs->rat) << name;
        EXPECT_LT(agDeviation(agSample(bs, 0, 1), agSample(up, 0, 1)), 1e-12) << name;
        ag_delete(&up);
        ag_delete(&bs);
    }
}

TEST(agDegreeRaise, UnclampedEndsAreClampedFirst)
{
    ag_spline* bs = uniformCubic(false);
    ag_spline* up = ag_bs_deg_up(bs);
    ASSERT_NE(up, nullptr);
    agExpectSoundChain(up, "raised");
    // The raise needs clamped ends, so the clamping has to happen on something other than the
    // caller's spline.
    EXPECT_EQ(ag_q_bs_msek(bs, 0), 0) << "the input is not changed";
    EXPECT_LT(agDeviation(agSample(bs, 0, 4), agSample(up, 0, 4)), 1e-12);
    ag_delete(&up);
    ag_delete(&bs);
}

TEST(agDegreeRaise, RaisingToADegree)
{
    struct Case
    {
        const char* name;
        int degree;
        int expected;
    };
    // Asking for the present degree succeeds and does nothing, while a lower degree is an error,
    // since the call can only raise.
    const Case cases[] = {
        {"the same degree", 2, 0},
        {"below", 1, -1},
        {"to 5", 5, 0},
        {"to the ceiling", AG_MAX_DEGREE, 0},
        {"above the ceiling", AG_MAX_DEGREE + 1, -1},
    };
    for (const Case& c : cases) {
        ag_spline* bs = agMakeSpline(agClampedData(2, {0.5}, 2, false, 8));
        const auto before = agSample(bs, 0, 1);
        const auto points = controlPoints(bs);
        EXPECT_EQ(ag_set_deg_bs(bs, c.degree), c.expected) << c.name;
        if (c.expected == 0) {
            EXPECT_EQ(bs->degree, std::max(c.degree, 2)) << c.name;
            agExpectSoundChain(bs, c.name);
            // Looser than the 1e-12 of a single raise, because going from 2 to the ceiling takes
            // many steps and their rounding adds up.
            EXPECT_LT(agDeviation(before, agSample(bs, 0, 1)), 1e-9) << c.name;
        } else {
            EXPECT_EQ(bs->degree, 2) << c.name;
            EXPECT_EQ(controlPoints(bs), points) << c.name;
        }
        ag_delete(&bs);
    }
    // A missing spline has a code of its own, apart from the -1 for a degree out of range.
    EXPECT_EQ(ag_set_deg_bs(nullptr, 3), 2);
}

TEST(agDegreeRaise, TheCeilingIsRefused)
{
    // The raise's work tables hold AG_MAX_DEGREE + 1 rows; the builders already
    // refuse points of more than AG_MAX_DIM values.
    ag_spline* bs = agMakeSpline(agClampedData(AG_MAX_DEGREE, {}, 1, false, 9));
    const auto before = agSample(bs, 0, 1);
    EXPECT_EQ(ag_bs_deg_up(bs), nullptr);
    EXPECT_EQ(ag_set_deg_bs(bs, AG_MAX_DEGREE + 1), -1);
    EXPECT_EQ(bs->degree, AG_MAX_DEGREE);
    // A refusal must leave every sample bit for bit the same, so the deviation is exactly 0.
    EXPECT_EQ(agDeviation(before, agSample(bs, 0, 1)), 0.0);
    ag_delete(&bs);
}

TEST(agMakeRational, WeightsOneAndTheSameCurve)
{
    ag_spline* bs = agMakeSpline(agClampedData(3, {0.5}, 2, false, 10));
    const auto before = agSample(bs, 0, 1);
    const auto points = controlPoints(bs);
    ag_bs_make_rat(bs);
    EXPECT_EQ(bs->rat, 1);
    const auto now = controlPoints(bs);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(now[i][0], points[i][0]);
        // The weight follows the two coordinates. With weight 1 the coordinates themselves need no
        // change.
        EXPECT_EQ(now[i][2], 1.0);
    }
    EXPECT_LT(agDeviation(before, agSample(bs, 0, 1)), 1e-15);
    ag_bs_make_rat(bs);  // already rational: nothing
    EXPECT_EQ(bs->rat, 1);
    ag_delete(&bs);
}

TEST(agMakeRational, RefusedMemoryLeavesItPolynomial)
{
    ag_spline* bs = agMakeSpline(agClampedData(2, {}, 2, false, 12));
    agCountingHooks hooks;
    // Two requests succeed before the third is refused, so the call has something to give back,
    // and the spline must not be marked rational halfway.
    hooks.refuseAllocation(3);
    ag_bs_make_rat(bs);
    EXPECT_EQ(bs->rat, 0);
    EXPECT_EQ(hooks.outstanding(), 0);
    ag_delete(&bs);
}

// The fractional reparametrisation makes a polynomial spline rational on its way.
TEST(agMakeRational, FractionalReparametrisationOfAPolynomialSpline)
{
    ag_spline* bs = agMakeSpline(agClampedData(3, {0.3, 0.6}, 2, false, 13));
    ag_spline* original = ag_bs_copy(bs, nullptr, nullptr);
    // With x = 0.6 the point at s = 0.5 moves to 0.5 / (0.4 * 0.5 + 0.6) = 0.625, while 0 and 1
    // stay where they are.
    const double x = 0.6;
    EXPECT_EQ(ag_bs_chv_fln(bs, x), 1);
    EXPECT_NE(bs->rat, 0);
    for (int i = 0; i <= 20; ++i) {
        // The point at s moved to s / ((1 - x) s + x).
        const double s = i / 20.0, u = s / ((1 - x) * s + x);
        // The edited spline is read at the moved parameter and the untouched copy at the old one;
        // both must give the same point.
        const auto P = agPosition(bs, u), Q = agPosition(original, s);
        EXPECT_NEAR(P[0], Q[0], 1e-12) << s;
        EXPECT_NEAR(P[1], Q[1], 1e-12) << s;
    }
    ag_delete(&original);
    ag_delete(&bs);
}

TEST(agSplineFlags, NegativeWeightsMadePositive)
{
    for (int rat : {1, -1}) {
        ag_spline* bs = agMakeSpline(agClampedData(2, {0.5}, 2, true, 14));
        if (rat == -1)
            ag_bs_to_hom(bs);
        const auto before = agSample(bs, 0, 1);
        // Decides how far the negation below runs. A homogeneous point is the same point when all
        // its values change sign, so it starts at index 0. A rational one stores plain
        // coordinates, so just the weight at index 2 is negated.
        const int size = AGI_bs_point_size(bs);
        for (ag_cnode* n = bs->node0; n; n = n->next)
            for (int i = rat == -1 ? 0 : 2; i < size; ++i)
                n->Pw[i] = -n->Pw[i];
        ag_set_flags_bs(bs);
        for (ag_cnode* n = bs->node0; n; n = n->next)
            EXPECT_GT(n->Pw[2], 0.0) << rat;
        EXPECT_LT(agDeviation(before, agSample(bs, 0, 1)), 1e-15) << rat;
        // With an interior knot the spline is neither a line nor a single Bezier span, so no
        // special type is set.
        EXPECT_EQ(bs->ctype, 0);
        ag_delete(&bs);
    }
    agSplineData line{1, 2, false, {0, 1}, {0, 0, 1, 1}};
    ag_spline* bs = agMakeSpline(line);
    ag_set_flags_bs(bs);
    EXPECT_EQ(bs->ctype, AG_BS_LINE);
    ag_delete(&bs);
    bs = agMakeSpline(agClampedData(3, {}, 2, true, 15));
    ag_set_flags_bs(bs);
    EXPECT_EQ(bs->ctype, AG_BEZIER);
    ag_delete(&bs);
}

TEST(agSplineTransfer, TakesOverTheContents)
{
    ag_spline* A = agMakeSpline(agClampedData(2, {0.5}, 2, false, 16));
    ag_spline* B = agMakeSpline(agClampedData(3, {0.2, 0.4}, 3, true, 17));
    ag_spline* other = ag_bs_copy(A, A, nullptr);  // A sits in a ring of two
    const auto expected = agSample(B, 0, 1);
    // A takes the contents of B but keeps its own address and its place in the ring, so a pointer
    // to A held elsewhere still works. B is set to null and must not be deleted again.
    ag_bs_transfer(A, &B);
    EXPECT_EQ(B, nullptr);
    EXPECT_EQ(A->degree, 3);
    EXPECT_EQ(A->dim, 3);
    EXPECT_EQ(A->next, other);
    // In effect asks for no deviation at all, since contents that are handed over are not
    // recomputed.
    EXPECT_LT(agDeviation(expected, agSample(A, 0, 1)), 0.0 + 1e-300);
    ag_delete(&other);
    ag_delete(&A);
}

TEST(agSplineBezierSpans, EverySpanBecomesBezier)
{
    ag_spline* bs = uniformCubic(true);
    const auto before = agSample(bs, 0, 4);
    ag_bs_Bez_spans(bs);
    agExpectSoundChain(bs, "Bezier spans");
    // The five knots 0 to 4 of the domain all reach multiplicity 3, the degree, and the knots
    // outside the domain are gone.
    EXPECT_EQ(agRuns(bs), (std::vector<int>{3, 3, 3, 3, 3}));
    EXPECT_LT(agDeviation(before, agSample(bs, 0, 4)), 1e-12);
    ag_delete(&bs);
}

} // namespace

namespace {

std::vector<double> knotsOf(const ag_spline* bs)
{
    return agNodeKnots(bs);
}

TEST(agCompat, QuadraticAndCubicBecomeTwoCubicsOnOneKnotVector)
{
    ag_spline* A = agMakeSpline(agClampedData(2, {0.5}, 2, false, 90));
    agSplineData b = agClampedData(3, {0.5}, 2, false, 91);
    // Stretches the domain of B to [0, 2], so the two splines differ in degree and in domain.
    for (double& k : b.knots)
        k *= 2.0;
    ag_spline* B = agMakeSpline(b);
    ag_spline* refA = ag_bs_copy(A, nullptr, nullptr);
    ag_spline* refB = ag_bs_copy(B, nullptr, nullptr);
    EXPECT_EQ(ag_bs_compat(A, B), 0);
    EXPECT_EQ(A->degree, 3);
    EXPECT_EQ(B->degree, 3);
    EXPECT_EQ(*A->node0->t, 0.0);
    // The common domain ends at the mean of the two old ends, (1 + 2) / 2 = 1.5.
    EXPECT_EQ(*A->noden->t, 1.5);
    EXPECT_EQ(knotsOf(A), knotsOf(B));
    EXPECT_EQ(agRuns(A), agRuns(B));
    // Raising A to a cubic doubles its knot at 0.5, and B then needs a second knot at the same
    // place to match.
    EXPECT_EQ(agRuns(A), (std::vector<int>{3, 2, 3}));
    // Index 3 is the first interior knot, after three at the start: 0.5 * 1.5 = 0.75 from A, and 1
    // * 0.75 from B.
    EXPECT_NEAR(knotsOf(A)[3], 0.75, 1e-15);
    // Each keeps its shape under the linear change of parameter.
    for (int i = 0; i <= 20; ++i) {
        const double s = i / 20.0;
        const auto PA = agPosition(A, 1.5 * s), QA = agPosition(refA, s);
        // B went from [0, 2] to [0, 1.5], so its old parameter 2s is now 1.5s; for A the old
        // parameter is s.
        const auto PB = agPosition(B, 1.5 * s), QB = agPosition(refB, 2 * s);
        EXPECT_NEAR(PA[0], QA[0], 1e-12) << s;
        EXPECT_NEAR(PB[1], QB[1], 1e-12) << s;
    }
    ag_delete(&refA);
    ag_delete(&refB);
    ag_delete(&A);
    ag_delete(&B);
    EXPECT_EQ(ag_bs_compat(nullptr, nullptr), 1);
}

TEST(agCompat, KnotMatchingWithToleranceZeroMovesOnlyTheOther)
{
    ag_spline* A = agMakeSpline(agClampedData(3, {0.4, 0.7}, 2, false, 92));
    ag_spline* B = agMakeSpline(agClampedData(3, {0.4 + 1e-4, 0.7 - 2e-4}, 2, false, 93));
    const auto before = knotsOf(A);
    // A has tolerance 0 and so may not move. B may move by 1e-3, which covers its largest offset
    // of 2e-4, and its knots must then equal A's exactly.
    ag_kn_compat_eps(A, B, 0.0, 1e-3);
    EXPECT_EQ(knotsOf(A), before);
    EXPECT_EQ(knotsOf(B), before);
    ag_delete(&A);
    ag_delete(&B);
}

TEST(agCompat, RefinementAndMultiplicities)
{
    ag_spline* A = agMakeSpline(agClampedData(3, {0.25, 0.5, 0.5}, 2, true, 94));
    ag_spline* B = agMakeSpline(agClampedData(3, {0.5, 0.75}, 2, false, 95));
    ag_spline* refA = ag_bs_copy(A, nullptr, nullptr);
    ag_spline* refB = ag_bs_copy(B, nullptr, nullptr);
    // Refinement first gives both splines the same distinct knots: A gains 0.75 and B gains 0.25.
    // The second call then evens out the multiplicities, where B's knot at 0.5 becomes double like
    // A's.
    EXPECT_EQ(ag_bs_kn_refine_eps(A, B, AG_tol_knot), 0);
    EXPECT_EQ(ag_bs_knmlt_compat_eps(A, B, AG_tol_knot), 0);
    EXPECT_EQ(knotsOf(A), knotsOf(B));
    EXPECT_EQ(agRuns(A), (std::vector<int>{3, 1, 2, 1, 3}));
    EXPECT_LT(agDeviation(agSample(refA, 0, 1), agSample(A, 0, 1)), 1e-12);
    EXPECT_LT(agDeviation(agSample(refB, 0, 1), agSample(B, 0, 1)), 1e-12);
    EXPECT_EQ(ag_bs_kn_refine_eps(A, B, -1.0), 1);
    ag_delete(&refA);
    ag_delete(&refB);
    ag_delete(&A);
    ag_delete(&B);
}

} // namespace

namespace {

// Each edit under every single refused allocation: it either completes or
// refuses, the spline stays sound and evaluates as before, and nothing leaks.
TEST(agSplineEditMemory, EveryRefusalIsSafe)
{
    struct Case
    {
        const char* name;
        // False for the cut, which may leave bs with part of its domain, so samples over the old
        // one no longer apply.
        bool keepsCurve;   // the input's shape stays whatever happens
        void (*edit)(ag_spline*);
    };
    const Case cases[] = {
        {"degree raise", true,
         [](ag_spline* bs) {
             ag_spline* up = ag_bs_deg_up(bs);
             ag_delete(&up);
         }},
        {"raising to a degree", true, [](ag_spline* bs) { ag_set_deg_bs(bs, 5); }},
        {"cut", false,
         [](ag_spline* bs) {
             ag_spline* front = ag_bs_div(bs, 0.45);
             // The cut can fail or hand back bs itself. Deleting it then would free the spline
             // that the loop below still checks and deletes.
             if (front && front != bs)
                 ag_delete(&front);
         }},
        {"trim", true,
         [](ag_spline* bs) {
             ag_spline* piece = ag_bs_trim(bs, 0.2, 0.7);
             ag_delete(&piece);
         }},
        {"end move", true, [](ag_spline* bs) { ag_bs_xtd_left(bs, -0.05); }},
        {"Bezier spans", true, [](ag_spline* bs) { ag_bs_Bez_spans(bs); }},
        {"copy", true,
         [](ag_spline* bs) {
             ag_ob* c = ag_copy(bs);
             ag_delete(&c);
         }},
    };
    for (const Case& c : cases) {
        bool completed = false;
        // Refuses the first request, then the second, and so on, until an edit runs through with
        // nothing refused. By then every request it makes has been refused once.
        for (int n = 1; n < 400 && !completed; ++n) {
            ag_cleanup();
            // Made before the spline, unlike in the copy test, so the spline counts too and the
            // total must be 0 after it is deleted. The refusal is set after building and sampling,
            // so that it strikes inside the edit.
            agCountingHooks hooks;
            ag_spline* bs = agMakeSpline(agClampedData(3, {0.3, 0.6}, 2, true, 96));
            const auto before = agSample(bs, 0, 1);
            hooks.refuseAllocation(n);
            c.edit(bs);
            // Read before the refusal is switched off, which has to happen before the checks, as
            // they may allocate too.
            completed = !hooks.refused();
            hooks.refuseAllocation(0);
            const std::string name = std::string(c.name) + " refusing " + std::to_string(n);
            EXPECT_EQ(ag_check(bs), 0) << name;
            if (c.keepsCurve) {
                EXPECT_LT(agDeviation(before, agSample(bs, 0, 1)), 1e-9) << name;
            }
            ag_delete(&bs);
            // Runs before the count is read, so that memory the library keeps for reuse does not
            // pass for a leak.
            ag_cleanup();
            EXPECT_EQ(hooks.outstanding(), 0) << name;
        }
        // Fails if the loop hit its bound of 400 first, as some requests would then not have been
        // refused.
        EXPECT_TRUE(completed) << c.name;
    }
}

} // namespace
