// The SSE2 kernels of the separable layer modes, and the SSE2 table.  Lane
// arithmetic stays within 16 bits for premultiplied pixels by halving or
// quartering operands; divisions are products with the reciprocal estimate.
//
// Notation: s, d a lane of input and output (colour or alpha alike), sa, da
// their pixel's alphas; D = 256 d; masked kernels see T, the input scaled by
// mask and opacity in 1/256 units plus 256.

#include "LayerModeBlenders.h"

#if defined(__SSE2__)
#include "LayerModeSSE2.h"
#endif

namespace npc {

#if defined(__SSE2__)

using namespace LayerModeSSE2;

namespace {

inline __m128i mul(__m128i a, __m128i b)
{
    return _mm_mullo_epi16(a, b);
}

inline __m128i mulhi(__m128i a, __m128i b)
{
    return _mm_mulhi_epu16(a, b);
}

inline __m128i complement(__m128i x) // 65535 - x
{
    return _mm_xor_si128(x, _mm_set1_epi16(-1));
}

// sa + d (256 - sa) / 256: the alpha of most unmasked modes.
inline __m128i unmaskedAlpha(__m128i sa, __m128i da)
{
    return _mm_add_epi16(sa, _mm_srli_epi16(mul(da, _mm_sub_epi16(constant(256), sa)), 8));
}

// The same for a masked input T: (T_a + (65535 - T_a) D_a / 65536) / 256.
inline __m128i maskedAlpha(__m128i Ta, __m128i Da)
{
    return _mm_srli_epi16(_mm_adds_epu16(mulhi(complement(Ta), Da), Ta), 8);
}

struct MaskedInput
{
    MaskedInput(__m128i s, __m128i m, __m128i op16)
    {
        const __m128i f = scaleFactorB(m, op16);
        U = scaledU(s, f);
        T = _mm_adds_epu16(U, constant(256));
        Ta = alphas(T);
    }
    __m128i U, T, Ta;
};

// Masked modes take the masked input's bytes, T / 256, over a zero output.
struct OverZeroT
{
    static constexpr bool kExactFrame = false;
    static constexpr bool kScaledOverZero = true;
    static __m128i overZero(__m128i s, __m128i m, __m128i op16)
    {
        return _mm_srli_epi16(MaskedInput(s, m, op16).T, 8);
    }
};

struct ComputedOverZero
{
    static constexpr bool kExactFrame = false;
    static constexpr bool kScaledOverZero = false;
    static __m128i overZero(__m128i, __m128i, __m128i) { return zero(); }
};

// Normal.

// s + d - d (sa + 1) / 256 leaves d for a zero input, gives s over a zero
// output and for an opaque input, and never lifts a colour above its alpha.
struct Normal
{
    static constexpr bool kExactFrame = true;
    static constexpr bool kZeroInputComputed = true;
    static constexpr bool kScaledOverZero = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa1 = _mm_add_epi16(alphas(s), constant(1));
        return _mm_add_epi16(s, _mm_sub_epi16(d, _mm_srli_epi16(mul(d, sa1), 8)));
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16) { return unmasked(scaleA(s, m, op16), d); }
    static __m128i overZero(__m128i, __m128i, __m128i) { return zero(); }
};

struct Multiply : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa = alphas(s), da = alphas(d);
        return _mm_srli_epi16(_mm_adds_epu16(_mm_adds_epu16(mul(d, _mm_sub_epi16(constant(256), sa)),
                                                            mul(s, _mm_sub_epi16(constant(256), da))),
                                             mul(s, d)),
                              8);
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i D = _mm_slli_epi16(d, 8), Da = alphas(D);
        const __m128i rest = _mm_adds_epu16(mulhi(complement(x.Ta), D),
                                            mulhi(_mm_slli_epi16(_mm_sub_epi16(constant(255), alphas(d)), 8), x.T));
        const __m128i c = _mm_srli_epi16(_mm_adds_epu16(mulhi(D, x.T), rest), 8);
        // The truncations of the colour form would leave an opaque output
        // at 254: the alpha takes the exact form.
        return withAlpha(c, maskedAlpha(x.Ta, Da));
    }
};

struct Add : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa = alphas(s), da = alphas(d);
        const __m128i h = _mm_subs_epu16(mul(s, d), mul(_mm_sub_epi16(sa, s), _mm_sub_epi16(da, d)));
        return _mm_sub_epi16(_mm_adds_epu16(d, s), _mm_srli_epi16(h, 8));
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i E = _mm_slli_epi16(d, 6), L = _mm_srli_epi16(x.T, 2);
        const __m128i Ea = alphas(E), La = alphas(L);
        const __m128i y = _mm_subs_epu16(mulhi(L, E), mulhi(_mm_subs_epu16(Ea, E), _mm_subs_epu16(La, L)));
        return _mm_srli_epi16(_mm_subs_epu16(_mm_adds_epu16(E, L), _mm_slli_epi16(y, 2)), 6);
    }
};

