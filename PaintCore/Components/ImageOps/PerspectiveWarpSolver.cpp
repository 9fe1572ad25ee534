/*
 * Maps points of a quadrilateral back to the unit square with a 3 by 3 matrix. init() derives the
 * matrix from the corners, and getUnitUVForXY() multiplies a point by it and divides by w. Queries
 * don't read the corners, so moving one needs another init().
 */
#include "PerspectiveWarpSolver.h"

void PerspectiveWarpSolver::init()
{
    const float x0 = m_q0.x, y0 = m_q0.y, x1 = m_q1.x, y1 = m_q1.y;
    const float x2 = m_q2.x, y2 = m_q2.y, x3 = m_q3.x, y3 = m_q3.y;
    const float sx = x0 - x1 + x2 - x3;
    const float sy = y0 - y1 + y2 - y3;

    // Forward mapping: x = (a u + b v + x0) / (g u + h v + 1), y likewise with d, e.
    float a, b, d, e, g, h;
    // Both sums vanish for a parallelogram, where the mapping is affine and g and h are zero.
    if (sx == 0.0f && sy == 0.0f) {
        a = x3 - x0;
        b = x2 - x3;
        d = y3 - y0;
        e = y2 - y3;
        g = 0.0f;
        h = 0.0f;
    } else {
        const float den = (x3 - x2) * (y1 - y2) - (y3 - y2) * (x1 - x2);
        g = ((y1 - y2) * sx - (x1 - x2) * sy) / den;
        h = ((x3 - x2) * sy - (y3 - y2) * sx) / den;
        a = x3 - x0 + g * x3;
        b = x1 - x0 + h * x1;
        d = y3 - y0 + g * y3;
        e = y1 - y0 + h * y1;
    }

    // The adjugate is not divided by the determinant, because that common factor cancels in the
    // division by w.
    m_m11 = e - h * y0;
    m_m12 = g * y0 - d;
    m_m13 = h * d - g * e;
    m_m21 = h * x0 - b;
    m_m22 = a - g * x0;
    m_m23 = g * b - a * h;
    m_m31 = b * y0 - e * x0;
    m_m32 = d * x0 - a * y0;
    m_m33 = a * e - b * d;
}

bool PerspectiveWarpSolver::getUnitUVForXY(float& x, float& y) const
{
    float w = m_m13 * x + m_m23 * y + m_m33;
    // Never divide by (nearly) zero: the point is on the horizon.
    if (double(w) > -0.0001 && double(w) < 0.0001)
        w = w < 0.0f ? -0.0001f : 0.0001f;
    float u = (m_m11 * x + m_m21 * y + m_m31) / w;
    float v = (m_m12 * x + m_m22 * y + m_m32) / w;
    if (u > m_width || u < -0.5f * m_width)
        u = m_width + 1.0f;
    if (v > m_height || v < -0.5f * m_height)
        v = m_height + 1.0f;
    x = u;
    y = v;
    return true;
}
