#include "ScaleTileBilinearRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// One pixel per step: the two neighbouring source pixels of a row are one
// 64-bit load, widened to eight 16-bit lanes.  Every product and sum stays
// within 255 * 256, so plain 16-bit lane arithmetic is exact.
void bilinearRow(uint32_t* out, const uint32_t* line, const uint32_t* next, uint32_t fy, uint64_t xStart,
                 uint64_t xStep, unsigned count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i topWeight = _mm_set1_epi16(short(256 - fy));
    const __m128i bottomWeight = _mm_set1_epi16(short(fy));
    uint64_t xPos = xStart;
    for (unsigned i = 0; i < count; ++i, xPos += xStep) {
        const uint64_t col = xPos >> 16;
        const short fx = short((xPos >> 8) & 0xFF);
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + col)), zero);
        const __m128i bottom =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(next + col)), zero);
        // Lanes 0-3 the left column, 4-7 the right one.
        const __m128i vertical = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(top, topWeight), _mm_mullo_epi16(bottom, bottomWeight)), 8);
        const __m128i weighted =
            _mm_mullo_epi16(vertical, _mm_set_epi16(fx, fx, fx, fx, short(256 - fx), short(256 - fx),
                                                    short(256 - fx), short(256 - fx)));
        const __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
        out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
    }
}

#endif

ScaleTileBilinearRowsKernels makeTable()
{
    ScaleTileBilinearRowsKernels table = scaleTileBilinearRowsPortableKernels();
#if defined(__SSE2__)
    table.bilinearRow = bilinearRow;
#endif
    return table;
}

} // namespace

const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsSSE2Kernels()
{
    static const ScaleTileBilinearRowsKernels table = makeTable();
    return table;
}
