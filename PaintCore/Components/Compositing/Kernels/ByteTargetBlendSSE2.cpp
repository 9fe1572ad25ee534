#include <cstring>

#include "ByteTargetBlendPixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Sixteen target bytes per step, widened to 16-bit lanes in two halves.  Every
// product is at most 255 * 256 and every sum before a shift at most
// 255 * 256 + 255, so the unsigned lane arithmetic is exact; sums after a
// shift stay below 512 and the final pack saturates them to 255, as min(255,
// ...) does.

inline __m128i k256()
{
    return _mm_set1_epi16(256);
}

// (x * w) >> 8 in each lane.
inline __m128i weigh(__m128i x, __m128i w)
{
    return _mm_srli_epi16(_mm_mullo_epi16(x, w), 8);
}

inline __m128i term(int code, __m128i x, __m128i t, __m128i a)
{
    switch (code) {
    case kBlendOne: return x;
    case kBlendSrcAlpha: return weigh(x, a);
    case kBlendOneMinusSrcAlpha: return weigh(x, _mm_sub_epi16(k256(), a));
    case kBlendDstAlpha: return weigh(x, t);
    case kBlendOneMinusDstAlpha: return weigh(x, _mm_sub_epi16(k256(), t));
    default: return _mm_setzero_si128();
    }
}

// The pair's formula in eight lanes of t, v and a (0 .. 255 each), before the
// pixels that the coverage leaves alone are put back.
template <ColourBlendPath P>
inline __m128i lanes(__m128i t, __m128i v, __m128i a, __m128i dither, int srcFactor, int dstFactor)
{
    if constexpr (P == kColourOver)
        return _mm_add_epi16(v, weigh(t, _mm_sub_epi16(k256(), a)));
    else if constexpr (P == kColourBlend)
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(v, a), _mm_mullo_epi16(t, _mm_sub_epi16(k256(), a))), dither),
            8);
    else if constexpr (P == kColourBehind)
        return _mm_add_epi16(t, weigh(v, _mm_sub_epi16(k256(), t)));
    else if constexpr (P == kColourIn)
        return weigh(t, v);
    else if constexpr (P == kColourMaskIn)
        return weigh(t, a);
    else if constexpr (P == kColourCopy)
        return v;
    else if constexpr (P == kColourErase)
        return weigh(t, _mm_sub_epi16(k256(), a));
    else if constexpr (P == kColourAtop)
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, t), _mm_mullo_epi16(v, _mm_sub_epi16(k256(), t))), 8);
    else if constexpr (P == kColourOut)
        return weigh(v, _mm_sub_epi16(k256(), t));
    else if constexpr (P == kColourAdd)
        return _mm_add_epi16(t, v);
    else
        return _mm_add_epi16(term(srcFactor, v, t, a), term(dstFactor, t, t, a));
}

// Sixteen source values: bytes, or the alpha bytes of sixteen 32-bit pixels.
inline __m128i loadValues(const uint8_t* src, int step)
{
    if (step == 1)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const uint8_t* words = src - 3; // src is the first pixel's alpha byte
    __m128i quads[4];
    for (int k = 0; k < 4; ++k)
        quads[k] = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 16 * k)), 24);
    return _mm_packus_epi16(_mm_packs_epi32(quads[0], quads[1]), _mm_packs_epi32(quads[2], quads[3]));
}

// A source or plane that shares memory with the target is read as it is when
// each pixel is reached, which only the one-pixel code does.
inline bool overlaps(const ByteBlendRow& r, const uint8_t* p, int step)
{
    return step && p < r.dst + r.count && r.dst < p + size_t(r.count) * size_t(step);
}

template <ColourBlendPath P>
void row(const ByteBlendRow& r)
{
    int i = 0;
    if (!overlaps(r, r.src, r.srcStep) && !(r.alpha && overlaps(r, r.alpha, r.alphaStep))) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i dither = _mm_set1_epi16(short(r.dither));
        const __m128i oneValue = !r.srcStep && r.count ? _mm_set1_epi8(char(r.src[0])) : zero;
        const __m128i oneAlpha = r.alpha && !r.alphaStep && r.count ? _mm_set1_epi8(char(r.alpha[0])) : zero;
        for (; i + 16 <= r.count; i += 16) {
            __m128i* at = reinterpret_cast<__m128i*>(r.dst + i);
            const __m128i t = _mm_loadu_si128(at);
            const __m128i v = r.srcStep ? loadValues(r.src + size_t(i) * size_t(r.srcStep), r.srcStep) : oneValue;
            const __m128i a = !r.alpha ? v : r.alphaStep ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.alpha + i))
                                                         : oneAlpha;
            const __m128i lo = lanes<P>(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(v, zero),
                                        _mm_unpacklo_epi8(a, zero), dither, r.srcFactor, r.dstFactor);
            const __m128i hi = lanes<P>(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(v, zero),
                                        _mm_unpackhi_epi8(a, zero), dither, r.srcFactor, r.dstFactor);
            __m128i result = _mm_packus_epi16(lo, hi);
            if constexpr (P == kColourOver || P == kColourBlend || P == kColourErase || P == kColourAtop) {
                // No coverage: over, blend and erase leave the byte, atop clears it.
                const __m128i none = _mm_cmpeq_epi8(a, zero);
                const __m128i kept = P == kColourAtop ? zero : _mm_and_si128(none, t);
                result = _mm_or_si128(kept, _mm_andnot_si128(none, result));
            }
            _mm_storeu_si128(at, result);
        }
    }
    ByteTargetBlendPixel::blendPixels<P>(r, i);
}

#endif

ByteTargetBlendKernels makeTable()
{
    ByteTargetBlendKernels table = byteTargetBlendPortableKernels();
#if defined(__SSE2__)
    table.blend[kColourOver] = row<kColourOver>;
    table.blend[kColourBlend] = row<kColourBlend>;
    table.blend[kColourBehind] = row<kColourBehind>;
    table.blend[kColourIn] = row<kColourIn>;
    table.blend[kColourMaskIn] = row<kColourMaskIn>;
    table.blend[kColourCopy] = row<kColourCopy>;
    table.blend[kColourErase] = row<kColourErase>;
    table.blend[kColourAtop] = row<kColourAtop>;
    table.blend[kColourOut] = row<kColourOut>;
    table.blend[kColourAdd] = row<kColourAdd>;
    table.blend[kColourGeneral] = row<kColourGeneral>;
#endif
    return table;
}

} // namespace

const ByteTargetBlendKernels& byteTargetBlendSSE2Kernels()
{
    static const ByteTargetBlendKernels table = makeTable();
    return table;
}
