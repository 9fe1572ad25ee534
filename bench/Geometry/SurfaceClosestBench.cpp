// The closest point of a surface: a bicubic of 10 x 10 spans on uniform knots
// (a wavy sheet over [0, 10]^2), for 200 seeded points near it (within 0.1,
// a hundredth of its size) and 200 far from it (anywhere in a box three times
// its size), by the global search ag_cls_pt_srf.  The reference, measured in
// the same run on the same points, is a search over 10^4 samples of the
// surface (a 100 x 100 grid of parameters, evaluated once beforehand, then the
// nearest sample per point).  "ratio_to_brute_force" is the search's time
// over the reference's (below 0.1 is the aim for near points);
// "evals_per_second" counts closest points per second.  Timed in the thread's
// processor time, steadier on a shared machine.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "agGeometry.h"

namespace {

using BenchSupport::threadSeconds;

constexpr int kSpans = 10;
constexpr int kPoints = kSpans + 3;
constexpr int kQueries = 200;
constexpr int kSamples = 100;  // a direction

double height(int i, int j)
{
    return 0.3 * std::sin(0.7 * i) * std::cos(0.5 * j);
}

// Knots -2 .. 12, one apart; domain [0, 10]^2.
ag_surface* sheet()
{
    ag_surface* srf = ag_bld_srf(3, 0, 3, 3, kSpans, kSpans, 0, 0, 0, 0);
    for (int d = 0; d < 2; ++d) {
        int k = -2;
        for (ag_snode* line = AGI_getFirstSurfaceNode(srf); line; line = AGI_snode_next(line, d), ++k) {
            double* t = ag_al_dbl(1);
            *t = k;
            for (ag_snode* n = line; n; n = AGI_snode_next(n, 1 - d))
                (d == 0 ? n->u : n->v) = t;
        }
    }
    ag_snode* row = srf->node0;
    for (int j = 0; j < kPoints; ++j, row = row->vnext) {
        ag_snode* n = row;
        for (int i = 0; i < kPoints; ++i, n = n->unext) {
            n->Pw[0] = i;
            n->Pw[1] = j;
            n->Pw[2] = height(i, j);
        }
    }
    return srf;
}

std::vector<double> queries(ag_surface* srf, bool near)
{
    std::mt19937 random(near ? 5 : 6);
    std::uniform_real_distribution<double> param(0.0, 10.0), offset(-0.1 / std::sqrt(3.0), 0.1 / std::sqrt(3.0));
    std::uniform_real_distribution<double> box(-10.0, 20.0), depth(-15.0, 15.0);
    std::vector<double> points;
    for (int q = 0; q < kQueries; ++q) {
        double P[3];
        if (near) {
            ag_eval_srf_0(srf, P, param(random), param(random));
            for (double& x : P)
                x += offset(random);
        } else {
            P[0] = box(random);
            P[1] = box(random);
            P[2] = depth(random);
        }
        points.insert(points.end(), P, P + 3);
    }
    return points;
}

double bruteForceSeconds(ag_surface* srf, const std::vector<double>& points)
{
    std::vector<double> samples;
    for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
            double S[3];
            ag_eval_srf_0(srf, S, 10.0 * i / (kSamples - 1), 10.0 * j / (kSamples - 1));
            samples.insert(samples.end(), S, S + 3);
        }
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        const double t0 = threadSeconds();
        double sum = 0;
        for (std::size_t q = 0; q < points.size(); q += 3) {
            double d2 = 1e300;
            for (std::size_t s = 0; s < samples.size(); s += 3) {
                const double dx = samples[s] - points[q], dy = samples[s + 1] - points[q + 1],
                             dz = samples[s + 2] - points[q + 2];
                d2 = std::min(d2, dx * dx + dy * dy + dz * dz);
            }
            sum += d2;
        }
        benchmark::DoNotOptimize(sum);
        best = std::min(best, threadSeconds() - t0);
    }
    return best;
}

void measure(benchmark::State& state, bool near)
{
    ag_init();
    ag_surface* srf = sheet();
    const std::vector<double> points = queries(srf, near);
    const double reference = bruteForceSeconds(srf, points);
    double total = 0;
    for (auto _ : state) {
        double sum = 0;
        const double t0 = threadSeconds();
        for (std::size_t q = 0; q < points.size(); q += 3) {
            double uv[2];
            int error = 0;
            ag_cls_pt_srf(srf, &points[q], uv, &error);
            sum += uv[0];
        }
        total += threadSeconds() - t0;
        benchmark::DoNotOptimize(sum);
    }
    const double perPass = total / double(state.iterations());
    state.counters["evals_per_second"] = double(kQueries) / perPass;
    state.counters["ratio_to_brute_force"] = perPass / reference;
    ag_delete(&srf);
}

void BM_SurfaceClosestPointNear(benchmark::State& state)
{
    measure(state, true);
}

void BM_SurfaceClosestPointFar(benchmark::State& state)
{
    measure(state, false);
}

}  // namespace

BENCHMARK(BM_SurfaceClosestPointNear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceClosestPointFar)->Unit(benchmark::kMillisecond);
