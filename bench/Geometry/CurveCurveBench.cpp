// The intersection of two seeded 10-span cubic curves in the plane that cross
// some 20 times (two noisy zigzags, one across the other), by
// ag_x_crv_crv_eps.
// Reference: both curves sampled into polylines of 200 segments a span, the
// crossing segment pairs found by brute force and each refined on the true
// curves by a two-variable iteration.  Counters: "intersections_per_second" of
// the library (whole curve pairs), "ratio_to_brute_force" its time over the
// reference's (below 1 is faster), "crossings" of the reference, and
// "disagreements" the crossings one finds and the other does not (expected 0).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "agGeometry.h"

namespace {

using BenchSupport::threadSeconds;

constexpr int kSpans = 10;
constexpr int kSegmentsPerSpan = 200;

// A clamped cubic over [0, 1] of kSpans spans with control points at heights
// y over evenly spaced x from -1 to 1, turned to run along y when `upright`.
ag_curve* graph(const std::vector<double>& y, bool upright)
{
    std::vector<double> knots = {0, 0, 0};
    for (int i = 1; i < kSpans; ++i)
        knots.push_back(double(i) / kSpans);
    knots.insert(knots.end(), {1, 1, 1});
    std::vector<double> points;
    const int n = int(y.size());
    for (int i = 0; i < n; ++i) {
        const double along = -1.0 + 2.0 * i / (n - 1), across = y[std::size_t(i)];
        points.push_back(upright ? across : along);
        points.push_back(upright ? along : across);
    }
    int error = 0;
    ag_spline* bs = ag_bs_array(3, kSpans, knots.data(), 0, points.data(), 2, 0, &error);
    return ag_crv_bs(bs);
}

std::vector<std::array<double, 2>> reference(ag_curve* a, ag_curve* b)
{
    const int n = kSpans * kSegmentsPerSpan;
    std::vector<std::array<double, 2>> qa(std::size_t(n + 1)), qb(std::size_t(n + 1)), out;
    for (int i = 0; i <= n; ++i) {
        ag_eval_crv_0(a, qa[std::size_t(i)].data(), double(i) / n);
        ag_eval_crv_0(b, qb[std::size_t(i)].data(), double(i) / n);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const auto &p0 = qa[std::size_t(i)], &p1 = qa[std::size_t(i + 1)];
            const auto &q0 = qb[std::size_t(j)], &q1 = qb[std::size_t(j + 1)];
            const double d1x = p1[0] - p0[0], d1y = p1[1] - p0[1], d2x = q1[0] - q0[0], d2y = q1[1] - q0[1];
            const double den = d1x * d2y - d1y * d2x;
            if (den == 0)
                continue;
            const double u = ((q0[0] - p0[0]) * d2y - (q0[1] - p0[1]) * d2x) / den;
            const double v = ((q0[0] - p0[0]) * d1y - (q0[1] - p0[1]) * d1x) / den;
            if (u < 0 || u >= 1 || v < 0 || v >= 1)
                continue;
            double s = (i + u) / n, t = (j + v) / n;
            for (int it = 0; it < 20; ++it) {
                double PA[2], DA[2], PB[2], DB[2];
                ag_eval_crv_1(a, PA, DA, s);
                ag_eval_crv_1(b, PB, DB, t);
                const double fx = PA[0] - PB[0], fy = PA[1] - PB[1];
                const double det = -DA[0] * DB[1] + DA[1] * DB[0];
                if (det == 0)
                    break;
                s -= (-fx * DB[1] + fy * DB[0]) / det;
                t -= (DA[0] * fy - DA[1] * fx) / det;
            }
            out.push_back({s, t});
        }
    return out;
}

void BM_CurveCurveIntersection(benchmark::State& state)
{
    ag_init();
    std::mt19937 random(92);
    std::uniform_real_distribution<double> noise(-0.2, 0.2);
    std::vector<double> ya, yb;
    for (int i = 0; i < kSpans + 3; ++i) {
        ya.push_back((i % 2 ? 1.2 : -1.2) + noise(random));
        yb.push_back((i % 2 ? -1.2 : 1.2) + noise(random));
    }
    ag_curve* a = graph(ya, false);
    ag_curve* b = graph(yb, true);
    double library = 0, brute = 0;
    long disagreements = 0, crossings = 0, runs = 0;
    for (auto _ : state) {
        ag_xcc_header header{};
        header.id = AG_XCC_HEADER_ID;
        header.eps = 1e-6;
        header.crvA = a;
        header.crvB = b;
        int err = 0;
        double t0 = threadSeconds();
        ag_x_crv_crv_eps(&header, &err);
        library += threadSeconds() - t0;
        t0 = threadSeconds();
        const auto ref = reference(a, b);
        brute += threadSeconds() - t0;
        std::vector<ag_ccxd*> found;
        for (ag_ccxd* x = header.ccxd0; x; x = x->next == header.ccxd0 ? nullptr : x->next)
            found.push_back(x);
        for (const auto& r : ref) {
            bool hit = false;
            for (const ag_ccxd* x : found)
                hit = hit || (std::fabs(x->s - r[0]) < 1e-9 && std::fabs(x->t - r[1]) < 1e-9);
            disagreements += hit ? 0 : 1;
        }
        if (found.size() > ref.size())
            disagreements += long(found.size() - ref.size());
        crossings += long(ref.size());
        ++runs;
        ag_db_ccxdl_eps(&header.ccxd0);
    }
    state.counters["intersections_per_second"] = double(runs) / library;
    state.counters["ratio_to_brute_force"] = library / brute;
    state.counters["crossings"] = double(crossings) / double(runs);
    state.counters["disagreements"] = double(disagreements) / double(runs);
    ag_db_crv(&a);
    ag_db_crv(&b);
}

} // namespace

BENCHMARK(BM_CurveCurveIntersection)->Unit(benchmark::kMillisecond)->Iterations(3);
