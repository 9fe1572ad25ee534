#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "GenericBlender.h"

// Lane helpers and the frames of the SSE2 layer-mode kernels.  A pixel is
// four 16-bit lanes (red, green, blue, alpha); a register holds two pixels,
// and a mode's formula is a function of the lanes of one pixel only, so that
// the per-pixel kernels (one pixel in the low half) and the block kernels
// (four pixels in two registers) give every pixel the same result.
namespace npc {
namespace LayerModeSSE2 {

inline __m128i zero()
{
    return _mm_setzero_si128();
}

inline __m128i constant(int v)
{
    return _mm_set1_epi16(short(v));
}

// The bytes of one word, or of the low two words, as 16-bit lanes.
inline __m128i lanes(uint32_t word)
{
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(word)), zero());
}

// Each pixel's alpha lane copied into its four lanes.
inline __m128i alphas(__m128i x)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
}

// 0xFFFF in the alpha lanes.
inline __m128i alphaLanes()
{
    return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
}

// a in the alpha lanes, c elsewhere.
inline __m128i withAlpha(__m128i c, __m128i a)
{
    const __m128i m = alphaLanes();
    return _mm_or_si128(_mm_andnot_si128(m, c), _mm_and_si128(m, a));
}

inline __m128i select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Words whose colour bytes exceed their alpha byte are brought down to it.
inline __m128i colourAtMostAlpha(__m128i words)
{
    __m128i a = _mm_srli_epi32(words, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    return _mm_min_epu8(words, a);
}

// Lanes of up to two pixels saturated into their words.
inline __m128i packWords(__m128i lo, __m128i hi)
{
    return colourAtMostAlpha(_mm_packus_epi16(lo, hi));
}

inline uint32_t packWord(__m128i lo)
{
    return uint32_t(_mm_cvtsi128_si32(packWords(lo, lo)));
}

// 16-bit lanes (main byte x 256 + low byte) split back into the main and the
// low-order words of up to four pixels.
inline __m128i highBytes(__m128i lo, __m128i hi)
{
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

inline __m128i lowBytes(__m128i lo, __m128i hi)
{
    const __m128i ff = constant(0xFF);
    return _mm_packus_epi16(_mm_and_si128(lo, ff), _mm_and_si128(hi, ff));
}

// The eight 16-bit lanes as two groups of four floats.
inline void toFloats(__m128i x, __m128& lo, __m128& hi)
{
    lo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(x, zero()));
    hi = _mm_cvtepi32_ps(_mm_unpackhi_epi16(x, zero()));
}

// Two groups of four rounded integers (to nearest, ties to even) limited to
// the signed 16-bit range.
inline __m128i nearest16(__m128 lo, __m128 hi)
{
    return _mm_packs_epi32(_mm_cvtps_epi32(lo), _mm_cvtps_epi32(hi));
}

// The mask byte of each pixel in its four lanes: one pixel, and the four
// pixels of a block as two registers.
inline __m128i maskLanes(int m)
{
    return constant(m);
}

inline void maskLanes4(uint32_t fourBytes, __m128i& lo, __m128i& hi)
{
    __m128i m = _mm_cvtsi32_si128(int(fourBytes));
    m = _mm_unpacklo_epi8(m, m);
    m = _mm_unpacklo_epi16(m, m);
    lo = _mm_unpacklo_epi8(m, zero());
    hi = _mm_unpackhi_epi8(m, zero());
}

// Four mask bytes, one per 32-bit lane.
inline __m128i maskWords(uint32_t fourBytes)
{
    __m128i m = _mm_cvtsi32_si128(int(fourBytes));
    m = _mm_unpacklo_epi8(m, zero());
    return _mm_unpacklo_epi16(m, zero());
}

inline uint32_t load4Bytes(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline bool allSet(__m128i mask)
{
    return _mm_movemask_epi8(mask) == 0xFFFF;
}

// Scale A of the masked kernels: e = ((m + 1) op16 >> 16) + 1, and the input
// bytes x -> (e x) >> 8.
inline __m128i scaleA(__m128i s, __m128i m, __m128i op16)
{
    const __m128i e = _mm_add_epi16(_mm_mulhi_epu16(_mm_add_epi16(m, constant(1)), op16), constant(1));
    return _mm_srli_epi16(_mm_mullo_epi16(s, e), 8);
}

// Scale B: f = (m op16 >> 8) + 256.
inline __m128i scaleFactorB(__m128i m, __m128i op16)
{
    return _mm_add_epi16(_mm_mulhi_epu16(_mm_slli_epi16(m, 8), op16), constant(256));
}

// U = (x f) >> 8, the input in 1/256 units; the modes add 256 to it (T).
inline __m128i scaledU(__m128i s, __m128i f)
{
    return _mm_mulhi_epu16(_mm_slli_epi16(s, 8), f);
}

// Unmasked frames.  Mode::unmasked(s, d) takes and gives 16-bit lanes.  A
// zero input leaves the output alone; a zero output takes the input.  A mode
// with kExactFrame gives those results by its formula alone, never lets a
// colour exceed its alpha, and gives an opaque input as it is: its blocks
// need no selection, and an opaque block is a plain store.
template <class Mode>
inline __m128i blockWords(__m128i lo, __m128i hi)
{
    return Mode::kExactFrame ? _mm_packus_epi16(lo, hi) : packWords(lo, hi);
}

template <class Mode>
void pixels8(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const int step = b->inputStep();
    for (unsigned long i = 0; i < count; ++i, in += step) {
        const uint32_t s = *in, d = out[i];
        if (s == 0)
            continue;
        out[i] = d == 0 ? s : packWord(Mode::unmasked(lanes(s), lanes(d)));
    }
}

template <class Mode>
void chunk8(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const int step = b->inputStep();
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step) {
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        // The input first: a transparent or (for an exact mode) opaque block
        // needs no output read.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i sZero = _mm_cmpeq_epi32(s, zero());
        if (allSet(sZero))
            continue;
        if (Mode::kExactFrame && allSet(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255)))) {
            _mm_store_si128(p, s);
            continue;
        }
        const __m128i d = _mm_load_si128(p);
        const __m128i dZero = _mm_cmpeq_epi32(d, zero());
        if (allSet(dZero)) {
            _mm_store_si128(p, s);
            continue;
        }
        const __m128i lo = Mode::unmasked(_mm_unpacklo_epi8(s, zero()), _mm_unpacklo_epi8(d, zero()));
        const __m128i hi = Mode::unmasked(_mm_unpackhi_epi8(s, zero()), _mm_unpackhi_epi8(d, zero()));
        const __m128i r = blockWords<Mode>(lo, hi);
        _mm_store_si128(p, Mode::kExactFrame ? r : select(sZero, d, select(dZero, s, r)));
    }
}

