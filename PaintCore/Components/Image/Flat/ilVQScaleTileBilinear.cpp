// The 4-channel bilinear scaled sampler of the flat memory image.  Each row is
// the compositing kernels' vertical blend of the two source rows around it,
// then their horizontal blend at the columns and fractions of the destination
// pixels, which are the same for every row and worked out once.

#include "ilVQMemoryImg.h"

#include <algorithm>
#include <vector>

#include "PixelLerp.h"
#include "ScaleTileBilinearRows.h"

ilStatus ilVQMemoryImg::scaleTileBilinear(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                                          int dstW, int dstH)
{
    if (dstY > dstH)
        return ilOKAY;
    const float invSx = 1.0f / m_xScaleMap.m_scale, invSy = 1.0f / m_yScaleMap.m_scale;
    int destX, destY;
    unsigned destW, destH;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, destX, destY, destW, destH);
    if (!destW || !destH)
        return ilOKAY;

    const int width = m_size.x, height = m_size.y;
    // 16.16 source positions; 64-bit so that wide images cannot wrap.
    const uint64_t stepX = uint64_t(double(invSx) * 65536.0 + 0.5);
    const uint64_t stepY = uint64_t(double(invSy) * 65536.0 + 0.5);
    const uint64_t maxX = uint64_t(width - 1) * 65536, maxY = uint64_t(height - 1) * 65536;
    uint64_t startX = uint64_t(double(float(destX) * invSx) * 65536.0);
    const uint64_t startY = uint64_t(double(float(destY) * invSy) * 65536.0);

    // Pixels whose position passes the last column all show that column, so the
    // interpolated ones never read beyond it.
    const uint64_t end = destW * stepX + startX;
    uint64_t over = 0;
    if (end > maxX)
        over = stepX ? (end - maxX) / stepX : destW;
    const unsigned inside = over >= destW ? 0u : unsigned(destW - over);
    startX = std::min(startX, maxX);
    uint64_t yPos = std::min(startY, maxY);

    // Columns counted from the first one read; the vertical blend covers the
    // columns from there to the one after the last.
    const uint64_t first = startX >> 16;
    std::vector<uint32_t> column(inside);
    std::vector<uint8_t> fraction(inside);
    uint64_t xPos = startX;
    for (unsigned i = 0; i < inside; ++i, xPos += stepX) {
        column[i] = uint32_t((xPos >> 16) - first);
        fraction[i] = uint8_t(xPos >> 8);
    }
    const unsigned span = inside ? column[inside - 1] + 2 : 0;
    std::vector<uint32_t> vertical(span);

    const ScaleTileBilinearRowsKernels& kernels = scaleTileBilinearRowsKernels();
    const uint32_t* src = reinterpret_cast<const uint32_t*>(m_data);
    for (unsigned k = 0; k < destH; ++k) {
        const int row = int(std::min<uint64_t>(yPos >> 16, uint64_t(height - 1)));
        const bool below = row + 1 < height;
        const uint32_t fy = below ? uint32_t(yPos >> 8) & 0xFF : 0;
        const uint32_t* line = src + int64_t(row) * width;
        const uint32_t* next = line + width;
        uint32_t* out = dst + int64_t(dstY + int(k)) * dstW + dstX;

        if (inside) {
            // A blend by 0 is the row itself.
            const uint32_t* blended = line + first;
            if (fy) {
                kernels.blendRows(vertical.data(), line + first, next + first, fy, span);
                blended = vertical.data();
            }
            kernels.blendColumns(out, blended, column.data(), fraction.data(), inside);
        }
        if (inside < destW) {
            // Past the last column only the vertical blend is left.
            const int last = width - 1;
            std::fill(out + inside, out + destW, fy ? PixelLerp::lerp(line[last], next[last], fy) : line[last]);
        }
        yPos = std::min(yPos + stepY, maxY);
    }
    return ilOKAY;
}
