// The 4-channel bilinear scaled sampler of the flat memory image.  The
// interpolated run of each row goes to the compositing kernels' bilinear row
// kernel.

#include "ilVQMemoryImg.h"

#include <algorithm>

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
    const unsigned trailing = destW - inside;
    startX = std::min(startX, maxX);
    uint64_t yPos = std::min(startY, maxY);

    const ScaleTileBilinearRowsKernels& kernels = scaleTileBilinearRowsKernels();
    const uint32_t* src = reinterpret_cast<const uint32_t*>(m_data);
    for (unsigned k = 0; k < destH; ++k) {
        const int row = int(std::min<uint64_t>(yPos >> 16, uint64_t(height - 1)));
        const bool below = row + 1 < height;
        const uint32_t fy = below ? uint32_t(yPos >> 8) & 0xFF : 0;
        const uint32_t* line = src + int64_t(row) * width;
        // Without a row below fy is 0, so the row itself stands in for it.
        const uint32_t* next = below ? line + width : line;
        uint32_t* out = dst + int64_t(dstY + int(k)) * dstW + dstX;

        kernels.bilinearRow(out, line, next, fy, startX, stepX, inside);
        if (trailing) {
            // Past the last column only the vertical blend is left.
            const int last = width - 1;
            std::fill(out + inside, out + destW, PixelLerp::lerp(line[last], next[last], fy));
        }
        yPos = std::min(yPos + stepY, maxY);
    }
    return ilOKAY;
}
