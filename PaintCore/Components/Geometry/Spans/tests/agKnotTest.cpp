/*
 * Tests knot insertion, clamping and the sharing of knot values between nodes, for splines and
 * surfaces. Nodes point at their knot values, and neighbouring nodes with equal knots point at the
 * same double, so most checks look at addresses as well as values. Insertion must not change the
 * shape: a test samples the curve before and after, compares with deviation(), and then examines
 * the chain of nodes. Periodic splines must also keep both sides of the seam in step. Refused
 * allocations must leave the spline as it was.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"
#include "agSurfaceNet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Each end knot appears degree times, not degree + 1, which is the layout of the node chain. The
// points are added after the knots because their number comes from s.spans(): a cubic with one
// interior knot has two spans and five points. Weights from 0.5 to 2 stay well away from zero.
agSplineData clampedData(int degree, std::vector<double> interior, int dim, bool rational, unsigned seed)
{
    agSplineData s{degree, dim, rational, {}, {}};
    s.knots.assign(std::size_t(degree), 0.0);
    s.knots.insert(s.knots.end(), interior.begin(), interior.end());
    s.knots.insert(s.knots.end(), std::size_t(degree), 1.0);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-3, 3), weight(0.5, 2);
    for (int i = 0; i < degree + s.spans(); ++i) {
        for (int c = 0; c < dim; ++c)
            s.points.push_back(coordinate(random));
        if (rational)
            s.points.push_back(weight(random));
    }
    return s;
}

// The position at t; NaN when the evaluation fails.
std::vector<double> position(ag_spline* bs, double t)
{
    std::vector<double> P(std::size_t(bs->dim), std::numeric_limits<double>::quiet_NaN());
    ag_cpoint out{nullptr, nullptr, P.data()};
    // Filled again on failure, since the call may already have written some coordinates.
    if (ag_eval_bs(t, 0, bs, &out) < 0)
        std::fill(P.begin(), P.end(), std::numeric_limits<double>::quiet_NaN());
    return P;
}

// The curve at 100 parameters across [a, b], both ends included.
std::vector<std::vector<double>> sample(ag_spline* bs, double a, double b)
{
    std::vector<std::vector<double>> points;
    // Dividing by 99 makes the last of the 100 parameters fall on b.
    for (int i = 0; i < 100; ++i)
        points.push_back(position(bs, a + (b - a) * i / 99.0));
    return points;
}

// The largest difference between two samplings, relative to the curve's size;
// infinite when either has a failed evaluation.
double deviation(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    // size starts at 1, so curves smaller than that are measured absolutely and a tiny curve does
    // not blow up the quotient.
    double worst = 0.0, size = 1.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t c = 0; c < a[i].size(); ++c) {
            // Has to be tested by hand: std::max(worst, NaN) keeps worst, so a failed evaluation
            // would otherwise pass unseen.
            if (std::isnan(a[i][c]) || std::isnan(b[i][c]))
                return std::numeric_limits<double>::infinity();
            worst = std::max(worst, std::fabs(a[i][c] - b[i][c]));
            size = std::max(size, std::fabs(a[i][c]));
        }
    return worst / size;
}

int pointCount(const ag_spline* bs)
{
    int count = 0;
    // The degree - 1 nodes before node0 carry a knot but no point, so this count is smaller than
    // that of the nodes from degree 2 on.
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next)
        count += n->Pw ? 1 : 0;
    return count;
}

int nodeCount(const ag_spline* bs)
{
    int count = 0;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next)
        ++count;
    return count;
}

// Run lengths of shared doubles along the chain, first to last.
std::vector<int> runs(const ag_spline* bs)
{
    std::vector<int> lengths;
    const double* previous = nullptr;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next) {
        // Compares addresses, not values: equal knots in two separate doubles count as two runs.
        // The null test also keeps the first node from reaching back() on an empty vector.
        if (n->t && n->t == previous)
            ++lengths.back();
        else
            lengths.push_back(1);
        previous = n->t;
    }
    return lengths;
}

// The chain is sound: n + 2m - 1 nodes, knots that never fall back, equal
// neighbouring values in one double, no run above m + 1.
void expectSoundChain(const ag_spline* bs, const std::string& name)
{
    // A cubic with one span has 1 + 6 - 1 = 6 nodes and 1 + 3 = 4 points.
    EXPECT_EQ(nodeCount(bs), bs->span_count + 2 * bs->degree - 1) << name;
    EXPECT_EQ(pointCount(bs), bs->span_count + bs->degree) << name;
    const ag_cnode* previous = nullptr;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; previous = n, n = n->next) {
        // Must stop here on a null knot, because the lines below read through the pointer.
        ASSERT_NE(n->t, nullptr) << name;
        if (!previous)
            continue;
        EXPECT_GE(*n->t, *previous->t) << name;
        if (*n->t == *previous->t) {
            EXPECT_EQ(n->t, previous->t) << name << ": equal knots share one double";
        }
    }
    for (int length : runs(bs))
        EXPECT_LE(length, bs->degree + 1) << name;
}

TEST(agKnotInsert, CasesKeepTheCurve)
{
    struct Case
    {
        const char* name;
        std::vector<double> interior;
        // The multiplicity wanted, not the number of knots to add: asking for 3 where the knot is
        // already double inserts one.
        int k;
        double t;
        double eps;
        int inserted;
        double at;              // the knot's value after snapping
        int multiplicityAfter;  // of that knot
    };
    const double tol = AG_tol_knot;
    // A parameter within eps of a knot is taken as that knot: 0.5 + 1e-11 raises 0.5 to a double
    // knot under the usual tolerance, and becomes a knot of its own when eps is 0. Parameters at
    // the ends, outside the domain or not finite, and multiplicities outside 1 to degree + 1,
    // insert nothing. A multiplicityAfter of 0 skips the look at the knot.
    const Case cases[] = {
        {"0.5 once into one span", {}, 1, 0.5, tol, 1, 0.5, 1},
        {"0.5 three times into one span", {}, 3, 0.5, tol, 3, 0.5, 3},
        {"0.5 four times: a break", {}, 4, 0.5, tol, 4, 0.5, 4},
        {"onto a simple knot from above", {0.5}, 2, 0.5 + 1e-11, tol, 1, 0.5, 2},
        {"onto a simple knot from below", {0.5}, 2, 0.5 - 1e-11, tol, 1, 0.5, 2},
        {"the multiplicity already there", {0.5}, 1, 0.5, tol, 0, 0.5, 1},
        {"a double knot raised to three", {0.5, 0.5}, 3, 0.5, tol, 1, 0.5, 3},
        {"within eps of the start", {}, 1, 1e-11, tol, 0, 0, 0},
        {"within eps of the end", {}, 1, 1 - 1e-11, tol, 0, 0, 0},
        {"outside the domain", {}, 1, 1.5, tol, 0, 0, 0},
        {"not a number", {}, 1, kNaN, tol, 0, 0, 0},
        {"infinite", {}, 1, kInf, tol, 0, 0, 0},
        {"multiplicity above degree + 1", {}, 5, 0.5, tol, 0, 0, 0},
        {"multiplicity 0", {}, 0, 0.5, tol, 0, 0, 0},
        {"between two knots", {0.25, 0.75}, 2, 0.6, tol, 2, 0.6, 2},
        {"exact tolerance 0", {0.5}, 1, 0.5 + 1e-11, 0.0, 1, 0.5 + 1e-11, 1},
    };
    for (const Case& c : cases) {
        for (bool rational : {false, true}) {
            const std::string name = std::string(c.name) + (rational ? " (rational)" : "");
            ag_spline* bs = agMakeSpline(clampedData(3, c.interior, 2, rational, 7));
            ASSERT_NE(bs, nullptr) << name;
            // Sampled before the insertion, as the spline is changed in place.
            const auto before = sample(bs, 0.0, 1.0);
            const int spans = bs->span_count, points = pointCount(bs);
            EXPECT_EQ(ag_bs_add_knot(c.k, bs, c.t, c.eps), c.inserted) << name;
            EXPECT_EQ(bs->span_count, spans + c.inserted) << name;
            // Each inserted knot adds one span and one control point.
            EXPECT_EQ(pointCount(bs), points + c.inserted) << name;
            EXPECT_LE(deviation(before, sample(bs, 0.0, 1.0)), 1e-12) << name;
            expectSoundChain(bs, name);
            if (c.multiplicityAfter > 0) {
                const ag_cnode* n = AGI_getFirstSplineNode(bs);
                // An exact comparison on purpose: it finds the knot just when snapping kept the
                // old value and did not store t.
                while (n && *n->t != c.at)
                    n = n->next;
                ASSERT_NE(n, nullptr) << name << ": the knot lies at " << c.at;
                EXPECT_EQ(ag_mlt_kn_bs(n), c.multiplicityAfter) << name;
            }
            ag_db_bs(&bs);
        }
    }
}

TEST(agKnotInsert, TripleKnotInOneSpanPassesThroughTheMiddlePoint)
{
    ag_spline* bs = agMakeSpline(clampedData(3, {}, 3, false, 3));
    ASSERT_EQ(ag_bs_add_knot(3, bs, 0.5, AG_tol_knot), 3);
    EXPECT_EQ(pointCount(bs), 7);
    // The run of 0.5 is node0 + 1 .. node0 + 3; the curve at 0.5 is the middle
    // point, the one of the run's last node.
    const ag_cnode* last = bs->node0->next->next->next;
    // The three checks prove the position of the run first, so that the point read from its last
    // node is the right one.
    EXPECT_EQ(*last->t, 0.5);
    EXPECT_EQ(ag_mlt_kn_bs(last), 3);
    const std::vector<double> P = position(bs, 0.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(P[std::size_t(i)], last->Pw[i], 1e-14);
    // node0 is the last node of the start run, the one before the first span, and still the whole
    // run is counted.
    EXPECT_EQ(ag_mlt_kn_bs(bs->node0), 3) << "the first node of a clamped cubic";
    EXPECT_EQ(ag_mlt_kn_bs(nullptr), 0);
    ag_db_bs(&bs);
}

TEST(agKnotInsert, WrapperSetsNodeAndType)
{
    ag_spline* bs = agMakeSpline(clampedData(2, {}, 2, false, 5));
    // Set by hand so that the change of type can be seen; an inserted knot makes the curve more
    // than one Bezier span.
    bs->ctype = AG_BEZIER;
    ASSERT_EQ(ag_bs_add_knot(1, bs, 0.25, AG_tol_knot), 1);
    EXPECT_EQ(bs->ctype, AG_BS_GENERAL);
    EXPECT_EQ(*bs->node->t, 0.25) << "the last node whose knot is at most t";
    bs->ctype = AG_BEZIER01;
    // 0.25 is already a simple knot, so asking for a double one adds just one more.
    EXPECT_EQ(ag_bs_add_knot(2, bs, 0.25, AG_tol_knot), 1);
    EXPECT_EQ(bs->ctype, AG_BS_GENERAL);
    bs->ctype = AG_BEZIER;
    EXPECT_EQ(ag_bs_add_kn(1, bs, 0.75), 1);
    EXPECT_EQ(bs->ctype, AG_BEZIER) << "the plain form leaves the type";
    EXPECT_EQ(ag_bs_add_knot(1, nullptr, 0.5, AG_tol_knot), 0);
    ag_db_bs(&bs);
}

TEST(agKnotInsert, SeededRandomSplinesKeepTheirShape)
{
    std::mt19937 random(41);
    for (int trial = 0; trial < 200; ++trial) {
        // Degrees 1 to 5, 1 to 20 spans and 1 to 3 dimensions, drawn from a fixed seed so that a
        // failing trial can be repeated.
        const int degree = 1 + int(random() % 5);
        const int spans = 1 + int(random() % 20);
        const bool rational = random() % 2 == 0;
        const int dim = 1 + int(random() % 3);
        std::vector<double> interior;
        for (int i = 1; i < spans; ++i)
            interior.push_back(double(i) / spans);
        ag_spline* bs = agMakeSpline(clampedData(degree, interior, dim, rational, unsigned(trial)));
        ASSERT_NE(bs, nullptr);
        const auto before = sample(bs, 0.0, 1.0);
        std::uniform_real_distribution<double> where(0.0, 1.0);
        for (int i = 0; i < 4; ++i) {
            // Some land on existing knots, so that runs grow.
            const double t = random() % 3 == 0 ? double(random() % spans) / spans : where(random);
            const int k = 1 + int(random() % unsigned(degree));
            // The number inserted is not known beforehand, because t may hit an end or a knot that
            // is already multiple enough. The test therefore holds the return value against the
            // growth of the span count.
            const int count = bs->span_count;
            const int inserted = ag_bs_add_knot(k, bs, t, AG_tol_knot);
            EXPECT_EQ(bs->span_count, count + inserted);
        }
        const std::string name = "trial " + std::to_string(trial) + " degree " + std::to_string(degree) +
                                 " spans " + std::to_string(spans) + (rational ? " rational" : "");
        EXPECT_LE(deviation(before, sample(bs, 0.0, 1.0)), 1e-12) << name;
        expectSoundChain(bs, name);
        ag_db_bs(&bs);
    }
}

// A periodic spline of degree m and n spans over [0, n] with knots 1 apart:
// points on a wobbly ring, the m nodes from noden on repeating those from node0
// on.
ag_spline* periodicSpline(int n, int m = 3)
{
    // The chain has n + m nodes from node0 on. The first n get free points, the other m are
    // copies.
    ag_spline* bs = ag_bld_bs_kn(2, nullptr, nullptr, 0, m, n, 0, 2, 1);
    ag_cnode* node = bs->node0;
    for (int i = 0; i < n; ++i, node = node->next) {
        const double angle = 2 * M_PI * i / n;
        node->Pw[0] = (2 + 0.3 * (i % 2)) * std::cos(angle);
        node->Pw[1] = (2 + 0.3 * (i % 2)) * std::sin(angle);
    }
    // node goes on from noden, where the loop above stopped, while partner starts again at node0.
    // The copies close the ring, and they need the first m points to be filled already.
    for (const ag_cnode* partner = bs->node0; node; node = node->next, partner = partner->next)
        std::copy(partner->Pw, partner->Pw + 2, node->Pw);
    return bs;
}

// The periodic partners agree: points of the m nodes from node0 and from noden,
// knot steps across the seam on both sides.
void expectPeriodic(const ag_spline* bs, const std::string& name)
{
    // The length of the domain: a knot and its partner across the seam must differ by exactly this
    // much, within rounding.
    const double period = *bs->noden->t - *bs->node0->t;
    const ag_cnode* a = bs->node0;
    const ag_cnode* b = bs->noden;
    // The points are compared exactly, as partners should hold the same numbers and not merely
    // close ones.
    for (int i = 0; i < bs->degree; ++i, a = a->next, b = b->next) {
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->Pw[0], b->Pw[0]) << name << " point " << i;
        EXPECT_EQ(a->Pw[1], b->Pw[1]) << name << " point " << i;
        EXPECT_NEAR(*b->t - *a->t, period, 1e-12) << name << " knot after the seam " << i;
    }
    a = bs->node0;
    b = bs->noden;
    // Goes back over the degree - 1 nodes before each end of the domain, one fewer than the loop
    // forwards.
    for (int i = 1; i < bs->degree; ++i) {
        a = a->prev;
        b = b->prev;
        EXPECT_NEAR(*b->t - *a->t, period, 1e-12) << name << " knot before the seam " << i;
    }
}

TEST(agKnotInsert, PeriodicInsertionKeepsThePartners)
{
    struct Case
    {
        const char* name;
        double t;
        int k;
        int inserted;
    };
    // Insertions in the first or last span touch knots and points that are repeated beyond the
    // seam, so the partners have to follow. The parameter 6.5 lies one period past 0.5 and must be
    // accepted. At 1.0 a knot exists already, so a wanted multiplicity of 2 inserts one.
    const Case cases[] = {
        {"first span once", 0.5, 1, 1},    {"first span twice", 0.4, 2, 2},
        {"last span once", 5.5, 1, 1},     {"last span twice", 5.7, 2, 2},
        {"away from the seam", 3.5, 1, 1}, {"onto the second knot", 1.0, 2, 1},
        {"a period further on", 6.5, 1, 1},
    };
    for (const Case& c : cases) {
        ag_spline* bs = periodicSpline(6);
        ASSERT_NE(bs, nullptr);
        const auto before = sample(bs, 0.0, 6.0);
        const int inserted = ag_bs_add_knot(c.k, bs, c.t, AG_tol_knot);
        EXPECT_EQ(inserted, c.inserted) << c.name;
        // The copy of the new knot beyond the seam must not be counted as a second span.
        EXPECT_EQ(bs->span_count, 6 + c.inserted) << c.name << ": the count grows once";
        EXPECT_EQ(*bs->node0->t, 0.0) << c.name;
        EXPECT_EQ(*bs->noden->t, 6.0) << c.name;
        // For a cubic the chain length n + 2m - 1 is n + 5.
        EXPECT_EQ(nodeCount(bs), bs->span_count + 5) << c.name;
        expectPeriodic(bs, c.name);
        EXPECT_LE(deviation(before, sample(bs, 0.0, 6.0)), 1e-12) << c.name;
        ag_db_bs(&bs);
    }
}

TEST(agKnotInsert, SeededRandomPeriodicInsertions)
{
    std::mt19937 random(26);
    for (int trial = 0; trial < 60; ++trial) {
        const int m = 1 + int(random() % 4);
        // At least one span more than the degree, so the m repeated points are copies of m
        // different ones.
        const int n = m + 1 + int(random() % 6);
        ag_spline* bs = periodicSpline(n, m);
        ASSERT_NE(bs, nullptr);
        const auto before = sample(bs, 0.0, n);
        // Reaches half a period beyond either end, so parameters outside the domain are drawn as
        // well.
        std::uniform_real_distribution<double> where(-0.5 * n, 1.5 * n);
        int total = 0;
        for (int i = 0; i < 3; ++i)
            total += ag_bs_add_knot(1 + int(random() % unsigned(m)), bs, where(random), AG_tol_knot);
        const std::string name = "trial " + std::to_string(trial) + " degree " + std::to_string(m) + " spans " +
                                 std::to_string(n);
        EXPECT_EQ(bs->span_count, n + total) << name;
        EXPECT_EQ(nodeCount(bs), bs->span_count + 2 * m - 1) << name;
        if (m > 1)
            expectPeriodic(bs, name);
        EXPECT_LE(deviation(before, sample(bs, 0.0, n)), 1e-12) << name;
        ag_db_bs(&bs);
    }
}

TEST(agKnotInsert, RefusedMemoryLeavesTheSplineAsItWas)
{
    struct Case
    {
        const char* name;
        bool periodic;
        double t;
    };
    const Case cases[] = {{"open", false, 0.3}, {"periodic across the seam", true, 5.5}};
    for (const Case& c : cases) {
        bool completed = false;
        // Refuses the first allocation of the insertion, then the second, and so on, until a call
        // gets through without meeting a refusal. That visits each point at which it can run out
        // of memory; the bound of 100 just keeps a faulty loop finite.
        for (int n = 1; n < 100 && !completed; ++n) {
            const std::string name = std::string(c.name) + ", allocation " + std::to_string(n) + " refused";
            // The stores keep records made under the hooks of their time: they are
            // emptied before these hooks come and before they go.
            ag_cleanup();
            agCountingHooks hooks;
            // Built before the refusal is armed, so that n counts the allocations from the
            // insertion on.
            ag_spline* bs = c.periodic ? periodicSpline(6) : agMakeSpline(clampedData(3, {0.5}, 2, true, 4));
            ASSERT_NE(bs, nullptr) << name;
            const double end = c.periodic ? 6.0 : 1.0;
            const auto before = sample(bs, 0.0, end);
            const std::vector<double> knots = agNodeKnots(bs);
            hooks.refuseAllocation(n);
            const int inserted = ag_bs_add_knot(2, bs, c.t, AG_tol_knot);
            // Read before the refusal is switched off, which is done so that sampling and release
            // can allocate again.
            const bool refused = hooks.refused();
            hooks.refuseAllocation(0);
            if (refused) {
                // All or nothing: two knots are asked for, and a refusal on the way to the second
                // must not leave the first one in.
                EXPECT_EQ(inserted, 0) << name;
                EXPECT_EQ(agNodeKnots(bs), knots) << name;
            } else {
                EXPECT_EQ(inserted, 2) << name;
                completed = true;
            }
            EXPECT_LE(deviation(before, sample(bs, 0.0, end)), 1e-12) << name;
            // The spline is released and the stores emptied before the count, otherwise records
            // kept for reuse would look like leaks.
            ag_db_bs(&bs);
            ag_cleanup();
            EXPECT_EQ(hooks.outstanding(), 0) << name;
        }
        EXPECT_TRUE(completed) << c.name;
    }
}

TEST(agKnotInsert, ClampingCodes)
{
    struct Case
    {
        const char* name;
        int side;
        double firstSpan;  // length of the first and last span of an unclamped cubic; 0: clamped
        int expected;
    };
    // Side -1 asks about the start, 1 about the end and 0 about both. Code 1 is a bad argument, 2
    // a first span that is too short and 3 a last one. With both too short the start is reported.
    const Case cases[] = {
        {"clamped, both", 0, 0, 0},         {"clamped, start", -1, 0, 0},     {"clamped, end", 1, 0, 0},
        {"bad side", 2, 0, 1},              {"bad side below", -2, 0, 1},     {"short first span", -1, 1e-11, 2},
        {"short last span", 1, 1e-11, 3},   {"short spans, both", 0, 1e-11, 2},
    };
    for (const Case& c : cases) {
        ag_spline* bs = nullptr;
        if (c.firstSpan == 0) {
            bs = agMakeSpline(clampedData(3, {0.5}, 2, false, 9));
        } else {
            const double h = c.firstSpan;
            // Eight knots for a cubic make 8 - 6 + 1 = 3 spans: [0, h], [h, 1 - h] and [1 - h, 1].
            // The points are all equal because just the knots decide the result.
            agSplineData s{3, 2, false, {-2, -1, 0, h, 1 - h, 1, 2, 3}, {}};
            s.points.assign(std::size_t(2 * (3 + s.spans())), 1.0);
            bs = agMakeSpline(s);
        }
        ASSERT_NE(bs, nullptr) << c.name;
        // Starts at 2 so that the change to 1 on success, and its absence on a refusal, can both
        // be seen.
        bs->form = 2;
        const std::vector<double> knots = agNodeKnots(bs);
        EXPECT_EQ(ag_bs_mek(bs, c.side), c.expected) << c.name;
        EXPECT_EQ(bs->form, c.expected == 0 ? 1 : 2) << c.name;
        EXPECT_EQ(agNodeKnots(bs), knots) << c.name << ": the knots stay";
        ag_db_bs(&bs);
    }
    EXPECT_EQ(ag_bs_mek(nullptr, 0), 1);
}

// A spline of degree m whose nodes hold the given knot values, one double each.
ag_spline* filledOneByOne(int degree, const std::vector<double>& values)
{
    // The chain length n + 2m - 1 solved for n: ten values for a cubic make 10 - 6 + 1 = 5 spans.
    const int spans = int(values.size()) - 2 * degree + 1;
    ag_spline* bs = ag_bld_bs(1, nullptr, nullptr, 0, degree, spans, 0, 0);
    std::size_t i = 0;
    for (ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next, ++i) {
        // A separate double for each node, even where values are equal, so that any sharing found
        // later is the work of the function under test.
        n->t = ag_al_dbl(1);
        *n->t = values[i];
    }
    return bs;
}

TEST(agKnotShare, NormaliserCases)
{
    struct Case
    {
        const char* name;
        int degree;
        std::vector<double> values;
        std::vector<double> expected;
        std::vector<int> runs;
    };
    // A run may be no longer than the degree: the fourth 0.5 of a cubic moves up by 1e-10 and
    // starts a run of its own. Next to the start or end run the step is 2e-10, and at the end it
    // is the end run that moves. The tolerance grows with the values: at 1.5e6 a gap of 1e-5 is a
    // relative 7e-12 and the knots join.
    const Case cases[] = {
        {"a run longer than the degree", 3, {0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1},
         {0, 0, 0, 0.5, 0.5, 0.5, 0.5 + 1e-10, 1, 1, 1}, {3, 3, 1, 3}},
        {"values closer than the knot tolerance", 3, {0, 0, 0, 0.5, 0.5 + 1e-11, 1, 1, 1},
         {0, 0, 0, 0.5, 0.5, 1, 1, 1}, {3, 2, 3}},
        {"the start kept apart", 3, {0, 0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 2e-10, 0.5, 1, 1, 1}, {3, 1, 1, 3}},
        {"the end kept apart", 2, {0, 0, 0.5, 1, 1, 1}, {0, 0, 0.5, 1, 1 + 2e-10, 1 + 2e-10}, {2, 1, 1, 2}},
        {"large values join relatively", 2, {1e6, 1e6, 1.5e6, 1.5e6 + 1e-5, 2e6, 2e6},
         {1e6, 1e6, 1.5e6, 1.5e6, 2e6, 2e6}, {2, 2, 2}},
        {"distinct knots already", 1, {0, 0.25, 0.5, 1}, {0, 0.25, 0.5, 1}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        ag_spline* bs = filledOneByOne(c.degree, c.values);
        AGI_joinSplineKnotPointers(bs);
        const std::vector<double> knots = agNodeKnots(bs);
        ASSERT_EQ(knots.size(), c.expected.size()) << c.name;
        // Exact, since the moved values are part of what is being fixed here.
        for (std::size_t i = 0; i < knots.size(); ++i)
            EXPECT_EQ(knots[i], c.expected[i]) << c.name << " knot " << i;
        EXPECT_EQ(runs(bs), c.runs) << c.name;
        ag_db_bs(&bs);
    }
}

TEST(agKnotShare, CopiedStructureKeepsTheSharingWithFreshDoubles)
{
    agSplineData s = clampedData(3, {0.25, 0.5, 0.5, 0.75}, 2, true, 11);
    ag_spline* source = agMakeSpline(s);
    // Another dimension than the source and not rational: the copy of the knots needs the same
    // degree and span count, while the points do not matter.
    ag_spline* target = ag_bld_bs(3, nullptr, nullptr, 0, source->degree, source->span_count, 0, 0);
    ag_set_bs_dup_kn(source, target);
    EXPECT_EQ(agNodeKnots(target), agNodeKnots(source));
    std::set<const double*> sourceDoubles, targetDoubles;
    std::vector<bool> sourceJoins, targetJoins;
    const ag_cnode* a = AGI_getFirstSplineNode(source);
    const ag_cnode* b = AGI_getFirstSplineNode(target);
    for (; a && b; a = a->next, b = b->next) {
        sourceDoubles.insert(a->t);
        targetDoubles.insert(b->t);
        // Records for each node whether it shares its double with the next one. Equal patterns in
        // both chains mean equal runs, whatever the addresses are.
        sourceJoins.push_back(a->next && a->next->t == a->t);
        targetJoins.push_back(b->next && b->next->t == b->t);
    }
    EXPECT_EQ(targetJoins, sourceJoins);
    EXPECT_EQ(targetDoubles.size(), sourceDoubles.size());
    // Neither spline may point into the other, or releasing the source would leave the target with
    // dangling knots.
    for (const double* t : targetDoubles)
        EXPECT_EQ(sourceDoubles.count(t), 0u) << "no double of the source is taken";
    ag_db_bs(&source);
    ag_db_bs(&target);
}

TEST(agKnotShare, UniformKnotsOfOnePatchSurfaces)
{
    struct Case
    {
        const char* name;
        int mu, mv, formu;
        // The clamped rows have runs as long as the degree at each end. The periodic quadratic has
        // four single knots, -1 and 2 being 0 and 1 carried one period of length 1 across the
        // seam.
        std::vector<double> u, v;  // along the first row and the first column
        std::vector<int> uRuns;
    };
    const Case cases[] = {
        {"biquadratic", 2, 2, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, {2, 2}},
        {"cubic by linear", 3, 1, 0, {0, 0, 0, 1, 1, 1}, {0, 1}, {3, 3}},
        {"periodic in u", 2, 2, 2, {-1, 0, 1, 2}, {0, 0, 1, 1}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        ag_surface* srf = ag_bld_srf_Bez(3, 0, c.mu, c.mv, 0, 0, c.formu, 0);
        ASSERT_NE(srf, nullptr) << c.name;
        std::vector<double> u, v;
        std::vector<int> uRuns;
        const double* previous = nullptr;
        for (const ag_snode* n = AGI_getFirstSurfaceNode(srf); n; n = n->unext) {
            u.push_back(*n->u);
            if (n->u == previous)
                ++uRuns.back();
            else
                uRuns.push_back(1);
            previous = n->u;
            // Goes up the column: its nodes must share one u pointer, so a knot changed through
            // one node changes for the whole column.
            for (const ag_snode* up = n; up; up = up->vnext)
                EXPECT_EQ(up->u, n->u) << c.name << ": one double per column";
        }
        for (const ag_snode* n = AGI_getFirstSurfaceNode(srf); n; n = n->vnext)
            v.push_back(*n->v);
        EXPECT_EQ(u, c.u) << c.name;
        EXPECT_EQ(v, c.v) << c.name;
        EXPECT_EQ(uRuns, c.uRuns) << c.name;
        ag_delete(&srf);
    }
}

// The u knots along the first row with their run lengths.
std::pair<std::vector<double>, std::vector<int>> uKnots(const ag_surface* srf)
{
    std::vector<double> values;
    std::vector<int> lengths;
    const double* previous = nullptr;
    // Walks the first row as runs() walks a spline, and checks on the way that each column holds a
    // single double.
    for (const ag_snode* n = AGI_getFirstSurfaceNode(srf); n; n = n->unext) {
        values.push_back(*n->u);
        if (n->u == previous)
            ++lengths.back();
        else
            lengths.push_back(1);
        previous = n->u;
        for (const ag_snode* up = n; up; up = up->vnext)
            EXPECT_EQ(up->u, n->u) << "one double per column";
    }
    return {values, lengths};
}

TEST(agKnotShare, SurfaceKnotsJoinedAndCopiedByColumn)
{
    // Quadratic in u with three spans, linear in v with one: six columns, two rows.
    ag_surface* srf = ag_bld_srf(3, 0, 2, 1, 3, 1, 0, 0, 0, 0);
    ASSERT_NE(srf, nullptr);
    const double u[6] = {0, 0, 0.5, 0.5 + 1e-11, 1, 1};
    const double v[2] = {0, 1};
    agFillKnots(srf, 0, u);
    agFillKnots(srf, 1, v);
    AGI_joinKnotPointersInU(srf);
    AGI_joinKnotPointersInV(srf);
    const auto [values, lengths] = uKnots(srf);
    // The fourth knot, 1e-11 above the third, has joined it and taken its value.
    EXPECT_EQ(values, (std::vector<double>{0, 0, 0.5, 0.5, 1, 1}));
    EXPECT_EQ(lengths, (std::vector<int>{2, 2, 2}));
    AGI_removeOverMultipleKnotsInU(srf);
    // No run is longer than the degree here, so there is nothing to remove, and the current node
    // must stand at node0 afterwards.
    EXPECT_EQ(srf->node, srf->node0);

    // The copy has to be built with the same degrees and span counts, because the knots are
    // carried over node by node.
    ag_surface* copy = ag_bld_srf(3, 0, 2, 1, 3, 1, 0, 0, 0, 0);
    ag_set_srf_dup_knu(srf, copy);
    ag_set_srf_dup_knv(srf, copy);
    const auto [copiedValues, copiedLengths] = uKnots(copy);
    EXPECT_EQ(copiedValues, values);
    EXPECT_EQ(copiedLengths, lengths);
    EXPECT_NE(AGI_getFirstSurfaceNode(copy)->u, AGI_getFirstSurfaceNode(srf)->u) << "fresh doubles";
    EXPECT_EQ(*copy->node0->vnext->v, 1.0);
    ag_delete(&srf);
    ag_delete(&copy);
}

} // namespace
