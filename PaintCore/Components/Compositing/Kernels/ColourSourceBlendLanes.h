#pragma once

// The lane arithmetic of the colour-source blends in SSE2, four pixels per
// register, shared by every vector row that computes those formulas (colour
// sources, and coverage sources widened to alpha-only words).  Included only by
// the …SSE2.cpp files of those families.

#include <cstdint>
#include <cstring>

#include "BlendFactor.h"
#include "ColourSourceBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace ColourSourceBlendLanes {

// Four pixels per step.  Channels are widened to 16-bit lanes, two pixels per
// register; a product of a channel and a weight is at most 255 * 256 and every
// sum below stays under 32768, so the lane arithmetic is exact and gives the
// per-pixel formulas bit for bit.

// Weights of four pixels in 16-bit lanes: pixels 0 and 1, then 2 and 3.
struct Weights
{
    __m128i lo, hi;
};

inline __m128i widenLo(__m128i v)
{
    return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}

inline __m128i widenHi(__m128i v)
{
    return _mm_unpackhi_epi8(v, _mm_setzero_si128());
}

// Bytes (each pixel's weight in all four of its bytes) as lane weights.
inline Weights widen(__m128i bytes)
{
    return {widenLo(bytes), widenHi(bytes)};
}

inline Weights complement(const Weights& w)
{
    const __m128i k256 = _mm_set1_epi16(256);
    return {_mm_sub_epi16(k256, w.lo), _mm_sub_epi16(k256, w.hi)};
}

inline Weights constantWeight(short w)
{
    return {_mm_set1_epi16(w), _mm_set1_epi16(w)};
}

// Each pixel's alpha byte in all four of its bytes.
inline __m128i spreadAlpha(__m128i p)
{
    __m128i a = _mm_srli_epi32(p, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}

// Four alpha bytes, each spread over its pixel's four bytes.
inline __m128i loadAlpha(const uint8_t* alpha)
{
    int32_t word;
    std::memcpy(&word, alpha, sizeof word);
    const __m128i bytes = _mm_cvtsi32_si128(word);
    const __m128i pairs = _mm_unpacklo_epi8(bytes, bytes);
    return _mm_unpacklo_epi16(pairs, pairs);
}

// Each channel (c * w) >> 8.
inline __m128i scale(__m128i p, const Weights& w)
{
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(widenLo(p), w.lo), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(widenHi(p), w.hi), 8);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i mix14Lanes(__m128i s, __m128i ws, __m128i d, __m128i wd, __m128i t)
{
    const __m128i sum = _mm_add_epi16(
        _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, ws), 2), _mm_srli_epi16(_mm_mullo_epi16(d, wd), 2)), t);
    return _mm_srli_epi16(_mm_min_epi16(sum, _mm_set1_epi16(0x3FFF)), 6);
}

// Each channel min(0x3fff, ((ws s) >> 2) + ((wd d) >> 2) + t) >> 6.
inline __m128i mix14(__m128i s, const Weights& ws, __m128i d, const Weights& wd, __m128i t)
{
    return _mm_packus_epi16(mix14Lanes(widenLo(s), ws.lo, widenLo(d), wd.lo, t),
                            mix14Lanes(widenHi(s), ws.hi, widenHi(d), wd.hi, t));
}

// d where the weight alpha is 0, else r.
inline __m128i keepWhereTransparent(__m128i a, __m128i d, __m128i r)
{
    const __m128i none = _mm_cmpeq_epi32(a, _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, r));
}

inline Weights factorWeight(int code, __m128i a, __m128i dA)
{
    switch (code) {
    case kBlendOne: return constantWeight(256);
    case kBlendSrcAlpha: return widen(a);
    case kBlendOneMinusSrcAlpha: return complement(widen(a));
    case kBlendDstAlpha: return widen(dA);
    case kBlendOneMinusDstAlpha: return complement(widen(dA));
    default: return constantWeight(0);
    }
}

template <ColourBlendPath P>
inline __m128i quad(__m128i d, __m128i s, __m128i a, __m128i t, int srcFactor, int dstFactor)
{
    if constexpr (P == kColourOver) {
        return keepWhereTransparent(a, d, _mm_adds_epu8(s, scale(d, complement(widen(a)))));
    } else if constexpr (P == kColourBlend) {
        const Weights w = widen(a);
        return keepWhereTransparent(a, d, mix14(s, w, d, complement(w), t));
    } else if constexpr (P == kColourBehind) {
        return _mm_adds_epu8(d, scale(s, complement(widen(spreadAlpha(d)))));
    } else if constexpr (P == kColourIn) {
        return scale(s, widen(spreadAlpha(d)));
    } else if constexpr (P == kColourMaskIn) {
        return scale(d, widen(a));
    } else if constexpr (P == kColourCopy) {
        return s;
    } else if constexpr (P == kColourErase) {
        return keepWhereTransparent(a, d, scale(d, complement(widen(a))));
    } else if constexpr (P == kColourAtop) {
        const __m128i r = mix14(s, complement(widen(spreadAlpha(d))), d, widen(a), _mm_setzero_si128());
        return _mm_andnot_si128(_mm_cmpeq_epi32(a, _mm_setzero_si128()), r);
    } else if constexpr (P == kColourOut) {
        return scale(s, complement(widen(spreadAlpha(d))));
    } else if constexpr (P == kColourAdd) {
        return _mm_adds_epu8(s, d);
    } else if constexpr (P == kColourGeneral) {
        const __m128i dA = spreadAlpha(d);
        return _mm_adds_epu8(scale(s, factorWeight(srcFactor, a, dA)),
                             scale(d, factorWeight(dstFactor, a, dA)));
    } else {
        const Weights w = widen(a), rest = complement(w);
        const auto lanes = [t](__m128i sl, __m128i wl, __m128i dl, __m128i rl) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sl, wl), _mm_mullo_epi16(dl, rl)), t), 8);
        };
        return _mm_packus_epi16(lanes(widenLo(s), w.lo, widenLo(d), rest.lo),
                                lanes(widenHi(s), w.hi, widenHi(d), rest.hi));
    }
}

} // namespace ColourSourceBlendLanes

#endif
