/*
 * Smooths each point into sub-points and passes them one at a time to an inner path, which does
 * the stepping. With depth 2 the inner path is a second smoothing stage, and straight segments
 * come last. A new point overwrites the buffers, so callers ask until false before adding another.
 */
#include "SmoothInterpolate2D.h"

#include <algorithm>

#include "FltInterpolate2D.h"

SmoothInterpolate2D::SmoothInterpolate2D(float lag, float damping, int n, unsigned int depth)
    : m_smoothX(lag, damping), m_smoothY(lag, damping), m_bufferX(n), m_bufferY(n),
      m_n(std::min(m_bufferX.size(), m_bufferY.size())), m_inverseN(m_n > 0 ? 1.0f / m_n : 0.0f)
{
    m_read = m_n; // nothing to read before the first point
    if (depth > 1)
        m_inner = new SmoothInterpolate2D(lag, damping, n, depth - 1);
    else
        m_inner = new FltInterpolate2D(true);
}

void SmoothInterpolate2D::add_point(const point& p)
{
    int producedX = m_n, producedY = m_n;
    m_smoothX.smooth(p.x, producedX, m_bufferX.data());
    m_smoothY.smooth(p.y, producedY, m_bufferY.data());
    m_valid = std::min(producedX, producedY);
    // The first point yields nothing, so reading starts at the end; later points yield m_n and
    // reading starts at 0.
    m_read = m_n - m_valid;
}

template <class Ask>
bool SmoothInterpolate2D::drain(Ask ask, float* t)
{
    float innerT = 0;
    while (!ask(&innerT)) {
        if (m_read >= m_n)
            return false;
        m_inner->add_point(point(m_bufferX[m_read], m_bufferY[m_read]));
        ++m_read;
    }
    // With 6 sub-points, 3 of them fed and the inner path halfway, t is (2 + 0.5) / 6, about
    // 0.417. Before any sub-point of the new input is fed the sum is not positive, hence the floor
    // at 0.
    if (t)
        *t = std::max(0.0f, (static_cast<float>(m_read - 1) + innerT) * m_inverseN);
    return true;
}

bool SmoothInterpolate2D::interpolate(float step, point& out, float* t)
{
    return drain([&](float* innerT) { return m_inner->interpolate(step, out, innerT); }, t);
}

bool SmoothInterpolate2D::interpolate(point& out, float* t)
{
    return drain([&](float* innerT) { return m_inner->interpolate(out, innerT); }, t);
}

bool SmoothInterpolate2D::dir(float& dx, float& dy)
{
    return m_inner->dir(dx, dy);
}
