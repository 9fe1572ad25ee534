/*
 * Checks that converting a B-spline span, moving its parameter domain or changing its end weights
 * leaves the curve itself as it was. Splines are built from seeded random data, one is changed by
 * the operation under test, and the result is held against an untouched twin, the source spline or
 * literal numbers. A failed evaluation travels as NaN from position to difference, which turns it
 * into infinity, so that it breaks a tolerance check. Splines are freed with ag_db_bs, or with
 * their curve through ag_delete, while Bezier records go back to their store through ag_Bez_ret.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"
#include "agSurfaceNet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Marks a failed evaluation in position, picks ag_bs_chv_ln01 in the table of linear cases, and
// serves as a bad factor for ag_bs_chv_fln.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a clamped spline with degree copies of each end knot, not degree + 1: degree 2 with
// interior {0.5} over [0, 1] gives 0, 0, 0.5, 1, 1. The same arguments give the same data, which
// lets two splines be compared. Interior knots must ascend within [a, b], as they are stored
// unsorted.
agSplineData clampedData(int degree, std::vector<double> interior, double a, double b, int dim, bool rational,
                         unsigned seed, bool unitEndWeights = false)
{
    agSplineData s{degree, dim, rational, {}, {}};
    s.knots.assign(std::size_t(degree), a);
    s.knots.insert(s.knots.end(), interior.begin(), interior.end());
    s.knots.insert(s.knots.end(), std::size_t(degree), b);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-3, 3), weight(0.5, 2);
    // One point per span plus degree more: the example with two spans and degree 2 needs four
    // points.
    const int count = degree + s.spans();
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < dim; ++c)
            s.points.push_back(coordinate(random));
        // An end weight set to 1 draws no random number, so switching unitEndWeights on also
        // changes the coordinates that follow, not just the two weights.
        if (rational)
            s.points.push_back(unitEndWeights && (i == 0 || i == count - 1) ? 1.0 : weight(random));
    }
    return s;
}

// Evaluates the spline into a vector of dim coordinates, without a weight. The ag_cpoint has no
// neighbours and lends P's storage, so the evaluator writes straight into the vector.
std::vector<double> position(ag_spline* bs, double t)
{
    std::vector<double> P(std::size_t(bs->dim), kNaN);
    ag_cpoint out{nullptr, nullptr, P.data()};
    // A negative result means failure. P is filled again because a failed call may already have
    // written some of the coordinates.
    if (ag_eval_bs(t, 0, bs, &out) < 0)
        std::fill(P.begin(), P.end(), kNaN);
    return P;
}

// The largest coordinate difference of two points relative to their size;
// infinite for a failed evaluation.
double difference(const std::vector<double>& a, const std::vector<double>& b)
{
    // Starting size at 1 makes the measure absolute near the origin and relative for large points:
    // 100 against 100.001 gives 0.001 / 100 = 1e-5. The size is taken from a alone, so the
    // reference point goes first.
    double worst = 0.0, size = 1.0;
    for (std::size_t c = 0; c < a.size(); ++c) {
        // NaN needs its own test, since std::max(worst, NaN) returns worst and a failed evaluation
        // would count as no difference.
        if (std::isnan(a[c]) || std::isnan(b[c]))
            return std::numeric_limits<double>::infinity();
        worst = std::max(worst, std::fabs(a[c] - b[c]));
        size = std::max(size, std::fabs(a[c]));
    }
    return worst / size;
}

// The largest difference between after(map(t)) and before(t) at 100 parameters
// across before's domain [a, b].
double shapeChange(ag_spline* before, ag_spline* after, double a, double b,
                   const std::function<double(double)>& map)
{
    // Dividing by 99 puts both ends of the domain among the 100 samples. The map leads from the
    // old parameter to the new one; given the other way round, unequal points would be compared.
    double worst = 0.0;
    for (int i = 0; i < 100; ++i) {
        const double t = a + (b - a) * i / 99.0;
        worst = std::max(worst, difference(position(before, t), position(after, map(t))));
    }
    return worst;
}

// Two splines of the same data: one to change, one to compare with.
std::pair<ag_spline*, ag_spline*> twoOf(const agSplineData& data)
{
    // The caller frees both. They are equal, so it does not matter which one is changed.
    return {agMakeSpline(data), agMakeSpline(data)};
}

// Flattens the control points into one vector, from node0 along next, with the weight last in each
// point when there is one. The values are as stored, so rat 1 and rat -1 splines of one curve give
// different vectors. Nodes without a point are passed over.
std::vector<double> pointsOf(const ag_spline* bs)
{
    std::vector<double> values;
    for (const ag_cnode* n = bs->node0; n; n = n->next)
        if (n->Pw)
            values.insert(values.end(), n->Pw, n->Pw + AGI_bs_point_size(bs));
    return values;
}

// Turns one knot span after another into a Bezier and compares it with the spline at 11
// parameters, ends included. The conversion works on the span that bs->node stands at, so the
// search for the span has to come right before it.
TEST(agSpanForm, SpansAsBeziersEvaluateLikeTheSpline)
{
    struct Case
    {
        const char* name;
        int degree;
        std::vector<double> interior;
        // 0 for polynomial, 1 for plain coordinates with a weight beside them, -1 for coordinates
        // already multiplied by the weight.
        int rat;
    };
    const Case cases[] = {
        {"cubic", 3, {1.4, 2.0, 2.4}, 0},
        {"cubic with a double knot", 3, {1.6, 1.6, 2.6}, 0},
        {"rational cubic", 3, {1.4, 2.0, 2.4}, 1},
        {"homogeneous cubic", 3, {1.4, 2.0, 2.4}, -1},
        {"quintic", 5, {1.2, 1.8, 2.2}, 1},
        {"line", 1, {1.5, 2.0}, 0},
    };
    for (const Case& c : cases) {
        ag_spline* bs = agMakeSpline(clampedData(c.degree, c.interior, 1.0, 3.0, 3, c.rat != 0, 17));
        ASSERT_NE(bs, nullptr) << c.name;
        // The data helper builds plain rational storage, so the homogeneous case is made from it
        // by conversion.
        if (c.rat == -1)
            ag_bs_to_hom(bs);
        std::vector<double> knots{1.0};
        knots.insert(knots.end(), c.interior.begin(), c.interior.end());
        knots.push_back(3.0);
        for (std::size_t s = 0; s + 1 < knots.size(); ++s) {
            const double a = knots[s], b = knots[s + 1];
            // A double knot leaves an empty span with no curve on it. With knots 1, 1.6, 1.6, 2.6,
            // 3 the span s = 1 is skipped and the names go on with span 2.
            if (!(b > a))
                continue;
            const std::string name = std::string(c.name) + " span " + std::to_string(s);
            // Moves bs->node to this span. The midpoint lies strictly inside, so the choice does
            // not depend on which side a knot belongs to.
            ag_find_cnode(bs, (a + b) / 2);
            ag_spline* bez = ag_bs_sp_to_Bez(bs, nullptr);
            ASSERT_NE(bez, nullptr) << name;
            EXPECT_EQ(bez->rat, c.rat) << name;
            // Compared exactly: the Bezier takes over the knot values themselves, without
            // arithmetic that could round them.
            EXPECT_EQ(*bez->node0->t, a) << name;
            EXPECT_EQ(*bez->noden->t, b) << name;
            for (int i = 0; i <= 10; ++i) {
                const double t = a + (b - a) * i / 10.0;
                EXPECT_LE(difference(position(bez, t), position(bs, t)), 1e-13) << name << " at " << t;
            }
            // The end points are the spline's values at the knots.
            std::vector<double> first(bez->node0->Pw, bez->node0->Pw + 3);
            // The last control point; in a clamped curve the first and last points lie on the
            // curve, which is why they can be compared with values at the knots.
            const double* end = ag_Pw_bsk(bez);
            std::vector<double> last(end, end + 3);
            if (c.rat == -1)
                for (int i = 0; i < 3; ++i) {
                    // Homogeneous storage holds w x, w y, w z, w, so the coordinates are divided
                    // by the fourth number before they are compared. With rat 1 they are stored
                    // divided already.
                    first[std::size_t(i)] /= bez->node0->Pw[3];
                    last[std::size_t(i)] /= end[3];
                }
            EXPECT_LE(difference(first, position(bs, a)), 1e-13) << name;
            EXPECT_LE(difference(last, position(bs, b)), 1e-13) << name;
            ag_Bez_ret(&bez);
        }
        ag_db_bs(&bs);
    }
}

// With a single span there is nothing to subdivide, so the points must arrive bit for bit. A
// record passed in is filled and returned itself; when it does not fit, the result is null and the
// record still belongs to the caller.
TEST(agSpanForm, OneSpanSplineIsCopiedUnchangedIntoAGivenBezier)
{
    for (bool rational : {false, true}) {
        ag_spline* bs = agMakeSpline(clampedData(3, {}, 2.0, 4.0, 2, rational, 5));
        ag_spline* bez = ag_Bez_get(3, rational ? 1 : 0, 0, 2);
        ASSERT_EQ(ag_bs_sp_to_Bez(bs, bez), bez);
        EXPECT_EQ(pointsOf(bez), pointsOf(bs)) << (rational ? "rational" : "polynomial");
        EXPECT_EQ(bez->rat, bs->rat);
        ag_spline* wrong = ag_Bez_get(2, 0, 0, 2);
        EXPECT_EQ(ag_bs_sp_to_Bez(bs, wrong), nullptr) << "a Bezier of another degree";
        ag_Bez_ret(&wrong);
        ag_Bez_ret(&bez);
        ag_db_bs(&bs);
    }
}

// Failed conversions must return null, clear the flag and lose no record of the Bezier store. The
// last part then sets a usable span and shows that the same spline converts.
TEST(agSpanForm, SpansThatCannotBeConverted)
{
    ag_spline* bs = agMakeSpline(clampedData(2, {0.5}, 0.0, 1.0, 2, false, 3));
    // Any value but 0 will do here: finding 0 after the first failed call shows that the call
    // wrote the flag.
    int flag = 7;
    // A record in the store, which a failed conversion must give back.
    ag_spline* kept = ag_Bez_get(2, 0, 0, 2);
    // Remembers the address after the record has gone back. If a failed conversion took this
    // record and did not return it, the next ag_Bez_get of the same shape would hand out another
    // one.
    ag_spline* const record = kept;
    ag_Bez_ret(&kept);

    bs->node = bs->node0->prev;  // an empty span: the shared start knot
    EXPECT_EQ(ag_bs_sp_to_Bez(bs, nullptr), nullptr);
    EXPECT_EQ(ag_bs_sp_to_pow(bs, nullptr, &flag), nullptr);
    EXPECT_EQ(flag, 0);
    bs->node = nullptr;
    EXPECT_EQ(ag_bs_sp_to_pow(bs, nullptr, &flag), nullptr);
    EXPECT_EQ(ag_bs_sp_to_pow(nullptr, nullptr, &flag), nullptr);
    kept = ag_Bez_get(2, 0, 0, 2);
    EXPECT_EQ(kept, record) << "the store holds what it held";
    ag_Bez_ret(&kept);

    // Now the span from 0 to 0.5, which is not empty.
    bs->node = bs->node0;
    ag_spline* pow = ag_bs_sp_to_pow(bs, nullptr, &flag);
    ASSERT_NE(pow, nullptr);
    EXPECT_EQ(pow->ctype, AG_POWER);
    ag_Bez_ret(&pow);
    ag_db_bs(&bs);
}

// Converts Bezier records to power form and back in place, so both calls must return the pointer
// they were given. Rational records come back as rat 1 whatever they started as, because the power
// form is homogeneous and the way back divides the weight out.
TEST(agSpanForm, PowerRoundTripReturnsThePoints)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-1, 1), weight(0.5, 2);
    // Higher degrees lose more to the differences and binomials on the way.
    for (int degree = 1; degree <= 4; ++degree) {
        for (int rat : {0, 1, -1}) {
            const std::string name = "degree " + std::to_string(degree) + " rat " + std::to_string(rat);
            ag_spline* bez = ag_Bez_get(degree, rat, AG_BEZIER01, 3);
            // For rat -1 the drawn numbers stand for coordinates already multiplied by the weight;
            // no conversion takes place while filling.
            for (ag_cnode* n = bez->node0; n; n = n->next) {
                for (int c = 0; c < 3; ++c)
                    n->Pw[c] = coordinate(random);
                if (rat != 0)
                    n->Pw[3] = weight(random);
            }
            const std::vector<double> before = pointsOf(bez);
            ASSERT_EQ(ag_bs_Bez_to_pow(bez), bez) << name;
            EXPECT_EQ(bez->ctype, AG_POWER01) << name;
            EXPECT_EQ(bez->rat, rat != 0 ? -1 : 0) << name << ": power forms are homogeneous";
            ASSERT_EQ(ag_bs_pow_to_Bez(bez), bez) << name;
            // The type is set anew from the shape: a line, a conic by its
            // weights, or nothing special.
            if (degree == 1)
                EXPECT_EQ(bez->ctype, AG_BS_LINE) << name;
            else if (degree == 2 && rat == 0)
                EXPECT_EQ(bez->ctype, AG_BS_PARABOLA) << name;
            else if (degree == 2)
                EXPECT_TRUE(bez->ctype == AG_BS_ELLIPSE || bez->ctype == AG_BS_HYPERBOLA) << name;
            else
                EXPECT_EQ(bez->ctype, AG_BS_GENERAL) << name;
            EXPECT_EQ(bez->rat, rat != 0 ? 1 : 0) << name << ": back non-homogeneous";
            std::vector<double> after = pointsOf(bez);
            // A stored 0.4 with weight 2 comes back as 0.2, and multiplying by the weight gives
            // 0.4 again. The weights themselves are compared without change.
            if (rat == -1) {
                // Compare homogeneous with homogeneous.
                for (std::size_t i = 0; i < after.size(); i += 4)
                    for (std::size_t c = 0; c < 3; ++c)
                        after[i + c] *= after[i + 3];
            }
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_NEAR(after[i], before[i], 1e-14 * std::max(1.0, std::fabs(before[i]))) << name;
            ag_Bez_ret(&bez);
        }
    }

    // Known coefficients: the quadratic 0, 1, 0 is 2s - 2s^2.
    ag_spline* bez = ag_Bez_get(2, 0, AG_BEZIER, 1);
    const double points[3] = {0, 1, 0};
    int i = 0;
    for (ag_cnode* n = bez->node0; n; n = n->next)
        n->Pw[0] = points[i++];
    ag_bs_Bez_to_pow(bez);
    EXPECT_EQ(bez->ctype, AG_POWER);
    // Coefficients stand in ascending powers from node0 on: b0 = 0, then 2 (b1 - b0) = 2, then b0
    // - 2 b1 + b2 = -2.
    EXPECT_EQ(pointsOf(bez), (std::vector<double>{0, 2, -2}));
    ag_Bez_ret(&bez);
    EXPECT_EQ(ag_bs_Bez_to_pow(nullptr), nullptr);

    // The binomial rows stop at 65: degrees above the library's ceiling are
    // refused before anything is read.
    bez = ag_Bez_get(2, 0, AG_BEZIER, 1);
    // Just the field changes; the record still has room for three points. The degree is put back
    // before ag_Bez_ret, so that the record is returned describing its real size.
    bez->degree = AG_MAX_DEGREE + 1;
    EXPECT_EQ(ag_bs_Bez_to_pow(bez), nullptr);
    EXPECT_EQ(ag_bs_pow_to_Bez(bez), nullptr);
    EXPECT_EQ(bez->ctype, AG_BEZIER);
    bez->degree = 2;
    ag_Bez_ret(&bez);
    EXPECT_EQ(ag_bs_pow_to_Bez(nullptr), nullptr);
}

// Divides the k-th value by k factorial: 1/1, 2/1, 6/2 and 24/6 give 1, 2, 3, 4. The fifth slot
// shows that degree 3 writes four numbers and no more, and degree -1 must write none.
TEST(agSpanForm, DerivativeValuesToPowerCoefficients)
{
    const double in[4] = {1, 2, 6, 24};
    double out[5] = {-1, -1, -1, -1, -1};
    ag_der1_to_pow_1(in, out, 3);
    EXPECT_EQ(std::vector<double>(out, out + 5), (std::vector<double>{1, 2, 3, 4, -1}));
    double untouched[2] = {-1, -1};
    ag_der1_to_pow_1(in, untouched, -1);
    EXPECT_EQ(untouched[0], -1.0);
}

// Follows the same four points into homogeneous storage and back, with a weight of 0 among them.
// That point cannot be divided, so ag_bs_to_real has to pass over it.
TEST(agSpanForm, HomogeneousStorage)
{
    // Points (x, y, w) with weights 2, 1, 0 and 0.5.
    ag_spline* bs = ag_bld_bs_kn(2, nullptr, nullptr, 0, 1, 3, 1, 0, 1);
    const double weights[4] = {2, 1, 0, 0.5};
    int i = 0;
    for (ag_cnode* n = bs->node0; n; n = n->next, ++i) {
        n->Pw[0] = 3;
        n->Pw[1] = -1;
        n->Pw[2] = weights[i];
    }
    ag_bs_to_hom(bs);
    EXPECT_EQ(bs->rat, -1);
    // Weight 2 turns (3, -1) into (6, -2) and weight 0.5 turns it into (1.5, -0.5). A product -1 *
    // 0 is -0.0, which vector equality counts as equal to the 0 written here.
    EXPECT_EQ(pointsOf(bs), (std::vector<double>{6, -2, 2, 3, -1, 1, 0, 0, 0, 1.5, -0.5, 0.5}));
    // Were the coordinates multiplied a second time, the first point would hold 12 and come back
    // below as 6 instead of 3.
    ag_bs_to_hom(bs);
    EXPECT_EQ(bs->rat, -1) << "a homogeneous spline is left alone";
    // The weight-0 point is now (0, 0, 0) and stays; set it apart to see that.
    bs->node0->next->next->Pw[0] = 4;
    ag_bs_to_real(bs);
    EXPECT_EQ(bs->rat, 1);
    EXPECT_EQ(pointsOf(bs), (std::vector<double>{3, -1, 2, 3, -1, 1, 4, 0, 0, 3, -1, 0.5}));
    ag_db_bs(&bs);

    // Without weights neither call has anything to do, so rat stays 0 and the points stay bit for
    // bit the same.
    ag_spline* polynomial = agMakeSpline(clampedData(2, {}, 0, 1, 2, false, 1));
    const std::vector<double> points = pointsOf(polynomial);
    ag_bs_to_hom(polynomial);
    ag_bs_to_real(polynomial);
    EXPECT_EQ(polynomial->rat, 0);
    EXPECT_EQ(pointsOf(polynomial), points);
    ag_db_bs(&polynomial);
}

// Moves the domain [2, 5] linearly onto another one. Control points do not depend on such a move,
// so the curve at t must be found again at a + (t - 2) / 3 * (b - a): the knot 2.6 goes to 0.2 on
// [0, 1] and to -0.2 on [-1, 3]. The double knot at 3.5 is there to be carried along.
TEST(agSpanForm, LinearReparametrisation)
{
    struct Case
    {
        const char* name;
        double a, b;  // the new domain; NaN for [0, 1] through ag_bs_chv_ln01
    };
    const Case cases[] = {
        {"onto [0, 1]", kNaN, kNaN},
        {"onto [-1, 3]", -1, 3},
        {"onto [10, 20]", 10, 20},
    };
    for (const Case& c : cases) {
        for (bool rational : {false, true}) {
            const std::string name = std::string(c.name) + (rational ? " rational" : "");
            auto [before, bs] = twoOf(clampedData(3, {2.6, 3.5, 3.5}, 2.0, 5.0, 2, rational, 23));
            // NaN in a decides for both ends, as ag_bs_chv_ln01 takes no domain of its own.
            const double a = std::isnan(c.a) ? 0.0 : c.a, b = std::isnan(c.a) ? 1.0 : c.b;
            if (std::isnan(c.a))
                ag_bs_chv_ln01(bs);
            else
                ag_bs_chv_ln(bs, a, b);
            // The ends are required exactly, not within rounding, so that neighbouring splines can
            // share a knot value.
            EXPECT_EQ(*bs->node0->t, a) << name;
            EXPECT_EQ(*bs->noden->t, b) << name;
            EXPECT_LE(shapeChange(before, bs, 2.0, 5.0, [&](double t) { return a + (t - 2.0) / 3.0 * (b - a); }),
                      1e-12)
                << name;
            ag_db_bs(&before);
            ag_db_bs(&bs);
        }
    }
}

// Covers domains whose length is too small, or zero, to scale by. Degree 1 has single end knots,
// so the three nodes hold the whole knot vector and can be overwritten in place.
TEST(agSpanForm, TinyAndEmptyDomains)
{
    // A line of two spans over [1e-20, 2e-20]: onto [0, 1] it is only shifted.
    ag_spline* bs = agMakeSpline(clampedData(1, {0.5}, 0.0, 1.0, 1, false, 2));
    *bs->node0->t = 1e-20;
    *bs->node0->next->t = 1.5e-20;
    *bs->noden->t = 2e-20;
    ag_bs_chv_ln01(bs);
    // The inner knot keeps its distance of about 5e-21 from the start instead of landing at 0.5,
    // while the last knot is set to 1 outright.
    EXPECT_EQ(agNodeKnots(bs), (std::vector<double>{0.0, 1.5e-20 - 1e-20, 1.0}));

    // A domain of length 0 is left as it is, alone or in a curve.
    *bs->node0->t = 3;
    *bs->node0->next->t = 3;
    *bs->noden->t = 3;
    ag_bs_chv_ln(bs, 0, 1);
    EXPECT_EQ(agNodeKnots(bs), (std::vector<double>{3, 3, 3}));
    // The curve owns the spline from here on; ag_delete frees both, so there is no ag_db_bs for
    // bs.
    ag_curve* crv = agMakeCurve({bs}, 0);
    ag_crv_chv_ln(crv, 0, 1);
    EXPECT_EQ(agNodeKnots(crv->bs0), (std::vector<double>{3, 3, 3}));
    ag_delete(&crv);
}

// The whole curve runs over [0, 2], so onto [10, 20] each parameter goes to 10 + 5 t. Scaling each
// spline by itself would put both onto [10, 20]; instead the first must end at 15, where the
// second begins. The random splines need not touch, since just their parameters are tied together.
TEST(agSpanForm, CurveReparametrisationMapsAllSplines)
{
    auto [first, firstBefore] = twoOf(clampedData(2, {0.5}, 0.0, 1.0, 2, false, 4));
    auto [second, secondBefore] = twoOf(clampedData(3, {1.5}, 1.0, 2.0, 2, true, 5));
    ag_curve* crv = agMakeCurve({first, second}, 0);
    ag_crv_chv_ln(crv, 10, 20);
    EXPECT_EQ(agNodeKnots(first), (std::vector<double>{10, 10, 12.5, 15, 15}));
    EXPECT_EQ(*second->node0->t, 15.0);
    EXPECT_EQ(*second->noden->t, 20.0);
    const auto map = [](double t) { return 10 + 5 * t; };
    EXPECT_LE(shapeChange(firstBefore, first, 0, 1, map), 1e-12);
    EXPECT_LE(shapeChange(secondBefore, second, 1, 2, map), 1e-12);
    // Frees first and second along with the curve; the two twins were not part of it and are freed
    // separately.
    ag_delete(&crv);
    ag_db_bs(&firstBefore);
    ag_db_bs(&secondBefore);
}

TEST(agSpanForm, FractionalReparametrisationKeepsTheShape)
{
    for (double x : {0.5, 2.0, 1.0}) {
        for (int rat : {1, -1}) {
            const std::string name = "x = " + std::to_string(x) + " rat " + std::to_string(rat);
            auto [before, bs] = twoOf(clampedData(3, {1.6, 1.6, 2.2}, 1.0, 3.0, 2, true, 31));
            if (rat == -1)
                ag_bs_to_hom(bs);
            ASSERT_EQ(ag_bs_chv_fln(bs, x), 1) << name;
            EXPECT_EQ(bs->rat, rat) << name;
            EXPECT_EQ(*bs->node0->t, 1.0) << name;
            EXPECT_EQ(*bs->noden->t, 3.0) << name;
            // The knot at s of [0, 1] moved to s / ((1 - x) s + x).
            const auto map = [x](double t) {
                const double s = (t - 1.0) / 2.0;
                return 1.0 + 2.0 * s / ((1.0 - x) * s + x);
            };
            EXPECT_LE(shapeChange(before, bs, 1.0, 3.0, map), 1e-12) << name;
            ag_db_bs(&before);
            ag_db_bs(&bs);
        }
    }
    ag_spline* bs = agMakeSpline(clampedData(2, {0.5}, 0.0, 1.0, 2, true, 8));
    const std::vector<double> knots = agNodeKnots(bs);
    const std::vector<double> points = pointsOf(bs);
    // The factor must be positive and finite. A refusal returns 0 and must come before knots or
    // points are touched, hence the exact comparisons.
    for (double x : {0.0, -1.0, kNaN, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(ag_bs_chv_fln(bs, x), 0) << x;
        EXPECT_EQ(agNodeKnots(bs), knots) << x;
        EXPECT_EQ(pointsOf(bs), points) << x;
    }
    ag_db_bs(&bs);

    // An empty first span in a double of its own: the weight spline cannot take
    // that knot, so nothing is done, and the inner knots come back.
    bs = agMakeSpline(clampedData(3, {0.2, 0.6}, 0.0, 1.0, 2, true, 8));
    *bs->node0->next->t = 0.0;
    const std::vector<double> emptyFirst = agNodeKnots(bs);
    const std::vector<double> weights = pointsOf(bs);
    EXPECT_EQ(ag_bs_chv_fln(bs, 0.5), 0);
    const std::vector<double> after = agNodeKnots(bs);
    ASSERT_EQ(after.size(), emptyFirst.size());
    // The inner knots may have been mapped and mapped back, which costs a rounding; the points
    // below are compared exactly because they must not have been written at all.
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(after[i], emptyFirst[i], 1e-15) << "knot " << i;
    EXPECT_EQ(pointsOf(bs), weights);
    ag_db_bs(&bs);
}

// Refuses the first allocation inside ag_bs_wtab, then the second, and so on until a run needs no
// more than it gets. After a refusal the call may return 0 with knots and points as before, or
// succeed with the curve intact; a half-changed spline is not accepted. Nothing may stay allocated
// in any round.
TEST(agSpanForm, EndWeightsWithMemoryRefused)
{
    bool completed = false;
    for (int n = 1; n < 200 && !completed; ++n) {
        // The stores keep records made under the hooks of their time: they are
        // emptied before these hooks come and before they go.
        ag_cleanup();
        agCountingHooks hooks;
        auto [before, bs] = twoOf(clampedData(3, {0.25, 0.5, 0.75}, 0.0, 1.0, 2, true, 12, true));
        const std::vector<double> knots = agNodeKnots(bs);
        const std::vector<double> points = pointsOf(bs);
        // Armed after both splines and the copies exist, so that the count begins with the call
        // under test.
        hooks.refuseAllocation(n);
        const int result = ag_bs_wtab(bs, 2, 3);
        // Read before the hooks are disarmed on the next line, which in turn comes before any
        // evaluation, so the checks run with memory available.
        const bool refused = hooks.refused();
        hooks.refuseAllocation(0);
        if (!refused) {
            EXPECT_EQ(result, 1);
            completed = true;
        } else if (result == 0) {
            const std::vector<double> after = agNodeKnots(bs);
            for (std::size_t i = 0; i < after.size(); ++i)
                EXPECT_NEAR(after[i], knots[i], 1e-15) << "allocation " << n << " knot " << i;
            EXPECT_EQ(pointsOf(bs), points) << "allocation " << n;
        } else {
            // The cube root of 3 / 2, as explained by the end weights test: the same parameter map
            // applies here.
            const double x = std::exp(std::log(1.5) / 3);
            EXPECT_LE(shapeChange(before, bs, 0.0, 1.0, [x](double t) { return t / ((1.0 - x) * t + x); }), 1e-12)
                << "allocation " << n;
        }
        ag_db_bs(&before);
        ag_db_bs(&bs);
        ag_cleanup();
        EXPECT_EQ(hooks.outstanding(), 0) << "allocation " << n;
    }
    // Shows that the loop ended with an unrefused success and not by running into its limit of
    // 200.
    EXPECT_TRUE(completed);
}

// Gives a cubic with unit end weights new ones without changing its shape. A common factor sets
// the first weight, and a fractional parameter map with factor x multiplies the last by x^3
// against the first, so x is the cube root of w1 / w0. For 0.5 and 3 that is about 1.817; for 2
// and 2 it is 1 and the parameters stay.
TEST(agSpanForm, EndWeights)
{
    struct Case
    {
        const char* name;
        double w0, w1;
        int rat;
    };
    const Case cases[] = {
        {"2 and 2", 2, 2, 1},
        {"0.5 and 3", 0.5, 3, 1},
        {"2 and 2, homogeneous", 2, 2, -1},
        {"1 and 1 again", 1, 1, 1},
    };
    for (const Case& c : cases) {
        auto [before, bs] = twoOf(clampedData(3, {0.25, 0.5, 0.75}, 0.0, 1.0, 2, true, 12, true));
        if (c.rat == -1)
            ag_bs_to_hom(bs);
        ASSERT_EQ(ag_bs_wtab(bs, c.w0, c.w1), 1) << c.name;
        EXPECT_EQ(bs->rat, c.rat) << c.name;
        // With dim 2 the weight is the third number of a point, in plain and homogeneous storage
        // alike.
        EXPECT_DOUBLE_EQ(bs->node0->Pw[2], c.w0) << c.name;
        EXPECT_DOUBLE_EQ(ag_Pw_bsk(bs)[2], c.w1) << c.name;
        // The same curve, through a parameter map that the test does not need
        // to know: each sampled point lies on the new curve near its old spot.
        const double x = std::exp(std::log(c.w1 / c.w0) / 3);
        const auto map = [x](double t) { return t / ((1.0 - x) * t + x); };
        EXPECT_LE(shapeChange(before, bs, 0.0, 1.0, map), 1e-12) << c.name;
        ag_db_bs(&before);
        ag_db_bs(&bs);
    }

    // Weights that are already there change nothing, rational or not.
    ag_spline* unit = agMakeSpline(clampedData(3, {0.5}, 0.0, 1.0, 2, true, 12, true));
    ag_spline* polynomial = agMakeSpline(clampedData(3, {0.5}, 0.0, 1.0, 2, false, 12));
    // The loop frees both splines through its own variable, so unit and polynomial must not be
    // used after it. A polynomial spline counts as having end weights of 1.
    for (ag_spline* bs : {unit, polynomial}) {
        const std::vector<double> knots = agNodeKnots(bs);
        const std::vector<double> points = pointsOf(bs);
        EXPECT_EQ(ag_bs_wtab(bs, 1, 1), 1);
        EXPECT_EQ(agNodeKnots(bs), knots);
        EXPECT_EQ(pointsOf(bs), points);
        EXPECT_EQ(ag_bs_wtab(bs, 0, 1), 0) << "a weight that is not positive";
        EXPECT_EQ(ag_bs_wtab(bs, -2, 2), 0);
        EXPECT_EQ(pointsOf(bs), points);
        ag_db_bs(&bs);
    }
    EXPECT_EQ(ag_bs_wtab(nullptr, 2, 2), 0);
}

// Takes the four boundary curves off one Bezier patch. The third coordinate i j tells the
// directions and sides apart, so a swapped index shows up in the points.
TEST(agSpanForm, BoundaryCurvesOfOnePatch)
{
    // Biquadratic by cubic: point (i, j) of the patch is (i, j, i j).
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 2, 3, 0, 0, 0, 0);
    ASSERT_NE(srf, nullptr);
    int j = 0;
    // Rows follow vnext and the points within a row follow unext, so i counts along u and j along
    // v.
    for (ag_snode* row = srf->node0; row; row = row->vnext, ++j) {
        int i = 0;
        for (ag_snode* n = row; n; n = n->unext, ++i) {
            n->Pw[0] = i;
            n->Pw[1] = j;
            n->Pw[2] = i * j;
        }
    }
    struct Case
    {
        const char* name;
        bool inU;  // ag_bs_Bez_ukn: a curve in v
        int side;
        std::vector<double> points;
    };
    const Case cases[] = {
        {"u start", true, 0, {0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0}},
        {"u end", true, 1, {2, 0, 0, 2, 1, 2, 2, 2, 4, 2, 3, 6}},
        {"v start", false, 0, {0, 0, 0, 1, 0, 0, 2, 0, 0}},
        {"v end", false, 1, {0, 3, 0, 1, 3, 3, 2, 3, 6}},
    };
    for (const Case& c : cases) {
        // Fixing u leaves a curve in v and so of degree 3; fixing v leaves degree 2. For "u end" i
        // stays 2 and the points are (2, j, 2j). The null last argument asks for a new record,
        // which is returned below.
        ag_spline* bez = c.inU ? ag_bs_Bez_ukn(c.side, srf, nullptr) : ag_bs_Bez_vkn(c.side, srf, nullptr);
        ASSERT_NE(bez, nullptr) << c.name;
        EXPECT_EQ(bez->degree, c.inU ? 3 : 2) << c.name;
        EXPECT_EQ(pointsOf(bez), c.points) << c.name;
        EXPECT_EQ(*bez->node0->t, 0.0) << c.name;
        EXPECT_EQ(*bez->noden->t, 1.0) << c.name;
        ag_Bez_ret(&bez);
    }
    EXPECT_EQ(ag_bs_Bez_ukn(0, nullptr, nullptr), nullptr);
    ag_delete(&srf);
}

} // namespace
