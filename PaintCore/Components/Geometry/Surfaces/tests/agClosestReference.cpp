/*
 * Finds the point of a spline surface nearest to P by plain search, without derivatives of the
 * distance. agReferenceClosest lays a grid over each nonempty knot span found by breaks, sorts it
 * by distance and refines the twelve best points with a shrinking step inside the limits from
 * agReferenceDomain. Every candidate is measured by agReferenceDistance on a real surface point,
 * so the result cannot fall below the true least distance, rounding aside. No state is kept
 * between calls.
 */
#include "agClosestReference.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// The order is u start, v start, u end, v end, so u is clamped with entries 0 and 2 and v with 1
// and 3.
void agReferenceDomain(const agSurfaceData& s, double* domain)
{
    domain[0] = s.u[std::size_t(s.mu - 1)];
    domain[1] = s.v[std::size_t(s.mv - 1)];
    domain[2] = s.u[std::size_t(s.mu - 1 + s.nu())];
    domain[3] = s.v[std::size_t(s.mv - 1 + s.nv())];
}

double agReferenceDistance(const agSurfaceData& s, const double* P, double u, double v)
{
    const std::vector<double> S = agSurfaceDerivative(s, 0, 0, u, v);
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k)
        d2 += (S[std::size_t(k)] - P[k]) * (S[std::size_t(k)] - P[k]);
    return std::sqrt(d2);
}

namespace {

// The distinct knots of one direction inside the domain.
std::vector<double> breaks(const std::vector<double>& knots, int m, int n)
{
    std::vector<double> b;
    // Repeated knots are skipped: {0, 0, 1, 1, 2, 2} with m = 2 and n = 3 gives 0, 1, 2.
    for (int i = m - 1; i <= m - 1 + n; ++i)
        if (b.empty() || knots[std::size_t(i)] > b.back())
            b.push_back(knots[std::size_t(i)]);
    return b;
}

}  // namespace

double agReferenceClosest(const agSurfaceData& s, const double* P, double* uv, int samples)
{
    double dom[4];
    agReferenceDomain(s, dom);
    const std::vector<double> bu = breaks(s.u, s.mu, s.nu()), bv = breaks(s.v, s.mv, s.nv());
    std::vector<std::pair<double, std::pair<double, double>>> grid;
    for (std::size_t i = 0; i + 1 < bu.size(); ++i)
        for (std::size_t j = 0; j + 1 < bv.size(); ++j)
            for (int a = 0; a <= samples; ++a)
                for (int b = 0; b <= samples; ++b) {
                    const double u = bu[i] + (bu[i + 1] - bu[i]) * a / samples;
                    const double v = bv[j] + (bv[j + 1] - bv[j]) * b / samples;
                    grid.push_back({agReferenceDistance(s, P, u, v), {u, v}});
                }
    // Pairs sort by their first member, the distance; samples must be at least 1 for the grid to
    // exist.
    std::sort(grid.begin(), grid.end());
    double best = 1e300;
    const double width = std::max(dom[2] - dom[0], dom[3] - dom[1]);
    const std::size_t starts = std::min<std::size_t>(grid.size(), 12);
    for (std::size_t k = 0; k < starts; ++k) {
        double u = grid[k].second.first, v = grid[k].second.second, d = grid[k].first;
        // For a unit domain of one span each way and 10 samples, this is 1 / (10 * 4) = 0.025, a
        // quarter of the grid step.
        double h = width / (samples * double(bu.size() + bv.size()));
        for (int round = 0; round < 4000 && h > 1e-14 * width; ++round) {
            double bestU = u, bestV = v, bestD = d;
            for (int du = -1; du <= 1; ++du)
                for (int dv = -1; dv <= 1; ++dv) {
                    const double tu = std::clamp(u + du * h, dom[0], dom[2]);
                    const double tv = std::clamp(v + dv * h, dom[1], dom[3]);
                    const double td = agReferenceDistance(s, P, tu, tv);
                    // The strict comparison keeps ties from moving the point, so the step gets
                    // halved.
                    if (td < bestD) {
                        bestD = td;
                        bestU = tu;
                        bestV = tv;
                    }
                }
            if (bestD < d) {
                u = bestU;
                v = bestV;
                d = bestD;
            } else {
                h /= 2.0;
            }
        }
        if (d < best) {
            best = d;
            uv[0] = u;
            uv[1] = v;
        }
    }
    return best;
}
