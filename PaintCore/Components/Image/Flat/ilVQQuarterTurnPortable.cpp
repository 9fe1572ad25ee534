#include "ilVQQuarterTurn.h"

#include <algorithm>

namespace {

// Square tiles, so that the rows read and the rows written both stay in the
// cache; in a tile each source row is walked once, its pixels going down or up
// a destination column.
template <class Pixel>
void turn(const Pixel* from, int64_t fromStride, Pixel* to, int64_t toStride, int64_t w, int64_t h, bool left)
{
    constexpr int64_t kTile = 16;
    const int64_t step = left ? toStride : -toStride;
    for (int64_t y0 = 0; y0 < h; y0 += kTile) {
        const int64_t y1 = std::min(h, y0 + kTile);
        for (int64_t x0 = 0; x0 < w; x0 += kTile) {
            const int64_t n = std::min(w, x0 + kTile) - x0;
            for (int64_t y = y0; y < y1; ++y) {
                const Pixel* s = from + y * fromStride + x0;
                Pixel* d = left ? to + x0 * toStride + (h - 1 - y) : to + (w - 1 - x0) * toStride + y;
                for (int64_t k = 0; k < n; ++k, d += step)
                    *d = s[k];
            }
        }
    }
}

} // namespace

const ilVQQuarterTurnKernels& ilVQQuarterTurnPortableKernels()
{
    static const ilVQQuarterTurnKernels table = {turn<uint32_t>, turn<uint8_t>};
    return table;
}
