/*
 * Checks the spline evaluators against independent answers: a basis recurrence, repeated
 * interpolation, difference quotients and numbers worked by hand. Most tests draw a spline with
 * clamped(), turn it into a node chain with agMakeSpline, evaluate it into an Outputs chain and
 * compare with expectNear, whose tolerance scales() sets for each order. The state to watch is
 * bs->node, the current span: ag_eval_bs leaves it on the span it used, while ag_eval_span and its
 * relatives evaluate on whichever span it names, so they follow a call or an assignment that sets
 * it. ag_eval_bs and ag_eval_crv return 1 inside the domain and 0 outside, the span cores return 0
 * for success, and failures are negative.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Vectors = std::vector<std::vector<double>>;

// Room for orders 0..nd of dim coordinates, as a chain of points.
class Outputs
{
public:
    // Every coordinate starts at -7, so a test can tell an order that was never written from one
    // that was. The two vectors are sized here and not resized later, which keeps the addresses
    // stored in the chain valid.
    Outputs(int nd, int dim) : m_values(std::size_t(nd + 1), std::vector<double>(std::size_t(dim), -7.0)), m_chain(std::size_t(nd + 1))
    {
        for (int k = 0; k <= nd; ++k) {
            m_chain[std::size_t(k)].point = m_values[std::size_t(k)].data();
            m_chain[std::size_t(k)].next = k < nd ? &m_chain[std::size_t(k + 1)] : nullptr;
            m_chain[std::size_t(k)].prev = k > 0 ? &m_chain[std::size_t(k - 1)] : nullptr;
        }
    }
    ag_cpoint* chain() { return m_chain.data(); }
    const Vectors& values() const { return m_values; }
    std::vector<double*> pointers()
    {
        std::vector<double*> p;
        for (auto& v : m_values)
            p.push_back(v.data());
        return p;
    }

private:
    Vectors m_values;
    // Each record points into m_values and at its neighbours in this vector. A copied Outputs
    // would keep pointers to the storage of its source, so use one in place and copy values()
    // instead.
    std::vector<ag_cpoint> m_chain;
};

// Clamped splines of the cases: knots of the node chain, m + n points.
agSplineData clamped(int degree, std::vector<double> interior, double a, double b, int dim, bool rational,
                     unsigned seed)
{
    // Each end knot is repeated degree times, one fewer than in the common textbook vector. Degree
    // 3 with interior {1, 2, 3} on [0, 4] gives the nine knots 0 0 0 1 2 3 4 4 4, four spans and
    // seven points.
    agSplineData s{degree, dim, rational, {}, {}};
    s.knots.assign(std::size_t(degree), a);
    s.knots.insert(s.knots.end(), interior.begin(), interior.end());
    s.knots.insert(s.knots.end(), std::size_t(degree), b);
    std::mt19937 random(seed);
    // Weights between 0.5 and 2 keep the denominator of a rational spline well above zero inside
    // the domain. The weight follows the coordinates of its point, and the coordinates are not
    // multiplied by it.
    std::uniform_real_distribution<double> coordinate(-3, 3), weight(0.5, 2);
    for (int i = 0; i < degree + s.spans(); ++i) {
        for (int c = 0; c < dim; ++c)
            s.points.push_back(coordinate(random));
        if (rational)
            s.points.push_back(weight(random));
    }
    return s;
}

struct EvalCase
{
    std::string name;
    agSplineData spline;
};

// Twenty-four cases, each with its own seed so that no two share a point sequence. The non-uniform
// ones hold a double knot (1.7) and a triple one (0.9), so spans of no length are covered as well.
std::vector<EvalCase> evalCases()
{
    std::vector<EvalCase> cases;
    unsigned seed = 1;
    for (bool rational : {false, true})
        for (int dim = 1; dim <= 3; ++dim) {
            const std::string tail = std::string(rational ? " rational" : "") + " in " + std::to_string(dim) + "-D";
            cases.push_back({"uniform cubic" + tail, clamped(3, {1, 2, 3}, 0, 4, dim, rational, seed++)});
            cases.push_back({"non-uniform cubic" + tail,
                             clamped(3, {0.3, 1.7, 1.7, 2.2, 3.9}, -0.5, 4.25, dim, rational, seed++)});
            cases.push_back({"uniform quintic" + tail, clamped(5, {1, 2, 3, 4}, 0, 5, dim, rational, seed++)});
            cases.push_back({"non-uniform quintic" + tail,
                             clamped(5, {0.05, 0.9, 0.9, 0.9, 2.5, 2.6}, 0, 3, dim, rational, seed++)});
        }
    return cases;
}

// 200 parameters: every knot, both ends, and the rest spread over the domain.
std::vector<double> parameters(const agSplineData& s)
{
    // Skips the repeated end knots but for one at each end: for 0 0 0 1 2 3 4 4 4 and degree 3 the
    // range is 0 1 2 3 4. A multiple interior knot stays in as often as it occurs.
    std::vector<double> t(s.knots.begin() + s.degree - 1, s.knots.end() - s.degree + 1);
    const double a = t.front(), b = t.back();
    const int rest = 200 - int(t.size());
    // The shift by 0.37 keeps these strictly between the ends: the first lies 0.63 / rest of the
    // way along and the last falls 0.37 / rest short of b.
    for (int i = 1; i <= rest; ++i)
        t.push_back(a + (b - a) * (i - 0.37) / rest);
    return t;
}

// The largest magnitude of each order over the reference's values, for
// relative tolerances.
std::vector<double> scales(const std::vector<Vectors>& all)
{
    // Starting at 1 sets a floor: where the values of an order are small the tolerance becomes
    // absolute, and a reference of zero does not demand an exact match.
    std::vector<double> scale(all.front().size(), 1.0);
    for (const Vectors& v : all)
        for (std::size_t k = 0; k < v.size(); ++k)
            for (double x : v[k])
                scale[k] = std::max(scale[k], std::fabs(x));
    return scale;
}

// The sizes of want set the loops, so got may hold more coordinates than are compared, but scale
// needs an entry for each order of want. A failed ASSERT_NEAR leaves this helper and not the test
// that called it.
void expectNear(const Vectors& got, const Vectors& want, const std::vector<double>& scale, double tolerance,
                const std::string& what)
{
    for (std::size_t k = 0; k < want.size(); ++k)
        for (std::size_t i = 0; i < want[k].size(); ++i)
            ASSERT_NEAR(got[k][i], want[k][i], tolerance * scale[k]) << what << ", order " << k << ", coordinate " << i;
}

TEST(agEval, AgreesWithTheBasisRecurrence)
{
    for (const EvalCase& c : evalCases()) {
        ag_spline* bs = agMakeSpline(c.spline);
        ASSERT_NE(bs, nullptr) << c.name;
        const std::vector<double> ts = parameters(c.spline);
        // The references for all parameters come first, because the tolerance of each order
        // depends on its largest value over the whole curve and not on the value at one parameter.
        std::vector<Vectors> references;
        for (double t : ts)
            references.push_back(agReferenceEval(c.spline, t, 3));
        const std::vector<double> scale = scales(references);
        for (std::size_t i = 0; i < ts.size(); ++i) {
            Outputs out(3, c.spline.dim);
            ASSERT_EQ(ag_eval_bs(ts[i], 3, bs, out.chain()), 1) << c.name << " at " << ts[i];
            expectNear(out.values(), references[i], scale, 1e-12, c.name + " at t = " + std::to_string(ts[i]));
        }
        ag_db_bs(&bs);
    }
}

// Central differences with step halving, extrapolated: an independent check of
// the derivatives away from the knots.
TEST(agEval, DerivativesAgreeWithDifferences)
{
    for (const EvalCase& c : evalCases()) {
        ag_spline* bs = agMakeSpline(c.spline);
        const std::vector<double>& k = c.spline.knots;
        std::vector<Vectors> all;
        std::vector<double> ts;
        // The loop visits the spans of the domain. Those of 0.1 or less are passed over, such as
        // the one from 0 to 0.05. In the rest, 0.41 of the way along is at least 0.041 from either
        // knot, so a step of 1e-3 stays within one polynomial piece.
        for (std::size_t j = std::size_t(c.spline.degree - 1); j + c.spline.degree < k.size(); ++j)
            if (k[j + 1] - k[j] > 0.1)
                ts.push_back(k[j] + 0.41 * (k[j + 1] - k[j]));
        for (double t : ts)
            all.push_back(agReferenceEval(c.spline, t, 3));
        const std::vector<double> scale = scales(all);
        auto at = [&](double t) {
            Outputs out(3, c.spline.dim);
            ag_eval_bs(t, 3, bs, out.chain());
            return out.values();
        };
        for (double t : ts) {
            const Vectors centre = at(t);
            const double h = 1e-3;
            for (int order = 1; order <= 3; ++order) {
                // An order is checked against differences of the order below it, both taken from
                // the evaluator itself. The reference values serve here just to set the scale.
                auto difference = [&](double step) {
                    const Vectors up = at(t + step), down = at(t - step);
                    std::vector<double> d(std::size_t(c.spline.dim));
                    for (int i = 0; i < c.spline.dim; ++i)
                        d[std::size_t(i)] = (up[std::size_t(order - 1)][std::size_t(i)] -
                                             down[std::size_t(order - 1)][std::size_t(i)]) / (2 * step);
                    return d;
                };
                const std::vector<double> coarse = difference(h), fine = difference(h / 2);
                for (int i = 0; i < c.spline.dim; ++i) {
                    // The error of a central difference starts with a term in h squared, which
                    // halving the step divides by four, so this combination cancels it. For t^3
                    // the two estimates are 3t^2 + h^2 and 3t^2 + h^2 / 4, and the result is
                    // exactly 3t^2.
                    const double extrapolated = (4 * fine[std::size_t(i)] - coarse[std::size_t(i)]) / 3;
                    EXPECT_NEAR(centre[std::size_t(order)][std::size_t(i)], extrapolated, 1e-7 * scale[std::size_t(order)])
                        << c.name << " order " << order << " at " << t;
                }
            }
        }
        ag_db_bs(&bs);
    }
}

TEST(agEval, OneSpanAgreesWithRepeatedInterpolation)
{
    for (bool rational : {false, true})
        for (int degree : {1, 2, 3, 5}) {
            // With no interior knots the spline is a single Bezier span over [-1, 2], so its
            // points are the control points that agBezierEval interpolates. Both ends of the span
            // are among the parameters.
            agSplineData s = clamped(degree, {}, -1, 2, 3, rational, unsigned(degree * 7 + rational));
            ag_spline* bs = agMakeSpline(s);
            const std::string name = std::to_string(degree) + (rational ? " rational" : "");
            for (double t : {-1.0, -0.3, 0.5, 1.25, 2.0}) {
                Outputs out(3, 3);
                ASSERT_EQ(ag_eval_bs(t, 3, bs, out.chain()), 1);
                const Vectors want = agBezierEval(s, -1, 2, t, 3);
                expectNear(out.values(), want, scales({want}), 1e-12, "degree " + name);
                Outputs span(3, 3);
                ASSERT_EQ(ag_eval_span(t, 3, bs, span.chain()), 0);
                // The comparison is exact: on a spline of one span, finding the span first must
                // not change a single bit of the result.
                EXPECT_EQ(span.values(), out.values()) << "the span core alone";
            }
            ag_db_bs(&bs);
        }
}

TEST(agEval, KnotsAndDomainEndsPickTheirSpans)
{
    const agSplineData s = clamped(2, {1, 2, 2, 3}, 0, 4, 1, false, 3);
    ag_spline* bs = agMakeSpline(s);
    // The knots are 0 0 1 2 2 3 4 4. All rows run on the same spline, so each starts from the span
    // the row before left current, and the search has to go forwards, backwards and over several
    // spans, as from 4 back to 2.5. The domain end 4 belongs to the span that starts at 3.
    struct Case
    {
        double t;
        double start;  // the knot the span used starts at
        int inside;
    } cases[] = {{0, 0, 1}, {0.5, 0, 1}, {1, 1, 1}, {2, 2, 1}, {1.5, 1, 1}, {1, 1, 1},
                 {3, 3, 1}, {4, 3, 1},   {2.5, 2, 1}, {-1, 0, 0}, {5, 3, 0}, {2, 2, 1}};
    for (const Case& c : cases) {
        Outputs out(1, 1);
        EXPECT_EQ(ag_eval_bs(c.t, 1, bs, out.chain()), c.inside) << c.t;
        EXPECT_EQ(*bs->node->t, c.start) << "t = " << c.t;
        // This compares addresses, not numbers. Equal knots share one stored double, so differing
        // pointers show that the node picked at t = 2 is the second of the pair, where the span
        // [2, 3] begins.
        EXPECT_NE(bs->node->next->t, bs->node->t) << "a span of positive length";
        // The slope tells the spans apart where the value can't: a quadratic is continuous at its
        // double knot 2, but its slope may jump there, so using the span on the left would show.
        const Vectors want = agReferenceEval(s, c.t, 1);
        EXPECT_NEAR(out.values()[1][0], want[1][0], 1e-12) << "the slope of that span, t = " << c.t;
    }
    ag_db_bs(&bs);
}

TEST(agEval, OutsideTheDomainOpenContinuesClosedWraps)
{
    const agSplineData s = clamped(3, {1, 2}, 0, 3, 2, true, 11);
    ag_spline* bs = agMakeSpline(s);
    Outputs below(2, 2);
    // Returning 0 is not a failure: the outputs are still filled, from the polynomial piece of the
    // nearest end span carried on past its knot.
    EXPECT_EQ(ag_eval_bs(-0.75, 2, bs, below.chain()), 0);
    const Vectors continued = agReferenceEval(s, -0.75, 2);
    expectNear(below.values(), continued, scales({continued}), 1e-12, "the first span continued");
    Outputs above(2, 2);
    EXPECT_EQ(ag_eval_bs(3.5, 2, bs, above.chain()), 0);
    const Vectors last = agReferenceEval(s, 3.5, 2);
    expectNear(above.values(), last, scales({last}), 1e-12, "the last span continued");

    // Marking the same spline as closed changes how the parameter is treated and nothing of its
    // points. The period is the domain length 3, so -0.75 becomes 2.25, which counts as inside.
    bs->form = 1;
    Outputs wrapped(2, 2);
    EXPECT_EQ(ag_eval_bs(-0.75, 2, bs, wrapped.chain()), 1);
    const Vectors inside = agReferenceEval(s, 2.25, 2);
    expectNear(wrapped.values(), inside, scales({inside}), 1e-12, "wrapped by one period");

    // From here bs is part of crv, and deleting the curve is the only release. Two periods of 3
    // come off 7.5 to give 1.5.
    ag_curve* crv = agMakeCurve({bs}, 1);
    double t = 7.5;
    EXPECT_EQ(ag_set_crv_t(crv, &t), 1);
    EXPECT_DOUBLE_EQ(t, 1.5) << "the wrapped parameter is written back";
    ag_delete(&crv);
}

TEST(agEval, OrdersAboveTheDegree)
{
    for (bool rational : {false, true}) {
        const agSplineData s = clamped(2, {1}, 0, 2, 2, rational, 17);
        ag_spline* bs = agMakeSpline(s);
        const std::string name = rational ? "rational" : "polynomial";
        Outputs out(5, 2);
        ASSERT_EQ(ag_eval_bs(0.6, 5, bs, out.chain()), 1);
        const Vectors want = agReferenceEval(s, 0.6, 5);
        expectNear(out.values(), want, scales({want}), 1e-12, name);
        // A polynomial of degree 2 has third and higher derivatives of exactly zero. A rational
        // curve is a quotient whose derivatives go on, so for it the comparison with the reference
        // has to do.
        if (!rational) {
            for (int k = 3; k <= 5; ++k)
                EXPECT_EQ(out.values()[std::size_t(k)], std::vector<double>(2, 0.0)) << name << " order " << k;
        }

        // Before the division the weight is one more polynomial coordinate, hence the width of 3,
        // and orders above the degree vanish for both kinds. The call below relies on the span
        // ag_eval_bs(0.6, ...) has just made current.
        const int width = rational ? 3 : 2;
        Outputs homogeneous(5, width);
        ASSERT_EQ(ag_eval_hspan(0.6, 5, bs, homogeneous.chain()), 0);
        for (int k = 3; k <= 5; ++k)
            EXPECT_EQ(homogeneous.values()[std::size_t(k)], std::vector<double>(std::size_t(width), 0.0))
                << name << " order " << k;
        ag_db_bs(&bs);
    }
}

TEST(agEval, HomogeneousValuesWhicheverTheStoredForm)
{
    const agSplineData s = clamped(2, {}, 0, 1, 2, true, 23);
    ag_spline* stored = agMakeSpline(s);  // rat 1: coordinates, then the weight
    ag_spline* homogeneous = agMakeSpline(s);
    // From node0 to the end of the chain there is one node for each point, m + n in all.
    // Multiplying the coordinates but not the weight turns (x, y, w) into (xw, yw, w), the layout
    // that rat -1 announces.
    for (ag_cnode* n = homogeneous->node0; n; n = n->next)
        for (int i = 0; i < 2; ++i)
            n->Pw[i] *= n->Pw[2];
    homogeneous->rat = -1;
    Outputs a(1, 3), b(1, 3), euclid(1, 2);
    ASSERT_EQ(ag_eval_hspan(0.3, 1, stored, a.chain()), 0);
    ASSERT_EQ(ag_eval_hspan(0.3, 1, homogeneous, b.chain()), 0);
    for (int k = 0; k <= 1; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a.values()[std::size_t(k)][std::size_t(i)], b.values()[std::size_t(k)][std::size_t(i)], 1e-14);
    // The Euclidean evaluator must do the division itself here: its result has two coordinates,
    // each equal to the homogeneous one over the weight w.
    ASSERT_EQ(ag_eval_span(0.3, 1, homogeneous, euclid.chain()), 0);
    const double w = a.values()[0][2];
    EXPECT_NEAR(euclid.values()[0][0], a.values()[0][0] / w, 1e-14);
    EXPECT_EQ(stored->rat, 1) << "nothing of the spline changed";
    EXPECT_EQ(stored->dim, 2);
    ag_db_bs(&stored);
    ag_db_bs(&homogeneous);
}

// A linear span from weight 1 to weight -1: the weight vanishes at its middle.
ag_spline* vanishingWeight(int rat)
{
    // Both layouts describe the same curve: a stored 3 with weight -1 and a stored -3 mean the
    // same homogeneous coordinate. At t the numerator is 2 - 5t and the weight 1 - 2t, so at 0.5
    // it is -0.5 over zero, while at 0.25 the weight is 0.5.
    ag_spline* bs = ag_bld_bs_kn(1, nullptr, nullptr, 0, 1, 1, rat, 0, 1);
    bs->node0->Pw[0] = 2;
    bs->node0->Pw[1] = 1;
    bs->noden->Pw[0] = rat == 1 ? 3 : -3;
    bs->noden->Pw[1] = -1;
    return bs;
}

TEST(agEval, ZeroWeight)
{
    for (int rat : {1, -1}) {
        ag_spline* bs = vanishingWeight(rat);
        double P[1];
        EXPECT_EQ(ag_eval_span_0(bs, P, 0.5), -1) << "rat " << rat;
        // The temporary Outputs lives until the call expression ends, so its chain is valid for as
        // long as the evaluator writes to it.
        EXPECT_EQ(ag_eval_bs(0.5, 0, bs, Outputs(0, 1).chain()), -1);
        EXPECT_EQ(ag_eval_span_0(bs, P, 0.25), 0);
        ag_db_bs(&bs);
    }
    // In power form: a_0 + a_1 u with a homogeneous (2, 1) and (-4, -2): weight
    // 1 - 2u, zero at u = 0.5, where the values stay homogeneous.
    ag_spline* power = ag_bld_bs_kn(1, nullptr, nullptr, AG_POWER01, 1, 1, -1, 0, 1);
    power->node0->Pw[0] = 2;
    power->node0->Pw[1] = 1;
    power->noden->Pw[0] = -4;
    power->noden->Pw[1] = -2;
    Outputs out(0, 1);
    // The power form differs from the span core here: a weight of zero is no error for it, the
    // return is 0 and the value is left undivided.
    EXPECT_EQ(ag_eval_pow(0.5, 0, power, out.chain()), 0);
    EXPECT_EQ(out.values()[0][0], 0.0) << "2 - 4 u, not divided";
    EXPECT_EQ(ag_eval_pow(0.25, 0, power, out.chain()), 0);
    EXPECT_DOUBLE_EQ(out.values()[0][0], 2.0) << "(2 - 1) / (1 - 0.5)";
    ag_db_bs(&power);
}

TEST(agEval, NearlyEqualKnotsUseAlphaOne)
{
    // A quadratic whose first span is [0, 1e-17]: shorter than the machine tolerance.
    ag_spline* bs = ag_bld_bs_kn(1, nullptr, nullptr, 0, 2, 2, 0, 0, 1);
    *bs->node0->next->t = 1e-17;
    const double points[] = {1, 2, 4, 8};
    int k = 0;
    for (ag_cnode* n = bs->node0; n; n = n->next)
        n->Pw[0] = points[k++];
    // The span functions do not search, so the test chooses the span by hand: first the tiny one,
    // then its right neighbour.
    bs->node = bs->node0;
    double P[1], D[1];
    EXPECT_EQ(ag_eval_span_1(bs, P, D, 0.0), 0);
    // Dividing by a length of 1e-17 could blow the derivative up, so at this point it is only
    // asked to be finite. The value is compared below.
    EXPECT_TRUE(std::isfinite(P[0]) && std::isfinite(D[0]));
    bs->node = bs->node0->next;
    double Q[1];
    EXPECT_EQ(ag_eval_span_0(bs, Q, 1e-17), 0);
    // The neighbour starts at the second point, so Q is 2 but for rounding, while the exact curve
    // begins at 1. Agreement means that the tiny span gives the value at its end: with an alpha of
    // one, each interpolation over it takes the later point.
    EXPECT_NEAR(P[0], Q[0], 1e-12) << "the tiny span meets its neighbour";
    ag_db_bs(&bs);
}

TEST(agEval, UnitIntervalSpanPutsItsKnotsBack)
{
    agSplineData s = clamped(3, {}, 2, 5, 2, false, 29);
    ag_spline* bs = agMakeSpline(s);
    // This type is evaluated over [0, 1] whatever its knots say, here 2 and 5. The addresses of
    // both knots are kept so that the checks below can see that the numbers and the sharing
    // between nodes are as before the call.
    bs->ctype = AG_BEZIER01;
    const double* start = bs->node0->t;
    const double* end = bs->noden->t;
    Outputs out(2, 2);
    EXPECT_EQ(ag_eval_Bez(0.25, 2, bs, out.chain()), 1);
    // The same control points taken over [0, 1], so the derivatives expected are those with
    // respect to the unit parameter and not to the span's own.
    const Vectors want = agBezierEval(s, 0, 1, 0.25, 2);
    expectNear(out.values(), want, scales({want}), 1e-12, "over the unit interval");
    EXPECT_EQ(*start, 2.0);
    EXPECT_EQ(*end, 5.0);
    EXPECT_EQ(bs->node0->prev->t, start) << "still shared";
    EXPECT_EQ(bs->noden->next->next->t, end);
    EXPECT_EQ(ag_eval_Bez(1.5, 0, bs, out.chain()), 0) << "outside the unit interval";
    // With this type the domain is the knot interval [2, 5] again, so 3 is inside and 1.5 is not.
    bs->ctype = AG_BEZIER;
    EXPECT_EQ(ag_eval_Bez(3, 0, bs, out.chain()), 1) << "over its own knots";
    EXPECT_EQ(ag_eval_Bez(1.5, 0, bs, out.chain()), 0);
    EXPECT_EQ(ag_eval_Bez(0.5, 0, nullptr, out.chain()), -2);
    ag_db_bs(&bs);
}

// The power coefficients of a Bezier span: a_k = C(m, k) sum_i (-1)^(k-i) C(k, i) b_i.
ag_spline* toPower(const agSplineData& bezier, int ctype, double t0, double t1)
{
    const int m = bezier.degree, size = bezier.pointSize();
    // A rational result is marked -1 because the coefficients are computed from homogeneous
    // points. Node k of the chain, counted from node0, receives the coefficient a_k.
    ag_spline* bs = ag_bld_bs_kn(bezier.dim, nullptr, nullptr, ctype, m, 1, bezier.rational ? -1 : 0, 0, 1);
    *bs->node0->t = t0;
    *bs->noden->t = t1;
    int k = 0;
    for (ag_cnode* n = bs->node0; n; n = n->next, ++k)
        for (int c = 0; c < size; ++c) {
            double a = 0;
            for (int i = 0; i <= k; ++i) {
                // The input stores plain coordinates, so they are multiplied by their weight
                // first. The weight column, where c equals dim, is taken as it is.
                double b = bezier.points[std::size_t(i * size + c)];
                if (bezier.rational && c < bezier.dim)
                    b *= bezier.points[std::size_t(i * size + bezier.dim)];
                a += ((k - i) % 2 ? -1 : 1) * ag_binom(k, i) * b;
            }
            // For degree 2 and ordinates 1, 2, 4 this gives a_0 = 1, a_1 = 2 (2 - 1) = 2 and a_2 =
            // 1 - 4 + 4 = 1. At u = 1 they add up to 4, the last ordinate.
            n->Pw[c] = ag_binom(m, k) * a;
        }
    return bs;
}

TEST(agEval, PowerFormAgreesWithTheSpanCore)
{
    for (bool rational : {false, true})
        for (int degree : {1, 3, 6}) {
            const agSplineData s = clamped(degree, {}, 1, 3, 2, rational, unsigned(31 + degree));
            ag_spline* bezier = agMakeSpline(s);
            // Both splines get the same coefficients, which are in the unit parameter u. They
            // differ in the parameter they are called with: t in [1, 3] for the first, which must
            // map it to u, and u = (t - 1) / 2 for the second.
            ag_spline* power = toPower(s, AG_POWER, 1, 3);
            ag_spline* unit = toPower(s, AG_POWER01, 1, 3);
            const std::string name = std::to_string(degree) + (rational ? " rational" : "");
            for (double t : {1.0, 1.3, 2.0, 2.9, 3.0}) {
                Outputs core(3, 2), byPower(3, 2), byUnit(3, 2);
                ASSERT_EQ(ag_eval_span(t, 3, bezier, core.chain()), 0);
                ASSERT_EQ(ag_eval_pow(t, 3, power, byPower.chain()), 0);
                ASSERT_EQ(ag_eval_pow((t - 1) / 2, 3, unit, byUnit.chain()), 0);
                const std::vector<double> scale = scales({core.values()});
                expectNear(byPower.values(), core.values(), scale, 1e-13, "power, degree " + name);
                // The span is 2 long, so order k gains a factor of 2^k: a second derivative with
                // respect to u is 4 times that with respect to t, and a third 8 times.
                Vectors perU = core.values();
                for (std::size_t k = 0; k < perU.size(); ++k)
                    for (double& x : perU[k])
                        x *= std::pow(2.0, double(k));  // d/du = 2 d/dt
                expectNear(byUnit.values(), perU, scales({perU}), 1e-13, "unit power, degree " + name);
                double D1[2];
                ASSERT_EQ(ag_eval_pow_dP(power, D1, t), 0);
                EXPECT_NEAR(D1[0], core.values()[1][0], 1e-13 * scale[1]) << name;
                EXPECT_NEAR(D1[1], core.values()[1][1], 1e-13 * scale[1]) << name;
            }
            ag_db_bs(&bezier);
            ag_db_bs(&power);
            ag_db_bs(&unit);
        }
}

TEST(agEval, TaylorPolynomial)
{
    // The array holds derivatives at zero, not coefficients: entry k is divided by k!, so 6 / 2
    // gives 3 and 12 / 6 gives 2. At x = 2 the sum is 1 - 4 + 12 + 16 = 25.
    const double c[] = {1, -2, 6, 12};  // 1 - 2x + 3x^2 + 2x^3
    struct Case
    {
        double x, value;
    } cases[] = {{0, 1}, {1, 4}, {-1, 4}, {0.5, 1}, {2, 25}};
    for (const Case& k : cases)
        EXPECT_NEAR(ag_eval_taylor_fn_0(c, 3, k.x), k.value, 1e-14) << k.x;
    EXPECT_EQ(ag_eval_taylor_fn_0(c, 0, 5), 1.0);
}

TEST(agEval, PlanePatch)
{
    // The corners are not coplanar: over a plane through the first three the last would have
    // height 1, not 3. The patch is therefore truly bilinear, and ag_q_pln accepts it all the
    // same.
    double u[2] = {1, 3}, v[2] = {0, 2};
    double P[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 1}, {2, 2, 3}};
    ag_snode n00{}, n10{}, n01{}, n11{};
    // Four nodes linked as a 2 by 2 grid: next and previous along u, next and previous along v,
    // then the point and the two knots. Nodes in one row or column point at the same knot.
    n00 = {&n10, nullptr, &n01, nullptr, P[0], &u[0], &v[0]};
    n10 = {nullptr, &n00, &n11, nullptr, P[1], &u[1], &v[0]};
    n01 = {&n11, nullptr, nullptr, &n00, P[2], &u[0], &v[1]};
    n11 = {nullptr, &n01, nullptr, &n10, P[3], &u[1], &v[1]};
    ag_surface srf{};
    srf.id = AG_SURFACE_ID;
    srf.dim = 3;
    srf.stype = 1;
    srf.mu = srf.mv = srf.nu = srf.nv = 1;
    srf.node0 = srf.node = &n00;
    srf.noden = &n11;
    EXPECT_EQ(ag_q_pln(&srf), 1);
    // Parameters (2, 1) are the middle of [1, 3] by [0, 2], so each coordinate is the mean of the
    // four corners; for the height (0 + 0 + 1 + 3) / 4 = 1.
    double Q[3];
    EXPECT_EQ(ag_eval_pln(&srf, Q, 2, 1), 1);
    EXPECT_DOUBLE_EQ(Q[0], 1);
    EXPECT_DOUBLE_EQ(Q[1], 1);
    EXPECT_DOUBLE_EQ(Q[2], 1);
    EXPECT_EQ(ag_eval_pln(&srf, Q, 3 + 1e-11, 2), 1) << "within the knot tolerance";
    // At u = 4 the blend factor is (4 - 1) / 2 = 1.5, so x runs on to 3 although the return says
    // outside.
    EXPECT_EQ(ag_eval_pln(&srf, Q, 4, 1), 0);
    EXPECT_DOUBLE_EQ(Q[0], 3) << "outside, still blended";
    srf.ratu = 1;
    EXPECT_EQ(ag_q_pln(&srf), 0);
    srf.ratu = 0;
    srf.stype = 2;
    EXPECT_EQ(ag_q_pln(&srf), 0);
    EXPECT_EQ(ag_q_pln(nullptr), 0);
    // One write moves the knot for both nodes that point at it and leaves the u interval with no
    // length. The 42 in Q shows whether anything is stored.
    u[1] = 1;
    Q[0] = 42;
    EXPECT_EQ(ag_eval_pln(&srf, Q, 1, 1), 0);
    EXPECT_EQ(Q[0], 42) << "an empty span writes nothing";
}

TEST(agEval, NotFiniteParametersAndMissingRecords)
{
    ag_spline* bs = agMakeSpline(clamped(3, {1, 2}, 0, 3, 2, false, 37));
    Outputs out(1, 2);
    double P[2];
    for (double t : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        // An infinite parameter is refused rather than treated as lying outside, so it does not
        // get the 0 that -1 or 5 would get in the tests above.
        EXPECT_EQ(ag_eval_bs(t, 1, bs, out.chain()), -1) << t;
        EXPECT_EQ(ag_eval_span_0(bs, P, t), -1) << t;
        EXPECT_EQ(ag_eval_pow(t, 0, bs, out.chain()), -1) << t;
    }
    EXPECT_EQ(ag_eval_bs(1, 1, nullptr, out.chain()), -1);
    // The span functions report a missing spline with -4, which a caller can tell from the -1 of a
    // bad parameter or a missing current span. The other evaluators here return -1 for both.
    EXPECT_EQ(ag_eval_span(1, 1, nullptr, out.chain()), -4);
    EXPECT_EQ(ag_eval_span_0(nullptr, P, 1), -4);
    EXPECT_EQ(ag_eval_hspan(1, 1, nullptr, out.chain()), -4);
    EXPECT_EQ(ag_eval_pow(1, 1, nullptr, out.chain()), -1);
    EXPECT_EQ(ag_eval_pow_dP(nullptr, P, 1), -1);
    double t = 1;
    EXPECT_EQ(ag_set_crv_t(nullptr, &t), -1);
    EXPECT_EQ(ag_eval_crv(1, 1, nullptr, out.chain()), -1);
    bs->node = nullptr;
    EXPECT_EQ(ag_eval_span_0(bs, P, 1), -1) << "no current span";
    ag_db_bs(&bs);
}

TEST(agEval, NullOutputsAreSkipped)
{
    const agSplineData s = clamped(3, {1}, 0, 2, 2, true, 41);
    ag_spline* bs = agMakeSpline(s);
    Outputs out(2, 2);
    ag_cpoint* chain = out.chain();
    // Just the pointer for order 1 is removed; the record stays linked. The second derivative of a
    // quotient depends on the first, so the evaluator still has to work order 1 out to get order 2
    // right.
    chain[1].point = nullptr;
    EXPECT_EQ(ag_eval_bs(0.7, 2, bs, chain), 1);
    EXPECT_EQ(out.values()[1], std::vector<double>(2, -7.0)) << "untouched";
    const Vectors want = agReferenceEval(s, 0.7, 2);
    EXPECT_NEAR(out.values()[2][1], want[2][1], 1e-12);
    // One record for four orders: the end of the chain limits what is stored, and the return value
    // is still that of a parameter inside.
    Outputs shortChain(0, 2);
    EXPECT_EQ(ag_eval_bs(0.7, 3, bs, shortChain.chain()), 1) << "a chain shorter than the orders asked";
    double D1[2];
    // The array form has one pointer for each order from 0 to 2, and null entries are skipped as
    // in the chain. It works on the span [0, 1] that the calls at 0.7 left current.
    double* array[3] = {nullptr, D1, nullptr};
    EXPECT_EQ(ag_eval_span_n(2, bs, array, 0.7), 0);
    EXPECT_NEAR(D1[0], want[1][0], 1e-12);
    ag_db_bs(&bs);
}

// A long spline keeps its spans' knots (with their kept forms, or in an index
// of its spans): a parameter far from the span found last is found by halves.
// It must find the span a walk along the chain finds, so that values at random
// do not differ by a bit from those taken in order, at knots and on multiple
// knots too; and a spline whose sub-structure an edit cleared keeps them again.
TEST(agEval, SpansFoundByTheIndexAreThoseOfTheWalk)
{
    // There are 299 simple knots and 8 repeats, at multiples of 18.5, which makes 308 spans of
    // which 8 have no length.
    std::vector<double> interior;
    for (int k = 1; k < 300; ++k) {
        interior.push_back(k * 0.5);
        if (k % 37 == 0)
            interior.push_back(k * 0.5); // a double knot: a span of no length
    }
    const agSplineData s = clamped(3, interior, 0, 150, 2, true, 99);
    ag_spline* bs = agMakeSpline(s);
    ASSERT_NE(bs, nullptr);
    std::vector<double> ts(s.knots.begin() + 2, s.knots.end() - 2);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> anywhere(0, 150);
    for (int i = 0; i < 2000; ++i)
        ts.push_back(anywhere(random));
    std::sort(ts.begin(), ts.end());

    // The lambda returns a value, so it uses EXPECT: the fatal ASSERT macros need a function
    // returning void. The values are copied at each step because one Outputs serves all
    // parameters.
    const auto values = [&](const std::vector<double>& at) {
        std::vector<Vectors> all;
        Outputs out(2, 2);
        for (double t : at) {
            EXPECT_GE(ag_eval_bs(t, 2, bs, out.chain()), 0) << t;
            all.push_back(out.values());
        }
        return all;
    };
    // Sorted parameters keep each search close to the span found before it. That makes this run
    // the reference for the shuffled ones, which jump across the chain.
    const std::vector<Vectors> inOrder = values(ts);
    std::vector<size_t> order(ts.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // The shuffle moves positions, so entry k of a shuffled run belongs to entry order[k] of the
    // sorted one. The second pass starts with a cleared sub-structure, and its check for the kept
    // forms shows that they were made anew.
    for (int pass = 0; pass < 2; ++pass) {
        std::shuffle(order.begin(), order.end(), random);
        std::vector<double> shuffled;
        for (size_t k : order)
            shuffled.push_back(ts[k]);
        const std::vector<Vectors> atRandom = values(shuffled);
        EXPECT_NE(ag_sub_str_get(&bs->sub, AG_SUB_SPAN_FORMS), nullptr) << "the knots were kept";
        for (size_t k = 0; k < order.size(); ++k)
            ASSERT_EQ(atRandom[k], inOrder[order[k]]) << "t " << ts[order[k]] << ", pass " << pass;
        ag_sub_str_clr(&bs->sub); // as an edit of the chain does
    }
    ag_db_bs(&bs);
}

// The index's answer on knots spread evenly, clustered, with wide gaps and
// with multiple knots: the last node from node0 to the last span's start whose
// knot is at most t, as a scan along the chain finds it.
TEST(agEval, TheIndexFindsTheLastStartAtOrBelowTheParameter)
{
    struct Layout
    {
        const char* name;
        double (*knotAt)(int k); // interior knot k of 1..199
        int times;               // of each
    };
    // The layouts strain a guess based on even spacing: the cubes put the first knot at 0.000025
    // in a range of about 200, and the gaps leap from 50 to 551 and from 650 to 5651.
    const Layout layouts[] = {
        {"evenly spaced", [](int k) { return double(k); }, 1},
        {"clustered at the start", [](int k) { return 200.0 * std::pow(k / 200.0, 3); }, 1},
        {"wide gaps", [](int k) { return double(k) + (k > 50 ? 500.0 : 0.0) + (k > 150 ? 5000.0 : 0.0); }, 1},
        {"double knots", [](int k) { return double(k); }, 2},
    };
    for (const Layout& layout : layouts) {
        std::vector<double> interior;
        for (int k = 1; k < 200; ++k)
            interior.insert(interior.end(), std::size_t(layout.times), layout.knotAt(k));
        const double end = interior.back() + 1;
        ag_spline* bs = agMakeSpline(clamped(3, interior, 0, end, 2, false, 17));
        ASSERT_NE(bs, nullptr) << layout.name;
        std::mt19937 random(3);
        std::uniform_real_distribution<double> anywhere(0, end);
        // The knots themselves come first, since a parameter equal to a knot is where "at most"
        // and "below" give different spans.
        std::vector<double> ts(interior);
        for (int i = 0; i < 3000; ++i)
            ts.push_back(anywhere(random));
        for (double t : ts) {
            // The plain scan defines the answer. It stops at noden->prev, so the end knot is never
            // taken as a start, and with equal knots the last of them wins, which is the one that
            // begins a span of positive length.
            const ag_cnode* want = bs->node0;
            for (const ag_cnode* n = bs->node0; n != bs->noden->prev; n = n->next)
                if (*n->next->t <= t)
                    want = n->next;
            EXPECT_EQ(ag_find_span_indexed(bs, t), want) << layout.name << " t " << t;
        }
        ag_db_bs(&bs);
    }
}

// Knots written in place (and announced, as writers do) after the index was
// made: the spans found are those of the knots of now, and the curve is the one
// a spline made afresh from the new knots gives.
TEST(agEval, TheIndexFollowsKnotsWrittenInPlace)
{
    std::vector<double> interior;
    for (int k = 1; k < 60; ++k)
        interior.push_back(k);
    agSplineData s = clamped(3, interior, 0, 60, 2, false, 101);
    ag_spline* bs = agMakeSpline(s);
    ASSERT_NE(bs, nullptr);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> anywhere(0, 60);
    // These calls make both kept structures from the old knots. Without them the edit below would
    // find nothing out of date and the test would prove nothing.
    Outputs out(2, 2);
    for (int i = 0; i < 200; ++i) {
        const double t = anywhere(random);
        ASSERT_GE(ag_eval_bs(t, 2, bs, out.chain()), 0);
        ASSERT_NE(ag_find_span_indexed(bs, t), nullptr);
    }
    ASSERT_NE(ag_sub_str_get(&bs->sub, AG_SUB_SPAN_INDEX), nullptr) << "the index was made";
    ASSERT_NE(ag_sub_str_get(&bs->sub, AG_SUB_SPAN_FORMS), nullptr) << "the forms were kept";

    // Knots 20 to 30 move up by 0.6, each staying below the next.
    for (ag_cnode* n = bs->node0; n; n = n->next)
        if (n->t && *n->t >= 20 && *n->t <= 30 && (!n->prev || n->prev->t != n->t))
            *n->t += 0.6;
    // The announcement follows the last knot write, so whatever is kept from the old knots is
    // known to be stale before the next search. The loop above compares knot addresses so that a
    // double shared by neighbouring nodes would move once.
    AGI_bs_edited(bs);
    // The copy used for the fresh spline gets the same addition on the same doubles, so its knots
    // match to the bit and the values below can be compared exactly. The highest moved knot
    // becomes 30.6, still below 31.
    for (double& k : s.knots)
        if (k >= 20 && k <= 30)
            k += 0.6;
    ag_spline* fresh = agMakeSpline(s);
    ASSERT_NE(fresh, nullptr);
    Outputs want(2, 2);
    for (int i = 0; i < 2000; ++i) {
        const double t = anywhere(random);
        ASSERT_GE(ag_eval_bs(t, 2, bs, out.chain()), 0) << t;
        // The current span must contain t by the knots as they now stand, closed at its start and
        // open at its end. The parameters stay below 60, so the domain end needs no exception.
        EXPECT_LE(*bs->node->t, t) << t;
        EXPECT_GT(*bs->node->next->t, t) << t;
        const ag_cnode* indexed = ag_find_span_indexed(bs, t);
        ASSERT_NE(indexed, nullptr) << t;
        EXPECT_EQ(indexed, bs->node) << "the index's answer, t " << t;
        ASSERT_GE(ag_eval_bs(t, 2, fresh, want.chain()), 0) << t;
        ASSERT_EQ(out.values(), want.values()) << "t " << t;
    }
    ag_db_bs(&fresh);
    ag_db_bs(&bs);
}

TEST(agEval, NothingFromTheHeap)
{
    std::vector<ag_spline*> splines;
    for (int degree = 1; degree <= 6; ++degree)
        for (int dim = 1; dim <= 4; ++dim)
            splines.push_back(agMakeSpline(clamped(degree, {0.5, 1, 2.5}, 0, 3, dim, dim % 2 == 0, unsigned(degree * 10 + dim))));
    ag_curve* crv = agMakeCurve({agMakeSpline(clamped(3, {1, 2}, 0, 3, 3, false, 5)),
                                 agMakeSpline(clamped(3, {4}, 3, 5, 3, true, 6))},
                                0);
    // The hooks go in after the splines and the curve are built, so building them is not counted.
    // The vectors inside Outputs are created later and the count must still be 0: it concerns the
    // library's own allocations.
    agCountingHooks hooks;
    Outputs out(3, 4);
    std::mt19937 random(43);
    // Scaled by 0.6 the range is -0.3 to 3.3 for splines on [0, 3], and unscaled it is -0.5 to 5.5
    // for the curve on [0, 5]. Both overrun their ends, so continuation is covered too and a
    // return of 0 is as good as 1.
    std::uniform_real_distribution<double> t(-0.5, 5.5);
    for (int i = 0; i < 10000; ++i) {
        ag_spline* bs = splines[std::size_t(i) % splines.size()];
        ASSERT_GE(ag_eval_bs(t(random) * 0.6, 3, bs, out.chain()), 0);
        ASSERT_GE(ag_eval_crv(t(random), 2, crv, out.chain()), 0);
    }
    EXPECT_EQ(hooks.allocations(), 0);
    for (ag_spline*& bs : splines)
        ag_db_bs(&bs);
    ag_delete(&crv);
}

TEST(agEval, HighestDegreeAndScratchBeyondTheStack)
{
    // A single span with 33 points of 24 coordinates. The tolerance of 1e-10 leaves room for the
    // rounding of 32 rounds of interpolation.
    const agSplineData s = clamped(32, {}, 0, 1, 24, false, 47);
    ag_spline* bs = agMakeSpline(s);
    ASSERT_NE(bs, nullptr);
    agCountingHooks hooks;
    Outputs out(2, 24);
    EXPECT_EQ(ag_eval_bs(0.37, 2, bs, out.chain()), 1);
    const Vectors want = agBezierEval(s, 0, 1, 0.37, 2);
    expectNear(out.values(), want, scales({want}), 1e-10, "degree 32");
    EXPECT_EQ(hooks.allocations(), 0) << "within 64 KiB";

    // Orders enough to pass the stack's share: the rest comes from the scratch
    // hooks and goes back to them.
    Outputs many(400, 24);
    EXPECT_EQ(ag_eval_span(0.37, 400, bs, many.chain()), 0);
    EXPECT_GT(hooks.allocations(), 0);
    // The call did allocate, as the line above shows, and everything it took has been given back
    // by the time it returns.
    EXPECT_EQ(hooks.outstanding(), 0);
    expectNear(Vectors(many.values().begin(), many.values().begin() + 3), want, scales({want}), 1e-10,
               "degree 32, many orders");
    // Order 33 is the first above the degree and 400 the last one asked for; both must be exactly
    // zero, not merely small.
    EXPECT_EQ(many.values()[33], std::vector<double>(24, 0.0));
    EXPECT_EQ(many.values()[400], std::vector<double>(24, 0.0));
    // When the scratch can't be had, the call must report -1 instead of going on without it.
    hooks.refuseAllocation(1);
    EXPECT_EQ(ag_eval_span(0.37, 400, bs, many.chain()), -1) << "scratch refused";
    ag_db_bs(&bs);
}

TEST(agEval, CurveSplinesAndJoints)
{
    // The two pieces differ in degree and in being rational, and their random points do not meet
    // at t = 2. A value taken from the wrong piece there would therefore show.
    const agSplineData first = clamped(2, {1}, 0, 2, 2, false, 53);
    const agSplineData second = clamped(3, {3}, 2, 4, 2, true, 59);
    ag_curve* crv = agMakeCurve({agMakeSpline(first), agMakeSpline(second)}, 0);
    // The joint t = 2 belongs to the second piece, just as a knot belongs to the span it starts.
    // Parameters before 0 continue the first piece and those after 4 the last. The rows share one
    // curve, so the search also has to come back from the later piece.
    struct Case
    {
        double t;
        int piece;  // 0 first, 1 second
        int inside;
    } cases[] = {{1, 0, 1}, {2, 1, 1}, {3.5, 1, 1}, {0.5, 0, 1}, {4, 1, 1}, {-1, 0, 0}, {5, 1, 0}, {2, 1, 1}};
    for (const Case& c : cases) {
        Outputs out(2, 2);
        EXPECT_EQ(ag_eval_crv(c.t, 2, crv, out.chain()), c.inside) << c.t;
        // As bs->node does for spans, crv->bs records the piece that was used.
        EXPECT_EQ(crv->bs, c.piece ? crv->bs0->next : crv->bs0) << c.t;
        const Vectors want = agReferenceEval(c.piece ? second : first, c.t, 2);
        expectNear(out.values(), want, scales({want}), 1e-12, "curve at " + std::to_string(c.t));
    }
    ag_delete(&crv);
}

} // namespace
