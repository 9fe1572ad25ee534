#include "CornerWarpSolver.h"

#include <cmath>

namespace {

inline float cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

// The root of a s^2 + b s + c = 0 taken with the added square root; false for
// a negative discriminant.  (-b + sqrt(D)) / 2a loses its digits where b > 0
// and a is nearly 0 (a cell whose opposite edges are nearly parallel); the same
// root is then taken as 2c / (-b - sqrt(D)), which also holds for a = 0.
inline bool addedRoot(float a, float b, float c, float& root)
{
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return false;
    const float d = std::sqrt(disc);
    if (b > 0.0f) {
        root = 2.0f * c / (-b - d);
        return true;
    }
    if (a == 0.0f)
        return false;
    root = (-b + d) / (2.0f * a);
    return true;
}

} // namespace

CornerWarpSolver::CornerWarpSolver(const float quad[8], float width, float height, double exponentU,
                                   double exponentV)
    : QuadSolver(quad, width, height, exponentU, exponentV), m_p0(m_q0), m_p1(m_q3), m_p2(m_q2), m_p3(m_q1)
{
}

bool CornerWarpSolver::getUnitUVForXY(float& x, float& y) const
{
    const float x0 = m_p0.x, y0 = m_p0.y, x1 = m_p1.x, y1 = m_p1.y;
    const float x2 = m_p2.x, y2 = m_p2.y, x3 = m_p3.x, y3 = m_p3.y;

    // How parallel the edges P3P2 and P1P0 (o), and P3P0 and P1P2 (q), are.
    const float m = (x2 - x3) * (y0 - y1) - (x0 - x1) * (y2 - y3);
    const float l = (y2 - y3) * (y0 - y1) + (x2 - x3) * (x0 - x1);
    const float o = l == 0.0f ? 1.0f : 2.0f * m / l;
    const float n = 2.0f * ((x0 - x3) * (y2 - y1) - (x2 - x1) * (y0 - y3));
    const float r = (y0 - y3) * (y2 - y1) + (x0 - x3) * (x2 - x1);
    const float q = r == 0.0f ? 1.0f : n / r;

    // With E = P1 - P0, F = P3 - P0, G = P0 - P1 + P2 - P3 and H = X - P0:
    // H = s E + t F + s t G.
    const float ex = x1 - x0, ey = y1 - y0;
    const float fx = x3 - x0, fy = y3 - y0;
    const float gx = x0 - x1 + x2 - x3, gy = y0 - y1 + y2 - y3;
    const float hx = x - x0, hy = y - y0;
    const float ef = cross(ex, ey, fx, fy);

    float s, t;
    if (std::fabs(o) < 0.0001f) {
        // t = 0 and t = 1 edges parallel: t is linear in the point.
        const float w = (y1 - y0 - y2 + y3) * x + (x0 - x1 + x2 - x3) * y + 2.0f * x3 * y0 - x2 * y0 - x3 * y1 +
                        x0 * y2 - 2.0f * x0 * y3 + x1 * y3;
        const float v = x1 * y3 + x3 * y0 - x1 * y0 + x0 * y1 - x3 * y1 - x0 * y3;
        if (w == 0.0f || v == 0.0f)
            return false;
        s = (x3 * y0 - x0 * y3 + (x0 - x3) * y + (y3 - y0) * x) / w;
        t = (x0 * y1 - x1 * y0 + (x1 - x0) * y + (y0 - y1) * x) / v;
    } else if (std::fabs(q) < 0.0001f) {
        // s = 0 and s = 1 edges parallel: s is linear in the point.
        if (ef == 0.0f)
            return false;
        s = cross(hx, hy, fx, fy) / ef;
        const float w = (1.0f - s) * ef + s * cross(ex, ey, x2 - x1, y2 - y1);
        if (w == 0.0f)
            return false;
        t = cross(ex, ey, hx, hy) / w;
    } else {
        // Crossing H = s E + t F + s t G with F + s G (and E + t G) leaves one
        // quadratic per unknown.  Each is scaled by the quadrilateral's winding
        // so that the added root is the one inside the square, whichever way the
        // corners turn.
        const float sign = ef < 0.0f ? -1.0f : 1.0f;
        const float hg = cross(hx, hy, gx, gy);
        if (!addedRoot(sign * cross(ex, ey, gx, gy), sign * (ef - hg), -sign * cross(hx, hy, fx, fy), s))
            return false;
        if (!addedRoot(-sign * cross(fx, fy, gx, gy), -sign * (-ef - hg), sign * cross(hx, hy, ex, ey), t))
            return false;
    }
    x = s;
    y = t;
    return true;
}
