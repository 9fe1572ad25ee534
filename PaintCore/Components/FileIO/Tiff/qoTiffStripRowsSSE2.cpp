#include "qoTiffStripRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Bytes 0 and 2 of every 32-bit lane exchanged.
inline __m128i swapRedBlue(__m128i v)
{
    const __m128i keep = _mm_set1_epi32(int(0xff00ff00u));
    const __m128i low = _mm_set1_epi32(0xff);
    return _mm_or_si128(_mm_and_si128(v, keep),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                     _mm_slli_epi32(_mm_and_si128(v, low), 16)));
}

// Four pixels per step.  The exchange runs first over the whole row; the
// differencing then runs from the end, each step reading its own pixels and
// the one to their left before any of them is written.
void encodeRow(unsigned char* row, unsigned count)
{
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(row + size_t(i) * 4);
        _mm_storeu_si128(p, swapRedBlue(_mm_loadu_si128(p)));
    }
    for (; i < count; ++i) {
        unsigned char* pixel = row + size_t(i) * 4;
        const unsigned char r = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = r;
    }
    unsigned end = count * 4;
    for (; end >= 20; end -= 16) {
        unsigned char* at = row + end - 16;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_sub_epi8(here, left));
    }
    for (unsigned k = end; k-- > 4;)
        row[k] = static_cast<unsigned char>(row[k] - row[k - 4]);
}

// Four pixels per step: their running sums within the step by two shifted
// additions, plus the sum of the pixel before them, then the exchange.
void decodeRow(unsigned char* row, unsigned count)
{
    __m128i carry = _mm_setzero_si128();
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(row + size_t(i) * 4);
        __m128i v = _mm_loadu_si128(p);
        v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
        v = _mm_add_epi8(v, carry);
        carry = _mm_shuffle_epi32(v, 0xff);
        _mm_storeu_si128(p, swapRedBlue(v));
    }
    // The last pixels one at a time, from the sum of the one before.
    unsigned char left[4];
    const unsigned sum = unsigned(_mm_cvtsi128_si32(carry));
    for (int k = 0; k < 4; ++k)
        left[k] = static_cast<unsigned char>(sum >> (8 * k));
    for (; i < count; ++i) {
        unsigned char* pixel = row + size_t(i) * 4;
        for (int k = 0; k < 4; ++k)
            left[k] = pixel[k] = static_cast<unsigned char>(pixel[k] + left[k]);
        const unsigned char r = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = r;
    }
}

#endif

} // namespace

const qoTiffStripRowsKernels& qoTiffStripRowsSSE2Kernels()
{
#if defined(__SSE2__)
    static const qoTiffStripRowsKernels table = {encodeRow, decodeRow};
    return table;
#else
    return qoTiffStripRowsPortableKernels();
#endif
}
