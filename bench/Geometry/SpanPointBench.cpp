// The point test of a one-span cubic, the road of the spline point-on tests
// (ag_point_on on a one-span spline), on 10^5 seeded points of 64 seeded
// spans, half on them and half 1e-5 off, polynomial and rational.  Reference:
// the nearest of 10^3 pre-evaluated samples of the span, refined by a
// golden-section search on the squared distance, "on" within 1e-6.  Counters:
// "tests_per_second" of the library, "ratio_to_brute_force" its time over the
// reference's (below 1 is faster), "disagreements" the points the two answer
// differently (expected 0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "agGeometry.h"

namespace {

using BenchSupport::threadSeconds;

constexpr int kSpans = 64;
constexpr int kPoints = 100000;
constexpr int kSamples = 1000;

struct Span
{
    // A plain pointer with no destructor behind it: copies of a Span share the spline, and the
    // benchmark releases it once, after the last query.
    ag_spline* bs;
    std::vector<double> samples;  // kSamples + 1 points of 3 doubles
};

// Sets the current node back to the first before evaluating, so the result does not depend on
// where an earlier call left it. With one span, the first node serves every t in [0, 1].
void pointAt(ag_spline* bs, double t, double* X)
{
    bs->node = bs->node0;
    ag_eval_span_0(bs, X, t);
}

std::vector<Span> spans(bool rational, std::mt19937& random)
{
    std::uniform_real_distribution<double> coordinate(-10, 10), weight(0.5, 2);
    std::vector<Span> out;
    for (int k = 0; k < kSpans; ++k) {
        std::vector<double> points;
        for (int i = 0; i < 4; ++i) {
            for (int c = 0; c < 3; ++c)
                points.push_back(coordinate(random));
            if (rational)
                points.push_back(weight(random));
        }
        // Three equal knots at each end for 4 control points of degree 3 (4 + 3 - 1 = 6 knots),
        // which makes the span a single Bezier piece on [0, 1].
        const double knots[] = {0, 0, 0, 1, 1, 1};
        int error = 0;
        Span s{ag_bs_array(3, 1, knots, 0, points.data(), 3, rational ? 1 : 0, &error), {}};
        for (int i = 0; i <= kSamples; ++i) {
            double X[3];
            pointAt(s.bs, double(i) / kSamples, X);
            s.samples.insert(s.samples.end(), X, X + 3);
        }
        out.push_back(std::move(s));
    }
    return out;
}

struct Query
{
    int span;
    double P[3];
};

std::vector<Query> queries(std::vector<Span>& s, std::mt19937& random)
{
    std::uniform_real_distribution<double> where(0, 1);
    std::vector<Query> out;
    for (int i = 0; i < kPoints; ++i) {
        // kSpans is even, so i % kSpans has the parity of i: even-numbered spans get the points on
        // them, odd-numbered ones the offset points.
        Query q{i % kSpans, {}};
        ag_spline* bs = s[std::size_t(q.span)].bs;
        const double t = where(random);
        double X[3], D[3];
        bs->node = bs->node0;
        ag_eval_span_1(bs, X, D, t);
        if (i % 2 == 1) {
            // 1e-5 off, at right angles to the tangent.
            double n[3], up[3] = {0, 0, 1};
            // The product with the z axis is perpendicular to the tangent; scaled to unit length,
            // it makes the offset 1e-5, ten times the tolerance. This needs a tangent that is not
            // parallel to z.
            ag_V_AxB(D, up, n);
            ag_V_norm(n, 3);
            ag_V_ApbB(X, n, X, 3, 1e-5);
        }
        ag_V_copy(X, q.P, 3);
        out.push_back(q);
    }
    return out;
}

int bruteForce(Span& s, const double* P)
{
    int best = 0;
    double bestD = HUGE_VAL;
    for (int i = 0; i <= kSamples; ++i) {
        const double d = ag_v_dist2(&s.samples[std::size_t(3 * i)], P, 3);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    // The bracket reaches one sample to either side of the nearest, clamped to the domain: best =
    // 500 gives [0.499, 0.501], best = 0 gives [0, 0.001].
    double a = std::max(best - 1, 0) / double(kSamples), b = std::min(best + 1, kSamples) / double(kSamples);
    // g is about 0.618 and g * g = 1 - g, so one inner point of the old bracket falls on an inner
    // point of the new one. Each pass therefore needs one new evaluation, and a bracket of 0.002
    // shrinks to 1e-12 in about 45 passes.
    const double g = 0.5 * (std::sqrt(5.0) - 1);
    auto f = [&](double t) {
        double X[3];
        pointAt(s.bs, t, X);
        return ag_v_dist2(X, P, 3);
    };
    double c = b - g * (b - a), d = a + g * (b - a), fc = f(c), fd = f(d);
    while (b - a > 1e-12) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    // The inner points never reach the ends of the bracket, so bestD covers a minimum at t = 0 or
    // t = 1. All three values are squared distances, hence the squared tolerance.
    return std::min({fc, fd, bestD}) <= AG_tol_dist2 ? 1 : 0;
}

void BM_SpanPointTest(benchmark::State& state)
{
    ag_init();
    const bool rational = state.range(0) != 0;
    state.SetLabel(rational ? "rational cubics" : "polynomial cubics");
    std::mt19937 random(91);
    // Spans and queries draw from one generator, so changing the draws in spans() also changes the
    // query points.
    std::vector<Span> s = spans(rational, random);
    const std::vector<Query> q = queries(s, random);
    double library = 0, brute = 0;
    long disagreements = 0, sink = 0;
    for (auto _ : state) {
        std::vector<int> ours(q.size()), theirs(q.size());
        double t0 = threadSeconds();
        for (std::size_t i = 0; i < q.size(); ++i) {
            double t = 0;
            ours[i] = ag_point_on(s[std::size_t(q[i].span)].bs, q[i].P, &t, AG_tol_dist);
        }
        library += threadSeconds() - t0;
        t0 = threadSeconds();
        for (std::size_t i = 0; i < q.size(); ++i)
            theirs[i] = bruteForce(s[std::size_t(q[i].span)], q[i].P);
        brute += threadSeconds() - t0;
        for (std::size_t i = 0; i < q.size(); ++i) {
            // Compares the return values themselves, outside both timed loops, so the two tests
            // must use the same 1 and 0.
            disagreements += ours[i] != theirs[i] ? 1 : 0;
            sink += ours[i];
        }
    }
    benchmark::DoNotOptimize(sink);
    const double tests = double(q.size()) * double(state.iterations());
    state.counters["tests_per_second"] = tests / library;
    state.counters["ratio_to_brute_force"] = library / brute;
    state.counters["disagreements"] = double(disagreements) / double(state.iterations());
    for (Span& x : s)
        ag_db_bs(&x.bs);
}

} // namespace

BENCHMARK(BM_SpanPointTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
