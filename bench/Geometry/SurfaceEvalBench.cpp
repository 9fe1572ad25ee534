// Surface evaluation, the innermost step of every iteration on surfaces: a
// bicubic of 10 x 10 spans on uniform knots in space, evaluated at 10^6
// parameters in order (rows of the domain one after another) and at random,
// for the point alone (order 0) and with the first and second derivatives
// (orders 2 and 2).  The reference, measured in the same run on the same
// parameters, is the plain evaluation of such a surface: each patch turned
// once into its 4 x 4 Bezier points by the uniform cubic's closed form in both
// directions, then, per parameter, an index computation and repeated linear
// interpolation, the derivatives from the differenced points.  The counter
// "ratio_to_plain" is the library's time over the plain one (1.0 = as fast);
// "evals_per_second" counts the library's evaluations.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "agGeometry.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSpans = 10;
constexpr int kPoints = kSpans + 3;  // control points a direction
constexpr int kEvaluations = 1000000;

struct Vec
{
    double x, y, z;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(double s, Vec a)
{
    return {s * a.x, s * a.y, s * a.z};
}

// A wavy sheet: control point (i, j) at (i, j, height).
Vec controlPoint(int i, int j)
{
    return {double(i), double(j), 0.3 * std::sin(0.7 * i) * std::cos(0.5 * j)};
}

// The library's surface: knots -2 .. 12, one apart; domain [0, 10]^2.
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
            const Vec P = controlPoint(i, j);
            n->Pw[0] = P.x;
            n->Pw[1] = P.y;
            n->Pw[2] = P.z;
        }
    }
    return srf;
}

// The Bezier points of a uniform cubic span from its four B-spline points.
void uniformToBezier(const Vec* p, int stride, Vec* b, int bstride)
{
    const Vec p0 = p[0], p1 = p[stride], p2 = p[2 * stride], p3 = p[3 * stride];
    b[0] = (1.0 / 6) * (p0 + 4.0 * p1 + p2);
    b[bstride] = (1.0 / 3) * (2.0 * p1 + p2);
    b[2 * bstride] = (1.0 / 3) * (p1 + 2.0 * p2);
    b[3 * bstride] = (1.0 / 6) * (p1 + 4.0 * p2 + p3);
}

// A cubic by repeated linear interpolation at s: the point, and the first and
// second derivatives from the differenced points of the last levels.
void casteljau(const Vec* b, double s, Vec* P, Vec* D1, Vec* D2)
{
    const double r = 1 - s;
    const Vec a0 = r * b[0] + s * b[1], a1 = r * b[1] + s * b[2], a2 = r * b[2] + s * b[3];
    const Vec c0 = r * a0 + s * a1, c1 = r * a1 + s * a2;
    *P = r * c0 + s * c1;
    if (D1) {
        *D1 = 3.0 * (c1 - c0);
        *D2 = 6.0 * (a2 - 2.0 * a1 + a0);
    }
}

class PlainSheet
{
public:
    PlainSheet() : m_patches(std::size_t(kSpans * kSpans * 16))
    {
        std::vector<Vec> net(std::size_t(kPoints * kPoints));
        for (int j = 0; j < kPoints; ++j)
            for (int i = 0; i < kPoints; ++i)
                net[std::size_t(j * kPoints + i)] = controlPoint(i, j);
        for (int j = 0; j < kSpans; ++j)
            for (int i = 0; i < kSpans; ++i) {
                Vec rows[16];
                for (int r = 0; r < 4; ++r)
                    uniformToBezier(&net[std::size_t((j + r) * kPoints + i)], 1, &rows[r * 4], 1);
                Vec* b = &m_patches[std::size_t((j * kSpans + i) * 16)];
                for (int c = 0; c < 4; ++c)
                    uniformToBezier(&rows[c], 4, &b[c], 4);
            }
    }

