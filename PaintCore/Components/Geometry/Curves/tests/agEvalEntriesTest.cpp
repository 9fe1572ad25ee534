#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// Owns a spline or curve for the length of a test.
template <typename T>
struct Owned
{
    explicit Owned(T* p) : ob(p) {}
    ~Owned() { ag_delete(&ob); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* ob;
};

// A clamped spline of 2-D points over the given knots of the node chain.
agSplineData planar(int degree, std::vector<double> knots, std::vector<double> points, bool rational = false)
{
    return agSplineData{degree, 2, rational, std::move(knots), std::move(points)};
}

// A clamped cubic on [0, 2] whose knot 1 has the multiplicity given.
agSplineData cubicWithKnot(int multiplicity)
{
    std::vector<double> knots = {0, 0, 0};
    knots.insert(knots.end(), std::size_t(multiplicity), 1.0);
    knots.insert(knots.end(), {2, 2, 2});
    std::vector<double> points;
    for (int i = 0; i < 4 + multiplicity; ++i) {
        points.push_back(i);
        points.push_back((i * 7) % 5 - 2.0);
    }
    return planar(3, knots, points);
}

void expectNear(const double* got, const std::vector<double>& want, double tol, const std::string& name)
{
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << name << " coordinate " << i;
}

TEST(agEvalEntries, OutputsWantedDecideWhatIsComputed)
{
    const agSplineData s = cubicWithKnot(1);
    Owned<ag_spline> bs(agMakeSpline(s));
    const auto ref = agReferenceEval(s, 0.7, 2);

    double P[2] = {-7, -7}, D1[2] = {-7, -7};
    EXPECT_EQ(ag_eval1_1(bs.ob, P, nullptr, 0.7), 0);
    expectNear(P, ref[0], 1e-12, "position only");

    P[0] = P[1] = -7;
    EXPECT_EQ(ag_eval1_1(bs.ob, nullptr, D1, 0.7), 0);
    expectNear(D1, ref[1], 1e-12, "derivative only");
    EXPECT_EQ(P[0], -7.0);

    D1[0] = -7;
    EXPECT_EQ(ag_eval1_1(bs.ob, nullptr, nullptr, 0.7), 0) << "nothing wanted";
    EXPECT_EQ(D1[0], -7.0);
    double* none[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(ag_eval1_n(bs.ob, 1, 2, none, 0.7), 0);

    // Trailing nulls drop the order: at a double knot of a cubic order 3 would
    // warn, order 1 does not.
    const agSplineData d = cubicWithKnot(2);
    Owned<ag_spline> doubled(agMakeSpline(d));
    double* two[4] = {P, D1, nullptr, nullptr};
    EXPECT_EQ(ag_eval1_n(doubled.ob, 1, 3, two, 1.0), 0);
    expectNear(D1, agReferenceEval(d, 1.0, 1)[1], 1e-12, "order 3 with two outputs");
}

TEST(agEvalEntries, BadInputFails)
{
    Owned<ag_spline> bs(agMakeSpline(cubicWithKnot(1)));
    double P[2], D1[2];
    double* out[2] = {P, D1};
    ag_ob* list = ag_create(AG_LIST_ID);
    struct Case
    {
        const char* name;
        int result;
    } cases[] = {
        {"NaN parameter", ag_eval1_0(bs.ob, P, nan)},
        {"infinite parameter", ag_eval1_1(bs.ob, P, D1, std::numeric_limits<double>::infinity())},
        {"order below 0", ag_eval1_n(bs.ob, 1, -1, out, 0.5)},
        {"null outputs", ag_eval1_n(bs.ob, 1, 1, nullptr, 0.5)},
        {"null object", ag_eval1_0(nullptr, P, 0.5)},
        {"not a curve", ag_eval1_0(list, P, 0.5)},
        {"tangent at NaN", ag_eval1_t(bs.ob, P, nan)},
        {"span count of a non-curve", ag_span_count(list)},
        {"span vector without room", ag_span_vector(bs.ob, nullptr)},
        {"domain without room", ag_domain(bs.ob, nullptr)},
        {"close point without output", ag_close_point(bs.ob, P, nullptr)},
        {"surface evaluation of a curve", ag_eval2_0(bs.ob, P, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, -1) << c.name;
    EXPECT_EQ(ag_divide1(bs.ob, nan), nullptr);
    EXPECT_EQ(ag_trim1(bs.ob, nan, 1.0), nullptr);
    EXPECT_EQ(ag_trim1(bs.ob, 0.5, nan), nullptr);
    ag_delete(&list);
}

TEST(agEvalEntries, BreakPointWarnings)
{
    // Only negative results are failures: 1 is a success whose derivatives are
    // one-sided.
    struct Case
    {
        const char* name;
        int multiplicity;
        int order;
        int side;
        int want;
    } cases[] = {
        {"double knot, order 2", 2, 2, 1, 1},
        {"double knot, order 1", 2, 1, 1, 0},
        {"double knot, order 2 from below", 2, 2, -1, 1},
        {"simple knot, order 2", 1, 2, 1, 0},
        {"simple knot, order 3", 1, 3, 1, 1},
        {"triple knot, order 1", 3, 1, 1, 1},
        {"triple knot, position", 3, 0, -1, 0},
    };
    for (const Case& c : cases) {
        Owned<ag_spline> bs(agMakeSpline(cubicWithKnot(c.multiplicity)));
        double v[4][2];
        double* out[4] = {v[0], v[1], v[2], v[3]};
        EXPECT_EQ(ag_eval1_n(bs.ob, c.side, c.order, out, 1.0), c.want) << c.name;
    }
}

TEST(agEvalEntries, SidesGiveOneSidedDerivativesAtAC0Knot)
{
    const agSplineData s = cubicWithKnot(3);
    Owned<ag_spline> bs(agMakeSpline(s));
    double P[2], above[2], below[2];
    EXPECT_EQ(ag_eval1_1(bs.ob, P, above, 1.0), 1);
    EXPECT_EQ(ag_evalb1_1(bs.ob, P, below, 1.0), 1);
    // The reference takes the span that starts at a knot; the one below is its
    // limit, to first order in the step.
    expectNear(above, agReferenceEval(s, 1.0, 1)[1], 1e-12, "from above");
    expectNear(below, agReferenceEval(s, 1.0 - 1e-9, 1)[1], 1e-6, "from below");
    expectNear(P, agReferenceEval(s, 1.0, 0)[0], 1e-12, "position");
    EXPECT_GT(std::fabs(above[0] - below[0]) + std::fabs(above[1] - below[1]), 0.1);
    EXPECT_EQ(ag_q_G1_at_t(bs.ob, 1.0, AG_tol_parall), 0);
    EXPECT_EQ(ag_q_G1(bs.ob), 0);

    Owned<ag_spline> smooth(agMakeSpline(cubicWithKnot(2)));
    EXPECT_EQ(ag_q_G1_at_t(smooth.ob, 1.0, AG_tol_parall), 1);
    EXPECT_EQ(ag_q_G1_at_t(smooth.ob, 0.3, AG_tol_parall), 1) << "not at a knot";
    EXPECT_EQ(ag_q_G1(smooth.ob), 1);
}

TEST(agEvalEntries, CurveJointsWarnOnTheSideEvaluated)
{
    ag_spline* a = agMakeSpline(planar(2, {0, 0, 1, 1}, {0, 0, 1, 2, 2, 0}));
    ag_spline* b = agMakeSpline(planar(2, {1, 1, 2, 2}, {2, 0, 3, -1, 4, 0}));
    Owned<ag_curve> crv(agMakeCurve({a, b}, 0));
    double P[2], D1[2];
    EXPECT_EQ(ag_eval1_1(crv.ob, P, D1, 1.0), 1);
    EXPECT_EQ(crv.ob->bs, b);
    EXPECT_NEAR(D1[0], 2.0, 1e-12);
    EXPECT_NEAR(D1[1], -2.0, 1e-12);
    EXPECT_EQ(ag_evalb1_1(crv.ob, P, D1, 1.0), 1);
    EXPECT_EQ(crv.ob->bs, a);
    EXPECT_NEAR(D1[0], 2.0, 1e-12);
    EXPECT_NEAR(D1[1], -4.0, 1e-12);
    EXPECT_EQ(ag_evalb1_0(crv.ob, P, 0.0), 0) << "the open curve's start";
    EXPECT_EQ(ag_eval1_0(crv.ob, P, 2.0), 0) << "the open curve's end";
    EXPECT_EQ(ag_eval1_0(crv.ob, P, 1.5), 0);
    EXPECT_EQ(ag_q_G1(crv.ob), 0);
}

TEST(agEvalEntries, TangentAndCurvature)
{
    // A quarter circle of radius 2 about the origin, rational quadratic.
    const double w = std::sqrt(0.5);
    Owned<ag_spline> arc(agMakeSpline(agSplineData{2, 2, true, {0, 0, 1, 1}, {2, 0, 1, 2, 2, w, 0, 2, 1}}));
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
        double P[2], T[2], K[2];
        ASSERT_GE(ag_eval1_0tk(arc.ob, 1, P, T, K, t), 0) << t;
        EXPECT_NEAR(ag_v_len(P, 2), 2.0, 1e-12) << t;
        EXPECT_NEAR(ag_v_len(T, 2), 1.0, 1e-12) << t;
        EXPECT_NEAR(ag_v_dot(T, P, 2), 0.0, 1e-12) << t;
        // K points at the centre with length 1 / radius.
        EXPECT_NEAR(K[0], -P[0] / 4, 1e-9) << t;
        EXPECT_NEAR(K[1], -P[1] / 4, 1e-9) << t;
    }

    const double D1[2] = {3, 0}, D2[2] = {1, 2}, zero[2] = {0, 0};
    double T[2] = {9, 9}, K[2] = {9, 9};
    EXPECT_EQ(ag_tk_2der(D1, D2, 2, T, K, 0.0), 0);
    EXPECT_NEAR(T[0], 1, 1e-15);
    EXPECT_NEAR(K[1], 2.0 / 9, 1e-15);
    EXPECT_NEAR(K[0], 0, 1e-15);
    EXPECT_EQ(ag_tk_2der(D1, D2, 2, T, K, -1.0), -1);
    EXPECT_EQ(ag_tk_2der(D1, D2, 2, T, K, nan), -1);
    EXPECT_EQ(ag_tk_2der(D1, nullptr, 2, T, K, 0.0), -1) << "K without D2";
    EXPECT_EQ(ag_tk_2der(zero, D2, 2, T, K, 0.0), 1);
    EXPECT_EQ(T[0], 0.0);
    EXPECT_EQ(K[1], 0.0);
}

TEST(agEvalEntries, VanishingFirstDerivativeAtAnEnd)
{
    // First two control points coincide, and so do the last two.
    Owned<ag_spline> bs(agMakeSpline(planar(3, {0, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 4, 5, 4, 5})));
    double T[2], K[2] = {9, 9};
    EXPECT_EQ(ag_eval1_t(bs.ob, T, 0.0), 0);
    EXPECT_NEAR(T[0], 0.6, 1e-15);
    EXPECT_NEAR(T[1], 0.8, 1e-15);
    EXPECT_EQ(ag_eval1_k(bs.ob, K, 0.0), -1);
    EXPECT_EQ(K[0], 0.0);
    EXPECT_EQ(K[1], 0.0);
    EXPECT_EQ(ag_evalb1_t(bs.ob, T, 1.0), 0);
    EXPECT_NEAR(T[0], 0.6, 1e-15);
    EXPECT_NEAR(T[1], 0.8, 1e-15);

    // Through a curve: the spline it evaluated last.
    Owned<ag_curve> crv(agMakeCurve({agMakeSpline(planar(3, {0, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 4, 5, 4, 5}))}, 0));
    EXPECT_EQ(ag_eval1_t(crv.ob, T, 0.0), 0);
    EXPECT_NEAR(T[0], 0.6, 1e-15);
}

TEST(agEvalEntries, DivideAndTrimAtTheEnds)
{
    Owned<ag_spline> bs(agMakeSpline(cubicWithKnot(1)));
    const std::vector<double> before = agNodeKnots(bs.ob);
    EXPECT_EQ(ag_divide1(bs.ob, 0.0), nullptr);
    EXPECT_EQ(ag_divide1(bs.ob, -1.0), nullptr);
    EXPECT_EQ(ag_divide1(bs.ob, 2.0), bs.ob) << "all of it lies before t";
    EXPECT_EQ(ag_divide1(bs.ob, 2.0 - 1e-11), bs.ob) << "within the knot tolerance";
    EXPECT_EQ(agNodeKnots(bs.ob), before);
    EXPECT_EQ(ag_trim1(bs.ob, 0.5, 0.5 + 1e-11), nullptr) << "shorter than the knot tolerance";
    EXPECT_EQ(ag_trim1(bs.ob, 1.5, 0.5), nullptr) << "backwards";
}

// A curve class of the tests' own that is only its domain [a, b]: dividing at t
// gives a new [a, t] and keeps [t, b], unless it is told to fail.
struct agTestInterval : ag_ob
{
    double a, b;
    bool failDivide;
};

constexpr int testIntervalId = 42;

ag_ob* intervalCopy(ag_ob* ob)
{
    return new agTestInterval(*static_cast<agTestInterval*>(ob));
}

int intervalDelete(ag_ob** ob)
{
    delete static_cast<agTestInterval*>(*ob);
    *ob = nullptr;
    return 0;
}

int intervalDomain(ag_ob* ob, double* range)
{
    range[0] = static_cast<agTestInterval*>(ob)->a;
    range[1] = static_cast<agTestInterval*>(ob)->b;
    return 0;
}

ag_ob* intervalDivide(ag_ob* ob, double t)
{
    agTestInterval* in = static_cast<agTestInterval*>(ob);
    if (in->failDivide)
        return nullptr;
    agTestInterval* before = new agTestInterval(*in);
    before->b = t;
    in->a = t;
    return before;
}

// Intervals are drawn by counting them.
int sm_intervalsDrawn = 0;
int intervalDisplay(ag_ob*)
{
    ++sm_intervalsDrawn;
    return 0;
}

void registerInterval()
{
    static ag_class_record record = ag_abstract_record(AG_POB1_ID, "AG_TEST_INTERVAL", sizeof(agTestInterval), nullptr);
    record.copy = intervalCopy;
    record.del = intervalDelete;
    record.domain = intervalDomain;
    record.divide = intervalDivide;
    record.display = intervalDisplay;
    if (!ag_get_class_record(testIntervalId))
        ag_register_class(testIntervalId, AG_POB1_ID, &record);
}

// Curve classes of the tests' own, the line (t, 2t), that count the calls of
// their evaluation slots: one fills only eval, as classes from outside do; the
// other also fills eval_above, as the spline class does.
struct agTestLine : ag_ob
{
    int evals, aboves;
};

constexpr int testLineId = 43;
constexpr int testLineAboveId = 44;

void writeLine(double* P, double* D1, double t)
{
    if (P) {
        P[0] = t;
        P[1] = 2 * t;
    }
    if (D1) {
        D1[0] = 1;
        D1[1] = 2;
    }
}

int lineEval(ag_ob* ob, int, int nder, double** P, double t)
{
    ++static_cast<agTestLine*>(ob)->evals;
    writeLine(P[0], nder >= 1 ? P[1] : nullptr, t);
    return 0;
}

int lineAbove(ag_ob* ob, double* P, double* D1, double t)
{
    ++static_cast<agTestLine*>(ob)->aboves;
    if (!std::isfinite(t))
        return -1;
    writeLine(P, D1, t);
    return 0;
}

void registerLines()
{
    static ag_class_record plain = [] {
        ag_class_record r = ag_abstract_record(AG_POB1_ID, "AG_TEST_LINE", sizeof(agTestLine), nullptr);
        r.eval = lineEval;
        return r;
    }();
    static ag_class_record above = [] {
        ag_class_record r = ag_abstract_record(AG_POB1_ID, "AG_TEST_LINE_ABOVE", sizeof(agTestLine), nullptr);
        r.eval = lineEval;
        r.eval_above = lineAbove;
        return r;
    }();
    if (!ag_get_class_record(testLineId)) {
        ASSERT_EQ(ag_register_class(testLineId, AG_POB1_ID, &plain), 0);
    }
    if (!ag_get_class_record(testLineAboveId)) {
        ASSERT_EQ(ag_register_class(testLineAboveId, AG_POB1_ID, &above), 0);
    }
}

// A class's own evaluation from above answers the entries of position and
// first derivative as eval does, and only those: a class without it is
// evaluated through eval, and outputs all null or a bad parameter are answered
// by the entries alike.
TEST(agEvalEntries, TheClassesOwnEvaluationFromAboveAnswersAsEval)
{
    registerLines();
    struct Case
    {
        const char* name;
        std::function<int(ag_ob*, double*, double*)> call;
        int result;
        bool above;  // whether a class that fills eval_above answers by it
    } cases[] = {
        {"position", [](ag_ob* ob, double* P, double*) { return ag_eval1_0(ob, P, 0.25); }, 0, true},
        {"position and derivative", [](ag_ob* ob, double* P, double* D) { return ag_eval1_1(ob, P, D, 0.25); }, 0,
         true},
        {"derivative only", [](ag_ob* ob, double*, double* D) { return ag_eval1_1(ob, nullptr, D, 0.25); }, 0, true},
        {"position of order 1", [](ag_ob* ob, double* P, double*) { return ag_eval1_1(ob, P, nullptr, 0.25); }, 0,
         true},
        {"nothing wanted", [](ag_ob* ob, double*, double*) { return ag_eval1_1(ob, nullptr, nullptr, 0.25); }, 0,
         false},
        {"no position", [](ag_ob* ob, double*, double*) { return ag_eval1_0(ob, nullptr, 0.25); }, 0, false},
        {"nothing at NaN", [](ag_ob* ob, double*, double*) { return ag_eval1_0(ob, nullptr, nan); }, -1, false},
        {"position at NaN", [](ag_ob* ob, double* P, double*) { return ag_eval1_0(ob, P, nan); }, -1, true},
        {"from below", [](ag_ob* ob, double* P, double* D) { return ag_evalb1_1(ob, P, D, 0.25); }, 0, false},
        {"second derivative",
         [](ag_ob* ob, double* P, double* D) { return ag_eval1_2(ob, P, D, nullptr, 0.25); }, 0, false},
    };
    for (const Case& c : cases) {
        double out[2][4];
        agTestLine lines[2];
        const int ids[2] = {testLineId, testLineAboveId};
        for (int k = 0; k < 2; ++k) {
            lines[k].id = ids[k];
            lines[k].evals = lines[k].aboves = 0;
            std::fill(out[k], out[k] + 4, -7.0);
            EXPECT_EQ(c.call(&lines[k], out[k], out[k] + 2), c.result) << c.name << ", class " << ids[k];
        }
        EXPECT_EQ(std::vector<double>(out[0], out[0] + 4), std::vector<double>(out[1], out[1] + 4)) << c.name;
        EXPECT_EQ(lines[0].aboves, 0) << c.name;
        EXPECT_EQ(lines[1].aboves, c.above ? 1 : 0) << c.name;
        EXPECT_EQ(lines[1].evals, c.above ? 0 : lines[0].evals) << c.name;
    }
}

TEST(agEvalEntries, DivideAndTrimInTheMiddle)
{
    registerInterval();
    agTestInterval whole;
    whole.id = testIntervalId;
    whole.a = 0;
    whole.b = 10;
    whole.failDivide = false;

    agTestInterval cut = whole;
    ag_ob* before = ag_divide1(&cut, 4);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(static_cast<agTestInterval*>(before)->b, 4.0);
    EXPECT_EQ(cut.a, 4.0);
    ag_delete(&before);

    struct Case
    {
        const char* name;
        double a, b;
        bool failDivide;
        bool made;
        double from, to;
    } cases[] = {
        {"the whole domain", 0, 10, false, true, 0, 10},
        {"from inside to the end", 2, 10, false, true, 2, 10},
        {"from the start to inside", 0, 7, false, true, 0, 7},
        {"inside", 2, 7, false, true, 2, 7},
        {"past the end", 2, 12, false, true, 2, 10},
        {"before the start", -5, 3, false, true, 0, 3},
        {"all after the end", 11, 12, false, false, 0, 0},
        {"all before the start", -3, -1, false, false, 0, 0},
        {"a cut that fails", 2, 7, true, false, 0, 0},
        {"backwards", 7, 2, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        agTestInterval source = whole;
        source.failDivide = c.failDivide;
        ag_ob* piece = ag_trim1(&source, c.a, c.b);
        EXPECT_EQ(piece != nullptr, c.made) << c.name;
        EXPECT_EQ(source.a, 0.0) << c.name << ": the source stays";
        EXPECT_EQ(source.b, 10.0) << c.name;
        if (piece) {
            EXPECT_NE(piece, &source) << c.name;
            EXPECT_EQ(static_cast<agTestInterval*>(piece)->a, c.from) << c.name;
            EXPECT_EQ(static_cast<agTestInterval*>(piece)->b, c.to) << c.name;
            ag_delete(&piece);
        }
    }
}

TEST(agEvalEntries, SpansDomainAndParametricEntries)
{
    Owned<ag_spline> bs(agMakeSpline(cubicWithKnot(2)));
    EXPECT_EQ(ag_span_count(bs.ob), 2);
    double T[4] = {9, 9, 9, 9};
    EXPECT_EQ(ag_span_vector(bs.ob, T), 3);
    EXPECT_EQ(T[1], 1.0);
    double range[2];
    EXPECT_EQ(ag_domain(bs.ob, range), 0);
    EXPECT_EQ(range[1], 2.0);
    EXPECT_EQ(ag_domain_dim(bs.ob), 1);
    EXPECT_EQ(ag_domain_dim(nullptr), -1);

    // The segment's closed form is clamped at both ends.
    Owned<ag_spline> segment(agMakeSpline(planar(1, {2, 4}, {0, 0, 10, 0})));
    struct Case
    {
        const char* name;
        double x, y, t;
    } cases[] = {{"before the start", -5, 3, 2}, {"after the end", 15, -1, 4}, {"inside", 2.5, 7, 2.5}};
    for (const Case& c : cases) {
        const double P[2] = {c.x, c.y};
        double t = -1;
        EXPECT_EQ(ag_close_point(segment.ob, P, &t), 0) << c.name;
        EXPECT_DOUBLE_EQ(t, c.t) << c.name;
    }
    const double far[2] = {nan, 0};
    double t = 99;
    EXPECT_EQ(ag_close_point(segment.ob, far, &t), -1);
    EXPECT_EQ(ag_close_point(bs.ob, far, &t), -1);
    EXPECT_EQ(t, 99.0);
}

TEST(agEvalEntries, EvaluationWrappersGoThroughTheEntries)
{
    const agSplineData s = cubicWithKnot(1);
    Owned<ag_spline> bs(agMakeSpline(s));
    Owned<ag_curve> crv(agMakeCurve({agMakeSpline(s)}, 0));
    for (double t : {0.0, 0.4, 1.0, 1.7, 2.0}) {
        const auto ref = agReferenceEval(s, t, 2);
        double P[2], D1[2], D2[2], T[2];
        const std::string name = "t " + std::to_string(t);
        EXPECT_EQ(ag_eval_bs_2(bs.ob, P, D1, D2, t), 0) << name;
        expectNear(P, ref[0], 1e-12, name);
        expectNear(D1, ref[1], 1e-11, name);
        expectNear(D2, ref[2], 1e-10, name);
        EXPECT_EQ(ag_eval_crv_1(crv.ob, P, D1, t), 0) << name;
        expectNear(D1, ref[1], 1e-11, name);
        EXPECT_EQ(ag_eval_bs_0_t(bs.ob, P, T, t), 0) << name;
        const double length = std::hypot(ref[1][0], ref[1][1]);
        expectNear(T, {ref[1][0] / length, ref[1][1] / length}, 1e-12, name);
    }
}

// A plane patch of the tests' own: S(u, v) = (u v, v, c |u - 1/2|) over
// [0, 1] x [0, 1], with break points u = 1/2; Su vanishes along v = 0.  With
// c = 0 the normal is (0, 0, 1) everywhere; with c = 1 the patch is creased.
struct agTestPatch : ag_ob
{
    double crease;
};

constexpr int testPatchId = 41;

ag_ob* patch(double crease)
{
    agTestPatch* p = new agTestPatch;
    p->id = testPatchId;
    p->crease = crease;
    return p;
}

int patchEval(ag_ob* ob, int quadrant, int nd, double** out, double u, double v)
{
    const double c = static_cast<agTestPatch*>(ob)->crease;
    const double slope = (quadrant == 1 || quadrant == 4) ? (u >= 0.5 ? c : -c) : (u > 0.5 ? c : -c);
    const double values[6][3] = {{u * v, v, c * std::fabs(u - 0.5)}, {v, 0, slope}, {u, 1, 0},
                                 {0, 0, 0},                          {1, 0, 0},     {0, 0, 0}};
    const int count = nd >= 2 ? 6 : nd == 1 ? 3 : 1;
    for (int k = 0; k < count; ++k)
        if (out[k])
            ag_V_copy(values[k], out[k], 3);
    return 0;
}

int patchDim(ag_ob*)
{
    return 3;
}

int patchDomain(ag_ob*, double* range)
{
    range[0] = range[1] = 0;
    range[2] = range[3] = 1;
    return 0;
}

int patchSpanCount(ag_ob*, int* nu, int* nv)
{
    *nu = 2;
    *nv = 1;
    return 0;
}

int patchSpanVector(ag_ob*, double* U, double* V)
{
    if (U) {
        U[0] = 0;
        U[1] = 0.5;
        U[2] = 1;
    }
    if (V) {
        V[0] = 0;
        V[1] = 1;
    }
    return 0;
}

// The iso-curves asked for, as (direction, parameter); each is an interval of
// the tests' own, or a segment spline when sm_isoSplines is set.
std::vector<std::pair<int, double>> sm_isoCurves;
bool sm_isoSplines = false;
ag_ob* patchIso(ag_ob*, int direction, double s)
{
    sm_isoCurves.push_back({direction, s});
    if (sm_isoSplines) {
        const double points[4] = {0, 0, 1, 1};
        return ag_bs_array(1, 1, nullptr, 0, points, 2, 0, nullptr);
    }
    agTestInterval* iso = new agTestInterval();
    iso->id = testIntervalId;
    iso->a = 0;
    iso->b = 1;
    iso->failDivide = false;
    return iso;
}

class agSurfaceEntries : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static ag_class_record record = ag_abstract_record(AG_POB2_ID, "AG_TEST_PATCH", sizeof(agTestPatch), nullptr);
        record.eval2 = patchEval;
        record.dim = patchDim;
        record.domain = patchDomain;
        record.span2_count = patchSpanCount;
        record.span2_vector = patchSpanVector;
        record.divide2 = patchIso;
        registerInterval();
        if (!ag_get_class_record(testPatchId)) {
            ASSERT_EQ(ag_register_class(testPatchId, AG_POB2_ID, &record), 0);
        }
        EXPECT_EQ(ag_register_class(testPatchId, AG_POB2_ID, &record), -1) << "an id taken";
        EXPECT_EQ(ag_register_class(12, AG_POB2_ID, &record), -1) << "not a free id";
    }
};

TEST_F(agSurfaceEntries, NormalsAndTheLimitingNormal)
{
    ag_ob* flat = patch(0);
    double N[3], P[3], Su[3], Sv[3];
    EXPECT_EQ(ag_eval2_1normal(flat, 1, P, Su, Sv, N, 0.25, 0.5), 0);
    EXPECT_NEAR(N[2], 1.0, 1e-15);
    EXPECT_EQ(Su[0], 0.5);
    EXPECT_EQ(Sv[0], 0.25);
    // Along v = 0, Su vanishes: the normal comes from the second derivatives.
    EXPECT_EQ(ag_eval2_normal(flat, 1, N, 0.25, 0.0), 1);
    EXPECT_NEAR(N[2], 1.0, 1e-15);
    EXPECT_EQ(ag_eval2_0normal(flat, 7, P, N, 0.25, 0.0), 1) << "a quadrant out of range is 1";
    EXPECT_EQ(ag_eval2_normal(flat, 1, N, nan, 0.5), -1);
    EXPECT_EQ(ag_eval2_normal(flat, 1, nullptr, 0.5, 0.5), -1);
    double* out[1] = {P};
    EXPECT_EQ(ag_eval2_n(flat, 1, -1, out, 0.5, 0.5), -1);
    EXPECT_EQ(ag_eval2_2(flat, P, Su, Sv, N, N, N, 0.5, 0.5), 0);
    EXPECT_EQ(ag_onetwo(flat, 3, 0.5), nullptr);
    EXPECT_EQ(ag_onetwo(flat, 1, 2.0), nullptr);
    int nu = 0, nv = 0;
    EXPECT_EQ(ag_span2_count(flat, &nu, &nv), 0);
    EXPECT_EQ(nu, 2);
    EXPECT_EQ(ag_domain_dim(flat), 2);
    EXPECT_EQ(ag_span_count(flat), -1) << "not a curve";
    delete static_cast<agTestPatch*>(flat);
}

TEST_F(agSurfaceEntries, DrawnByIsoCurves)
{
    ag_ob* flat = patch(0);
    sm_isoCurves.clear();
    sm_intervalsDrawn = 0;
    EXPECT_EQ(ag_display_pob2(flat), 0);
    // Two spans in u, one in v: the domain's start and the last break point
    // are left out, which leaves u = 1/2 alone.
    ASSERT_EQ(sm_isoCurves.size(), 1u);
    EXPECT_EQ(sm_isoCurves[0].first, 1);
    EXPECT_EQ(sm_isoCurves[0].second, 0.5);
    EXPECT_EQ(sm_intervalsDrawn, 1);
    ag_ob* iso = ag_onetwo(flat, 2, 0.25);
    EXPECT_NE(iso, nullptr);
    ag_delete(&iso);

    // Splines have no display hook to draw through, so the drawing fails.
    sm_isoSplines = true;
    sm_isoCurves.clear();
    EXPECT_EQ(ag_display_pob2(flat), -1);
    EXPECT_EQ(sm_isoCurves.size(), 1u);
    sm_isoSplines = false;
    delete static_cast<agTestPatch*>(flat);
}

TEST_F(agSurfaceEntries, TangentContinuityAcrossTheGrid)
{
    ag_ob* flat = patch(0);
    ag_ob* creased = patch(1);
    EXPECT_EQ(ag_q_G1(flat), 1);
    EXPECT_EQ(ag_q_G1(creased), 0);
    delete static_cast<agTestPatch*>(flat);
    delete static_cast<agTestPatch*>(creased);
}

// FNV-1a over the bytes of values, chained from hash.
template <typename T>
std::uint64_t hashed(std::uint64_t hash, const T& value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes)
        hash = (hash ^ b) * 0x100000001b3ull;
    return hash;
}

// The position of the node in the spline's chain, -1 when it is not in it.
int nodeIndex(const ag_spline* bs, const ag_cnode* node)
{
    int k = 0;
    for (const ag_cnode* n = bs->node0; n; n = n->next, ++k)
        if (n == node)
            return k;
    return -1;
}

// The parameters that take every road through a spline's evaluation: each
// distinct knot, the doubles next to it on both sides, the middle and the
// thirds of each span, beyond both ends near and far, and not finite.
std::vector<double> probes(ag_spline* bs)
{
    std::vector<double> knots = agNodeKnots(bs);
    knots.erase(std::unique(knots.begin(), knots.end()), knots.end());
    double range[2];
    EXPECT_EQ(ag_domain_bs(bs, range), 0);
    const double a = range[0], b = range[1];
    std::vector<double> ts;
    for (std::size_t k = 0; k < knots.size(); ++k) {
        const double at = knots[k];
        ts.insert(ts.end(), {at, std::nextafter(at, -HUGE_VAL), std::nextafter(at, HUGE_VAL)});
        if (k + 1 < knots.size()) {
            const double h = knots[k + 1] - at;
            ts.insert(ts.end(), {at + h / 3, at + h / 2, at + 2 * h / 3});
        }
    }
    ts.insert(ts.end(), {a - 0.25 * (b - a), b + 0.25 * (b - a), a - 3 * (b - a), b + 3 * (b - a), nan, HUGE_VAL});
    return ts;
}

// Every generic curve entry and the spline's own evaluation at every probe,
// first in order and then in a scattered order, each result's value, its
// outputs (written over markers) and the span it leaves current hashed in turn.
std::uint64_t entriesHash(ag_spline* bs, ag_ob* ob)
{
    const std::vector<double> ts = probes(bs);
    std::vector<double> order = ts;
    for (std::size_t i = 0; i < ts.size(); ++i)
        order.push_back(ts[(i * 7919) % ts.size()]);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (double t : order) {
        double out[4][3];
        auto mark = [&] {
            for (auto& row : out)
                for (double& x : row)
                    x = -12345.0;
        };
        auto record = [&](int result) {
            hash = hashed(hash, result);
            hash = hashed(hash, out);
            hash = hashed(hash, nodeIndex(bs, bs->node));
        };
        double* P[4] = {out[0], out[1], out[2], out[3]};
        mark();
        record(ag_eval1_0(ob, out[0], t));
        mark();
        record(ag_eval1_1(ob, out[0], out[1], t));
        mark();
        record(ag_eval1_1(ob, nullptr, out[1], t));
        mark();
        record(ag_eval1_2(ob, out[0], out[1], out[2], t));
        mark();
        record(ag_evalb1_0(ob, out[0], t));
        mark();
        record(ag_evalb1_1(ob, out[0], out[1], t));
        mark();
        record(ag_eval1_n(ob, -1, 3, P, t));
        mark();
        record(ag_eval_bs_1(bs, out[0], out[1], t));
    }
    return hash;
}

// A closed uniform cubic in the plane over a wavy path, as a guide is.
ag_spline* closedCubic(int spans)
{
    ag_spline* bs = ag_bld_bs_kn(2, nullptr, nullptr, 0, 3, spans, 0, 2, 1);
    int k = 0;
    for (ag_cnode* n = bs->node0; n; n = n->next, ++k) {
        const double angle = 2 * M_PI * (k % spans) / spans, r = 100 + 12 * std::sin(7 * angle);
        n->Pw[0] = r * std::cos(angle);
        n->Pw[1] = r * std::sin(angle);
    }
    return bs;
}

// A clamped spline over the inner knots given, its points on a spiral.
agSplineData clamped(int degree, int dim, bool rational, const std::vector<double>& inner)
{
    agSplineData s{degree, dim, rational, {}, {}};
    s.knots.assign(std::size_t(degree), inner.front() - 1.0);
    s.knots.insert(s.knots.end(), inner.begin(), inner.end());
    s.knots.insert(s.knots.end(), std::size_t(degree), inner.back() + 1.0);
    const int points = int(s.knots.size()) - degree + 1;
    for (int i = 0; i < points; ++i) {
        s.points.insert(s.points.end(), {10 * std::cos(0.7 * i) + i, 10 * std::sin(0.7 * i)});
        if (dim == 3)
            s.points.push_back(0.5 * i - 3);
        if (rational)
            s.points.push_back(1.0 + 0.25 * (i % 3));
    }
    return s;
}

// A cubic in the plane over knots a step apart that has no exact double, the
// ends unclamped, so that the spans' lengths differ in their last places.
agSplineData unclampedCubic(int spans, double step)
{
    agSplineData s{3, 2, false, {}, {}};
    for (int k = 0; k < spans + 5; ++k)
        s.knots.push_back(k * step);
    for (int i = 0; i < spans + 3; ++i)
        s.points.insert(s.points.end(), {10 * std::cos(0.7 * i) + i, 10 * std::sin(0.7 * i)});
    return s;
}

std::vector<double> evenKnots(int count, double step)
{
    std::vector<double> knots;
    for (int k = 0; k < count; ++k)
        knots.push_back(k * step);
    return knots;
}

// The generic entries and the spline's own evaluation give the doubles,
// results and current spans they gave before the kept cubic answered at once:
// cubics with and without kept forms, open and closed, in the plane and in
// space, with repeated knots, rational, with knots a tenth apart, and a
// quadratic, through the spline and through a curve holding it.  The hashes
// were taken from the entries as they were before.
TEST(agEvalEntries, GiveTheDoublesTheyGaveBefore)
{
    const std::vector<double> uneven = {0.0, 0.4, 1.5, 1.75, 3.0, 3.1, 4.6, 5.0, 6.25, 7.0, 8.5, 9.0};
    const std::vector<double> repeated = {0.0, 1.0, 2.0, 2.0, 3.0, 4.0, 4.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
    struct Case
    {
        const char* name;
        std::function<ag_spline*()> make;
        bool asCurve;
        std::uint64_t hash;
    } cases[] = {
        {"closed cubic in the plane", [] { return closedCubic(24); }, false, 0x8c2d0621a49c28b5},
        {"closed cubic in the plane, as a curve", [] { return closedCubic(24); }, true, 0x8c2d0621a49c28b5},
        {"clamped cubic in space, uneven knots", [&] { return agMakeSpline(clamped(3, 3, false, uneven)); }, false,
         0xc21cabfdf0007851},
        {"clamped cubic, double and triple knots", [&] { return agMakeSpline(clamped(3, 2, false, repeated)); }, false,
         0xe47735dec70f49b9},
        {"rational cubic in the plane", [&] { return agMakeSpline(clamped(3, 2, true, uneven)); }, false,
         0x99ac168f51848885},
        {"rational cubic in space", [] { return agMakeSpline(clamped(3, 3, true, evenKnots(12, 0.5))); }, false,
         0x387d706621453075},
        {"quadratic in the plane", [&] { return agMakeSpline(clamped(2, 2, false, uneven)); }, false,
         0xa2a2baeccf533bcd},
        {"unclamped cubic, knots a tenth apart", [] { return agMakeSpline(unclampedCubic(40, 0.1)); }, false,
         0x15df8334ee1d6929},
        {"cubic of four spans, no kept forms", [] { return agMakeSpline(clamped(3, 2, false, evenKnots(5, 1.0))); },
         false, 0xc354f386f020bca9},
    };
    for (const Case& c : cases) {
        ag_spline* bs = c.make();
        ASSERT_NE(bs, nullptr) << c.name;
        ag_curve* crv = c.asCurve ? ag_crv_bs(bs) : nullptr;
        const std::uint64_t got = entriesHash(bs, crv ? static_cast<ag_ob*>(crv) : bs);
        EXPECT_EQ(got, c.hash) << c.name << ": 0x" << std::hex << got;
        if (crv)
            ag_db_crv(&crv);
        else
            ag_db_bs(&bs);
    }
}

} // namespace
