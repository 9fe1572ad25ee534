// The spans' kept Bezier forms against de Boor's triangle, the form they
// replace, on the same splines and parameters.
//
// The bound: both forms are chains of convex combinations of the span's
// homogeneous control values (the knots being in order and t inside the span),
// de Boor's m levels after factors formed with one division each, the Bezier
// form's m levels after the m + 1 blossoms that made its points.  Each level
// rounds by at most a few units in the last place of the largest value S in
// play, so positions agree within c m eps S; each derivative order multiplies
// by a factor of at most 2m / h (h the span's length: de Boor divides by
// distances of at least half the span, the Bezier form multiplies differences
// by m / h), so order k agrees within c m eps S (2m / h)^k.  c = 8 leaves
// room above the rounding counts (the worst case seen is a sixth of the bound).  A rational spline's Euclidean results divide
// by the weight at t, which is at least the smallest control weight w of the
// span, and the quotient rule brings in the weights' derivatives: they agree
// within the same bound times (1 + S / w) / w (2 W / w)^k, W the largest weight.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kEps = 2.220446049250313e-16;
constexpr int kOrders = 2;  // position, first and second derivative

enum class Knots
{
    Uniform,      // unclamped, one apart
    Clamped,      // clamped ends, interior gaps at random
    Multiple,     // clamped, interior knots repeated up to the degree
};

const char* knotName(Knots k)
{
    return k == Knots::Uniform ? "uniform" : k == Knots::Clamped ? "non-uniform" : "multiple knots";
}

// A spline of degree m with at least n spans of positive length.
agSplineData randomSpline(std::mt19937& random, int m, int n, int dim, bool rational, Knots kind)
{
    std::uniform_real_distribution<double> gap(0.05, 2.0), coordinate(-50, 50), weight(0.3, 3.0);
    std::uniform_int_distribution<int> repeat(1, m);
    agSplineData s{m, dim, rational, {}, {}};
    if (kind == Knots::Uniform) {
        for (int k = 0; k < n + 2 * m - 1; ++k)
            s.knots.push_back(double(k - (m - 1)) - 3.5);
    } else {
        s.knots.assign(std::size_t(m), -1.25);
        double at = -1.25;
        for (int k = 1; k < n; ++k) {
            at += gap(random);
            const int times = kind == Knots::Multiple && k % 3 == 1 ? repeat(random) : 1;
            for (int r = 0; r < times; ++r)
                s.knots.push_back(at);
        }
        s.knots.insert(s.knots.end(), std::size_t(m), at + gap(random));
    }
    for (int i = 0; i < m + s.spans(); ++i) {
        for (int c = 0; c < dim; ++c)
            s.points.push_back(coordinate(random));
        if (rational)
            s.points.push_back(weight(random));
    }
    return s;
}

// The distinct knots from the domain's start to its end.
std::vector<double> breakPoints(const agSplineData& s)
{
    std::vector<double> b(s.knots.begin() + (s.degree - 1), s.knots.end() - (s.degree - 1));
    b.erase(std::unique(b.begin(), b.end()), b.end());
    return b;
}

// Parameters of a spline: three at random in each span, every break point, the
// ends, and a little beyond each end.
std::vector<double> parametersOf(std::mt19937& random, const agSplineData& s)
{
    const std::vector<double> b = breakPoints(s);
    std::vector<double> ts(b);
    std::uniform_real_distribution<double> within(0, 1);
    for (std::size_t k = 0; k + 1 < b.size(); ++k)
        for (int i = 0; i < 3; ++i)
            ts.push_back(b[k] + within(random) * (b[k + 1] - b[k]));
    ts.push_back(b.front() - 0.25 * (b[1] - b[0]));
    ts.push_back(b.back() + 0.25 * (b.back() - b[b.size() - 2]));
    return ts;
}

// The largest homogeneous control value, the span's length and the smallest
// and largest weight of the span at bs->node.
struct SpanScale
{
    double size = 0, length = 0, lightest = 1, heaviest = 1;
};

