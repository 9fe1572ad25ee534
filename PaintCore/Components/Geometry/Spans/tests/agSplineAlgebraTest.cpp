/*
 * Checks products, reciprocals, sums, derivatives and continuity codes of splines, mostly by
 * sampling: a result is evaluated at many parameters and compared with the same operation done on
 * the operands' values there. The random operands come from seeds and in three stored forms, so
 * polynomial, rational and homogeneous input pass through the same checks. Where a shape can be
 * worked out by hand, control points, degrees and ranges are compared directly. Splines are held
 * by an owner that frees them at the end of the scope, so a failed ASSERT can leave a test early.
 * Operands that do not fit together must give null.
 */
#include "agEditSupport.h"
#include "agGeometry.h"
#include "agSplineAlgebra.h"
#include "agSplineDerivative.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A spline owned by the test.
struct Owned
{
    ag_spline* bs = nullptr;
    explicit Owned(ag_spline* s) : bs(s) {}
    ~Owned()
    {
        // The loop form is used because a derivative can be several splines linked in a ring,
        // while the owner holds just the first of them.
        if (bs)
            ag_db_bs_loop(&bs);
    }
    // A copy would hold the same pointer, and both destructors would free it.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

std::vector<std::vector<double>> pointsOf(const ag_spline* bs)
{
    // The values are as stored, so a rational 2-D point gives three of them, the weight last. The
    // walk starts at node0, the first node with a control point, and not at the first knot node.
    std::vector<std::vector<double>> points;
    for (const ag_cnode* n = bs->node0; n; n = n->next)
        points.emplace_back(n->Pw, n->Pw + AGI_bs_point_size(bs));
    return points;
}

// The combination of the kind, on Euclidean points.
std::vector<double> combine(int kind, const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r;
    switch (kind) {
    // The scalar must come first, as just a[0] is read from a. A test whose scalar is the second
    // operand has to swap the arguments.
    case 1:
        for (double v : b)
            r.push_back(a[0] * v);
        break;
    case 2: {
        double dot = 0;
        for (size_t j = 0; j < a.size(); ++j)
            dot += a[j] * b[j];
        r.push_back(dot);
        break;
    }
    // Reads three components of both operands, so it fits 3-D points alone.
    case 3:
        r = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        break;
    // Stands for kind 4, the componentwise product.
    default:
        for (size_t j = 0; j < a.size(); ++j)
            r.push_back(a[j] * b[j]);
        break;
    }
    return r;
}

// A caller's combination for kind 0, bilinear as every product is: (a0 b1, a1 b0).
void sumAndProduct(const double* a, const double* b, void*, double* out)
{
    // The crossed indices make the order of the operands visible: a = (2, 3) and b = (5, 7) give
    // (14, 15), and swapped operands would give (15, 14).
    out[0] = a[0] * b[1];
    out[1] = a[1] * b[0];
}

double relativeError(const std::vector<double>& got, const std::vector<double>& want)
{
    // Starting size at 1 makes the error absolute for small values and relative for large ones:
    // 0.5 against 0.4 gives 0.1, while 201 against 200 gives 1 / 200 = 0.005. A result with more
    // components than wanted gives INFINITY, which fails every upper bound.
    double size = 1, error = 0;
    for (size_t j = 0; j < want.size(); ++j) {
        size = std::max(size, std::abs(want[j]));
        error = std::max(error, std::abs(got[j] - want[j]));
    }
    return got.size() == want.size() ? error / size : INFINITY;
}

// Form of an operand: polynomial, rational, or rational stored homogeneous.
enum Form
{
    Polynomial,
    Rational,
    Homogeneous
};

ag_spline* operand(int degree, std::vector<double> interior, int dim, Form form, unsigned seed)
{
    // Both non-polynomial forms are built as rational data with the weight stored beside the
    // coordinates. The homogeneous one is then converted in place, which changes how the points
    // are stored but not the curve.
    ag_spline* bs = agMakeSpline(agClampedData(degree, interior, dim, form != Polynomial, seed));
    if (bs && form == Homogeneous)
        ag_bs_to_hom(bs);
    return bs;
}

TEST(agSplineProduct, EveryKindMatchesTheProductOfTheOperandsValues)
{
    struct Case
    {
        const char* name;
        int kind;
        int dimA, dimB;
        Form formA, formB;
    };
    const Case cases[] = {
        {"scalar times vector", 1, 1, 3, Polynomial, Polynomial},
        {"vector times scalar (swapped)", 1, 2, 1, Polynomial, Polynomial},
        {"scalar times rational", 1, 1, 2, Polynomial, Rational},
        {"dot", 2, 3, 3, Polynomial, Polynomial},
        {"dot of rational and homogeneous", 2, 2, 2, Rational, Homogeneous},
        {"cross", 3, 3, 3, Polynomial, Polynomial},
        {"cross of homogeneous", 3, 3, 3, Homogeneous, Rational},
        {"componentwise", 4, 2, 2, Polynomial, Polynomial},
        {"componentwise rational", 4, 2, 2, Rational, Rational},
        {"caller's combination", 0, 2, 2, Polynomial, Rational},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Different knots on the two operands, so that the common refinement counts.
        Owned A(operand(3, {0.3, 0.6}, c.dimA, c.formA, 11));
        Owned B(operand(2, {0.5}, c.dimB, c.formB, 12));
        ASSERT_TRUE(A.bs && B.bs);
        // The last argument is the output dimension that kind 0 needs. The other kinds get the
        // same 2, yet a cross product must still have three components, which the size comparison
        // in relativeError checks.
        Owned R(ag_bs_mult_bs(A.bs, B.bs, c.kind, c.kind == 0 ? sumAndProduct : nullptr, nullptr, 2));
        ASSERT_TRUE(R.bs);
        // The degrees of a product add up: 3 + 2 = 5.
        EXPECT_EQ(R.bs->degree, 5);
        for (int k = 0; k < 100; ++k) {
            // Dividing by 99 puts the first and last of the 100 samples exactly on the ends 0 and
            // 1.
            const double t = k / 99.0;
            const std::vector<double> a = agPosition(A.bs, t), b = agPosition(B.bs, t);
            std::vector<double> want;
            if (c.kind == 0) {
                want.resize(2);
                sumAndProduct(a.data(), b.data(), nullptr, want.data());
            } else {
                // In the swapped case A is the vector and B the scalar, so the arguments change
                // places to bring the scalar first: a = (x, y) and b = (s) give (s x, s y).
                want = c.dimA == 1 || c.kind != 1 ? combine(c.kind, a, b) : combine(1, b, a);
            }
            EXPECT_LT(relativeError(agPosition(R.bs, t), want), 1e-12) << "t = " << t;
        }
    }
}

TEST(agSplineProduct, ShapesOfKnownProducts)
{
    // The constant 2 doubles a curve's points in either order.
    Owned two(agMakeSpline({1, 1, false, {0, 1}, {2, 2}}));
    Owned cubic(agMakeSpline(agClampedData(3, {}, 2, false, 3)));
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "curve first" : "scalar first");
        Owned R(swapped ? ag_bs_times_bs(cubic.bs, two.bs) : ag_bs_times_bs(two.bs, cubic.bs));
        ASSERT_TRUE(R.bs);
        // Degree 4 after the constant's degree 1: the doubled points raised once.
        for (int k = 0; k <= 10; ++k) {
            const std::vector<double> p = agPosition(cubic.bs, k / 10.0), r = agPosition(R.bs, k / 10.0);
            EXPECT_NEAR(r[0], 2 * p[0], 1e-12);
            EXPECT_NEAR(r[1], 2 * p[1], 1e-12);
        }
    }

    // Two cubic Beziers on [0, 1]: a degree-6 Bezier whose ends are the products.
    Owned a(agMakeSpline(agClampedData(3, {}, 1, false, 4)));
    Owned b(agMakeSpline(agClampedData(3, {}, 1, false, 5)));
    Owned ab(ag_bs_times_bs(a.bs, b.bs));
    ASSERT_TRUE(ab.bs);
    EXPECT_EQ(ab.bs->degree, 6);
    EXPECT_EQ(ab.bs->span_count, 1);
    EXPECT_EQ(ab.bs->ctype, AG_BEZIER);
    const auto pa = pointsOf(a.bs), pb = pointsOf(b.bs), pr = pointsOf(ab.bs);
    // A single Bezier span of degree 6 has 6 + 1 control points.
    ASSERT_EQ(pr.size(), 7u);
    // A Bezier curve passes through its end points, so at either end one control point of each
    // operand contributes and the product has no further terms.
    EXPECT_DOUBLE_EQ(pr.front()[0], pa.front()[0] * pb.front()[0]);
    EXPECT_DOUBLE_EQ(pr.back()[0], pa.back()[0] * pb.back()[0]);

    // The cross product of two lines in 3-D is quadratic.
    Owned l1(agMakeSpline({1, 3, false, {0, 1}, {0, 0, 0, 1, 2, 3}}));
    Owned l2(agMakeSpline({1, 3, false, {0, 1}, {1, 0, 0, 0, 1, 1}}));
    Owned cross(ag_bs_mult_bs(l1.bs, l2.bs, 3, nullptr, nullptr, 0));
    ASSERT_TRUE(cross.bs);
    // The lines are (t, 2t, 3t) and (1 - t, t, t), whose cross product is (-t^2, 3t - 4t^2, 3t^2 -
    // 2t).
    EXPECT_EQ(cross.bs->degree, 2);
    EXPECT_EQ(cross.bs->dim, 3);

    // The dot product of a curve with itself is |P(t)|^2.
    Owned curve(agMakeSpline(agClampedData(3, {0.4}, 3, true, 6)));
    // The same object is passed as both operands, and it is evaluated again below, so the product
    // must leave its input's shape alone.
    Owned dot(ag_bs_mult_bs(curve.bs, curve.bs, 2, nullptr, nullptr, 0));
    ASSERT_TRUE(dot.bs);
    EXPECT_EQ(dot.bs->dim, 1);
    for (int k = 0; k <= 20; ++k) {
        const std::vector<double> p = agPosition(curve.bs, k / 20.0);
        EXPECT_NEAR(agPosition(dot.bs, k / 20.0)[0], p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1e-11);
    }
}

