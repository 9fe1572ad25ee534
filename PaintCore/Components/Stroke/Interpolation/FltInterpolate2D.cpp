/*
 * Walks straight from the position reached toward the newest point, handing out positions a step
 * apart. add_point sets the direction, length and remaining distance, and both interpolate calls
 * use that distance up until they return false. A new point replaces the segment, so the steps of
 * one are drained before the next is added.
 */
#include "FltInterpolate2D.h"

#include <algorithm>
#include <cmath>

FltInterpolate2D::FltInterpolate2D(bool continuous) : m_continuous(continuous) {}

void FltInterpolate2D::add_point(const point& p)
{
    ++m_count;
    if (m_count == 1) {
        m_previous = m_current = m_position = p;
        return;
    }
    if (m_continuous) {
        // With a step of 4 and points at 0, 10 and 20 on a line, the first segment gives 0, 4, 8
        // and leaves 2. The new segment then starts at 8 with 12 remaining, and its first step
        // lands on 12.
        m_carry = m_remaining;
        m_position = m_current;
    }
    m_previous = m_position;
    m_current = p;
    const float ex = p.x - m_previous.x, ey = p.y - m_previous.y;
    m_length = std::sqrt(ex * ex + ey * ey);
    if (m_length > 0) {
        m_inverseLength = 1 / m_length;
        m_dx = ex * m_inverseLength;
        m_dy = ey * m_inverseLength;
    } else {
        m_length = m_inverseLength = m_dx = m_dy = 0;
    }
    if (m_continuous) {
        // The last step's leftover is laid out backwards along the new
        // direction, so the next step ends one step length after it.
        m_position.x -= m_carry * m_dx;
        m_position.y -= m_carry * m_dy;
        m_remaining = m_length + m_carry;
    } else {
        m_remaining = m_length;
    }
}

bool FltInterpolate2D::interpolate(float step, point& out, float* t)
{
    if (m_count < 2)
        return false;
    if (m_firstCall) {
        m_firstCall = false;
    } else {
        // The negated test also ends the walk when either value is NaN.
        if (!(m_remaining >= step))
            return false;
        // A step shorter than the carry is stretched to it, so the position never lands before the
        // segment's real start.
        const float advance = std::max(m_carry, step);
        m_carry = 0;
        m_position.x += advance * m_dx;
        m_position.y += advance * m_dy;
        m_remaining -= advance;
    }
    emit(out, t);
    return true;
}

bool FltInterpolate2D::interpolate(point& out, float* t)
{
    if (m_count < 2)
        return false;
    if (m_firstCall) {
        m_firstCall = false;
        out = m_position;
        if (t)
            *t = 0;
        return true;
    }
    if (!(m_remaining > 0))
        return false;
    m_position = m_current;
    m_remaining = 0;
    out = m_position;
    if (t)
        *t = 1;
    return true;
}

bool FltInterpolate2D::dir(float& dx, float& dy)
{
    if (m_count <= 1 || m_length == 0)
        return false;
    dx = m_dx;
    dy = m_dy;
    return true;
}

void FltInterpolate2D::emit(point& out, float* t) const
{
    out = m_position;
    if (t)
        *t = m_length != 0 ? 1 - m_remaining * m_inverseLength : 0;
}