SpanScale scaleOf(const ag_spline* bs)
{
    SpanScale scale;
    const ag_cnode* n = bs->node;
    scale.length = *n->next->t - *n->t;
    scale.lightest = 1e300;
    scale.heaviest = 0;
    for (int k = 0; k <= bs->degree; ++k, n = n->next) {
        const double w = bs->rat != 0 ? n->Pw[bs->dim] : 1.0;
        for (int i = 0; i < bs->dim; ++i)
            scale.size = std::max(scale.size, std::fabs(bs->rat == 1 ? n->Pw[i] * w : n->Pw[i]));
        scale.size = std::max(scale.size, std::fabs(w));
        scale.lightest = std::min(scale.lightest, std::fabs(w));
        scale.heaviest = std::max(scale.heaviest, std::fabs(w));
    }
    return scale;
}

double bound(const SpanScale& s, int m, int order, bool euclidean, bool rational)
{
    double b = 8 * m * kEps * s.size * std::pow(2 * m / s.length, order);
    if (euclidean && rational)
        b *= (1 + s.size / s.lightest) / s.lightest * std::pow(2 * s.heaviest / s.lightest, order);
    return b;
}

using Results = std::vector<std::vector<double>>;

// Room for orders 0..kOrders of width values, as an array and as a chain.
struct Outputs
{
    explicit Outputs(int width) : values(kOrders + 1, std::vector<double>(std::size_t(width), -7.0))
    {
        for (int k = 0; k <= kOrders; ++k) {
            pointers[k] = values[std::size_t(k)].data();
            chain[k].point = pointers[k];
            chain[k].next = k < kOrders ? &chain[k + 1] : nullptr;
            chain[k].prev = k > 0 ? &chain[k - 1] : nullptr;
        }
    }
    Results values;
    double* pointers[kOrders + 1];
    ag_cpoint chain[kOrders + 1];
};

// What the library's evaluation entry gives, and de Boor's triangle on the
// span that entry chose, compared within the bound; the worst deviation over
// the bound seen so far is kept.
struct Comparison
{
    double worst = 0;
    int compared = 0;

    // via: 0 the direct evaluator, 1 the generic entry from below, 2 the
    // homogeneous span evaluator after the direct one.
    void at(ag_spline* bs, double t, int via, const std::string& name)
    {
        const bool homogeneous = via == 2 && bs->rat != 0;
        const int width = bs->dim + (homogeneous ? 1 : 0);
        Outputs got(width), want(width);
        if (via == 1) {
            ASSERT_GE(ag_eval1_n(bs, -1, kOrders, got.pointers, t), 0) << name;
        } else {
            ASSERT_GE(ag_eval_bs(t, kOrders, bs, got.chain), 0) << name;
            if (via == 2) {
                ASSERT_EQ(ag_eval_hspan(t, kOrders, bs, got.chain), 0) << name;
            }
        }
        ASSERT_EQ(AGI_eval_span_de_boor(kOrders, bs, want.pointers, t, homogeneous), 0) << name;
        const SpanScale scale = scaleOf(bs);
        for (int k = 0; k <= kOrders; ++k) {
            const double b = bound(scale, bs->degree, k, !homogeneous, bs->rat != 0);
            for (int i = 0; i < width; ++i) {
                const double d = std::fabs(got.values[std::size_t(k)][std::size_t(i)] -
                                           want.values[std::size_t(k)][std::size_t(i)]);
                worst = std::max(worst, d / b);
                EXPECT_LE(d, b) << name << " t " << t << " via " << via << " order " << k << " coordinate " << i;
            }
        }
        ++compared;
    }
};

std::string nameOf(int m, int dim, bool rational, Knots kind)
{
    return "degree " + std::to_string(m) + " in " + std::to_string(dim) + "-D" + (rational ? " rational " : " ") +
           knotName(kind);
}