// Masked frames.  Mode::masked(s, d, m, op16) takes and gives 16-bit lanes,
// m the mask byte in every lane of its pixel.  A zero mask byte leaves the
// output alone, and so does a zero input unless Mode::kZeroInputComputed;
// with Mode::kScaledOverZero a zero output takes Mode::overZero(s, m, op16).
template <class Mode>
inline bool maskedSkips(uint32_t s, int m)
{
    return m == 0 || (!Mode::kZeroInputComputed && s == 0);
}

template <class Mode>
void pixels8m(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op16 = constant(b->opacity16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t s = *in, d = out[i];
        const int m = *mask;
        if (maskedSkips<Mode>(s, m))
            continue;
        const __m128i ml = maskLanes(m);
        if (Mode::kScaledOverZero && d == 0)
            out[i] = packWord(Mode::overZero(lanes(s), ml, op16));
        else
            out[i] = packWord(Mode::masked(lanes(s), lanes(d), ml, op16));
    }
}

template <class Mode>
void chunk8m(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op16 = constant(b->opacity16());
    const bool fullOpacity = b->opacity16() == 65535;
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // Full mask at full opacity over an opaque input: the input itself.
        if (Mode::kExactFrame && m4 == 0xFFFFFFFFu && fullOpacity &&
            allSet(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255)))) {
            _mm_store_si128(p, s);
            continue;
        }
        __m128i skip = _mm_cmpeq_epi32(maskWords(m4), zero());
        if (!Mode::kZeroInputComputed) {
            const __m128i sZero = _mm_cmpeq_epi32(s, zero());
            if (allSet(sZero))
                continue;
            skip = _mm_or_si128(skip, sZero);
        }
        const __m128i d = _mm_load_si128(p);
        __m128i mlo, mhi;
        maskLanes4(m4, mlo, mhi);
        const __m128i slo = _mm_unpacklo_epi8(s, zero()), shi = _mm_unpackhi_epi8(s, zero());
        __m128i result = blockWords<Mode>(Mode::masked(slo, _mm_unpacklo_epi8(d, zero()), mlo, op16),
                                          Mode::masked(shi, _mm_unpackhi_epi8(d, zero()), mhi, op16));
        if (Mode::kScaledOverZero) {
            const __m128i over = packWords(Mode::overZero(slo, mlo, op16), Mode::overZero(shi, mhi, op16));
            result = select(_mm_cmpeq_epi32(d, zero()), over, result);
        }
        _mm_store_si128(p, select(skip, d, result));
    }
}

} // namespace LayerModeSSE2
} // namespace npc

