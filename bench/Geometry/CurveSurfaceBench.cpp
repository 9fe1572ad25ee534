// 10^4 seeded straight lines against one seeded bicubic height patch (no
// plane, cylinder, cone, sphere or torus: the subdivision road), by
// ag_x_crv_srf_eps.  Half the lines fall steeply through the patch, half run
// flat across it and may cross it several times.
// Reference: the patch as a 200 x 200 grid of triangle pairs, every line
// tested against every triangle, each hit refined on the true surface by a
// Newton iteration in (t, u, v).  Counters: "intersections_per_second" of the
// library (line-patch pairs), "ratio_to_brute_force" its time over the
// reference's (below 1 is faster), "crossings" of the reference, and
// "disagreements" the crossings that one finds and the other does not within
// 1e-9 in t (expected 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "agGeometry.h"

namespace {

using BenchSupport::threadSeconds;
using Vec = std::array<double, 3>;

constexpr int kLines = 10000;
constexpr int kGrid = 200;

Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A bicubic patch over [0, 1]^2, x = u and y = v on its net, seeded heights.
ag_surface* heightPatch(std::mt19937& random)
{
    std::uniform_real_distribution<double> height(-0.4, 0.4);
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 3, 3, 0, 0, 0, 0);
    int j = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext, ++j) {
        int i = 0;
        for (ag_snode* n = row; n; n = n->unext, ++i) {
            n->Pw[0] = i / 3.0;
            n->Pw[1] = j / 3.0;
            n->Pw[2] = height(random);
        }
    }
    ag_set_stype(srf);
    return srf;
}

struct Grid
{
    std::vector<Vec> points;  // (kGrid + 1)^2, v outer
    const Vec& at(int i, int j) const { return points[std::size_t(j * (kGrid + 1) + i)]; }
};

Grid gridOf(ag_surface* srf)
{
    Grid g;
    g.points.resize(std::size_t((kGrid + 1) * (kGrid + 1)));
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i)
            ag_eval_srf_0(srf, g.points[std::size_t(j * (kGrid + 1) + i)].data(), double(i) / kGrid,
                          double(j) / kGrid);
    return g;
}

// The crossings' parameters on the segment from A to B, ascending.
std::vector<double> reference(ag_surface* srf, const Grid& g, const Vec& A, const Vec& B)
{
    const Vec D = sub(B, A);
    std::vector<double> out;
    static const int corner[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            for (const auto& tri : corner) {
                const Vec& P0 = g.at(i + tri[0][0], j + tri[0][1]);
                const Vec e1 = sub(g.at(i + tri[1][0], j + tri[1][1]), P0);
                const Vec e2 = sub(g.at(i + tri[2][0], j + tri[2][1]), P0);
                const Vec p = cross(D, e2);
                const double det = dot(e1, p);
                if (det == 0)
                    continue;
                const Vec q = sub(A, P0);
                const double a = dot(q, p) / det;
                if (a < 0 || a > 1)
                    continue;
                const Vec r = cross(q, e1);
                const double b = dot(D, r) / det, t0 = dot(e2, r) / det;
                if (b < 0 || a + b > 1 || t0 < 0 || t0 > 1)
                    continue;
                double t = t0, u = (i + a * tri[1][0] + b * tri[2][0]) / kGrid;
                double v = (j + a * tri[1][1] + b * tri[2][1]) / kGrid;
                for (int it = 0; it < 20; ++it) {
                    Vec S, Su, Sv;
                    ag_eval_srf_1(srf, S.data(), Su.data(), Sv.data(), u, v);
                    const Vec F = {A[0] + t * D[0] - S[0], A[1] + t * D[1] - S[1], A[2] + t * D[2] - S[2]};
                    const Vec cu = {-Su[0], -Su[1], -Su[2]}, cv = {-Sv[0], -Sv[1], -Sv[2]};
                    const Vec mF = {-F[0], -F[1], -F[2]};
                    const double m = dot(D, cross(cu, cv));
                    if (m == 0)
                        break;
                    t += dot(mF, cross(cu, cv)) / m;
                    u += dot(D, cross(mF, cv)) / m;
                    v += dot(D, cross(cu, mF)) / m;
                }
                if (t < 0 || t > 1 || u < 0 || u > 1 || v < 0 || v > 1)
                    continue;
                if (std::none_of(out.begin(), out.end(), [&](double x) { return std::fabs(x - t) < 1e-8; }))
                    out.push_back(t);
            }
    std::sort(out.begin(), out.end());
    return out;
}

void BM_CurveSurfaceIntersection(benchmark::State& state)
{
    ag_init();
    std::mt19937 random(93);
    ag_surface* srf = heightPatch(random);
    std::uniform_real_distribution<double> unit(0.0, 1.0), wide(-0.2, 1.2), low(-0.6, 0.6);
    std::vector<ag_curve*> lines;
    std::vector<std::array<Vec, 2>> ends;
    for (int k = 0; k < kLines; ++k) {
        const bool steep = k % 2 == 0;
        const Vec A = steep ? Vec{unit(random), unit(random), 1} : Vec{wide(random), wide(random), low(random)};
        const Vec B = steep ? Vec{unit(random), unit(random), -1} : Vec{wide(random), wide(random), low(random)};
        ends.push_back({A, B});
        lines.push_back(ag_crv_line_t2pt(A.data(), B.data(), 3, 0, 1));
    }
    double library = 0, brute = 0;
    long disagreements = 0, crossings = 0, runs = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> found(lines.size());
        double t0 = threadSeconds();
        for (std::size_t k = 0; k < lines.size(); ++k) {
            ag_xcs_header header{};
            header.id = AG_XCS_HEADER_ID;
            header.eps = 1e-6;
            header.crv = lines[k];
            header.srf = srf;
            int status = 0;
            ag_x_crv_srf_eps(&header, &status);
            for (ag_csxd* x = header.csxd0; x; x = x->next == header.csxd0 ? nullptr : x->next)
                found[k].push_back(x->t);
            ag_db_csxdl_eps(&header.csxd0);
        }
        library += threadSeconds() - t0;

        t0 = threadSeconds();
        const Grid grid = gridOf(srf);
        std::vector<std::vector<double>> ref(lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k)
            ref[k] = reference(srf, grid, ends[k][0], ends[k][1]);
        brute += threadSeconds() - t0;

        for (std::size_t k = 0; k < lines.size(); ++k) {
            const auto near = [](const std::vector<double>& in, double t) {
                return std::any_of(in.begin(), in.end(), [t](double x) { return std::fabs(x - t) < 1e-9; });
            };
            for (double t : ref[k])
                disagreements += near(found[k], t) ? 0 : 1;
            for (double t : found[k])
                disagreements += near(ref[k], t) ? 0 : 1;
            crossings += long(ref[k].size());
        }
        ++runs;
    }
    state.counters["intersections_per_second"] = double(runs) * kLines / library;
    state.counters["ratio_to_brute_force"] = library / brute;
    state.counters["crossings"] = double(crossings) / double(runs);
    state.counters["disagreements"] = double(disagreements) / double(runs);
    for (ag_curve*& c : lines)
        ag_db_crv(&c);
    ag_delete(&srf);
}

} // namespace

BENCHMARK(BM_CurveSurfaceIntersection)->Unit(benchmark::kMillisecond)->Iterations(1);
