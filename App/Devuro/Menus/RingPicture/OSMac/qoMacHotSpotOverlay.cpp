#include "qoMacHotSpotOverlay.h"

#include <cmath>

namespace {

// A visible outline on any ring colour.
constexpr unsigned char kLine[4] = {255, 0, 255, 255};

} // namespace

qo::Reference<ilVQMemoryImg> qoMacHotSpotOverlay::GetImage()
{
    if (m_state == kHidden)
        return qo::Reference<ilVQMemoryImg>();
    if (m_picture)
        return m_picture;
    // Odd sides, so that the centre pixel lies on the spot's centre.
    const int side = 2 * int(m_radius) + 1;
    m_picture = qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
    unsigned char* pixels = m_picture->getData();
    const double r = double(m_radius);
    // Every pixel whose centre lies within half a pixel of the circle.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(double(x) - r, double(y) - r);
            if (std::fabs(d - r) <= 0.5)
                for (int c = 0; c < 4; ++c)
                    pixels[(size_t(y) * size_t(side) + size_t(x)) * 4 + size_t(c)] = kLine[c];
        }
    return m_picture;
}