    // S, and with derivatives Su, Sv, Suu, Suv, Svv in out[1..5].
    void eval(double u, double v, Vec* out, bool derivatives) const
    {
        const int i = std::min(std::max(int(std::floor(u)), 0), kSpans - 1);
        const int j = std::min(std::max(int(std::floor(v)), 0), kSpans - 1);
        const Vec* b = &m_patches[std::size_t((j * kSpans + i) * 16)];
        Vec C[4], D[4], E[4];
        for (int r = 0; r < 4; ++r)
            casteljau(&b[r * 4], u - i, &C[r], derivatives ? &D[r] : nullptr, &E[r]);
        Vec dummy;
        if (!derivatives) {
            casteljau(C, v - j, &out[0], nullptr, &dummy);
            return;
        }
        casteljau(C, v - j, &out[0], &out[2], &out[5]);
        casteljau(D, v - j, &out[1], &out[4], &dummy);
        casteljau(E, v - j, &out[3], &dummy, &dummy);
    }

private:
    std::vector<Vec> m_patches;
};

struct Parameters
{
    std::vector<double> u, v;
};

Parameters inOrder()
{
    Parameters p;
    for (int k = 0; k < kEvaluations; ++k) {
        p.u.push_back(kSpans * ((k % 1000) + 0.5) / 1000);
        p.v.push_back(kSpans * ((k / 1000) + 0.5) / 1000);
    }
    return p;
}

Parameters atRandom()
{
    std::mt19937 random(4711);
    std::uniform_real_distribution<double> value(0, kSpans);
    Parameters p;
    for (int k = 0; k < kEvaluations; ++k) {
        p.u.push_back(value(random));
        p.v.push_back(value(random));
    }
    return p;
}

double plainSeconds(const PlainSheet& plain, const Parameters& p, bool derivatives)
{
    double best = 1e9;
    for (int pass = 0; pass < 3; ++pass) {
        double sum = 0;
        const auto t0 = Clock::now();
        for (std::size_t k = 0; k < p.u.size(); ++k) {
            Vec out[6];
            plain.eval(p.u[k], p.v[k], out, derivatives);
            sum += out[0].z + (derivatives ? out[4].z : 0);
        }
        best = std::min(best, seconds(t0));
        benchmark::DoNotOptimize(sum);
    }
    return best;
}

void measure(benchmark::State& state, bool random, bool derivatives)
{
    ag_init();
    ag_surface* srf = sheet();
    const PlainSheet plain;
    const Parameters p = random ? atRandom() : inOrder();
    const double reference = plainSeconds(plain, p, derivatives);
    ag_spnode nodes[6];
    double vectors[6][3];
    ag_spnode* grid = ag_set_sp2(&nodes[0], &nodes[1], &nodes[2], &nodes[3], &nodes[4], &nodes[5], vectors[0],
                                 vectors[1], vectors[2], vectors[3], vectors[4], vectors[5]);
    const int order = derivatives ? 2 : 0;
    double total = 0;
    for (auto _ : state) {
        double sum = 0;
        const auto t0 = Clock::now();
        for (std::size_t k = 0; k < p.u.size(); ++k) {
            ag_eval_srf(order, order, srf, grid, p.u[k], p.v[k]);
            sum += vectors[0][2] + (derivatives ? vectors[4][2] : 0);
        }
        total += seconds(t0);
        benchmark::DoNotOptimize(sum);
    }
    const double perPass = total / double(state.iterations());
    state.counters["evals_per_second"] = double(kEvaluations) / perPass;
    state.counters["ratio_to_plain"] = perPass / reference;
    ag_delete(&srf);
}

void BM_SurfacePointInOrder(benchmark::State& state)
{
    measure(state, false, false);
}

void BM_SurfacePointAtRandom(benchmark::State& state)
{
    measure(state, true, false);
}

void BM_SurfaceSecondOrderInOrder(benchmark::State& state)
{
    measure(state, false, true);
}

void BM_SurfaceSecondOrderAtRandom(benchmark::State& state)
{
    measure(state, true, true);
}

} // namespace

BENCHMARK(BM_SurfacePointInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfacePointAtRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceSecondOrderInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceSecondOrderAtRandom)->Unit(benchmark::kMillisecond);
