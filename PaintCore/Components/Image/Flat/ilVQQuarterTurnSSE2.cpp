#include "ilVQQuarterTurn.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// The turned block is a transpose with one axis reversed.  The interior goes in
// square blocks transposed in registers (4 x 4 pixels, 16 x 16 bytes), the
// source rows loaded top to bottom for a left turn so that no lane needs
// reversing; the strips along the top and right edges that do not fill a
// block are turned by the portable form.

// Calls block(x, j) for the block origins of the wb x hb interior, in tiles of
// 32 x 32 inside areas of 512 x 512 elements, a column of blocks of a tile
// after another: the address translations of an area's rows on both sides
// stay at hand, and a tile's rows stay in the first-level cache, so that every
// cache line written is completed before it leaves.  j counts rows from where the
// destination rows begin: the bottom for a right turn, the top for a left
// one, so that each destination row is written front to back.
template <class Block>
void forEachBlock(int64_t wb, int64_t hb, int64_t side, Block block)
{
    constexpr int64_t kArea = 512, kTile = 32;
    for (int64_t ay = 0; ay < hb; ay += kArea) {
        for (int64_t ax = 0; ax < wb; ax += kArea) {
            const int64_t ay1 = std::min(hb, ay + kArea), ax1 = std::min(wb, ax + kArea);
            for (int64_t ty = ay; ty < ay1; ty += kTile) {
                for (int64_t tx = ax; tx < ax1; tx += kTile) {
                    const int64_t ty1 = std::min(ay1, ty + kTile), tx1 = std::min(ax1, tx + kTile);
                    for (int64_t x = tx; x < tx1; x += side)
                        for (int64_t j = ty; j < ty1; j += side)
                            block(x, j);
                }
            }
        }
    }
}

template <class Pixel, int64_t kBlock>
void turnEdges(const Pixel* from, int64_t fromStride, Pixel* to, int64_t toStride, int64_t w, int64_t h, bool left,
               void (*portable)(const Pixel*, int64_t, Pixel*, int64_t, int64_t, int64_t, bool))
{
    const int64_t wb = w / kBlock * kBlock, hb = h / kBlock * kBlock;
    if (wb < w) // columns wb .. w - 1, every row
        portable(from + wb, fromStride, left ? to + wb * toStride : to, toStride, w - wb, h, left);
    if (hb < h && wb > 0) // rows hb .. h - 1 of the other columns
        portable(from + hb * fromStride, fromStride, left ? to : to + (w - wb) * toStride + hb, toStride, wb, h - hb,
                 left);
}

void transpose4(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3)
{
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
    r0 = _mm_unpacklo_epi64(t0, t1);
    r1 = _mm_unpackhi_epi64(t0, t1);
    r2 = _mm_unpacklo_epi64(t2, t3);
    r3 = _mm_unpackhi_epi64(t2, t3);
}

void turn32(const uint32_t* from, int64_t fromStride, uint32_t* to, int64_t toStride, int64_t w, int64_t h,
            bool left)
{
    // Source row k of a block in register k: from the top for a left turn.
    const int64_t down = left ? -fromStride : fromStride;
    const int64_t step = left ? toStride : -toStride;
    const int64_t hb = h & ~int64_t(3);
    forEachBlock(w & ~int64_t(3), hb, 4, [&](int64_t x, int64_t j) {
        const int64_t y = left ? hb - 4 - j : j;
        const uint32_t* s = (left ? from + (y + 3) * fromStride : from + y * fromStride) + x;
        __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + down));
        __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * down));
        __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * down));
        transpose4(r0, r1, r2, r3);
        uint32_t* d = left ? to + x * toStride + (h - 4 - y) : to + (w - 1 - x) * toStride + y;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), r0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + step), r1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * step), r2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * step), r3);
    });
    turnEdges<uint32_t, 4>(from, fromStride, to, toStride, w, h, left, ilVQQuarterTurnPortableKernels().turn32);
}

// Four rounds of pairing register i with register i + 8 transpose 16 x 16 bytes.
void transpose16(__m128i r[16])
{
    for (int round = 0; round < 4; ++round) {
        __m128i t[16];
        for (int i = 0; i < 8; ++i) {
            t[2 * i] = _mm_unpacklo_epi8(r[i], r[i + 8]);
            t[2 * i + 1] = _mm_unpackhi_epi8(r[i], r[i + 8]);
        }
        std::copy(t, t + 16, r);
    }
}

void turn8(const uint8_t* from, int64_t fromStride, uint8_t* to, int64_t toStride, int64_t w, int64_t h, bool left)
{
    const int64_t down = left ? -fromStride : fromStride;
    const int64_t step = left ? toStride : -toStride;
    const int64_t hb = h & ~int64_t(15);
    forEachBlock(w & ~int64_t(15), hb, 16, [&](int64_t x, int64_t j) {
        const int64_t y = left ? hb - 16 - j : j;
        const uint8_t* s = (left ? from + (y + 15) * fromStride : from + y * fromStride) + x;
        __m128i r[16];
        for (int k = 0; k < 16; ++k)
            r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k * down));
        transpose16(r);
        uint8_t* d = left ? to + x * toStride + (h - 16 - y) : to + (w - 1 - x) * toStride + y;
        for (int k = 0; k < 16; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k * step), r[k]);
    });
    turnEdges<uint8_t, 16>(from, fromStride, to, toStride, w, h, left, ilVQQuarterTurnPortableKernels().turn8);
}

#endif

ilVQQuarterTurnKernels makeTable()
{
    ilVQQuarterTurnKernels table = ilVQQuarterTurnPortableKernels();
#if defined(__SSE2__)
    table.turn32 = turn32;
    table.turn8 = turn8;
#endif
    return table;
}

} // namespace

const ilVQQuarterTurnKernels& ilVQQuarterTurnSSE2Kernels()
{
    static const ilVQQuarterTurnKernels table = makeTable();
    return table;
}