struct Screen : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        return _mm_sub_epi16(_mm_adds_epu16(s, d), _mm_srli_epi16(mul(s, d), 8));
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i D = _mm_slli_epi16(d, 8);
        return _mm_srli_epi16(_mm_adds_epu16(_mm_subs_epu16(x.T, mulhi(x.T, D)), D), 8);
    }
};

struct SoftGlow : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i da = alphas(d);
        const __m128i h = _mm_subs_epu16(mul(s, d), mul(_mm_sub_epi16(constant(256), s), _mm_sub_epi16(da, d)));
        return _mm_sub_epi16(_mm_adds_epu16(d, s), _mm_srli_epi16(h, 8));
    }
    // The unmasked formula at quarter scale, the complement of the input
    // taken against the full quarter scale.
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i E = _mm_slli_epi16(d, 6), M = _mm_srli_epi16(x.T, 2);
        const __m128i y =
            _mm_subs_epu16(mulhi(M, E), mulhi(_mm_subs_epu16(alphas(E), E), _mm_subs_epu16(constant(16384), M)));
        return _mm_srli_epi16(_mm_subs_epu16(_mm_adds_epu16(E, M), _mm_slli_epi16(y, 2)), 6);
    }
};

struct Lighten : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i sides(__m128i s, __m128i d, __m128i& b)
    {
        b = _mm_adds_epu16(d, _mm_srli_epi16(mul(s, _mm_sub_epi16(constant(256), alphas(d))), 8));
        return _mm_adds_epu16(s, _mm_srli_epi16(mul(d, _mm_sub_epi16(constant(256), alphas(s))), 8));
    }
    static __m128i maskedSides(__m128i s, __m128i d, __m128i m, __m128i op16, __m128i& b)
    {
        const MaskedInput x(s, m, op16);
        const __m128i D = _mm_slli_epi16(d, 8);
        b = _mm_srli_epi16(_mm_adds_epu16(mulhi(complement(alphas(D)), x.T), D), 8);
        return _mm_srli_epi16(_mm_adds_epu16(mulhi(complement(x.Ta), D), x.T), 8);
    }
    static __m128i unmasked(__m128i s, __m128i d)
    {
        __m128i b;
        const __m128i a = sides(s, d, b);
        return _mm_max_epi16(a, b);
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        __m128i b;
        const __m128i a = maskedSides(s, d, m, op16, b);
        return _mm_max_epi16(a, b);
    }
};

struct Darken : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        __m128i b;
        const __m128i a = Lighten::sides(s, d, b);
        return _mm_min_epi16(a, b);
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        __m128i b;
        const __m128i a = Lighten::maskedSides(s, d, m, op16, b);
        return _mm_min_epi16(a, b);
    }
};

struct LinearBurn : OverZeroT
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa = alphas(s), da = alphas(d);
        const __m128i both = _mm_add_epi16(_mm_srli_epi16(mul(s, da), 2), _mm_srli_epi16(mul(d, sa), 2));
        const __m128i burn = _mm_min_epi16(both, _mm_srli_epi16(mul(sa, da), 2));
        return _mm_sub_epi16(_mm_adds_epu16(s, d), _mm_srli_epi16(burn, 6));
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i D = _mm_slli_epi16(d, 8), Da = alphas(D);
        const __m128i both = _mm_add_epi16(_mm_srli_epi16(mulhi(x.T, Da), 2), _mm_srli_epi16(mulhi(D, x.Ta), 2));
        const __m128i burn = _mm_min_epi16(both, _mm_srli_epi16(mulhi(x.Ta, Da), 2));
        return _mm_srli_epi16(
            _mm_subs_epu16(_mm_adds_epu16(_mm_srli_epi16(D, 2), _mm_srli_epi16(x.T, 2)), burn), 6);
    }
};

// HardLight and Overlay share their first terms; the split term is the
// input's for HardLight and the output's for Overlay.
inline __m128i lightTerms(__m128i s, __m128i d)
{
    const __m128i sa = alphas(s), da = alphas(d);
    return _mm_add_epi16(_mm_srli_epi16(mul(d, _mm_add_epi16(_mm_sub_epi16(constant(256), sa), s)), 1),
                         _mm_srli_epi16(mul(s, _mm_add_epi16(_mm_sub_epi16(constant(256), da), d)), 1));
}

// T - T_a / 2 as a signed lane: an opaque input at full mask and opacity has
// T = 65535, whose 32768 is held as 32767.
inline __m128i aboveHalf(__m128i T, __m128i Ta)
{
    const __m128i x = _mm_sub_epi16(T, _mm_srli_epi16(Ta, 1));
    return _mm_add_epi16(x, _mm_cmpeq_epi16(x, _mm_set1_epi16(short(0x8000))));
}

inline __m128i maskedLightTerms(__m128i T, __m128i Ta, __m128i D, __m128i Da)
{
    return _mm_add_epi16(_mm_srli_epi16(mulhi(_mm_adds_epu16(complement(Ta), T), D), 2),
                         _mm_srli_epi16(mulhi(_mm_adds_epu16(complement(Da), D), T), 2));
}

