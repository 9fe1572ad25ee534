#include "PolygonClipper.h"

namespace PCore {

namespace {

using Point = PolygonClipper::Point;

// One boundary of the chain: inside while the coordinate (x for a vertical
// boundary, y for a horizontal one) is at most (or at least) the bound.  It
// remembers its first vertex without passing it on; every later vertex passes
// the crossing with the boundary when it changes sides, then itself when it is
// inside.  Closing feeds the first vertex once more.
class ClipStage {
public:
    ClipStage(bool vertical, bool keepBelow, float bound, ClipStage* next, PolygonClipper::Polygon* out)
        : m_vertical(vertical), m_keepBelow(keepBelow), m_bound(bound), m_next(next), m_out(out)
    {
    }

    void add(const Point& p)
    {
        if (!m_started) {
            m_started = true;
            m_first = m_last = p;
            return;
        }
        const bool wasInside = inside(m_last), isInside = inside(p);
        if (wasInside != isInside)
            emit(crossing(m_last, p));
        if (isInside)
            emit(p);
        m_last = p;
    }

    // Closes this stage and then the ones after it.
    void close()
    {
        if (m_started)
            add(m_first);
        if (m_next)
            m_next->close();
    }

private:
    bool inside(const Point& p) const
    {
        const float c = m_vertical ? p.x : p.y;
        return m_keepBelow ? c <= m_bound : c >= m_bound;
    }

    Point crossing(const Point& a, const Point& b) const
    {
        if (m_vertical)
            return Point(m_bound, a.y + (m_bound - a.x) * (b.y - a.y) / (b.x - a.x));
        return Point(a.x + (m_bound - a.y) * (b.x - a.x) / (b.y - a.y), m_bound);
    }

    void emit(const Point& p)
    {
        if (m_next)
            m_next->add(p);
        else
            m_out->append(p);
    }

    bool m_vertical, m_keepBelow;
    float m_bound;
    ClipStage* m_next;
    PolygonClipper::Polygon* m_out;
    bool m_started = false;
    Point m_first, m_last;
};

} // namespace

PolygonClipper::PolygonClipper(float xmin, float ymin, float xmax, float ymax)
    : m_xmin(xmin), m_ymin(ymin), m_xmax(xmax), m_ymax(ymax)
{
}

void PolygonClipper::Clip(const Polygon& polygon, Polygon& result) const
{
    result.clear();
    ClipStage top(false, false, m_ymin, nullptr, &result);
    ClipStage left(true, false, m_xmin, &top, &result);
    ClipStage bottom(false, true, m_ymax, &left, &result);
    ClipStage right(true, true, m_xmax, &bottom, &result);
    for (const Point& p : polygon)
        right.add(p);
    right.close();
}

} // namespace PCore
