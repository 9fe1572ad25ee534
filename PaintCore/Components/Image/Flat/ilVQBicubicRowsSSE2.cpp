/*
 * Filters 32-bit pixels four at a time with SSE2 and leaves the rest of a run to the portable
 * table. Channels are widened to 16-bit lanes, multiplied by their weights, summed, shifted down
 * by 8 and packed back to bytes. The exported table starts as a copy of the portable one and has
 * its two 32-bit entries replaced, so the 8-bit entries stay portable, and a build without SSE2
 * yields the portable table unchanged.
 */
#include "ilVQBicubicRows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// The four channels of a pixel in 16-bit lanes.  Weights add up to 256 and
// none is negative, so every weighted sum stays within 255 * 256 and plain
// 16-bit lane arithmetic is exact; the portable form finishes a run.

// The four weights of an entry, each over the four lanes of a pixel: pixels 0
// and 1 in low, pixels 2 and 3 in high.
inline void spreadWeights(uint32_t weights, __m128i& low, __m128i& high)
{
    // For weight bytes a b c d the lanes go a b c d, then a a b b c c d d, and end as a a a a b b
    // b b in low and c c c c d d d d in high.
    __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(weights)), _mm_setzero_si128());
    w = _mm_unpacklo_epi16(w, w);
    low = _mm_unpacklo_epi32(w, w);
    high = _mm_unpackhi_epi32(w, w);
}

// One pixel's filter along the row, unshifted, in lanes 0 to 3.
inline __m128i columnSum(const uint32_t* taps, uint32_t weights)
{
    const __m128i zero = _mm_setzero_si128();
    // Reads the 16 bytes of all four taps at once, with no alignment needed.
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps));
    __m128i w01, w23;
    spreadWeights(weights, w01, w23);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), w01),
                                      _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), w23));
    // sum holds p0 w0 + p2 w2 in lanes 0 to 3 and p1 w1 + p3 w3 in lanes 4 to 7; adding the upper
    // half to the lower completes the filter. The upper lanes keep a partial sum that callers must
    // drop.
    return _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
}

void filterColumns32(uint32_t* out, const uint32_t* row, const int32_t* first, const uint32_t* weights,
                     unsigned count)
{
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        // Joining the low halves drops those partial sums.
        const __m128i s01 = _mm_unpacklo_epi64(columnSum(row + first[i], weights[i]),
                                               columnSum(row + first[i + 1], weights[i + 1]));
        const __m128i s23 = _mm_unpacklo_epi64(columnSum(row + first[i + 2], weights[i + 2]),
                                               columnSum(row + first[i + 3], weights[i + 3]));
        // The shift has to be the logical one: a full channel sums to 255 * 256 = 65280, which is
        // negative as a signed lane, and must come out as 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(_mm_srli_epi16(s01, 8), _mm_srli_epi16(s23, 8)));
    }
    // A count of 7 leaves 3 pixels for this call.
    ilVQBicubicRowsPortableKernels().filterColumns32(out + i, row, first + i, weights + i, count - i);
}

void filterRows32(uint32_t* out, const uint32_t* r0, const uint32_t* r1, const uint32_t* r2, const uint32_t* r3,
                  uint32_t weights, unsigned count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i w0 = _mm_set1_epi16(short(weights & 0xFF)), w1 = _mm_set1_epi16(short((weights >> 8) & 0xFF));
    const __m128i w2 = _mm_set1_epi16(short((weights >> 16) & 0xFF)), w3 = _mm_set1_epi16(short(weights >> 24));
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r2 + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r3 + i));
        const __m128i low = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1)),
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), w2), _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), w3)));
        const __m128i high = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1)),
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), w2), _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), w3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
    }
    ilVQBicubicRowsPortableKernels().filterRows32(out + i, r0 + i, r1 + i, r2 + i, r3 + i, weights, count - i);
}

#endif

ilVQBicubicRowsKernels makeTable()
{
    ilVQBicubicRowsKernels table = ilVQBicubicRowsPortableKernels();
#if defined(__SSE2__)
    table.filterColumns32 = filterColumns32;
    table.filterRows32 = filterRows32;
#endif
    return table;
}

} // namespace

const ilVQBicubicRowsKernels& ilVQBicubicRowsSSE2Kernels()
{
    static const ilVQBicubicRowsKernels table = makeTable();
    return table;
}
