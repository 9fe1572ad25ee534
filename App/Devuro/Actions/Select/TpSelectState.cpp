/*
 * Keeps a classic selection's outline and edits it by matrix, with the bounding region following
 * the points. Scaling and rotating both build a matrix and go through applyMatrix(), which
 * recomputes the region at the end. Setting points does not touch the region.
 */
#include "TpSelectState.h"

#include <algorithm>

#include "TpXFormMatrix.h"

TpSelectState::TpSelectState(const TpSelectState& other)
{
    *this = other;
}

TpSelectState& TpSelectState::operator=(const TpSelectState& other)
{
    // setPts() frees the old array before it copies, so assigning a state to itself would read
    // freed points.
    if (this != &other) {
        setPts(other.m_points.get(), other.m_count);
        m_region = other.m_region;
        m_state = other.m_state;
        m_liftMode = other.m_liftMode;
    }
    return *this;
}

void TpSelectState::setPts(const LassoPt* points, int count)
{
    // For the same reason points must not lie in this state's own array, such as the pointer from
    // getPts(). The count is set last, so a failed allocation leaves an empty state.
    m_points.reset();
    m_count = 0;
    if (!points || count <= 0)
        return;
    m_points.reset(new LassoPt[std::size_t(count)]);
    std::copy(points, points + count, m_points.get());
    m_count = count;
}

LassoPt* TpSelectState::getPts(int& count) const
{
    // The pointer is valid until the points are next set or assigned.
    count = m_count;
    return m_points.get();
}

void TpSelectState::calculateBoundingRegion()
{
    if (m_count < 1)
        return;
    float minX = m_points[0].x, maxX = minX, minY = m_points[0].y, maxY = minY;
    for (int i = 1; i < m_count; ++i) {
        minX = std::min(minX, m_points[i].x);
        maxX = std::max(maxX, m_points[i].x);
        minY = std::min(minY, m_points[i].y);
        maxY = std::max(maxY, m_points[i].y);
    }
    m_region.x = int(minX);
    m_region.y = int(minY);
    // The + 1 counts both end pixels: x from 10 to 14 gives a width of 5, and a single point gives
    // 1 by 1.
    m_region.nx = int(maxX - minX + 1);
    m_region.ny = int(maxY - minY + 1);
}

void TpSelectState::applyMatrix(const TpXFormMatrix& m)
{
    if (m_count < 1)
        return;
    for (int i = 0; i < m_count; ++i) {
        LassoPt& p = m_points[i];
        // Both results are computed before p is written, because y needs the old x.
        const float x = m.a * p.x + m.b * p.y + m.tx;
        const float y = m.c * p.x + m.d * p.y + m.ty;
        p = {x, y};
    }
    calculateBoundingRegion();
}

void TpSelectState::scalePoints(float cx, float cy, float sx, float sy)
{
    // Returning here also keeps the region as it was, even one given through setRegion().
    if (sx == 1 && sy == 1)
        return;
    applyMatrix(TpXFormMatrix::scaleMatrix(cx, cy, sx, sy));
}

void TpSelectState::rotatePoints(float cx, float cy, float degrees)
{
    if (degrees == 0)
        return;
    applyMatrix(TpXFormMatrix::rotateMatrix(cx, cy, degrees));
}

std::unique_ptr<TpSelectState> TpSelectState::clone() const
{
    return std::make_unique<TpSelectState>(*this);
}
