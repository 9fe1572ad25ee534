#pragma once

#include <cstdint>
#include <vector>

// One active area of a picture: a circle whose rim is inside, or a rectangle
// whose edges are outside, with its owner's id.  A plain value.
struct qoHotSpot
{
    // A circle about (x, y).
    qoHotSpot(unsigned int id, int x, int y, unsigned int radius);
    // A rectangle from its low corner (x, y).
    qoHotSpot(unsigned int id, int x, int y, int width, int height);

    int m_x;
    int m_y;
    int m_width = 0;
    int m_height = 0;
    uint32_t m_radiusSquared = 0;
    bool m_isCircle;
    unsigned int m_id;
};

// Which active area of a picture a point falls in, in the picture's own
// pixels: of the spots that hold the point the one whose centre is nearest,
// the first added on a tie.  Ids need not be unique.
class qoHotRegion
{
public:
    qoHotRegion() = default;
    virtual ~qoHotRegion();

    void reset() { m_spots.clear(); }
    void addHotSpot(unsigned int id, int x, int y, unsigned int radius);
    void addHotSpot(unsigned int id, int x, int y, int width, int height);
    // The spot's id, or -1 when no spot holds the point.
    int whichHotSpot(int x, int y) const;

    const std::vector<qoHotSpot>& spots() const { return m_spots; }

private:
    std::vector<qoHotSpot> m_spots;
};
