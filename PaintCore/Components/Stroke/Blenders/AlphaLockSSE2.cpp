/*
 * Restores saved alpha with SSE2, one word or four at a time, and builds its table from the
 * portable one by replacing three entries. Compiled without SSE2 the table is a plain copy, so
 * alphaLockSSE2Kernels exists in every build. These kernels round scaled channels to nearest.
 */
#include "AlphaLock.h"
#include "GenericBlender.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace npc {

#if defined(__SSE2__)

namespace {

// The four bytes of a word as four floats.
inline __m128 wordToFloats(__m128i word)
{
    const __m128i zero = _mm_setzero_si128();
    // Zero-extends the bytes to 16 and then to 32 bits; red lands in lane 0 and alpha in lane 3.
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(word, zero), zero));
}

// Four floats rounded to nearest (ties to even) and saturated into the bytes
// of a word.
inline unsigned int floatsToWord(__m128 f)
{
    const __m128i i = _mm_cvtps_epi32(f);
    return unsigned(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(i, i), i)));
}

} // namespace

void GenericBlender::replaceAlpha_sse2(unsigned int* words, const unsigned char* saved, unsigned long count)
{
    if (!saved)
        return;
    for (unsigned long i = 0; i < count; ++i) {
        const unsigned int keep = saved[i], word = words[i], alpha = word >> 24;
        if (alpha == 0) {
            // Colour without alpha is not a pixel: it goes.
            words[i] = word == 0 ? keep << 24 : 0;
            continue;
        }
        const __m128 k = _mm_set1_ps(float(keep) / float(alpha));
        // Alpha is scaled along with the colours: alpha x (saved / alpha) rounds back to exactly
        // saved, so it needs no separate insertion.
        words[i] = floatsToWord(_mm_mul_ps(wordToFloats(_mm_cvtsi32_si128(int(word))), k));
    }
}

void GenericBlender::replaceAlpha_chunk_sse2(unsigned int* words, const unsigned char* saved, unsigned long count)
{
    if (!saved)
        return;
    const __m128i zero = _mm_setzero_si128();
    for (unsigned long i = 0; i < count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(words + i);
        const __m128i w = _mm_load_si128(p);
        // saved is read byte by byte, so it needs no alignment, unlike words.
        const __m128i keep = _mm_set_epi32(saved[i + 3], saved[i + 2], saved[i + 1], saved[i]);
        const __m128i keepWords = _mm_slli_epi32(keep, 24);
        const __m128i isZero = _mm_cmpeq_epi32(w, zero);
        // Only a wholly zero group leaves early; zero words among others are filled in through the
        // masks at the end.
        if (_mm_movemask_epi8(isZero) == 0xFFFF) {
            _mm_store_si128(p, keepWords);
            continue;
        }
        const __m128i alpha = _mm_srli_epi32(w, 24);
        // The reciprocal is an estimate with a relative error of at most 1.5 x 2^-12, under 0.1 at
        // 255, so rounding still returns the saved alpha. Lanes with alpha 0 get no usable factor
        // and are masked out below.
        const __m128 k = _mm_mul_ps(_mm_cvtepi32_ps(keep), _mm_rcp_ps(_mm_cvtepi32_ps(alpha)));
        const __m128i lo = _mm_unpacklo_epi8(w, zero), hi = _mm_unpackhi_epi8(w, zero);
        // Each word takes its own factor: the shuffles spread lane 0, 1, 2 and 3 of k in turn over
        // the four channels.
        const __m128 p0 = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)), _mm_shuffle_ps(k, k, 0x00));
        const __m128 p1 = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)), _mm_shuffle_ps(k, k, 0x55));
        const __m128 p2 = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)), _mm_shuffle_ps(k, k, 0xAA));
        const __m128 p3 = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)), _mm_shuffle_ps(k, k, 0xFF));
        const __m128i scaled = _mm_packus_epi16(_mm_packs_epi32(_mm_cvtps_epi32(p0), _mm_cvtps_epi32(p1)),
                                                _mm_packs_epi32(_mm_cvtps_epi32(p2), _mm_cvtps_epi32(p3)));
        // A transparent word with colour is not a pixel and goes; a zero
        // word takes the saved alpha over black.
        const __m128i noAlpha = _mm_cmpeq_epi32(alpha, zero);
        const __m128i result = _mm_or_si128(_mm_andnot_si128(noAlpha, scaled), _mm_and_si128(isZero, keepWords));
        _mm_store_si128(p, result);
    }
}

// The words must be aligned to 16 bytes and count a multiple of 4, as each step loads four words
// and writes four bytes of saved.
void GenericBlender::extractAlpha_chunk_sse2(const unsigned int* words, unsigned char* saved, unsigned long count)
{
    for (unsigned long i = 0; i < count; i += 4) {
        const __m128i a = _mm_srli_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(words + i)), 24);
        // The shifted values are at most 255, so neither packing step alters them, and the low 32
        // bits end up holding the four alphas in order.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, a), a);
        const unsigned int four = unsigned(_mm_cvtsi128_si32(bytes));
        saved[i] = static_cast<unsigned char>(four);
        saved[i + 1] = static_cast<unsigned char>(four >> 8);
        saved[i + 2] = static_cast<unsigned char>(four >> 16);
        saved[i + 3] = static_cast<unsigned char>(four >> 24);
    }
}

#endif

namespace {

AlphaLockKernels makeTable()
{
    AlphaLockKernels table = alphaLockPortableKernels();
#if defined(__SSE2__)
    // The extractAlpha entry stays with the portable loop.
    table.extractAlphaChunk = GenericBlender::extractAlpha_chunk_sse2;
    table.replaceAlpha = GenericBlender::replaceAlpha_sse2;
    table.replaceAlphaChunk = GenericBlender::replaceAlpha_chunk_sse2;
#endif
    return table;
}

} // namespace

const AlphaLockKernels& alphaLockSSE2Kernels()
{
    static const AlphaLockKernels table = makeTable();
    return table;
}

} // namespace npc
