/*
 * Does the rectangle arithmetic of the toolkit: point tests, overlap, bounds and cutting
 * overlapping rectangles apart. The far edges are computed as origin plus size, so the operations
 * expect sizes that are not negative. disjointRectangles builds on intersect through subtract,
 * which cuts one rectangle around another.
 */
#include "qoUIRectangle.h"

#include <algorithm>
#include <cmath>

#include "qoLinearTolerance.h"
#include "qoUIDumpFile.h"

namespace qoUI {

Rectangle::~Rectangle() = default;

void Rectangle::set(const qoLinear::Point2& origin, const qoLinear::Tuple2& size)
{
    m_origin = origin;
    m_size = size;
}

void Rectangle::set(double x, double y, double width, double height)
{
    m_origin = qoLinear::Point2(x, y);
    m_size = qoLinear::Tuple2(width, height);
}

bool Rectangle::isEmpty() const
{
    // Both sides must vanish, so 5 by 0 is not empty here, although disjointRectangles drops it.
    return std::fabs(width()) < qoLinear::epsilonTol && std::fabs(height()) < qoLinear::epsilonTol;
}

bool Rectangle::contains(const qoLinear::Point2& p) const
{
    return x() <= p.x && p.x < x() + width() && y() <= p.y && p.y < y() + height();
}

bool Rectangle::contains(const Rectangle& r) const
{
    return contains(r.getOrigin()) && contains(qoLinear::Point2(r.x() + r.width(), r.y() + r.height()));
}

bool Rectangle::intersect(const Rectangle& other, Rectangle& out) const
{
    if (x() >= other.x() + other.width() || other.x() >= x() + width() || y() >= other.y() + other.height() ||
        other.y() >= y() + height())
        return false;
    // The edges are held in locals until out is set, so out may be one of the two operands. For
    // (0, 0, 10, 10) and (6, 4, 10, 10) they give (6, 4, 4, 6).
    const double left = std::max(x(), other.x()), bottom = std::max(y(), other.y());
    const double right = std::min(x() + width(), other.x() + other.width());
    const double top = std::min(y() + height(), other.y() + other.height());
    out.set(left, bottom, right - left, top - bottom);
    return !out.isEmpty();
}

bool Rectangle::unionRect(const Rectangle& other, Rectangle& out) const
{
    // An empty operand still counts: one at (0, 0) joined with (5, 5, 1, 1) gives (0, 0, 6, 6).
    const double left = std::min(x(), other.x()), bottom = std::min(y(), other.y());
    const double right = std::max(x() + width(), other.x() + other.width());
    const double top = std::max(y() + height(), other.y() + other.height());
    out.set(left, bottom, right - left, top - bottom);
    return !out.isEmpty();
}

void Rectangle::dump(DumpFile& file, int indent, const char* label) const
{
    if (label && *label)
        file.printf(indent, "Rectangle 0x%p %s:\n", static_cast<const void*>(this), label);
    else
        file.printf(indent, "Rectangle 0x%p:\n", static_cast<const void*>(this));
    file.printf(indent + 1, "Origin = (%f, %f)\n", x(), y());
    file.printf(indent + 1, "Size = (%f, %f)\n", width(), height());
}

bool operator==(const Rectangle& a, const Rectangle& b)
{
    return a.getOrigin() == b.getOrigin() && a.getSize() == b.getSize();
}

bool operator!=(const Rectangle& a, const Rectangle& b)
{
    return !(a == b);
}

namespace {

// What of r lies outside a: up to four pieces, the bands below and above a
// across r's width, then the pieces left and right of a between them.
void subtract(const Rectangle& r, const Rectangle& a, qo::vector<Rectangle>& out)
{
    Rectangle overlap;
    if (!r.intersect(a, overlap)) {
        out.append(r);
        return;
    }
    const double right = r.x() + r.width(), top = r.y() + r.height();
    const double oRight = overlap.x() + overlap.width(), oTop = overlap.y() + overlap.height();
    auto keep = [&out](double x, double y, double w, double h) {
        if (w > 0 && h > 0)
            out.append(Rectangle(x, y, w, h));
    };
    // With r (0, 0, 10, 10) and a (4, 4, 2, 2) this keeps (0, 0, 10, 4), (0, 6, 10, 4), (0, 4, 4,
    // 2) and (6, 4, 4, 2): 96 of the 100 units.
    keep(r.x(), r.y(), r.width(), overlap.y() - r.y());
    keep(r.x(), oTop, r.width(), top - oTop);
    keep(r.x(), overlap.y(), overlap.x() - r.x(), overlap.height());
    keep(oRight, overlap.y(), right - oRight, overlap.height());
}

} // namespace

qo::vector<Rectangle> disjointRectangles(const qo::vector<Rectangle>& rects)
{
    qo::vector<Rectangle> result;
    for (const Rectangle& r : rects) {
        // Written as a negated test so that a NaN size is dropped too.
        if (!(r.width() > 0 && r.height() > 0))
            continue;
        qo::vector<Rectangle> pieces;
        pieces.append(r);
        for (const Rectangle& earlier : result) {
            // Each earlier rectangle cuts the pieces left by the ones before it. Once nothing is
            // left, the remaining rounds do nothing and r adds nothing.
            qo::vector<Rectangle> left;
            for (const Rectangle& piece : pieces)
                subtract(piece, earlier, left);
            pieces = left;
        }
        for (const Rectangle& piece : pieces)
            result.append(piece);
    }
    return result;
}

} // namespace qoUI
