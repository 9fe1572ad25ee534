#include "ScaleTileBilinearRows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Four pixels per step, widened to 16-bit lanes; the portable form finishes a
// run.  Every product and sum stays within 255 * 256, so plain 16-bit lane
// arithmetic is exact.

// a (256 - f) + b f, then >> 8, for eight lanes of a and b.
inline __m128i blend16(__m128i a, __m128i b, __m128i f)
{
    const __m128i g = _mm_sub_epi16(_mm_set1_epi16(256), f);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, g), _mm_mullo_epi16(b, f)), 8);
}

void blendRows(uint32_t* out, const uint32_t* line, const uint32_t* next, uint32_t fy, unsigned count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i f = _mm_set1_epi16(short(fy));
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + i));
        const __m128i low = blend16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), f);
        const __m128i high = blend16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), f);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    scaleTileBilinearRowsPortableKernels().blendRows(out + i, line + i, next + i, fy, count - i);
}

// Two pixels' neighbour pairs, each one 64-bit load, as the left pixels in one
// vector of 16-bit lanes and the right ones in another.
inline void pairs(const uint32_t* vertical, uint32_t c0, uint32_t c1, __m128i& left, __m128i& right)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(vertical + c0));
    const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(vertical + c1));
    const __m128i both = _mm_unpacklo_epi32(p0, p1); // left 0, left 1, right 0, right 1
    left = _mm_unpacklo_epi8(both, zero);
    right = _mm_unpackhi_epi8(both, zero);
}

void blendColumns(uint32_t* out, const uint32_t* vertical, const uint32_t* column, const uint8_t* fraction,
                  unsigned count)
{
    const __m128i zero = _mm_setzero_si128();
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i left01, right01, left23, right23;
        pairs(vertical, column[i], column[i + 1], left01, right01);
        pairs(vertical, column[i + 2], column[i + 3], left23, right23);
        int32_t four;
        std::memcpy(&four, fraction + i, 4);
        __m128i f = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
        f = _mm_unpacklo_epi16(f, f); // each fraction twice
        const __m128i f01 = _mm_unpacklo_epi32(f, f), f23 = _mm_unpackhi_epi32(f, f); // each over a pixel's lanes
        const __m128i low = blend16(left01, right01, f01);
        const __m128i high = blend16(left23, right23, f23);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    scaleTileBilinearRowsPortableKernels().blendColumns(out + i, vertical, column + i, fraction + i, count - i);
}

#endif

ScaleTileBilinearRowsKernels makeTable()
{
    ScaleTileBilinearRowsKernels table = scaleTileBilinearRowsPortableKernels();
#if defined(__SSE2__)
    table.blendRows = blendRows;
    table.blendColumns = blendColumns;
#endif
    return table;
}

} // namespace

const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsSSE2Kernels()
{
    static const ScaleTileBilinearRowsKernels table = makeTable();
    return table;
}