TEST(agKeptSpanForms, AgreeWithDeBoorOnRandomSplines)
{
    std::mt19937 random(20261228);
    Comparison comparison;
    for (int m : {1, 2, 3, 4, 5, 7, 10})
        for (Knots kind : {Knots::Uniform, Knots::Clamped, Knots::Multiple})
            for (bool rational : {false, true})
                for (int dim : {1, 2, 3}) {
                    const agSplineData s = randomSpline(random, m, 12, dim, rational, kind);
                    ag_spline* bs = agMakeSpline(s);
                    ASSERT_NE(bs, nullptr);
                    const std::string name = nameOf(m, dim, rational, kind);
                    for (double t : parametersOf(random, s))
                        for (int via = 0; via < 3; ++via)
                            comparison.at(bs, t, via, name);
                    EXPECT_NE(ag_sub_str_get(&bs->sub, AG_SUB_SPAN_FORMS), nullptr) << name << ": forms were kept";
                    ag_db_bs(&bs);
                }
    EXPECT_GT(comparison.compared, 10000);
    EXPECT_GT(comparison.worst, 0.0) << "the forms took part";
}

// Parameters at fixed places of the spline's domain, whatever it is now.
std::vector<double> acrossDomain(ag_spline* bs)
{
    double range[2];
    EXPECT_EQ(ag_domain_bs(bs, range), 0);
    std::vector<double> ts;
    for (int i = 0; i <= 240; ++i)
        ts.push_back(range[0] + (range[1] - range[0]) * i / 240.0);
    return ts;
}

// The direct evaluator's results of orders 0..kOrders at each parameter.
std::vector<Results> evaluated(ag_spline* bs, const std::vector<double>& ts)
{
    std::vector<Results> all;
    for (double t : ts) {
        Outputs out(bs->dim);
        EXPECT_GE(ag_eval_bs(t, kOrders, bs, out.chain), 0) << t;
        all.push_back(out.values);
    }
    return all;
}

ag_cnode* nodeAt(ag_spline* bs, int k)
{
    ag_cnode* n = bs->node0;
    for (int i = 0; i < k; ++i)
        n = n->next;
    return n;
}

