/*
 * Runs x and y through separate filters and queues the resulting sub-points for reading. Each
 * add_point overwrites the queue and rewinds it, so sub-points must be read before the next point
 * is added.
 */
#include "Smooth2D.h"

#include <algorithm>

Smooth2D::Smooth2D(float lag, float damping, int n)
    : m_smoothX(lag, damping), m_smoothY(lag, damping), m_bufferX(n), m_bufferY(n),
      m_n(std::min(m_bufferX.size(), m_bufferY.size()))
{
}

void Smooth2D::add_point(const point& p)
{
    int producedX = m_n, producedY = m_n;
    m_smoothX.smooth(p.x, producedX, m_bufferX.data());
    m_smoothY.smooth(p.y, producedY, m_bufferY.data());
    m_count = std::min(producedX, producedY);
    m_read = 0;
}

bool Smooth2D::interpolate(point& out)
{
    if (m_read >= m_count)
        return false;
    out = point(m_bufferX[m_read], m_bufferY[m_read]);
    ++m_read;
    return true;
}