struct HardLight : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa = alphas(s), da = alphas(d);
        const __m128i split = mul(_mm_max_epi16(zero(), _mm_sub_epi16(s, _mm_srli_epi16(sa, 1))),
                                  _mm_sub_epi16(_mm_slli_epi16(d, 1), da));
        const __m128i c = _mm_srai_epi16(_mm_sub_epi16(lightTerms(s, d), split), 7);
        // Halving an odd input alpha would leave an opaque output at 254.
        return withAlpha(c, unmaskedAlpha(sa, da));
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i D = _mm_slli_epi16(d, 8), Da = alphas(D);
        const __m128i split = _mm_mulhi_epi16(_mm_sub_epi16(D, _mm_srli_epi16(Da, 1)),
                                              _mm_max_epi16(zero(), aboveHalf(x.T, x.Ta)));
        const __m128i c = _mm_srai_epi16(_mm_sub_epi16(maskedLightTerms(x.T, x.Ta, D, Da), split), 6);
        // As for the unmasked kernel, the alpha takes the exact form.
        return withAlpha(c, maskedAlpha(x.Ta, Da));
    }
};

struct Overlay : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa = alphas(s), da = alphas(d);
        const __m128i split = mul(_mm_sub_epi16(_mm_slli_epi16(s, 1), sa),
                                  _mm_max_epi16(zero(), _mm_sub_epi16(d, _mm_srli_epi16(da, 1))));
        return _mm_srai_epi16(_mm_sub_epi16(lightTerms(s, d), split), 7);
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i D = _mm_slli_epi16(d, 8), Da = alphas(D);
        const __m128i split = _mm_mulhi_epi16(_mm_subs_epu16(D, _mm_srli_epi16(Da, 1)), aboveHalf(x.T, x.Ta));
        const __m128i c = _mm_srai_epi16(_mm_sub_epi16(maskedLightTerms(x.T, x.Ta, D, Da), split), 6);
        // The quarter-scale terms would leave an opaque output at 254.
        return withAlpha(c, maskedAlpha(x.Ta, Da));
    }
};

// d^2 / da by reciprocal estimate, rounded to nearest; 0 where da is 0.
inline __m128i squareOverAlpha(__m128i d, __m128i da, int halve)
{
    __m128 dlo, dhi, alo, ahi;
    toFloats(d, dlo, dhi);
    toFloats(da, alo, ahi);
    const __m128i qlo = _mm_srai_epi32(_mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(dlo, dlo), _mm_rcp_ps(alo))), halve);
    const __m128i qhi = _mm_srai_epi32(_mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(dhi, dhi), _mm_rcp_ps(ahi))), halve);
    return _mm_andnot_si128(_mm_cmpeq_epi16(da, zero()), _mm_packs_epi32(qlo, qhi));
}

struct SoftLight : OverZeroT
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa = alphas(s), da = alphas(d);
        const __m128i q = squareOverAlpha(d, da, 0);
        const __m128i t = _mm_sub_epi16(
            _mm_add_epi16(mul(d, _mm_adds_epu16(_mm_sub_epi16(constant(256), sa), s)),
                          mul(s, _mm_adds_epu16(_mm_sub_epi16(constant(256), da), d))),
            mul(_mm_sub_epi16(_mm_slli_epi16(s, 1), sa), q));
        return _mm_srli_epi16(t, 8);
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i D = _mm_slli_epi16(d, 8), Da = alphas(D);
        // Halved before it is limited to 16 bits, so that D^2 / D_a fits.
        const __m128i q = squareOverAlpha(D, Da, 1);
        const __m128i split = _mm_mulhi_epi16(q, aboveHalf(x.T, x.Ta));
        const __m128i c = _mm_srai_epi16(_mm_sub_epi16(maskedLightTerms(x.T, x.Ta, D, Da), split), 6);
        // The quarter-scale terms would leave an opaque output at 254.
        return withAlpha(c, maskedAlpha(x.Ta, Da));
    }
};

// 32-bit lanes of the eight 16-bit lanes.
inline void widen(__m128i x, __m128i& lo, __m128i& hi)
{
    lo = _mm_unpacklo_epi16(x, zero());
    hi = _mm_unpackhi_epi16(x, zero());
}

// nearest(x sa / s) for x, sa and s in 16-bit lanes, 0 where s is 0, as
// 32-bit lanes.
inline void burnQuotient(__m128i x, __m128i sa, __m128i s, __m128i& lo, __m128i& hi)
{
    __m128 xl, xh, al, ah, sl, sh;
    toFloats(x, xl, xh);
    toFloats(sa, al, ah);
    toFloats(s, sl, sh);
    lo = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(xl, al), _mm_rcp_ps(sl)));
    hi = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(xh, ah), _mm_rcp_ps(sh)));
    __m128i s32lo, s32hi;
    widen(s, s32lo, s32hi);
    lo = _mm_andnot_si128(_mm_cmpeq_epi32(s32lo, zero()), lo);
    hi = _mm_andnot_si128(_mm_cmpeq_epi32(s32hi, zero()), hi);
}

