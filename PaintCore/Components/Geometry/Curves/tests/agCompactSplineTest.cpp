/*
 * Compares a spline held in flat arrays with the linked-node spline it is built from. Seeded
 * random splines go through both evaluators, and the other tests cover conversion back to nodes,
 * periodic wrapping, limits, copying, allocation and printing. The node spline must stay alive
 * only until the compact one has been compared with it, since each test frees its splines by hand.
 * The operators new and delete are replaced for the whole program so that an evaluation can be
 * shown not to allocate. Evaluation draws on a pool of workspaces that ag_cleanup empties.
 */
#include "agCompactSpline.h"
#include "agCompactSplineEval.h"
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

// Every allocation of this test program through operator new is counted, so
// that an evaluation that allocates anywhere shows.
namespace {
// A plain long without locking, so the count holds only while a single thread allocates. It is
// used as a difference between two readings.
long sm_news = 0;
}

void* operator new(std::size_t bytes)
{
    ++sm_news;
    // malloc(0) may return null, which would be taken for a failure, so at least one byte is
    // requested.
    if (void* block = std::malloc(bytes ? bytes : 1))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes)
{
    // Forwarding counts an array allocation once, in the single-object form.
    return operator new(bytes);
}
void operator delete(void* block) noexcept
{
    // The blocks come from malloc, so every replaced form of delete has to end in free.
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
// The sized forms are replaced as well, because the language may call them in place of the unsized
// ones; the size is of no use to free.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

using qoAG::agCompactSpline;

// Output arrays are filled with this beforehand, so a value the evaluator never writes shows up in
// the comparison.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A seeded spline: degree m, n spans, knots of the node chain with gaps of 0.2
// to 1.5 and some repeated (at most m - 1 times inside the domain, so that the
// spline stays continuous), clamped or not, points in [-2, 2], weights 0.5 to 2.
agSplineData randomData(std::mt19937& random, int m, int n, int dim, bool rational, bool clamped)
{
    std::uniform_real_distribution<double> gap(0.2, 1.5), coordinate(-2, 2), weight(0.5, 2);
    std::uniform_int_distribution<int> die(0, 3);
    agSplineData s{m, dim, rational, {}, {}};
    double t = -1.0;
    // m knots up to the domain's start, n - 1 inside, m from its end on.
    auto ends = [&] {
        // Clamped ends repeat one knot m times. Unclamped ones advance between the knots but not
        // after the last, so t is left on the last knot added: for m = 3 that is two gaps for
        // three knots.
        for (int i = 0; i < m; ++i) {
            s.knots.push_back(t);
            if (!clamped && i < m - 1)
                t += gap(random);
        }
    };
    ends();
    for (int inside = 0; inside < n - 1;) {
        t += gap(random);
        // A repeat is tried about one time in four, and not at all for degree 1. The run is cut to
        // the inner knots still needed: for m = 3 it is 1 or 2, and with one knot left it is 1.
        const int run = m >= 2 && die(random) == 0 ? std::min(1 + die(random) % (m - 1), n - 1 - inside) : 1;
        s.knots.insert(s.knots.end(), std::size_t(run), t);
        inside += run;
    }
    t += gap(random);
    ends();
    // The chain has 2m + n - 1 knots but m + n points, for example 7 knots and 5 points for a
    // cubic of two spans. A weight follows the coordinates of its point.
    for (int i = 0; i < m + n; ++i) {
        for (int c = 0; c < dim; ++c)
            s.points.push_back(coordinate(random));
        if (rational)
            s.points.push_back(weight(random));
    }
    return s;
}

// The spline as homogeneous (rat -1): coordinates times the weight.
void makeHomogeneous(ag_spline* bs)
{
    // The walk starts at node0 because the nodes before it hold knots without points. The weight
    // itself stays as it is, so (x, y, w) becomes (xw, yw, w).
    for (ag_cnode* n = bs->node0; n; n = n->next)
        for (int c = 0; c < bs->dim; ++c)
            n->Pw[c] *= n->Pw[bs->dim];
    bs->rat = -1;
}

std::vector<std::vector<double>> compactEval(const agCompactSpline& cs, double t, bool fromAbove, int nd)
{
    std::vector<std::vector<double>> out(std::size_t(nd + 1), std::vector<double>(std::size_t(cs.dim), kNaN));
    std::vector<double*> P;
    // The pointers stay valid because the outer vector already has its final size.
    for (auto& v : out)
        P.push_back(v.data());
    cs.eval_n(t, fromAbove, P.data(), nd);
    return out;
}

std::vector<std::vector<double>> libraryEval(ag_spline* bs, double t, bool fromAbove, int nd)
{
    std::vector<std::vector<double>> out(std::size_t(nd + 1), std::vector<double>(std::size_t(bs->dim), kNaN));
    std::vector<double*> P;
    for (auto& v : out)
        P.push_back(v.data());
    // The side is 1 from above and -1 from below, and a negative result is a failure.
    EXPECT_GE(ag_eval1_n(bs, fromAbove ? 1 : -1, nd, P.data(), t), 0);
    return out;
}

// The largest difference relative to the size of the reference value (at least 1).
double deviation(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    double worst = 0.0;
    for (std::size_t k = 0; k < b.size(); ++k)
        for (std::size_t i = 0; i < b[k].size(); ++i) {
            // Small values are compared absolutely and large ones relatively: an error of 0.0002
            // on 200 counts as 1e-6, while 0.001 on 0.5 counts as 0.001.
            const double d = std::fabs(a[k][i] - b[k][i]) / std::max(1.0, std::fabs(b[k][i]));
            // std::max(worst, NaN) would return worst and hide the NaN, so it is turned into
            // infinity, which no later term can lower.
            worst = std::isnan(d) ? INFINITY : std::max(worst, d);
        }
    return worst;
}

// The parameters looked at: both sides of every knot of the domain, points
// inside every span and outside both ends.
std::vector<std::pair<double, bool>> parameters(const agSplineData& s)
{
    std::vector<std::pair<double, bool>> out;
    const int m = s.degree, n = s.spans();
    // The domain runs from index m - 1 to m - 1 + n: for a cubic of two spans, indices 2 to 4 of
    // the seven knots.
    const double t0 = s.knots[std::size_t(m - 1)], t1 = s.knots[std::size_t(m - 1 + n)];
    for (int i = m - 1; i <= m - 1 + n; ++i) {
        out.push_back({s.knots[std::size_t(i)], true});
        out.push_back({s.knots[std::size_t(i)], false});
        // Between two equal knots this point falls on the knot itself, which repeats a parameter
        // but does no harm.
        if (i < m - 1 + n)
            out.push_back({0.3 * s.knots[std::size_t(i)] + 0.7 * s.knots[std::size_t(i + 1)], true});
    }
    // Each end is passed once by a small step and once by a large part of the domain.
    for (double t : {t0 - 0.4 * (t1 - t0), t0 - 1e-3, t1 + 1e-3, t1 + 0.3 * (t1 - t0)})
        out.push_back({t, true});
    return out;
}

// Tolerance 1e-12 relative to each value's size (at least 1).
TEST(agCompactSpline, EvaluatesLikeTheSpline)
{
    enum Kind { Polynomial, Rational, Homogeneous };
    // The seed is fixed, so a failure named by degree, spans and dimension can be repeated.
    std::mt19937 random(20261219);
    int compared = 0;
    for (Kind kind : {Polynomial, Rational, Homogeneous})
        for (int m = 1; m <= 5; ++m)
            for (int trial = 0; trial < 6; ++trial) {
                // The trials run through 1 to 5 spans, and adding m shifts the dimensions so that
                // a span count is not tied to one dimension across degrees.
                const int n = 1 + trial % 5, dim = 1 + (trial + m) % 4;
                const bool clamped = trial % 2 == 0;
                const agSplineData s = randomData(random, m, n, dim, kind != Polynomial, clamped);
                ag_spline* bs = agMakeSpline(s);
                ASSERT_TRUE(bs);
                // The homogeneous spline's reference is the same values as a
                // plain spline of one more coordinate.
                ag_spline* reference = bs;
                if (kind == Homogeneous) {
                    makeHomogeneous(bs);
                    agSplineData plain = s;
                    plain.dim = dim + 1;
                    plain.rational = false;
                    plain.points.clear();
                    // The points are read after the multiplication, so the plain spline carries
                    // the products and the weight as its last coordinate.
                    for (ag_cnode* node = bs->node0; node; node = node->next)
                        plain.points.insert(plain.points.end(), node->Pw, node->Pw + dim + 1);
                    reference = agMakeSpline(plain);
                }
                const agCompactSpline cs(bs);
                const std::string name = std::string(kind == Polynomial ? "polynomial" : kind == Rational
                                                                                            ? "rational"
                                                                                            : "homogeneous") +
                                         " m " + std::to_string(m) + " n " + std::to_string(n) + " dim " +
                                         std::to_string(dim) + (clamped ? " clamped" : " unclamped");
                for (const auto& [t, fromAbove] : parameters(s))
                    for (int nd = 0; nd <= m + 2; ++nd) {
                        const auto want = libraryEval(reference, t, fromAbove, nd);
                        const auto got = compactEval(cs, t, fromAbove, nd);
                        EXPECT_LE(deviation(got, want), 1e-12)
                            << name << " t " << t << (fromAbove ? " above" : " below") << " nd " << nd;
                        ++compared;
                    }
                // For the other two kinds both names point to one spline, and freeing it twice
                // must be avoided.
                if (reference != bs)
                    ag_db_bs(&reference);
                ag_db_bs(&bs);
            }
    // Guards against the loops passing because they compared next to nothing.
    EXPECT_GT(compared, 1000);
}

TEST(agCompactSpline, HomogeneousBecomesNonRational)
{
    std::mt19937 random(7);
    ag_spline* bs = agMakeSpline(randomData(random, 2, 3, 2, true, true));
    makeHomogeneous(bs);
    const agCompactSpline cs(bs);
    // Two coordinates and the weight become three equal coordinates. No weight is left over, so
    // dimh equals dim.
    EXPECT_EQ(cs.dim, 3);
    EXPECT_EQ(cs.dimh, 3);
    EXPECT_FALSE(cs.inputRational);
    EXPECT_FALSE(cs.reallyRational);
    // At a knot the homogeneous triple is the stored point when the knot is full.
    const auto P = compactEval(cs, *bs->node0->t, true, 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(P[0][c], bs->node0->Pw[c], 1e-15) << c;
    // toAG builds a new spline that the caller frees. It comes back as a plain one of dimension 3,
    // not as the homogeneous form of dimension 2.
    ag_spline* back = cs.toAG();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dim, 3);
    EXPECT_EQ(back->rat, 0);
    ag_db_bs(&back);
    ag_db_bs(&bs);
}

TEST(agCompactSpline, ConvertsBackWithTheKnotSharingJoined)
{
    struct Case
    {
        const char* name;
        agSplineData data;
    };
    const Case cases[] = {
        {"degree 1", {1, 2, false, {0, 1, 3, 4}, {0, 0, 1, 1, 2, 0, 3, 1}}},
        {"cubic with a double knot", {3, 2, false, {0, 0, 0, 1, 1, 2, 2, 2}, {0, 0, 1, 2, 2, 1, 3, 3, 4, 0, 5, 1}}},
        {"rational quadratic", {2, 2, true, {0, 0, 1, 1}, {1, 0, 1, 1, 1, 0.7, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        ag_spline* bs = agMakeSpline(c.data);
        ASSERT_TRUE(bs) << c.name;
        const agCompactSpline cs(bs);
        const int m = cs.degree, n = cs.spanCount;
        // The compact arrays hold one knot more at each end than the node chain. For degree 1 the
        // end knot is repeated; above that the last gap is continued. In the cubic case the last
        // three knots are 2, so the added one is 2 * 2 - 2 = 2.
        if (m == 1) {
            EXPECT_EQ(cs.knots[-1], cs.knots[0]) << c.name;
            EXPECT_EQ(cs.knots[n + 1], cs.knots[n]) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(cs.knots[-m], 2 * cs.knots[1 - m] - cs.knots[2 - m]) << c.name;
            EXPECT_DOUBLE_EQ(cs.knots[n + m], 2 * cs.knots[n + m - 1] - cs.knots[n + m - 2]) << c.name;
        }
        ag_spline* back = cs.toAG();
        ASSERT_TRUE(back) << c.name;
        // A result of 0 means that the two splines are equal.
        EXPECT_EQ(ag_compare(bs, back), 0) << c.name;
        EXPECT_EQ(agNodeKnots(back), agNodeKnots(bs)) << c.name;
        // The nodes of a multiple knot share one double again.
        for (ag_cnode *a = bs->node0, *b = back->node0; a && a->next; a = a->next, b = b->next)
            EXPECT_EQ(a->t == a->next->t, b->t == b->next->t) << c.name;
        ag_db_bs(&back);
        ag_db_bs(&bs);
    }
    // A compact spline made from a null spline is empty and converts back to null instead of
    // failing.
    EXPECT_EQ(agCompactSpline(nullptr).toAG(), nullptr);
}

TEST(agCompactSpline, PeriodicWrapsAtTheEnds)
{
    std::mt19937 random(11);
    const agSplineData s = randomData(random, 3, 4, 2, true, true);
    ag_spline* bs = agMakeSpline(s);
    // Both are built from the same spline, and only the form flag differs. The curve need not
    // close, so the open one gives the expected values at the parameter moved into the domain.
    agCompactSpline open(bs);
    agCompactSpline closed(bs);
    closed.form = 1;
    double t0, t1;
    closed.getDomain(t0, t1);
    const double p = t1 - t0;
    struct Case
    {
        const char* name;
        double t;
        bool fromAbove;
        double same;  // where the open spline gives the same values
        bool sameFromAbove;
    };
    // For example t1 + 2.3p is t0 + 3.3p, and taking off three periods leaves t0 + 0.3p. Exactly
    // at an end the side decides: from outside the parameter jumps to the other end, from inside
    // it stays.
    const Case cases[] = {
        {"a period below", t0 - 0.25 * p, true, t1 - 0.25 * p, true},
        {"two periods above", t1 + 2.3 * p, true, t0 + 0.3 * p, true},
        {"the start from below is the end", t0, false, t1, false},
        {"the end from above is the start", t1, true, t0, true},
        {"the start from above", t0, true, t0, true},
        {"the end from below", t1, false, t1, false},
    };
    for (const Case& c : cases)
        EXPECT_LE(deviation(compactEval(closed, c.t, c.fromAbove, 2), compactEval(open, c.same, c.sameFromAbove, 2)),
                  1e-12)
            << c.name;
    ag_db_bs(&bs);
}

TEST(agCompactSpline, PeriodicWrapReturnsForBadPeriods)
{
    struct Case
    {
        const char* name;
        double t, t0, t1, want;
    };
    // Whole periods land on the end nearest to where t came from: with the domain 0 to 2, -2 goes
    // to 0 but 4 goes to 2. A period that is zero, negative or NaN, or an infinite t, leaves t
    // unchanged. Where taking off the period cannot change t, as with 1e300, the result is the end
    // of the domain.
    const Case cases[] = {
        {"below", -0.5, 0, 2, 1.5},
        {"a whole period below", -2, 0, 2, 0},
        {"above", 5.5, 0, 2, 1.5},
        {"a whole period above", 4, 0, 2, 2},
        {"inside", 1.25, 0, 2, 1.25},
        {"the start", 0, 0, 2, 0},
        {"the end", 2, 0, 2, 2},
        {"period 0", 5, 1, 1, 5},
        {"negative period", 5, 2, 1, 5},
        {"NaN period", 5, 0, kNaN, 5},
        {"infinite t", INFINITY, 0, 2, INFINITY},
        {"a period too small to move t", 1e300, 0, 1e-10, 1e-10},
    };
    for (const Case& c : cases) {
        // The wrap changes its argument in place, so each case works on a copy.
        double t = c.t;
        qoAG::periodicWrap(t, c.t0, c.t1);
        EXPECT_EQ(t, c.want) << c.name;
    }
    // NaN never equals itself, so it cannot go through the table's equality check.
    double t = kNaN;
    qoAG::periodicWrap(t, 0, 2);
    EXPECT_TRUE(std::isnan(t));
    // A compact spline with a degenerate domain evaluates without hanging.
    ag_spline* bs = agMakeSpline({1, 1, false, {0, 1}, {0, 1}});
    agCompactSpline cs(bs);
    cs.form = 1;
    // The first two domain knots are made equal, which gives a period of 0; the parameter 3 would
    // otherwise have to be wrapped into an empty domain.
    cs.knots[1] = cs.knots[0];
    const auto P = compactEval(cs, 3.0, true, 0);
    EXPECT_FALSE(std::isnan(P[0][0]));
    ag_db_bs(&bs);
}

TEST(agCompactSpline, OrdersAndWeightsAtTheirLimits)
{
    ag_spline* bs = agMakeSpline({1, 2, true, {0, 1}, {2, 0, 1, 0, 4, 1}});
    agCompactSpline cs(bs);
    // An order below 0 writes the position only.
    double P[2] = {kNaN, kNaN}, D[2] = {7, 7};
    double* out[2] = {P, D};
    // Halfway along the segment the weights are both 1, so the position is the midpoint of (2, 0)
    // and (0, 4), and the derivative array keeps its 7.
    cs.eval_n(0.5, true, out, -1);
    EXPECT_DOUBLE_EQ(P[0], 1.0);
    EXPECT_DOUBLE_EQ(P[1], 2.0);
    EXPECT_EQ(D[0], 7);
    // A weight that makes the denominator 0 gives the homogeneous values.
    cs.points[cs.dimh + 2] = -1.0;
    cs.modified();
    // The weights 1 and -1 cancel at 0.5, since 0.5 * 1 + 0.5 * -1 = 0, so dividing by the
    // denominator is impossible.
    cs.eval_n(0.5, true, out, 1);
    EXPECT_DOUBLE_EQ(P[0], 1.0);   // 0.5 * 2 * 1 + 0.5 * 0 * -1
    EXPECT_DOUBLE_EQ(P[1], -2.0);  // 0.5 * 0 * 1 + 0.5 * 4 * -1
    // The second homogeneous coordinate goes from 0 to 4 * -1 over a span of length 1, so its
    // slope is -4.
    EXPECT_DOUBLE_EQ(D[1], -4.0);
    ag_db_bs(&bs);
}

TEST(agCompactSpline, CopiesBoxAndShape)
{
    std::mt19937 random(3);
    const agSplineData s = randomData(random, 2, 3, 3, false, true);
    ag_spline* bs = agMakeSpline(s);
    agCompactSpline cs(bs);
    double mn[3], mx[3];
    cs.getBoundingBox(mn, mx);
    for (int c = 0; c < 3; ++c) {
        double lo = INFINITY, hi = -INFINITY;
        // The box is that of the control points, not of the curve. The spline has no weights, so
        // the points lie three doubles apart.
        for (int i = 0; i < cs.pointCount; ++i) {
            lo = std::min(lo, cs.points[i * 3 + c]);
            hi = std::max(hi, cs.points[i * 3 + c]);
        }
        EXPECT_EQ(mn[c], lo) << c;
        EXPECT_EQ(mx[c], hi) << c;
    }
    EXPECT_TRUE(cs.boxValid);
    agCompactSpline copy(cs);
    // The copy has its own storage, so changing one spline leaves the other alone.
    EXPECT_NE(copy.storage.get(), cs.storage.get());
    EXPECT_TRUE(copy.boxValid);
    // Both run the same arithmetic on the same numbers, so the results must agree exactly and no
    // tolerance is given.
    EXPECT_EQ(deviation(compactEval(copy, 0.7, true, 2), compactEval(cs, 0.7, true, 2)), 0.0);
    // Assignment to itself must not release the storage it is about to read.
    copy = copy;
    EXPECT_EQ(copy.dim, 3);
    // The same shape keeps the storage and its values.
    const double* before = copy.storage.get();
    const double k = copy.knots[1];
    // Spans, degree, dimension and rationality are unchanged, so the arrays are reused with their
    // contents. The form is still set to the given 1 and the cached box is dropped.
    copy.initialize(copy.spanCount, copy.degree, 1, copy.dim, false);
    EXPECT_EQ(copy.storage.get(), before);
    EXPECT_EQ(copy.knots[1], k);
    EXPECT_FALSE(copy.boxValid);
    EXPECT_EQ(copy.form, 1);
    ag_db_bs(&bs);
}

TEST(agCompactSpline, EvaluationAllocatesNothingOnceThePoolHoldsAWorkspace)
{
    std::mt19937 random(5);
    ag_spline* bs = agMakeSpline(randomData(random, 3, 5, 3, true, true));
    const agCompactSpline cs(bs);
    double values[6][3];
    double* out[6] = {values[0], values[1], values[2], values[3], values[4], values[5]};
    // A first call at the highest order used below puts a workspace into the pool, so the loop
    // measures evaluation alone.
    cs.eval_n(0.5, true, out, 5);
    {
        // These hooks count what the library allocates through its own hooks, while sm_news counts
        // what goes through operator new; both must stay still.
        agCountingHooks hooks;
        const long before = sm_news;
        // The knots start at -1 and five gaps of at most 1.5 end by 6.5, so parameters up to 8.99
        // reach each span and go past the end, with sides and orders changing as well.
        for (int i = 0; i < 1000; ++i)
            cs.eval_n(-1.0 + 0.01 * i, i % 2 == 0, out, i % 6);
        // Read before the checks, since the test macros may allocate themselves.
        const long after = sm_news;
        EXPECT_EQ(after - before, 0);
        EXPECT_EQ(hooks.allocations(), 0);
    }
    EXPECT_FALSE(qoAG::evalSplineCache.empty());
    // The clean-up destroys the pooled workspaces (the sanitizer run sees any left).
    ag_cleanup();
    EXPECT_TRUE(qoAG::evalSplineCache.empty());
    ag_db_bs(&bs);
}

TEST(agCompactSpline, PrintForm)
{
    ag_spline* bs = agMakeSpline({1, 2, true, {0, 1, 3}, {0, 0, 1, 1, 2, 0.5, 3, 1, 2}});
    const agCompactSpline cs(bs);
    char* text = nullptr;
    std::size_t size = 0;
    // The stream writes into a buffer it allocates. Text and size are final only after the close,
    // and the buffer is then released with free.
    FILE* file = open_memstream(&text, &size);
    ASSERT_TRUE(file);
    cs.print(file);
    std::fclose(file);
    // Three knots were given but five are printed, because degree 1 repeats the knot at each end.
    // Each point line shows two coordinates and the weight, with a space after the last number.
    const std::string want = "--------------------\n"
                             "agCompactSpline: degree: 1\n"
                             "                 span: 2\n"
                             "                 form: 0\n"
                             "                 dim dimh: 2 3\n"
                             "                  input rat: 1 really rat: 1\n"
                             "knots: \n"
                             "       : 0.000000\n"
                             "       : 0.000000\n"
                             "       : 1.000000\n"
                             "       : 3.000000\n"
                             "       : 3.000000\n"
                             "CVs:\n"
                             "  cv: 0.000000 0.000000 1.000000 \n"
                             "  cv: 1.000000 2.000000 0.500000 \n"
                             "  cv: 3.000000 1.000000 2.000000 \n";
    EXPECT_EQ(std::string(text, size), want);
    std::free(text);
    ag_db_bs(&bs);
}

} // namespace