TEST(agSplineProduct, RefusesWhatItCannotBuild)
{
    Owned d1(operand(3, {}, 1, Polynomial, 1));
    Owned d2(operand(3, {}, 2, Polynomial, 2));
    Owned d3(operand(3, {}, 3, Polynomial, 3));
    // 17 + 16 = 33 is one degree too many, while 16 + 16 = 32 below must succeed. The pair tests
    // both sides of the limit.
    Owned high(operand(17, {}, 1, Polynomial, 4));
    Owned higher(operand(16, {}, 1, Polynomial, 5));
    struct Case
    {
        const char* name;
        // These pointers are borrowed from the owners above, which stay alive for the whole test.
        ag_spline* a;
        ag_spline* b;
        int kind;
        int outDim;
    };
    const Case cases[] = {
        {"kind 0 without an output dimension", d1.bs, d2.bs, 0, 0},
        {"kind 1 without a scalar", d2.bs, d3.bs, 1, 0},
        {"dot of unequal dimensions", d2.bs, d3.bs, 2, 0},
        {"cross in 2-D", d2.bs, d2.bs, 3, 0},
        {"componentwise of unequal dimensions", d1.bs, d2.bs, 4, 0},
        {"an unknown kind", d1.bs, d1.bs, 5, 0},
        {"degree 33", high.bs, higher.bs, 1, 0},
        {"a missing operand", d1.bs, nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        ag_spline* r = ag_bs_mult_bs(c.a, c.b, c.kind, nullptr, nullptr, c.outDim);
        // EXPECT does not stop the test, so a spline built by mistake is still freed and the
        // remaining cases run.
        EXPECT_EQ(r, nullptr) << c.name;
        if (r)
            ag_db_bs(&r);
    }
    // Degree 32 is the ceiling and still built.
    Owned ceiling(ag_bs_times_bs(higher.bs, higher.bs));
    EXPECT_NE(ceiling.bs, nullptr);
}

TEST(agSplineReciprocal, InvertsAScalarSpline)
{
    Owned four(agMakeSpline({1, 1, false, {0, 1}, {4, 4}}));
    Owned quarter(ag_bs_invert(four.bs));
    ASSERT_TRUE(quarter.bs);
    // A rat of -1 marks homogeneous storage, which suits a reciprocal: 1 / s is the point with
    // numerator 1 and weight s, and no control value has to be divided.
    EXPECT_EQ(quarter.bs->rat, -1);
    for (double t : {0.0, 0.3, 1.0})
        EXPECT_DOUBLE_EQ(agPosition(quarter.bs, t)[0], 0.25);
    // With positive weights, control values above 0 keep the whole spline above 0, because its
    // values are weighted averages of them. The rational forms add the weight instead of 1:
    // homogeneous (-1.5, 0.5), of value -3, becomes (2, 0.5), of value 4.
    for (Form form : {Polynomial, Rational, Homogeneous}) {
        Owned s(operand(3, {0.5}, 1, form, 7));
        // Keep the values away from 0.
        for (ag_cnode* n = s.bs->node0; n; n = n->next)
            n->Pw[0] = std::abs(n->Pw[0]) + (form == Polynomial ? 1 : n->Pw[1]);
        Owned r(ag_bs_invert(s.bs));
        ASSERT_TRUE(r.bs);
        for (int k = 0; k <= 20; ++k)
            EXPECT_NEAR(agPosition(r.bs, k / 20.0)[0], 1 / agPosition(s.bs, k / 20.0)[0], 1e-12) << form;
    }
    // A point with two components has no reciprocal, so the call must return null.
    Owned plane(operand(2, {}, 2, Polynomial, 8));
    EXPECT_EQ(ag_bs_invert(plane.bs), nullptr);
}

TEST(agSplineSum, SumsAndDifferencesMatchTheOperands)
{
    struct Case
    {
        const char* name;
        int kind;
        int degreeA, degreeB;
        Form formA, formB;
    };
    // Kind 1 adds and kind 2 subtracts. A difference depends on the order of its operands, so the
    // higher degree is tried on either side; a sign lost while matching the degrees would show.
    const Case cases[] = {
        {"sum of polynomials", 1, 3, 2, Polynomial, Polynomial},
        {"difference, first of higher degree", 2, 3, 1, Polynomial, Polynomial},
        {"difference, second of higher degree", 2, 1, 3, Polynomial, Polynomial},
        {"polynomial plus rational", 1, 2, 3, Polynomial, Rational},
        {"rational minus homogeneous", 2, 3, 2, Rational, Homogeneous},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The interior knots 0.25 and 0.7 against 0.5 have nothing in common, so a sum also needs
        // a common knot vector before points can be combined.
        Owned A(operand(c.degreeA, {0.25, 0.7}, 2, c.formA, 21));
        Owned B(operand(c.degreeB, {0.5}, 2, c.formB, 22));
        Owned R(ag_bs_add_bs(A.bs, B.bs, c.kind, nullptr, nullptr));
        ASSERT_TRUE(R.bs);
        for (int k = 0; k < 100; ++k) {
            const double t = k / 99.0;
            const std::vector<double> a = agPosition(A.bs, t), b = agPosition(B.bs, t);
            std::vector<double> want{a[0] + (c.kind == 1 ? b[0] : -b[0]), a[1] + (c.kind == 1 ? b[1] : -b[1])};
            EXPECT_LT(relativeError(agPosition(R.bs, t), want), 1e-12) << "t = " << t;
        }
    }
    Owned A(operand(3, {0.5}, 2, Polynomial, 23));
    Owned zero(ag_bs_minus_bs(A.bs, A.bs));
    ASSERT_TRUE(zero.bs);
    // Equal doubles subtract to exactly 0, so no tolerance is needed here.
    for (const auto& p : pointsOf(zero.bs))
        EXPECT_EQ(p, std::vector<double>(2, 0.0));
    // A 3-D spline cannot be added to the 2-D one.
    Owned other(operand(3, {}, 3, Polynomial, 24));
    EXPECT_EQ(ag_bs_add_bs(A.bs, other.bs, 1, nullptr, nullptr), nullptr);
}

TEST(agSplineSum, RationalWeights)
{
    // The same weights are kept.
    Owned A(operand(2, {0.5}, 2, Rational, 31));
    Owned B(operand(2, {0.5}, 2, Rational, 32));
    // Both splines have the same degree and knots, so their chains are equally long and testing a
    // alone ends the walk for both. Index 2 is the weight of a 2-D point.
    for (ag_cnode *a = A.bs->node0, *b = B.bs->node0; a; a = a->next, b = b->next)
        b->Pw[2] = a->Pw[2];
    Owned same(ag_bs_add_bs(A.bs, B.bs, 1, nullptr, nullptr));
    ASSERT_TRUE(same.bs);
    // The degree tells which way was taken: multiplying the weights would raise it to 2 + 2 = 4,
    // and adding points over a common weight keeps 2.
    EXPECT_EQ(same.bs->degree, 2);
    std::vector<double> weights;
    for (const auto& p : pointsOf(same.bs))
        weights.push_back(p.back());
    // Bezier spans of the operands' weights, knot 0.5 doubled: first, last and the
    // end points of each span keep their weights.
    const auto pa = pointsOf(A.bs);
    EXPECT_DOUBLE_EQ(weights.front(), pa.front().back());
    EXPECT_DOUBLE_EQ(weights.back(), pa.back().back());
    // The sum has more control points than A, so their weights cannot be paired one by one. The
    // weights are taken out as scalar splines and compared as functions of the parameter.
    Owned wA(AGI_bs_values(A.bs, 2, 1));
    Owned wSame(AGI_bs_values(same.bs, 2, 1));
    for (int k = 0; k <= 10; ++k)
        EXPECT_NEAR(agPosition(wSame.bs, k / 10.0)[0], agPosition(wA.bs, k / 10.0)[0], 1e-13) << k;

    // Different weights: the weights of the sum are wA * wB.
    Owned C(operand(2, {}, 2, Rational, 33));
    Owned D(operand(1, {}, 2, Rational, 34));
    Owned sum(ag_bs_add_bs(C.bs, D.bs, 1, nullptr, nullptr));
    ASSERT_TRUE(sum.bs);
    EXPECT_EQ(sum.bs->rat, -1);
    Owned wC(AGI_bs_values(C.bs, 2, 1));
    Owned wD(AGI_bs_values(D.bs, 2, 1));
    Owned wSum(AGI_bs_values(sum.bs, 2, 1));
    for (int k = 0; k <= 10; ++k) {
        const double t = k / 10.0;
        // Follows from the common denominator: a / wA + b / wB = (a wB + b wA) / (wA wB). Weights
        // 2 and 0.5 at some t give 1.
        EXPECT_NEAR(agPosition(wSum.bs, t)[0], agPosition(wC.bs, t)[0] * agPosition(wD.bs, t)[0], 1e-12) << t;
    }
}

TEST(agSplineDerivative, EvaluatesLikeTheFirstDerivative)
{
    struct Case
    {
        const char* name;
        int degree;
        std::vector<double> interior;
        Form form;
        // How many splines the derivative is split into. A knot as often repeated as the degree
        // leaves just a continuous curve, so the derivative may jump there and a new piece begins;
        // the simple knot 0.8 causes no split.
        int pieces;
    };
    // A random quadratic with a double knot has a corner there.
    const Case cases[] = {
        {"cubic", 3, {0.3, 0.6}, Polynomial, 1},
        {"quadratic with a double knot", 2, {0.4, 0.4, 0.8}, Polynomial, 2},
        {"quintic", 5, {0.5}, Polynomial, 1},
        {"rational cubic", 3, {0.5}, Rational, 1},
        {"rational cubic with a triple knot", 3, {0.5, 0.5, 0.5}, Rational, 2},
        {"homogeneous quadratic", 2, {0.3}, Homogeneous, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned S(operand(c.degree, c.interior, 2, c.form, 41));
        Owned D(ag_bs_der(S.bs));
        ASSERT_TRUE(D.bs);
        std::vector<ag_spline*> pieces{D.bs};
        // The pieces form a ring, so the walk ends on meeting the first one again, not on null.
        for (ag_spline* p = D.bs->next; p != D.bs; p = p->next)
            pieces.push_back(p);
        EXPECT_EQ(int(pieces.size()), c.pieces);
        for (int k = 0; k < 100; ++k) {
            const double t = k / 99.0;
            double P[2], D1[2], range[2];
            ag_eval_bs_1(S.bs, P, D1, t);
            // The search below accepts t strictly before a piece's end, so t = 1 matches no piece
            // and falls back to the last. No k / 99 equals 0.4 or 0.5, so no sample lands on a
            // jump, where the derivative has two values.
            ag_spline* piece = pieces.back();
            for (ag_spline* p : pieces)
                if (ag_domain_bs(p, range) == 0 && t < range[1]) {
                    piece = p;
                    break;
                }
            EXPECT_LT(relativeError(agPosition(piece, t), {D1[0], D1[1]}), 1e-12) << "t = " << t;
        }
    }
}

TEST(agSplineDerivative, KnownShapes)
{
    // Knots number points + degree - 1, here 4 + 3 - 1 = 6, and the points are stored flat, two
    // values each.
    Owned cubic(agMakeSpline({3, 2, false, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 2, 3, 1, 4, 0}}));
    Owned d(ag_bs_der(cubic.bs));
    ASSERT_TRUE(d.bs);
    EXPECT_EQ(d.bs->degree, 2);
    // The control points are 3 (P[i+1] - P[i]): 3 ((1, 2) - (0, 0)) = (3, 6), then 3 (2, -1) = (6,
    // -3) and 3 (1, -1) = (3, -3).
    const std::vector<std::vector<double>> want{{3, 6}, {6, -3}, {3, -3}};
    EXPECT_EQ(pointsOf(d.bs), want);

    // A polyline with a corner: two linked lines of the two slopes.
    Owned polyline(agMakeSpline({1, 2, false, {0, 1, 2}, {0, 0, 1, 0, 1, 2}}));
    Owned lines(ag_bs_der(polyline.bs));
    ASSERT_TRUE(lines.bs);
    ag_spline* second = lines.bs->next;
    // Stops here if there is one piece alone, as its next is itself and the checks below would
    // compare it with itself.
    ASSERT_NE(second, lines.bs);
    EXPECT_EQ(second->next, lines.bs);
    EXPECT_EQ(second->prev, lines.bs);
    // The slopes are (1, 0) - (0, 0) and (1, 2) - (1, 0), each over a knot interval of length 1.
    // Each constant slope is stored as two equal points.
    const std::vector<std::vector<double>> first{{1, 0}, {1, 0}}, then{{0, 2}, {0, 2}};
    EXPECT_EQ(pointsOf(lines.bs), first);
    EXPECT_EQ(pointsOf(second), then);
    double range[2];
    ag_domain_bs(second, range);
    // A piece keeps the parameters of the curve it came from and does not restart at 0.
    EXPECT_EQ(range[0], 1);
    EXPECT_EQ(range[1], 2);
}

TEST(agSplineContinuity, Codes)
{
    // The only interior knot is simple: continuous without evaluating.
    Owned smooth(agMakeSpline(agClampedData(3, {0.5}, 2, false, 51)));
    // A cubic with a triple knot at a corner.
    Owned corner(agMakeSpline({3, 2, false, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                               {0, 0, 1, 0, 2, 0, 3, 0, 3, 1, 3, 2, 3, 3}}));
    // The same knots with the tangents matched.
    Owned joined(agMakeSpline({3, 2, false, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                               {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 1, 6, 3}}));
    // A bend of atan(0.1) between the tangents.
    Owned bent(agMakeSpline({3, 2, false, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                             {0, 0, 1, 0, 2, 0, 3, 0, 4, 0.1, 5, 0.2, 6, 0.3}}));
    struct Case
    {
        const char* name;
        ag_spline* bs;
        int mode;
        double tol;
        int want;
    };
    // At the knot 1 the bent curve leaves along (1, 0.1) after arriving along (1, 0), an angle of
    // about 0.0997: within 0.3, beyond 0.05. The first derivatives differ by 3 * 0.1 = 0.3, so the
    // parametric mode 0 reports a break at a tolerance of 1e-3.
    const Case cases[] = {
        {"simple knot", smooth.bs, 0, 0, 1},
        {"corner", corner.bs, 0, 0, 0},
        {"corner by angle", corner.bs, 1, 0.1, 0},
        {"a bend within the angle", bent.bs, 1, 0.3, 1},
        {"a bend beyond the angle", bent.bs, 1, 0.05, 0},
        {"a bend is no parametric C1", bent.bs, 0, 1e-3, 0},
        {"matched tangents", joined.bs, 0, 1e-12, 1},
        {"bad mode", smooth.bs, 2, 0, -3},
        {"negative tolerance", smooth.bs, 0, -1, -2},
        {"angle of pi/2", smooth.bs, 1, M_PI / 2, -2},
    };
    for (const Case& c : cases) {
        // The check starts from the spline's current node, and a failing one leaves it at the
        // break. Several cases share a spline, so the node is put back before every call.
        c.bs->node = c.bs->node0;
        EXPECT_EQ(ag_q_bs_c1(c.bs, c.mode, c.tol), c.want) << c.name;
        if (c.want == 1) {
            EXPECT_EQ(c.bs->node, c.bs->node0) << c.name;
        }
    }
    corner.bs->node = corner.bs->node0;
    ASSERT_EQ(ag_q_bs_c1(corner.bs, 0, 0), 0);
    // The node is left at the failing knot, so a caller can read where the break is.
    EXPECT_EQ(*corner.bs->node->t, 1);
    // Mode -1 on a rational spline leaves node at the failing knot of the spline itself.
    ag_bs_make_rat(corner.bs);
    corner.bs->node = corner.bs->node0;
    ASSERT_EQ(ag_q_bs_c1(corner.bs, -1, 0), 0);
    EXPECT_EQ(*corner.bs->node->t, 1);
    // A node past the domain.
    corner.bs->node = corner.bs->noden;
    // An error code of its own, distinct from 0 for a break.
    EXPECT_EQ(ag_q_bs_c1(corner.bs, 0, 0), -1);
}

} // namespace