namespace npc {
namespace LayerModeSSE2 {

// Four pixels as planes of floats, one pixel per lane.
struct Planes
{
    explicit Planes(__m128i words)
    {
        const __m128i ff = _mm_set1_epi32(0xFF);
        r = _mm_cvtepi32_ps(_mm_and_si128(words, ff));
        g = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(words, 8), ff));
        b = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(words, 16), ff));
        a = _mm_cvtepi32_ps(_mm_srli_epi32(words, 24));
    }
    __m128 r, g, b, a;
};

// Four 32-bit lanes per channel saturated into the bytes of four words.
inline __m128i planesToWords(__m128i r, __m128i g, __m128i b, __m128i a)
{
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(r, b), _mm_packs_epi32(g, a));
    // r0..r3 b0..b3 g0..g3 a0..a3 -> r g b a per word.
    const __m128i pairs = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));
    return colourAtMostAlpha(_mm_unpacklo_epi16(pairs, _mm_srli_si128(pairs, 8)));
}

// Normal and Add, the modes of most layers, take their blocks of four pixels
// as two registers of byte pairs, the red and blue bytes of every word in
// one (E) and the green and alpha bytes in the other (O), instead of
// widening each pixel to four lanes and packing it back.  Each lane still
// follows its pixel kernel's formula exactly, so blocks and pixels agree bit
// for bit.
inline __m128i evenBytes(__m128i words)
{
    return _mm_and_si128(words, _mm_set1_epi32(0x00FF00FF));
}

inline __m128i oddBytes(__m128i words)
{
    return _mm_srli_epi16(words, 8);
}

// The alpha lane of each pixel of an O register in both its lanes.
inline __m128i pairAlphas(__m128i O)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(O, 0xF5), 0xF5);
}

inline bool allOpaque(__m128i words)
{
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(words, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
}

// Normal over byte pairs: s + (d - d (sa + 1) / 256) byte by byte, where
// the bracket never exceeds d, so that a saturating byte add is the packing
// of the lane sum.
inline __m128i normalPairs(__m128i s, __m128i sa1, __m128i d)
{
    const __m128i E = _mm_srli_epi16(_mm_mullo_epi16(evenBytes(d), sa1), 8);
    const __m128i O = _mm_and_si128(_mm_mullo_epi16(oddBytes(d), sa1), _mm_set1_epi16(short(0xFF00)));
    return _mm_adds_epu8(s, _mm_sub_epi8(d, _mm_or_si128(E, O)));
}

inline __m128i normalWords(__m128i s, __m128i d)
{
    return normalPairs(s, _mm_add_epi16(pairAlphas(oddBytes(s)), constant(1)), d);
}

} // namespace LayerModeSSE2
} // namespace npc