inline __m128i max32(__m128i a, __m128i b)
{
    return select(_mm_cmpgt_epi32(a, b), a, b);
}

struct ColorBurn
{
    static constexpr bool kExactFrame = false;
    static constexpr bool kZeroInputComputed = false;
    static constexpr bool kScaledOverZero = true;
    // s + d - (h - t) / 128 with h = s da / 2 + d sa / 2 and t the burn term.
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa = alphas(s), da = alphas(d);
        const __m128i h = _mm_add_epi16(_mm_srli_epi16(mul(s, da), 1), _mm_srli_epi16(mul(d, sa), 1));
        const __m128i x = _mm_subs_epu16(h, _mm_srli_epi16(mul(sa, da), 1));
        __m128i tl, th, hl, hh;
        burnQuotient(x, sa, s, tl, th);
        widen(h, hl, hh);
        // h - t in 32 bits: it may leave 16 bits either way.
        const __m128i burn = _mm_packs_epi32(_mm_srai_epi32(_mm_sub_epi32(hl, tl), 7),
                                             _mm_srai_epi32(_mm_sub_epi32(hh, th), 7));
        return _mm_sub_epi16(_mm_adds_epu16(s, d), burn);
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        const MaskedInput x(s, m, op16);
        const __m128i U = x.U, Ua = alphas(U);
        const __m128i D = _mm_slli_epi16(d, 8), Da = alphas(D);
        const __m128i h = _mm_add_epi16(_mm_srli_epi16(mulhi(U, Da), 1), _mm_srli_epi16(mulhi(D, Ua), 1));
        const __m128i over = _mm_subs_epu16(h, _mm_srli_epi16(mulhi(Da, Ua), 1));
        __m128i tl, th, hl, hh, bl, bh;
        burnQuotient(over, Ua, U, tl, th);
        widen(h, hl, hh);
        widen(_mm_add_epi16(_mm_srli_epi16(U, 1), _mm_srli_epi16(D, 1)), bl, bh);
        // base - max(0, h - t), all in 32 bits, then / 128.
        const __m128i rl = _mm_srai_epi32(_mm_sub_epi32(bl, max32(zero(), _mm_sub_epi32(hl, tl))), 7);
        const __m128i rh = _mm_srai_epi32(_mm_sub_epi32(bh, max32(zero(), _mm_sub_epi32(hh, th))), 7);
        return _mm_packs_epi32(rl, rh);
    }
    static __m128i overZero(__m128i s, __m128i m, __m128i op16)
    {
        return _mm_srli_epi16(MaskedInput(s, m, op16).U, 8);
    }
};

struct ColorDodge : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i sa = alphas(s), da = alphas(d);
        __m128 nl, nh, vl, vh;
        toFloats(mul(d, sa), nl, nh);
        toFloats(_mm_sub_epi16(_mm_add_epi16(sa, constant(1)), s), vl, vh);
        const __m128i q = nearest16(_mm_mul_ps(nl, _mm_rcp_ps(vl)), _mm_mul_ps(nh, _mm_rcp_ps(vh)));
        const __m128i base = _mm_adds_epu16(_mm_sub_epi16(d, _mm_srli_epi16(mul(d, sa), 8)),
                                            _mm_sub_epi16(s, _mm_srli_epi16(mul(s, da), 8)));
        return _mm_add_epi16(base, _mm_srli_epi16(mul(sa, _mm_min_epi16(da, q)), 8));
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        return unmasked(_mm_srli_epi16(MaskedInput(s, m, op16).T, 8), d);
    }
};

struct Glow : ComputedOverZero
{
    static constexpr bool kZeroInputComputed = false;
    static __m128i unmasked(__m128i s, __m128i d)
    {
        const __m128i da = alphas(d);
        __m128 nl, nh, vl, vh;
        toFloats(_mm_slli_epi16(d, 8), nl, nh);
        toFloats(_mm_sub_epi16(constant(256), s), vl, vh);
        const __m128i q = nearest16(_mm_mul_ps(nl, _mm_rcp_ps(vl)), _mm_mul_ps(nh, _mm_rcp_ps(vh)));
        return _mm_adds_epu16(_mm_sub_epi16(s, _mm_srli_epi16(mul(s, da), 8)), _mm_min_epi16(da, q));
    }
    static __m128i masked(__m128i s, __m128i d, __m128i m, __m128i op16)
    {
        return unmasked(_mm_srli_epi16(MaskedInput(s, m, op16).T, 8), d);
    }
};

} // namespace

#define NPC_SSE2_BLOCK_MODE(Class, Mode)                                                                            \
    void Class::blend_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)          \
    {                                                                                                               \
        pixels8<Mode>(b, out, in, count);                                                                           \
    }                                                                                                               \
    void Class::blend_chunk_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)    \
    {                                                                                                               \
        chunk8<Mode>(b, out, in, count);                                                                            \
    }                                                                                                               \
    void Class::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,        \
                               unsigned long count)                                                                 \
    {                                                                                                               \
        pixels8m<Mode>(b, out, in, mask, count);                                                                    \
    }                                                                                                               \
    void Class::blend_chunk_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,  \
                                     unsigned long count)                                                           \
    {                                                                                                               \
        chunk8m<Mode>(b, out, in, mask, count);                                                                     \
    }

