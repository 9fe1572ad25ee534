// The library's bracketing root finder against plain bisection to the same
// bound (half the bracket at most 2 eps |x| + tol / 2, or a value of exactly 0),
// both written for the same functions: a cubic (x^3 - 2x - 5 on [2, 3]),
// exp(x) - 2 on [0, 1], sin near pi on [3, 3.5] and a flat ninth power
// ((x - 0.7)^9 on [0, 1]), each with tol 0 and 1e-10.  Counters:
// "solves_per_second" of the library, "ratio_to_bisection" its time over
// bisection's (below 1 is faster), and "evaluations_per_solve" of each.

#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchSupport.h"
#include "agTolerance.h"
#include "agZeroin.h"

namespace {

using BenchSupport::threadSeconds;

struct Problem
{
    const char* name;
    double (*f)(double);
    double a, b;
};

const Problem kProblems[] = {
    {"cubic", [](double x) { return x * x * x - 2 * x - 5; }, 2, 3},
    {"exp(x) - 2", [](double x) { return std::exp(x) - 2; }, 0, 1},
    {"sin near pi", [](double x) { return std::sin(x); }, 3, 3.5},
    {"flat ninth power", [](double x) { return std::pow(x - 0.7, 9); }, 0, 1},
};

struct Counted
{
    double (*f)(double);
    long calls = 0;
};

double call(void* data, double x)
{
    Counted* c = static_cast<Counted*>(data);
    ++c->calls;
    return c->f(x);
}

// Bisection, stopping where the library's search stops.
double bisect(Counted* c, double a, double b, double tol)
{
    double fa = call(c, a);
    for (;;) {
        const double m = 0.5 * (a + b);
        const double half = 0.5 * std::fabs(b - a);
        if (half <= 2 * AG_tol_mach * std::fabs(m) + 0.5 * tol)
            return m;
        const double fm = call(c, m);
        if (fm == 0.0)
            return m;
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
}

constexpr int kSolves = 10000;

void BM_RootFinder(benchmark::State& state)
{
    const Problem& p = kProblems[state.range(0)];
    const double tol = state.range(1) ? 1e-10 : 0.0;
    state.SetLabel(std::string(p.name) + (tol > 0 ? ", tol 1e-10" : ", tol 0"));
    double library = 0, plain = 0, sink = 0;
    Counted ours{p.f}, theirs{p.f};
    for (auto _ : state) {
        double t0 = threadSeconds();
        for (int i = 0; i < kSolves; ++i)
            sink += ag_zeroin(call, &ours, p.a, p.b, tol);
        library += threadSeconds() - t0;
        t0 = threadSeconds();
        for (int i = 0; i < kSolves; ++i)
            sink += bisect(&theirs, p.a, p.b, tol);
        plain += threadSeconds() - t0;
        benchmark::DoNotOptimize(sink);
    }
    const double solves = double(kSolves) * double(state.iterations());
    state.counters["solves_per_second"] = solves / library;
    state.counters["ratio_to_bisection"] = library / plain;
    state.counters["evaluations_per_solve"] = double(ours.calls) / solves;
    state.counters["bisection_evaluations_per_solve"] = double(theirs.calls) / solves;
}

} // namespace

BENCHMARK(BM_RootFinder)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
