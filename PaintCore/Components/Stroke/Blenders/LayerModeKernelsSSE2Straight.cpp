// The SSE2 kernels of Exclusion, Difference, VividLight, LinearLight,
// PinLight and HardMix: the portable steps on four pixels at a time, each
// lane doing the same single-precision operations in the same order, so the
// results equal the portable ones bit for bit.

#include "LayerModeBlenders.h"

#if defined(__SSE2__)
#include "LayerModeSSE2.h"
#endif

namespace npc {

#if defined(__SSE2__)

using namespace LayerModeSSE2;

namespace {

inline __m128 choose(__m128 mask, __m128 yes, __m128 no)
{
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

struct Exclusion
{
    static __m128 value(__m128 Cs, __m128 Cb)
    {
        const auto half = [](__m128d s, __m128d b) {
            const __m128d h = _mm_set1_pd(0.5);
            return _mm_sub_pd(h, _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(2.0), _mm_sub_pd(b, h)), _mm_sub_pd(s, h)));
        };
        const __m128d lo = half(_mm_cvtps_pd(Cs), _mm_cvtps_pd(Cb));
        const __m128d hi = half(_mm_cvtps_pd(_mm_movehl_ps(Cs, Cs)), _mm_cvtps_pd(_mm_movehl_ps(Cb, Cb)));
        return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
    }
};

struct Difference
{
    static __m128 value(__m128 Cs, __m128 Cb)
    {
        return _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(Cs, Cb));
    }
};

struct VividLight
{
    // |Cs - 1| > 1e-6 and |Cs| > 1e-6, compared in double precision.
    static __m128 away(__m128 Cs)
    {
        const __m128d sign = _mm_set1_pd(-0.0), limit = _mm_set1_pd(1e-6), one = _mm_set1_pd(1.0);
        const auto test = [&](__m128d c) {
            return _mm_and_pd(_mm_cmpgt_pd(_mm_andnot_pd(sign, _mm_sub_pd(c, one)), limit),
                              _mm_cmpgt_pd(_mm_andnot_pd(sign, c), limit));
        };
        const __m128d lo = test(_mm_cvtps_pd(Cs)), hi = test(_mm_cvtps_pd(_mm_movehl_ps(Cs, Cs)));
        return _mm_shuffle_ps(_mm_castpd_ps(lo), _mm_castpd_ps(hi), _MM_SHUFFLE(2, 0, 2, 0));
    }
    static __m128 value(__m128 Cs, __m128 Cb)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 dodge = _mm_div_ps(Cb, _mm_mul_ps(_mm_sub_ps(one, Cs), _mm_set1_ps(2.0f)));
        const __m128 burn = _mm_add_ps(_mm_div_ps(_mm_sub_ps(one, Cb), _mm_mul_ps(Cs, _mm_set1_ps(-2.0f))), one);
        const __m128 split = choose(_mm_cmpgt_ps(Cs, _mm_set1_ps(0.5f)), dodge, burn);
        return choose(away(Cs), split, Cs);
    }
};

struct LinearLight
{
    static __m128 value(__m128 Cs, __m128 Cb)
    {
        return _mm_sub_ps(_mm_add_ps(_mm_mul_ps(Cs, _mm_set1_ps(2.0f)), Cb), _mm_set1_ps(1.0f));
    }
};

struct PinLight
{
    static __m128 value(__m128 Cs, __m128 Cb)
    {
        const __m128 t = _mm_mul_ps(Cs, _mm_set1_ps(2.0f)), t1 = _mm_sub_ps(t, _mm_set1_ps(1.0f));
        return choose(_mm_cmpgt_ps(Cb, t), t, choose(_mm_cmpgt_ps(t1, Cb), t1, Cb));
    }
};

struct HardMix
{
    static __m128 value(__m128 Cs, __m128 Cb)
    {
        const __m128 c = _mm_sub_ps(_mm_set1_ps(1.0f), Cb);
        return choose(_mm_cmpgt_ps(Cs, c), _mm_set1_ps(1.0f), choose(_mm_cmplt_ps(Cs, c), _mm_setzero_ps(), Cb));
    }
};

// Four pixels mixed by weights w (0 to 255, as floats); lanes whose alphas
// are not both non-zero, or whose weight skips them, keep the output.
template <class Mode>
__m128i straight4(__m128i s, __m128i d, __m128 w, __m128i skip)
{
    const Planes S(s), D(d);
    const __m128 is = _mm_div_ps(_mm_set1_ps(1.0f), S.a), id = _mm_div_ps(_mm_set1_ps(1.0f), D.a);
    const __m128 k = _mm_mul_ps(is, D.a);
    const __m128 rest = _mm_sub_ps(_mm_set1_ps(256.0f), w);
    const auto channel = [&](__m128 sc, __m128 dc) {
        const __m128 B = Mode::value(_mm_mul_ps(sc, is), _mm_mul_ps(dc, id));
        const __m128 hf = _mm_min_ps(_mm_max_ps(_mm_mul_ps(B, S.a), _mm_setzero_ps()), S.a);
        const __m128 h = _mm_cvtepi32_ps(_mm_cvttps_epi32(hf));
        const __m128 blended = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(h, k)));
        const __m128 mixed = _mm_add_ps(_mm_mul_ps(blended, w), _mm_mul_ps(dc, rest));
        return _mm_cvttps_epi32(_mm_mul_ps(mixed, _mm_set1_ps(1.0f / 256.0f)));
    };
    const __m128i result =
        planesToWords(channel(S.r, D.r), channel(S.g, D.g), channel(S.b, D.b), _mm_srli_epi32(d, 24));
    const __m128i none = _mm_or_si128(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero()),
                                      _mm_cmpeq_epi32(_mm_srli_epi32(d, 24), zero()));
    return select(_mm_or_si128(none, skip), d, result);
}