NPC_SSE2_BLOCK_MODE(MultiplyBlender, Multiply)
NPC_SSE2_BLOCK_MODE(ScreenBlender, Screen)
NPC_SSE2_BLOCK_MODE(OverlayBlender, Overlay)
NPC_SSE2_BLOCK_MODE(LightenBlender, Lighten)
NPC_SSE2_BLOCK_MODE(DarkenBlender, Darken)
NPC_SSE2_BLOCK_MODE(ColorBurnBlender, ColorBurn)
NPC_SSE2_BLOCK_MODE(LinearBurnBlender, LinearBurn)
NPC_SSE2_BLOCK_MODE(HardLightBlender, HardLight)
NPC_SSE2_BLOCK_MODE(SoftLightBlender, SoftLight)
NPC_SSE2_BLOCK_MODE(SoftGlowBlender, SoftGlow)

#undef NPC_SSE2_BLOCK_MODE

// Normal and Add over byte pairs (LayerModeSSE2.h).
namespace {

// E and O lanes of at most 255 back into words.
inline __m128i joinPairs(__m128i E, __m128i O)
{
    return _mm_or_si128(E, _mm_slli_epi16(O, 8));
}

// Four mask bytes, each in the two lanes of its pixel.
inline __m128i pairMask(uint32_t fourBytes)
{
    const __m128i m = _mm_cvtsi32_si128(int(fourBytes));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(m, m), zero());
}

// Pages of a layer are apart in memory and each only 64 KiB, too short for
// the hardware to find the streams in time: the next lines of input and
// output are asked for a kilobyte ahead.  A hint only, never a fault.
inline void prefetchAhead(const unsigned int* in, const unsigned int* out)
{
    _mm_prefetch(reinterpret_cast<const char*>(in + 256), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(out + 256), _MM_HINT_T0);
}

// Add over byte pairs.  Add::unmasked's cut, max(0, s d - (sa - s)(da - d)),
// is the same number as max(0, sa d - da (sa - s)), one subtraction fewer;
// its high byte q never exceeds d (the cut is at most s d), so d - q takes
// no borrow byte by byte, and a saturating byte add of s gives the lane sum
// limited to 255.  For premultiplied pixels that sum never passes the
// pixel's limited alpha, so the limits packWords applies change nothing
// here; and a zero word on either side leaves q at 0, so the other word is
// the result without a selection.
inline __m128i addCut(__m128i s, __m128i d, __m128i sa, __m128i da)
{
    return _mm_subs_epu16(mul(sa, d), mul(da, _mm_sub_epi16(sa, s)));
}

inline __m128i addPairs(__m128i s, __m128i d)
{
    const __m128i sO = oddBytes(s), dO = oddBytes(d);
    const __m128i sa = pairAlphas(sO), da = pairAlphas(dO);
    const __m128i qE = _mm_srli_epi16(addCut(evenBytes(s), evenBytes(d), sa, da), 8);
    const __m128i qO = _mm_and_si128(addCut(sO, dO, sa, da), _mm_set1_epi16(short(0xFF00)));
    return _mm_adds_epu8(s, _mm_sub_epi8(d, _mm_or_si128(qE, qO)));
}

// Lanes limited to 255 and each colour to its pixel's alpha, as packWords
// does it, back into words.
inline __m128i packPairs(__m128i E, __m128i O)
{
    const __m128i a = pairAlphas(_mm_min_epi16(O, constant(255)));
    return joinPairs(_mm_min_epi16(E, a), _mm_min_epi16(O, a));
}

} // namespace

void NormalBlender::blend_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    pixels8<Normal>(b, out, in, count);
}

// Sixteen pixels at a time, a cache line where the output is so aligned:
// one prefetch a stream, and the shortcuts for a transparent or an opaque
// input taken by the whole group.  Normal gives d for a zero input and s
// for an opaque one, so a group of mixed blocks needs no shortcut per block.
void NormalBlender::blend_chunk_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const long step = 4 * b->inputStep();
    const unsigned long lines = count & ~15ul;
    unsigned long i = 0;
    for (; i < lines; i += 16, in += 4 * step) {
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        prefetchAhead(in, out + i);
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + step));
        const __m128i s2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * step));
        const __m128i s3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * step));
        const __m128i any = _mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero())) == 0xFFFF)
            continue;
        if (allOpaque(_mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3)))) {
            _mm_store_si128(p, s0);
            _mm_store_si128(p + 1, s1);
            _mm_store_si128(p + 2, s2);
            _mm_store_si128(p + 3, s3);
            continue;
        }
        _mm_store_si128(p, normalWords(s0, _mm_load_si128(p)));
        _mm_store_si128(p + 1, normalWords(s1, _mm_load_si128(p + 1)));
        _mm_store_si128(p + 2, normalWords(s2, _mm_load_si128(p + 2)));
        _mm_store_si128(p + 3, normalWords(s3, _mm_load_si128(p + 3)));
    }
    for (; i < count; i += 4, in += step) {
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        prefetchAhead(in, out + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero())) == 0xFFFF)
            continue;
        if (allOpaque(s)) {
            _mm_store_si128(p, s);
            continue;
        }
        _mm_store_si128(p, normalWords(s, _mm_load_si128(p)));
    }
}

