/*
 * Vector forms of the run conversions, sixteen elements per step with unaligned loads and stores.
 * Each one hands what is left, fewer than sixteen elements, to the portable kernel, so both must
 * give equal results for every value. Without SSE2 at compile time the table simply keeps the
 * portable entries.
 */
#include "ilConvertRuns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Sixteen elements per step; the portable form finishes the run.
void u16ToU8(uint8_t* dst, const uint8_t* src, int64_t count)
{
    // _mm_packus_epi16 saturates, so without this mask 0x0134 would pack to 255 instead of its low
    // byte 0x34.
    const __m128i lowByte = _mm_set1_epi16(0x00ff);
    int64_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i)), lowByte);
        __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i + 16)), lowByte);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(a, b));
    }
    convertRunsPortableKernels().u16ToU8(dst + i, src + 2 * i, count - i);
}

void u8ToU16(uint8_t* dst, const uint8_t* src, int64_t count)
{
    const __m128i zero = _mm_setzero_si128();
    int64_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Interleaving with zero puts each byte in the low half of a little-endian 16-bit element.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 16), _mm_unpackhi_epi8(v, zero));
    }
    convertRunsPortableKernels().u8ToU16(dst + 2 * i, src + i, count - i);
}

void u8ToFloat(uint8_t* dst, const uint8_t* src, int64_t count)
{
    const __m128i zero = _mm_setzero_si128();
    int64_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        // Two widenings turn 16 bytes into four groups of four 32-bit integers, kept in source
        // order, ready for the float conversion.
        __m128i w[4] = {_mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero),
                        _mm_unpacklo_epi16(hi, zero), _mm_unpackhi_epi16(hi, zero)};
        for (int k = 0; k < 4; ++k)
            _mm_storeu_ps(reinterpret_cast<float*>(dst + 4 * i + 16 * k), _mm_cvtepi32_ps(w[k]));
    }
    convertRunsPortableKernels().u8ToFloat(dst + 4 * i, src + i, count - i);
}

#endif

ilConvertRunsKernels makeTable()
{
    // Starting from the portable table leaves no entry unset.
    ilConvertRunsKernels table = convertRunsPortableKernels();
#if defined(__SSE2__)
    table.u16ToU8 = u16ToU8;
    table.u8ToU16 = u8ToU16;
    table.u8ToFloat = u8ToFloat;
#endif
    return table;
}

} // namespace

const ilConvertRunsKernels& convertRunsSSE2Kernels()
{
    static const ilConvertRunsKernels table = makeTable();
    return table;
}
