/*
 * Keeps the spots in the order they were added and answers a query in one pass that remembers the
 * smallest squared distance so far. Circles and rectangles compete on the same measure, the
 * distance to their centre, once each has passed its own test for holding the point.
 */
#include "qoHotRegion.h"

qoHotSpot::qoHotSpot(unsigned int id, int x, int y, unsigned int radius)
    : m_x(x), m_y(y), m_radiusSquared(uint32_t(radius) * uint32_t(radius)), m_isCircle(true), m_id(id)
{
}

qoHotSpot::qoHotSpot(unsigned int id, int x, int y, int width, int height)
    : m_x(x), m_y(y), m_width(width), m_height(height), m_isCircle(false), m_id(id)
{
}

qoHotRegion::~qoHotRegion() = default;

void qoHotRegion::addHotSpot(unsigned int id, int x, int y, unsigned int radius)
{
    m_spots.emplace_back(id, x, y, radius);
}

void qoHotRegion::addHotSpot(unsigned int id, int x, int y, int width, int height)
{
    m_spots.emplace_back(id, x, y, width, height);
}

namespace {

// Squared distance in 32-bit arithmetic, read as unsigned; wrapping is
// computed without overflow in a wider type and cut back.
uint32_t squaredDistance(int dx, int dy)
{
    const int64_t d = int64_t(dx) * dx + int64_t(dy) * dy;
    return uint32_t(uint64_t(d));
}

} // namespace

int qoHotRegion::whichHotSpot(int x, int y) const
{
    uint32_t best = 0xFFFFFFFFu;
    int found = -1;
    for (const qoHotSpot& spot : m_spots) {
        uint32_t d;
        if (spot.m_isCircle) {
            d = squaredDistance(spot.m_x - x, spot.m_y - y);
            if (d > spot.m_radiusSquared)
                continue;
        } else {
            // Strict on all four sides: a width of 20 from 40 holds x from 41 to 59, and a width
            // of 1 or less holds no point.
            if (!(spot.m_x < x && x < spot.m_x + spot.m_width && spot.m_y < y && y < spot.m_y + spot.m_height))
                continue;
            d = squaredDistance(spot.m_x + spot.m_width / 2 - x, spot.m_y + spot.m_height / 2 - y);
        }
        // Strictly less, so that an equal distance leaves the earlier spot in place.
        if (d < best) {
            best = d;
            // Ids must fit a non-negative int to be told apart from -1.
            found = int(spot.m_id);
        }
    }
    return found;
}