// The weights of four pixels: sa, or masked sa e >> 8 with e of scale A.
inline __m128 unmaskedWeights(__m128i s)
{
    return _mm_cvtepi32_ps(_mm_srli_epi32(s, 24));
}

inline __m128 maskedWeights(__m128i s, __m128i m, __m128i op16)
{
    // One value per 32-bit lane, in its low 16 bits.
    const __m128i e = _mm_add_epi32(_mm_mulhi_epu16(_mm_add_epi32(m, _mm_set1_epi32(1)), op16), _mm_set1_epi32(1));
    return _mm_cvtepi32_ps(_mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(s, 24), e), 8));
}

// Up to four pixels from memory: a stretch of a row may end anywhere.
struct Four
{
    Four(const unsigned int* p, int step, unsigned long n)
    {
        for (unsigned long k = 0; k < 4; ++k)
            v[k] = k < n ? p[k * unsigned(step)] : 0;
    }
    __m128i get() const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v)); }
    uint32_t v[4];
};

inline uint32_t fourMaskBytes(const unsigned char* mask, int step, unsigned long n)
{
    uint32_t m = 0;
    for (unsigned long k = 0; k < n && k < 4; ++k)
        m |= uint32_t(mask[k * unsigned(step)]) << (8 * k);
    return m;
}

template <class Mode>
void unmaskedStraight(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const int step = b->inputStep();
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step) {
        const unsigned long n = count - i < 4 ? count - i : 4;
        const Four s(in, step, n), d(out + i, 1, n);
        alignas(16) uint32_t r[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(r), straight4<Mode>(s.get(), d.get(), unmaskedWeights(s.get()),
                                                                       zero()));
        for (unsigned long k = 0; k < n; ++k)
            out[i + k] = r[k];
    }
}

template <class Mode>
void unmaskedStraightChunk(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const int step = b->inputStep();
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step) {
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_store_si128(p, straight4<Mode>(s, _mm_load_si128(p), unmaskedWeights(s), zero()));
    }
}

template <class Mode>
void maskedStraight(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                    unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op16 = _mm_set1_epi32(b->opacity16());
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const unsigned long n = count - i < 4 ? count - i : 4;
        const uint32_t m4 = fourMaskBytes(mask, maskStep, n);
        if (m4 == 0)
            continue;
        const Four s(in, step, n), d(out + i, 1, n);
        const __m128i m = maskWords(m4);
        alignas(16) uint32_t r[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(r),
                        straight4<Mode>(s.get(), d.get(), maskedWeights(s.get(), m, op16),
                                        _mm_cmpeq_epi32(m, zero())));
        for (unsigned long k = 0; k < n; ++k)
            out[i + k] = r[k];
    }
}

template <class Mode>
void maskedStraightChunk(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                         unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op16 = _mm_set1_epi32(b->opacity16());
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i m = maskWords(m4);
        _mm_store_si128(p, straight4<Mode>(s, _mm_load_si128(p), maskedWeights(s, m, op16),
                                           _mm_cmpeq_epi32(m, zero())));
    }
}

} // namespace

#define NPC_SSE2_STRAIGHT_MODE(Class, Mode)                                                                         \
    void Class::blend_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)          \
    {                                                                                                               \
        unmaskedStraight<Mode>(b, out, in, count);                                                                  \
    }                                                                                                               \
    void Class::blend_chunk_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)    \
    {                                                                                                               \
        unmaskedStraightChunk<Mode>(b, out, in, count);                                                             \
    }                                                                                                               \
    void Class::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,        \
                               unsigned long count)                                                                 \
    {                                                                                                               \
        maskedStraight<Mode>(b, out, in, mask, count);                                                              \
    }                                                                                                               \
    void Class::blend_chunk_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,  \
                                     unsigned long count)                                                           \
    {                                                                                                               \
        maskedStraightChunk<Mode>(b, out, in, mask, count);                                                         \
    }

NPC_SSE2_STRAIGHT_MODE(ExclusionBlender, Exclusion)
NPC_SSE2_STRAIGHT_MODE(DifferenceBlender, Difference)
NPC_SSE2_STRAIGHT_MODE(VividLightBlender, VividLight)
NPC_SSE2_STRAIGHT_MODE(LinearLightBlender, LinearLight)
NPC_SSE2_STRAIGHT_MODE(PinLightBlender, PinLight)
NPC_SSE2_STRAIGHT_MODE(HardMixBlender, HardMix)

#undef NPC_SSE2_STRAIGHT_MODE

#endif

} // namespace npc