TEST(agKeptSpanForms, FollowEveryEditOfTheSpline)
{
    struct Edit
    {
        const char* name;
        bool rational;
        bool movesTheCurve;
        void (*apply)(ag_spline* bs);
    };
    const Edit edits[] = {
        {"a point written in place", false, true,
         [](ag_spline* bs) {
             nodeAt(bs, 6)->Pw[0] += 1.5;
             AGI_bs_edited(bs);
         }},
        {"a weight written in place", true, true,
         [](ag_spline* bs) {
             nodeAt(bs, 5)->Pw[bs->dim] *= 2;
             AGI_bs_edited(bs);
         }},
        {"a knot written in place", false, true,
         [](ag_spline* bs) {
             ag_cnode* n = nodeAt(bs, 7);
             *n->t = 0.5 * (*n->t + *n->next->t);
             AGI_bs_edited(bs);
         }},
        {"the points moved through the curve's own chain", false, true,
         [](ag_spline* bs) {
             for (ag_cnode* n = bs->node0; n; n = n->next)
                 n->Pw[1] = -n->Pw[1];
             AGI_bs_edited(bs);
         }},
        {"a point written in place, then the box deleted", false, true,
         [](ag_spline* bs) {
             nodeAt(bs, 8)->Pw[1] -= 3;
             ag_boxdel(bs);
         }},
        {"the parametrisation changed by the weights", true, true,
         [](ag_spline* bs) { ASSERT_EQ(ag_bs_chv_fln(bs, 1.7), 1); }},
        {"the end weights set", true, true, [](ag_spline* bs) { ASSERT_EQ(ag_bs_wtab(bs, 2.0, 0.5), 1); }},
        {"the knots met halfway with another spline's", false, true,
         [](ag_spline* bs) {
             ag_spline* other = ag_bs_copy(bs, nullptr, nullptr);
             ASSERT_NE(other, nullptr);
             // One inner knot of the other lies a little further on.
             ag_cnode* n = nodeAt(other, 6);
             ASSERT_TRUE(n->prev->t != n->t && n->next->t != n->t);
             *n->t += 0.04;
             ag_kn_compat_eps(bs, other, 0.05, 0.05);
             ag_db_bs(&other);
         }},
        {"a knot inserted", false, false, [](ag_spline* bs) { ASSERT_EQ(ag_bs_add_kn(2, bs, 5.3), 2); }},
        {"the degree raised", false, false, [](ag_spline* bs) { ASSERT_EQ(ag_set_deg_bs(bs, 4), 0); }},
        {"made homogeneous", true, false, [](ag_spline* bs) { ag_bs_to_hom(bs); }},
        {"reparametrised", false, false, [](ag_spline* bs) { ag_bs_chv_ln(bs, 10, 30); }},
        {"reparametrised onto the unit interval", false, false, [](ag_spline* bs) { ag_bs_chv_ln01(bs); }},
        {"made homogeneous and real again", true, false,
         [](ag_spline* bs) {
             ag_bs_to_hom(bs);
             ag_bs_to_real(bs);
         }},
        {"its derived data cleared, then a point moved", false, true,
         [](ag_spline* bs) {
             ag_sub_str_clr(&bs->sub);
             nodeAt(bs, 3)->Pw[0] -= 2;
         }},
    };
    std::mt19937 random(56);
    for (const Edit& edit : edits) {
        agSplineData s = randomSpline(random, 3, 12, 2, edit.rational, Knots::Clamped);
        ag_spline* bs = agMakeSpline(s);
        ASSERT_NE(bs, nullptr);
        const std::vector<Results> before = evaluated(bs, acrossDomain(bs));
        ASSERT_NE(ag_sub_str_get(&bs->sub, AG_SUB_SPAN_FORMS), nullptr) << edit.name;
        edit.apply(bs);
        const std::vector<double> ts = acrossDomain(bs);
        Comparison comparison;
        double moved = 0;
        for (std::size_t i = 0; i < ts.size(); ++i) {
            comparison.at(bs, ts[i], 0, edit.name);
            comparison.at(bs, ts[i], 1, edit.name);
            Outputs now(bs->dim);
            ASSERT_EQ(AGI_eval_span_de_boor(0, bs, now.pointers, ts[i], 0), 0);
            for (int c = 0; c < bs->dim; ++c)
                moved = std::max(moved, std::fabs(now.values[0][std::size_t(c)] - before[i][0][std::size_t(c)]));
        }
        if (edit.movesTheCurve)
            EXPECT_GT(moved, 1e-3) << edit.name << ": the curve changed";
        else
            EXPECT_LT(moved, 1e-9) << edit.name << ": the same curve";
        ag_db_bs(&bs);
    }
}

// Answers from a kept form while no edit was announced are the doubles of a
// form made anew (as every use made it before edits were announced), and so
// are those after an announcement that changed nothing.
TEST(agKeptSpanForms, AnswerFromTheKeptFormAsFromOneMadeAnew)
{
    std::mt19937 random(5603);
    for (bool rational : {false, true}) {
        ag_spline* bs = agMakeSpline(randomSpline(random, 3, 14, 2, rational, Knots::Multiple));
        ASSERT_NE(bs, nullptr);
        std::vector<double> all = acrossDomain(bs);
        std::vector<Results> fresh;
        for (double t : all) {
            ag_sub_str_clr(&bs->sub);
            fresh.push_back(evaluated(bs, {t})[0]);
        }
        EXPECT_EQ(evaluated(bs, all), fresh) << "rational " << rational << ": kept";
        std::shuffle(all.begin(), all.end(), random);
        std::vector<Results> shuffled;
        for (double t : all) {
            ag_sub_str_clr(&bs->sub);
            shuffled.push_back(evaluated(bs, {t})[0]);
        }
        AGI_bs_edited(bs);
        EXPECT_EQ(evaluated(bs, all), shuffled) << "rational " << rational << ": checked again";
        EXPECT_NE(ag_sub_str_get(&bs->sub, AG_SUB_SPAN_FORMS), nullptr);
        ag_db_bs(&bs);
    }
}