void NormalBlender::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                   unsigned long count)
{
    pixels8m<Normal>(b, out, in, mask, count);
}

// The input scaled by mask and opacity (scale A) first; a zero mask scales
// it to zero, which leaves the output as it is, and a full mask at full
// opacity leaves it as it is, so that such a line blends unmasked.  As
// unmasked, lines of sixteen pixels take the shortcuts whole and compute
// every block of a line that takes none.
void NormalBlender::blend_chunk_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                         unsigned long count)
{
    const long step = 4 * b->inputStep(), maskStep = 4 * b->maskStep();
    const __m128i op16 = constant(b->opacity16());
    const bool fullOpacity = b->opacity16() == 65535;
    const auto blendBlock = [op16](__m128i* p, __m128i s, uint32_t m4) {
        const __m128i e = _mm_add_epi16(mulhi(_mm_add_epi16(pairMask(m4), constant(1)), op16), constant(1));
        const __m128i E = _mm_srli_epi16(mul(evenBytes(s), e), 8);
        const __m128i O = _mm_srli_epi16(mul(oddBytes(s), e), 8);
        const __m128i sa1 = _mm_add_epi16(pairAlphas(O), constant(1));
        _mm_store_si128(p, normalPairs(joinPairs(E, O), sa1, _mm_load_si128(p)));
    };
    const unsigned long lines = count & ~15ul;
    unsigned long i = 0;
    for (; i < lines; i += 16, in += 4 * step, mask += 4 * maskStep) {
        prefetchAhead(in, out + i);
        _mm_prefetch(reinterpret_cast<const char*>(mask + 256), _MM_HINT_T0);
        const uint32_t m0 = load4Bytes(mask), m1 = load4Bytes(mask + maskStep);
        const uint32_t m2 = load4Bytes(mask + 2 * maskStep), m3 = load4Bytes(mask + 3 * maskStep);
        if ((m0 | m1 | m2 | m3) == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + step));
        const __m128i s2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * step));
        const __m128i s3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * step));
        const __m128i any = _mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero())) == 0xFFFF)
            continue;
        if ((m0 & m1 & m2 & m3) == 0xFFFFFFFFu && fullOpacity) {
            if (allOpaque(_mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3)))) {
                _mm_store_si128(p, s0);
                _mm_store_si128(p + 1, s1);
                _mm_store_si128(p + 2, s2);
                _mm_store_si128(p + 3, s3);
            } else {
                _mm_store_si128(p, normalWords(s0, _mm_load_si128(p)));
                _mm_store_si128(p + 1, normalWords(s1, _mm_load_si128(p + 1)));
                _mm_store_si128(p + 2, normalWords(s2, _mm_load_si128(p + 2)));
                _mm_store_si128(p + 3, normalWords(s3, _mm_load_si128(p + 3)));
            }
            continue;
        }
        blendBlock(p, s0, m0);
        blendBlock(p + 1, s1, m1);
        blendBlock(p + 2, s2, m2);
        blendBlock(p + 3, s3, m3);
    }
    for (; i < count; i += 4, in += step, mask += maskStep) {
        prefetchAhead(in, out + i);
        _mm_prefetch(reinterpret_cast<const char*>(mask + 256), _MM_HINT_T0);
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        if (m4 == 0xFFFFFFFFu && fullOpacity && allOpaque(s)) {
            _mm_store_si128(p, s);
            continue;
        }
        blendBlock(p, s, m4);
    }
}

void AddBlender::blend_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    pixels8<Add>(b, out, in, count);
}

void AddBlender::blend_chunk_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const long step = 4 * b->inputStep();
    for (unsigned long i = 0; i < count; i += 4, in += step) {
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        prefetchAhead(in, out + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero())) == 0xFFFF)
            continue;
        _mm_store_si128(p, addPairs(s, _mm_load_si128(p)));
    }
}

void AddBlender::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                unsigned long count)
{
    pixels8m<Add>(b, out, in, mask, count);
}

