/*
 * Multiplies the stamps of the base interpolator's path by symmetry. m_copy is the number of the
 * next copy to hand out; at 0 or past the last section a new stamp is taken from the path. The
 * slice test applies to the path's own stamp, so a stamp is kept or dropped together with its
 * copies.
 */
#include "SymmetryStrokeInterpolator.h"

#include <cmath>

#include "Interpolate2D.h"

namespace npc {

namespace {

constexpr float kTwoPi = 6.2831855f;

float degrees(float radians)
{
    return radians / 3.14159265f * 180.0f;
}

} // namespace

SymmetryStrokeInterpolator::SymmetryStrokeInterpolator(SymmetryType type, unsigned int sections, float cx, float cy,
                                                       float ax, float ay, bool stopAtCenter)
    : m_type(type), m_sections(normalizedSections(type, sections)), m_cx(cx), m_cy(cy), m_ax(ax), m_ay(ay),
      m_stopAtCenter(stopAtCenter), m_sliceAngle(kTwoPi / float(m_sections)), m_axisAngle(std::atan2(ay, ax))
{
}

// Clearing the lowest bit rounds down for mirror symmetry: 5 becomes 4, and 1 becomes 0 and then
// 2. The result is never zero, so the slice angle can be divided by it.
unsigned int SymmetryStrokeInterpolator::normalizedSections(SymmetryType type, unsigned int sections)
{
    if (type == eSymmetryMirror)
        sections &= ~1u;
    return sections < 2 ? 2 : sections;
}

void SymmetryStrokeInterpolator::init(StrokeParameters* params)
{
    StrokeInterpolator::init(params);
    m_copy = 0;
}

int SymmetryStrokeInterpolator::sliceOf(float x, float y) const
{
    // Slices count from the axis. With 4 sections and the axis at 90 degrees, a point at 45
    // degrees gives -45, then 315, so slice 3.
    float phi = std::atan2(y - m_cy, x - m_cx) - m_axisAngle;
    if (phi < 0)
        phi += kTwoPi;
    return int(std::floor(phi / m_sliceAngle));
}

void SymmetryStrokeInterpolator::addGuidePointParams(DrawStampParams& sample)
{
    // Tested before the base class takes the sample.
    if (m_first && m_stopAtCenter)
        m_startSlice = sliceOf(sample.x, sample.y);
    StrokeInterpolator::addGuidePointParams(sample);
    m_copy = 0;
}

DrawStampParams SymmetryStrokeInterpolator::copy(const DrawStampParams& stamp, unsigned int k) const
{
    DrawStampParams out = stamp;
    float dx = stamp.x - m_cx, dy = stamp.y - m_cy;
    float turn = float(k) * m_sliceAngle;
    if (m_type == eSymmetryMirror && (k & 1)) {
        // Reflect across the axis line, then turn by (k - 1) slices.
        const float c2 = std::cos(2 * m_axisAngle), s2 = std::sin(2 * m_axisAngle);
        // With a vertical axis the offset (10, 5) becomes (-10, 5); with 4 sections, copy 3 then
        // turns it by two slices to (10, -5).
        const float rx = dx * c2 + dy * s2, ry = dx * s2 - dy * c2;
        dx = rx;
        dy = ry;
        turn = float(k - 1) * m_sliceAngle;
        out.stretch = -stamp.stretch;
        out.rotation = degrees(turn + 2 * m_axisAngle) + 180.0f - stamp.rotation;
    } else {
        out.rotation = degrees(turn) + stamp.rotation;
    }
    const float c = std::cos(turn), s = std::sin(turn);
    out.x = m_cx + dx * c - dy * s;
    out.y = m_cy + dx * s + dy * c;
    return out;
}

bool SymmetryStrokeInterpolator::getInterpolatedPointParams(DrawStampParams& out)
{
    const bool filtered = m_sliceFilter >= 0 && unsigned(m_sliceFilter) < m_sections;
    // With 3 sections the order is A0, A1, A2, B0; a filter takes a new path stamp on each call.
    if (m_copy == 0 || m_copy >= m_sections || filtered) {
        m_copy = 0;
        for (;;) {
            if (!StrokeInterpolator::getInterpolatedPointParams(out))
                return false;
            if (!m_stopAtCenter || sliceOf(out.x, out.y) == targetSlice())
                break;
        }
        if (filtered) {
            out = copy(m_previous, unsigned(m_sliceFilter));
            m_copy = unsigned(m_sliceFilter) + 1;
            return true;
        }
        m_copy = 1;
        return true;
    }
    out = copy(m_previous, m_copy);
    ++m_copy;
    return true;
}

void SymmetryStrokeInterpolator::getLastDirection(float& dx, float& dy)
{
    if (m_interp)
        m_interp->dir(dx, dy);
}

void SymmetryStrokeInterpolator::copiesOf(const DrawStampParams& stamp, std::vector<DrawStampParams>& out) const
{
    out.clear();
    // A resting pen outside the kept slice thus bleeds nothing.
    if (m_stopAtCenter && sliceOf(stamp.x, stamp.y) != targetSlice())
        return;
    for (unsigned int k = 0; k < m_sections; ++k)
        out.push_back(copy(stamp, k));
}

} // namespace npc