// Where the spline keeps no forms, the evaluation is de Boor's, bit for bit.
TEST(agKeptSpanForms, FallBackToDeBoorWhereNoFormsAreKept)
{
    struct Case
    {
        const char* name;
        int spans;
        bool refuseMemory;
    };
    std::mt19937 random(5601);
    for (const Case& c : {Case{"eight spans", 8, false}, Case{"memory refused", 12, true}}) {
        ag_spline* bs = agMakeSpline(randomSpline(random, 3, c.spans, 2, true, Knots::Clamped));
        ASSERT_NE(bs, nullptr);
        {
            agCountingHooks hooks(c.refuseMemory);
            for (double t : acrossDomain(bs)) {
                Outputs got(2), want(2);
                ASSERT_GE(ag_eval_bs(t, kOrders, bs, got.chain), 0) << c.name;
                ASSERT_EQ(AGI_eval_span_de_boor(kOrders, bs, want.pointers, t, 0), 0) << c.name;
                EXPECT_EQ(got.values, want.values) << c.name << " t " << t;
            }
            EXPECT_EQ(ag_sub_str_get(&bs->sub, AG_SUB_SPAN_FORMS), nullptr) << c.name;
            EXPECT_EQ(hooks.outstanding(), 0) << c.name;
        }
        ag_db_bs(&bs);
    }
}