// The masked formula at quarter and sixteenth scale, lane for lane as in
// Add::masked: E = 64 d, L = T / 4 with T the input under scale B plus 256.
void AddBlender::blend_chunk_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                      unsigned long count)
{
    const long step = 4 * b->inputStep(), maskStep = 4 * b->maskStep();
    const __m128i op16 = constant(b->opacity16());
    for (unsigned long i = 0; i < count; i += 4, in += step, mask += maskStep) {
        prefetchAhead(in, out + i);
        _mm_prefetch(reinterpret_cast<const char*>(mask + 256), _MM_HINT_T0);
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i sZero = _mm_cmpeq_epi32(s, zero());
        if (_mm_movemask_epi8(sZero) == 0xFFFF)
            continue;
        const __m128i d = _mm_load_si128(p);
        const __m128i f = scaleFactorB(pairMask(m4), op16);
        // From the input's bytes times 256.
        const auto quarterT = [f](__m128i S) {
            return _mm_srli_epi16(_mm_adds_epu16(mulhi(S, f), constant(256)), 2);
        };
        const __m128i LE = quarterT(_mm_slli_epi16(s, 8));
        const __m128i LO = quarterT(_mm_and_si128(s, _mm_set1_epi16(short(0xFF00))));
        const __m128i EE = _mm_slli_epi16(evenBytes(d), 6), EO = _mm_slli_epi16(oddBytes(d), 6);
        const __m128i La = pairAlphas(LO), Ea = pairAlphas(EO);
        const auto add = [&](__m128i L, __m128i E) {
            const __m128i y = _mm_subs_epu16(mulhi(L, E), mulhi(_mm_subs_epu16(Ea, E), _mm_subs_epu16(La, L)));
            return _mm_srli_epi16(_mm_subs_epu16(_mm_adds_epu16(E, L), _mm_slli_epi16(y, 2)), 6);
        };
        const __m128i r = packPairs(add(LE, EE), add(LO, EO));
        const __m128i skip = _mm_or_si128(_mm_cmpeq_epi32(maskWords(m4), zero()), sZero);
        _mm_store_si128(p, select(skip, d, r));
    }
}

namespace {

// 16-bit Normal over d16 = main byte x 256 + low byte per lane: F = s k / 256
// with k = m op16 / 256, and F + (65535 - F_a) d16 / 65536 + 1.  The 1 keeps
// an opaque pixel opaque; it is not added where input and output lane are
// both 0, so that transparent stays exactly transparent.
inline __m128i normal16(__m128i s, __m128i d16, __m128i m, __m128i op16)
{
    const __m128i k = mulhi(_mm_slli_epi16(m, 8), op16);
    const __m128i F = mulhi(_mm_slli_epi16(s, 8), k);
    const __m128i sum = _mm_adds_epu16(F, mulhi(complement(alphas(F)), d16));
    const __m128i none = _mm_cmpeq_epi16(_mm_or_si128(F, d16), zero());
    return _mm_adds_epu16(sum, _mm_andnot_si128(none, constant(1)));
}

} // namespace

void NormalBlender::blend_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                    unsigned int*, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op16 = constant(b->opacity16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        if (*mask == 0)
            continue;
        const __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(outLow[i])), _mm_cvtsi32_si128(int(out[i])));
        const __m128i r = normal16(lanes(*in), d16, maskLanes(*mask), op16);
        out[i] = unsigned(_mm_cvtsi128_si32(highBytes(r, r)));
        outLow[i] = unsigned(_mm_cvtsi128_si32(lowBytes(r, r)));
    }
}

void NormalBlender::blend_chunk_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                          unsigned int* in, unsigned int*, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op16 = constant(b->opacity16());
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        __m128i* pl = reinterpret_cast<__m128i*>(outLow + i);
        const __m128i main = _mm_load_si128(p), low = _mm_loadu_si128(pl);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        __m128i mlo, mhi;
        maskLanes4(m4, mlo, mhi);
        const __m128i rlo = normal16(_mm_unpacklo_epi8(s, zero()), _mm_unpacklo_epi8(low, main), mlo, op16);
        const __m128i rhi = normal16(_mm_unpackhi_epi8(s, zero()), _mm_unpackhi_epi8(low, main), mhi, op16);
        const __m128i skip = _mm_cmpeq_epi32(maskWords(m4), zero());
        _mm_store_si128(p, select(skip, main, highBytes(rlo, rhi)));
        _mm_storeu_si128(pl, select(skip, low, lowBytes(rlo, rhi)));
    }
}

void ColorDodgeBlender::blend_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    pixels8<ColorDodge>(b, out, in, count);
}

void ColorDodgeBlender::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                       unsigned long count)
{
    pixels8m<ColorDodge>(b, out, in, mask, count);
}

