#pragma once

#include "qoLinearVector2.h"
#include "qoVector.h"

namespace qoUI {

class DumpFile;

// A rectangle of doubles in the toolkit's y-up space: origin at the lower-left
// corner, "top" is y + height.  Its far edges are open, so a point on the right
// or top edge lies outside.
class Rectangle
{
public:
    Rectangle() = default;
    Rectangle(const qoLinear::Point2& origin, const qoLinear::Tuple2& size) : m_origin(origin), m_size(size) {}
    Rectangle(double x, double y, double width, double height) : m_origin(x, y), m_size(width, height) {}
    Rectangle(const Rectangle&) = default;
    Rectangle& operator=(const Rectangle&) = default;
    virtual ~Rectangle();

    void set(const qoLinear::Point2& origin, const qoLinear::Tuple2& size);
    void set(double x, double y, double width, double height);

    double x() const { return m_origin.x; }
    double y() const { return m_origin.y; }
    double width() const { return m_size.x; }
    double height() const { return m_size.y; }
    const qoLinear::Point2& getOrigin() const { return m_origin; }
    const qoLinear::Tuple2& getSize() const { return m_size; }

    // Both width and height within 1e-12 of 0; a line is not empty.
    bool isEmpty() const;
    // x <= p.x < x + width and y <= p.y < y + height.
    bool contains(const qoLinear::Point2& p) const;
    // r's origin and far corner both inside, so never a copy of this one.
    bool contains(const Rectangle& r) const;
    // The overlap into out, true unless it is empty; rectangles that only
    // touch do not overlap and leave out untouched.
    bool intersect(const Rectangle& other, Rectangle& out) const;
    // The bounding rectangle of both into out, true unless it is empty.
    bool unionRect(const Rectangle& other, Rectangle& out) const;

    void dump(DumpFile& file, int indent, const char* label) const;

private:
    qoLinear::Point2 m_origin;
    qoLinear::Tuple2 m_size;
};

bool operator==(const Rectangle& a, const Rectangle& b); // exact
bool operator!=(const Rectangle& a, const Rectangle& b);

// The area the rectangles cover, as rectangles that do not overlap: each one
// keeps what no earlier one covers, cut into at most four pieces per earlier
// one; empty ones go.  What is drawn once per rectangle then lands once on
// every pixel, also where the given ones overlapped.
qo::vector<Rectangle> disjointRectangles(const qo::vector<Rectangle>& rects);

} // namespace qoUI
