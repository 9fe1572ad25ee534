/*
 * Builds rational surface nets by combining a profile with a circle of quarter arcs. A line or arc
 * profile is made first, then agRevolve multiplies its radii and weights with those of the circle,
 * point by point. Points are stored as plain positions beside their weights, not multiplied by
 * them.
 */
#include "agAnalyticNets.h"

#include <cmath>

namespace {

const double kShoulder = std::sqrt(0.5);
const double kQuarter = std::acos(-1.0) / 2.0;

// The library knots of `quarters` quarter spans of degree 2: 0, 0, 1, 1, ...,
// q, q.
std::vector<double> quarterKnots(int quarters)
{
    // Each knot is doubled, which matches two control points per quarter plus one: 4 quarters give
    // 10 knots and 9 points.
    std::vector<double> knots;
    for (int k = 0; k <= quarters; ++k) {
        knots.push_back(k);
        knots.push_back(k);
    }
    return knots;
}

} // namespace

agProfile agLineProfile(double r0, double z0, double r1, double z1)
{
    agProfile p;
    p.degree = 1;
    p.knots = {0.0, 1.0};
    p.r = {r0, r1};
    p.z = {z0, z1};
    p.w = {1.0, 1.0};
    return p;
}

agProfile agArcProfile(double rc, double zc, double rho, double start, int quarters)
{
    agProfile p;
    p.degree = 2;
    p.knots = quarterKnots(quarters);
    for (int m = 0; m <= 2 * quarters; ++m) {
        const double a = start + m * kQuarter / 2.0;
        // Odd points are the corners where the tangents at the quarter's ends meet, at rho times
        // sqrt(2) from the centre. For rho 1 from angle 0 the first three points are (1, 0), (1,
        // 1) and (0, 1), with weights 1, 0.707 and 1.
        const double scale = m % 2 ? rho / kShoulder : rho;
        p.r.push_back(rc + scale * std::cos(a));
        p.z.push_back(zc + scale * std::sin(a));
        p.w.push_back(m % 2 ? kShoulder : 1.0);
    }
    return p;
}

agSurfaceData agRevolve(const agProfile& profile, const agSweep& sweep)
{
    // With the circles along u, Su x Sv points away from the axis when the
    // circle turns counter-clockwise; along v the other way round.
    const double turn = (sweep.circleInU == sweep.outward) ? 1.0 : -1.0;
    std::vector<double> cx, cy, cw;
    for (int m = 0; m <= 2 * sweep.quarters; ++m) {
        const double a = turn * m * kQuarter / 2.0;
        const double scale = m % 2 ? 1.0 / kShoulder : 1.0;
        cx.push_back(scale * std::cos(a));
        cy.push_back(scale * std::sin(a));
        cw.push_back(m % 2 ? kShoulder : 1.0);
    }

    agSurfaceData s;
    s.dim = 3;
    s.ratu = s.ratv = sweep.rat;
    const std::vector<double> circleKnots = quarterKnots(sweep.quarters);
    s.mu = sweep.circleInU ? 2 : profile.degree;
    s.mv = sweep.circleInU ? profile.degree : 2;
    s.u = sweep.circleInU ? circleKnots : profile.knots;
    s.v = sweep.circleInU ? profile.knots : circleKnots;
    s.points.assign(std::size_t(s.columns() * s.rows() * s.pointSize()), 0.0);
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            // Maps the net's column and row to the circle index c and the profile index k, so one
            // loop serves both orientations.
            const std::size_t c = std::size_t(sweep.circleInU ? i : j);
            const std::size_t k = std::size_t(sweep.circleInU ? j : i);
            double* P = s.point(i, j);
            P[0] = profile.r[k] * cx[c];
            P[1] = profile.r[k] * cy[c];
            P[2] = profile.z[k];
            // The weights of the two directions multiply: where a middle point of an arc profile
            // meets a middle point of the circle, the weight is 0.5.
            P[3] = profile.w[k] * cw[c];
        }
    return s;
}