// Glow's block kernels take two pixels a step, reading and writing the
// output eight bytes at a time.
namespace {

void glowPairs(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const int step = b->inputStep();
    for (unsigned long i = 0; i < count; i += 2, in += 2 * step) {
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i d = _mm_loadl_epi64(p);
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
        const __m128i sZero = _mm_cmpeq_epi32(s, zero()), dZero = _mm_cmpeq_epi32(d, zero());
        if ((_mm_movemask_epi8(sZero) & 0xFF) == 0xFF)
            continue;
        if ((_mm_movemask_epi8(dZero) & 0xFF) == 0xFF) {
            _mm_storel_epi64(p, s);
            continue;
        }
        const __m128i r = packWords(Glow::unmasked(_mm_unpacklo_epi8(s, zero()), _mm_unpacklo_epi8(d, zero())), zero());
        _mm_storel_epi64(p, select(sZero, d, select(dZero, s, r)));
    }
}

void glowPairsMasked(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                     unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op16 = constant(b->opacity16());
    for (unsigned long i = 0; i < count; i += 2, in += 2 * step, mask += 2 * maskStep) {
        const uint32_t m2 = uint32_t(mask[0]) | uint32_t(mask[maskStep]) << 8;
        if (m2 == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
        const __m128i sZero = _mm_cmpeq_epi32(s, zero());
        if ((_mm_movemask_epi8(sZero) & 0xFF) == 0xFF)
            continue;
        const __m128i d = _mm_loadl_epi64(p);
        __m128i mlo, mhi;
        maskLanes4(m2, mlo, mhi);
        const __m128i r =
            packWords(Glow::masked(_mm_unpacklo_epi8(s, zero()), _mm_unpacklo_epi8(d, zero()), mlo, op16), zero());
        const __m128i skip = _mm_or_si128(_mm_cmpeq_epi32(maskWords(m2), zero()), sZero);
        _mm_storel_epi64(p, select(skip, d, r));
    }
}

} // namespace

void GlowBlender::blend_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    pixels8<Glow>(b, out, in, count);
}

void GlowBlender::blend_chunk_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    glowPairs(b, out, in, count);
}

void GlowBlender::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                 unsigned long count)
{
    pixels8m<Glow>(b, out, in, mask, count);
}

void GlowBlender::blend_chunk_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                       unsigned long count)
{
    glowPairsMasked(b, out, in, mask, count);
}

#endif

namespace {

LayerModeKernels makeTable()
{
    LayerModeKernels t = layerModePortableKernels();
#if defined(__SSE2__)
    const auto block = [&t](BlendMode mode, Blend8Kernel pixels, Blend8Kernel chunk, Blend8MaskedKernel pixelsMasked,
                            Blend8MaskedKernel chunkMasked) {
        t.modes[mode].blend_8 = pixels;
        t.modes[mode].blend_chunk_8 = chunk;
        t.modes[mode].blend_8_m = pixelsMasked;
        t.modes[mode].blend_chunk_8_m = chunkMasked;
    };
    const auto pixel = [&block](BlendMode mode, Blend8Kernel pixels, Blend8MaskedKernel pixelsMasked) {
        block(mode, pixels, pixels, pixelsMasked, pixelsMasked);
    };
#define NPC_BLOCK(Class, mode)                                                                                      \
    block(mode, Class::blend_8_sse2, Class::blend_chunk_8_sse2, Class::blend_8_m_sse2, Class::blend_chunk_8_m_sse2)
    NPC_BLOCK(NormalBlender, eBlendNormal);
    NPC_BLOCK(MultiplyBlender, eBlendMultiply);
    NPC_BLOCK(AddBlender, eBlendAdd);
    NPC_BLOCK(ScreenBlender, eBlendScreen);
    NPC_BLOCK(OverlayBlender, eBlendOverlay);
    NPC_BLOCK(LightenBlender, eBlendLighten);
    NPC_BLOCK(DarkenBlender, eBlendDarken);
    NPC_BLOCK(ExclusionBlender, eBlendExclusion);
    NPC_BLOCK(DifferenceBlender, eBlendDifference);
    NPC_BLOCK(ColorBurnBlender, eBlendColorBurn);
    NPC_BLOCK(LinearBurnBlender, eBlendLinearBurn);
    NPC_BLOCK(HardLightBlender, eBlendHardLight);
    NPC_BLOCK(SoftLightBlender, eBlendSoftLight);
    NPC_BLOCK(VividLightBlender, eBlendVividLight);
    NPC_BLOCK(LinearLightBlender, eBlendLinearLight);
    NPC_BLOCK(PinLightBlender, eBlendPinLight);
    NPC_BLOCK(HardMixBlender, eBlendHardMix);
    NPC_BLOCK(GlowBlender, eBlendGlow);
    NPC_BLOCK(SoftGlowBlender, eBlendSoftGlow);
#undef NPC_BLOCK
    pixel(eBlendColor, ColorBlender::blend_8_sse2, ColorBlender::blend_8_m_sse2);
    pixel(eBlendHue, HueBlender::blend_8_sse2, HueBlender::blend_8_m_sse2);
    pixel(eBlendSaturation, SaturationBlender::blend_8_sse2, SaturationBlender::blend_8_m_sse2);
    pixel(eBlendLuminosity, LuminosityBlender::blend_8_sse2, LuminosityBlender::blend_8_m_sse2);
    pixel(eBlendColorDodge, ColorDodgeBlender::blend_8_sse2, ColorDodgeBlender::blend_8_m_sse2);
    t.modes[eBlendNormal].blend_16_m = NormalBlender::blend_16_m_sse2;
    t.modes[eBlendNormal].blend_chunk_16_m = NormalBlender::blend_chunk_16_m_sse2;
#endif
    return t;
}

} // namespace

const LayerModeKernels& layerModeSSE2Kernels()
{
    static const LayerModeKernels table = makeTable();
    return table;
}

} // namespace npc
