#include "MaskMixRows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Four pixels per step, widened to 16-bit lanes; the portable form finishes a
// run.  A weight of 255 is taken as 256, which gives the copy exactly.
// out (256 - m) + copy m never exceeds 255 * 256, so plain 16-bit lane
// arithmetic is exact.

// a (256 - m) + b m, then >> 8, for eight lanes of a and b.
inline __m128i mix16(__m128i a, __m128i b, __m128i m)
{
    const __m128i g = _mm_sub_epi16(_mm_set1_epi16(256), m);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, g), _mm_mullo_epi16(b, m)), 8);
}

// Four pixels mixed, the channels outside kept left as they were.
inline void mixFour(uint32_t* out, const uint32_t* copy, const uint8_t* mask, __m128i kept)
{
    const __m128i zero = _mm_setzero_si128();
    int weights = 0;
    std::memcpy(&weights, mask, 4);
    // Each pixel's weight in its four channel lanes.
    const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(weights), zero);
    const __m128i m16 = _mm_sub_epi16(bytes, _mm_cmpeq_epi16(bytes, _mm_set1_epi16(255)));
    const __m128i pairs = _mm_unpacklo_epi16(m16, m16);
    const __m128i mLow = _mm_unpacklo_epi32(pairs, pairs), mHigh = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(copy));
    const __m128i low = mix16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), mLow);
    const __m128i high = mix16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), mHigh);
    const __m128i mixed = _mm_packus_epi16(low, high);
    const __m128i result = _mm_or_si128(_mm_and_si128(mixed, kept), _mm_andnot_si128(kept, a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
}

// Four pixels of the copy, the channels outside kept left as they were.
inline void copyFour(uint32_t* out, const uint32_t* copy, __m128i kept)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(copy));
    const __m128i result = _mm_or_si128(_mm_and_si128(b, kept), _mm_andnot_si128(kept, a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
}

// Runs of weight 0 (the target stays) and of weight 255 (the copy returns)
// are most of a row along a selection's edge: four pixels of one of them are
// known without the products.
void mixRow(uint32_t* out, const uint32_t* copy, const uint8_t* mask, uint32_t channelMask, unsigned count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi8(char(0xFF));
    const __m128i kept = _mm_set1_epi32(int(channelMask));
    unsigned i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const int stays = _mm_movemask_epi8(_mm_cmpeq_epi8(weights, zero));
        if (stays == 0xFFFF)
            continue;
        const int copied = _mm_movemask_epi8(_mm_cmpeq_epi8(weights, full));
        for (unsigned k = 0; k < 16; k += 4) {
            if (((stays >> k) & 0xF) == 0xF)
                continue;
            if (((copied >> k) & 0xF) == 0xF)
                copyFour(out + i + k, copy + i + k, kept);
            else
                mixFour(out + i + k, copy + i + k, mask + i + k, kept);
        }
    }
    for (; i + 4 <= count; i += 4)
        mixFour(out + i, copy + i, mask + i, kept);
    maskMixRowsPortableKernels().mixRow(out + i, copy + i, mask + i, channelMask, count - i);
}

#endif

MaskMixRowsKernels makeTable()
{
    MaskMixRowsKernels table = maskMixRowsPortableKernels();
#if defined(__SSE2__)
    table.mixRow = mixRow;
#endif
    return table;
}

} // namespace

const MaskMixRowsKernels& maskMixRowsSSE2Kernels()
{
    static const MaskMixRowsKernels table = makeTable();
    return table;
}