// The table is given back with the spline, with the sizes it was taken with.
TEST(agKeptSpanForms, GoWithTheSpline)
{
    agCountingHooks hooks;
    std::mt19937 random(5602);
    ag_spline* bs = agMakeSpline(randomSpline(random, 5, 20, 3, false, Knots::Multiple));
    ASSERT_NE(bs, nullptr);
    evaluated(bs, acrossDomain(bs));
    ASSERT_NE(ag_sub_str_get(&bs->sub, AG_SUB_SPAN_FORMS), nullptr);
    ag_db_bs(&bs);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

// A closed spline of degree m: n spans with knots one apart, the first m of
// the n + m points repeated at the end across the seam.
ag_spline* periodicSpline(std::mt19937& random, int m, int n, int dim, bool rational)
{
    std::uniform_real_distribution<double> coordinate(-50, 50), weight(0.3, 3.0);
    ag_spline* bs = ag_bld_bs_kn(dim, nullptr, nullptr, 0, m, n, rational ? 1 : 0, 2, 1);
    if (!bs)
        return nullptr;
    const std::size_t count = std::size_t(n);
    std::vector<std::vector<double>> points(count);
    for (auto& p : points) {
        for (int c = 0; c < dim; ++c)
            p.push_back(coordinate(random));
        if (rational)
            p.push_back(weight(random));
    }
    int k = 0;
    for (ag_cnode* node = bs->node0; node && node->Pw; node = node->next, ++k)
        std::copy(points[std::size_t(k % n)].begin(), points[std::size_t(k % n)].end(), node->Pw);
    return bs;
}

// The span the chain's search finds for t in the domain: the last node from
// node0 on, short of noden, whose knot is at most t.
ag_cnode* chainSpan(ag_spline* bs, double t)
{
    ag_cnode* found = bs->node0;
    for (ag_cnode* n = bs->node0; n != bs->noden; n = n->next)
        if (*n->t <= t)
            found = n;
    return found;
}

// The entries (ag_eval_bs; the generic one from above and from below) inside
// the domain, where the spans are found from the knots the spline keeps, give
// what they gave from the chain's search: the span evaluation on the span that
// search finds, the same doubles, the same span left current.  The generic
// entry is held to it where t lies inside a span beyond a break point's reach
// (after the shift into a closed spline's domain), ag_eval_bs anywhere from the
// domain's start to its end; on a simple inner knot the generic entry takes
// the span of its side.  Orders 0 to 3: the kept forms serve up to the
// second, de Boor's triangle beyond.
TEST(agKeptSpanForms, TheEntriesFindTheSpansOfTheChainsSearch)
{
    constexpr int kTop = 3;
    std::mt19937 random(5604);
    int compared = 0, generic = 0;
    for (int m : {2, 3, 5})
        for (int kind = 0; kind < 3; ++kind)
            for (bool rational : {false, true})
                for (int dim : {2, 3}) {
                    const bool periodic = kind == 2;
                    ag_spline* bs = periodic ? periodicSpline(random, m, 16, dim, rational)
                                             : agMakeSpline(randomSpline(random, m, 14, dim, rational,
                                                                         kind == 0 ? Knots::Clamped : Knots::Multiple));
                    ASSERT_NE(bs, nullptr);
                    const std::string name = nameOf(m, dim, rational, kind == 0 ? Knots::Clamped : Knots::Multiple) +
                                             (periodic ? " closed" : "");
                    ASSERT_EQ(ag_get_form_bs(bs) > 0, periodic) << name;
                    double range[2];
                    ASSERT_EQ(ag_domain_bs(bs, range), 0);
                    const double a = range[0], b = range[1], e = (b - a) * AG_tol_mach;
                    std::vector<double> ts;
                    for (int i = 0; i < 400; ++i)
                        ts.push_back(a + (b - a) * (i + 0.5) / 400);
                    for (ag_cnode* n = bs->node0; n != bs->noden; n = n->next)
                        ts.push_back(*n->t);
                    std::uniform_real_distribution<double> around(a - 0.5 * (b - a), b + 0.5 * (b - a));
                    for (int i = 0; i < 400; ++i)
                        ts.push_back(around(random));
                    for (double t : ts)
                        for (int nd = 0; nd <= kTop; ++nd)
                            for (int via = 0; via < 3; ++via) {
                                double at = t;
                                if (via > 0 && periodic)
                                    ag_period_shift(&at, a, b);
                                if (!(at >= a && at < b))
                                    continue;
                                ag_cnode* span = chainSpan(bs, at);
                                const double lo = *span->t, hi = *span->next->t;
                                int warning = 0;
                                if (via > 0 && !(at - lo > e && hi - at > e)) {
                                    // On a simple inner knot: from above the span it starts, from
                                    // below the one it ends; one-sided beyond the continuous orders.
                                    const bool simple = at == lo && span != bs->node0 && *span->prev->t < at;
                                    if (!simple)
                                        continue;
                                    if (via == 2)
                                        span = span->prev;
                                    warning = m - 1 < nd ? 1 : 0;
                                }
                                Outputs got(dim), want(dim);
                                if (via == 0) {
                                    ASSERT_EQ(ag_eval_bs(t, nd, bs, got.chain), 1) << name << " t " << t;
                                } else {
                                    ASSERT_EQ(ag_eval1_n(bs, via == 1 ? 1 : -1, nd, got.pointers, t), warning)
                                        << name << " t " << t << " via " << via;
                                    ++generic;
                                }
                                EXPECT_EQ(bs->node, span) << name << " t " << t << " via " << via;
                                bs->node = span;
                                ASSERT_EQ(ag_eval_span_n(nd, bs, want.pointers, at), 0) << name << " t " << t;
                                ASSERT_EQ(got.values, want.values)
                                    << name << " t " << t << " order " << nd << " via " << via;
                                ++compared;
                            }
                    ag_db_bs(&bs);
                }
    EXPECT_GT(compared, 100000);
    EXPECT_GT(generic, 50000);
}

} // namespace
