#pragma once

#include <cstdint>

#include "qoReferenceCount.h"
#include "qoVector.h"

namespace Masking {

// One border pixel of a mask: the pixel and the bit set of its sides that
// face an unselected pixel.  Never without a side.
struct LineSeg
{
    enum Side : int32_t { kLeft = 1, kRight = 2, kBottom = 4, kTop = 8 }; // x - 1, x + 1, y + 1, y - 1

    int32_t x = 0, y = 0;
    int32_t sides = 0;

    bool operator==(const LineSeg& o) const { return x == o.x && y == o.y && sides == o.sides; }
};

using LineSegList = qo::vector<LineSeg>;

// The border pixels of a mask, carried from the converter to the tracer.
class LineSegments : public qo::ReferenceCount
{
public:
    const qo::vector<LineSegList>& getLineSegsList() const { return m_lists; }
    // Keeps a copy, unless the lists equal the stored ones.
    void setLineSegsList(const qo::vector<LineSegList>& lists);

private:
    qo::vector<LineSegList> m_lists;
};

} // namespace Masking
