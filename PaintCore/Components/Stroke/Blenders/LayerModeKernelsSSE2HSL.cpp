// The SSE2 kernels of Color, Hue, Saturation and Luminosity: the steps of the
// portable kernels in single precision, four pixels at a time, with every
// division a product with the reciprocal estimate and the blended term
// rounded to nearest.  Pixels to compute are gathered four at a time, so that
// the kernel serves any stretch of a row.

#include "LayerModeBlenders.h"

#if defined(__SSE2__)
#include "LayerModeSSE2.h"
#endif

namespace npc {

#if defined(__SSE2__)

using namespace LayerModeSSE2;

namespace {

inline __m128 lumF(__m128 r, __m128 g, __m128 b)
{
    return _mm_add_ps(_mm_mul_ps(b, _mm_set1_ps(0.114f)),
                      _mm_add_ps(_mm_mul_ps(g, _mm_set1_ps(0.587f)), _mm_mul_ps(r, _mm_set1_ps(0.299f))));
}

inline __m128 max3(__m128 a, __m128 b, __m128 c)
{
    return _mm_max_ps(a, _mm_max_ps(b, c));
}

inline __m128 min3(__m128 a, __m128 b, __m128 c)
{
    return _mm_min_ps(a, _mm_min_ps(b, c));
}

// x where keep is set, else 0.
inline __m128 where(__m128 keep, __m128 x)
{
    return _mm_and_ps(keep, x);
}

// Four blended pixels of input s over output d (both without zero words).
template <BlendMode Mode>
__m128i hsl4(__m128i s, __m128i d)
{
    const Planes S(s), O(d);
    const __m128 Ir = _mm_mul_ps(S.r, O.a), Ig = _mm_mul_ps(S.g, O.a), Ib = _mm_mul_ps(S.b, O.a);
    const __m128 Or = _mm_mul_ps(O.r, S.a), Og = _mm_mul_ps(O.g, S.a), Ob = _mm_mul_ps(O.b, S.a);
    const __m128 K = _mm_mul_ps(S.a, O.a);
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 Rr, Rg, Rb;
    if (Mode == eBlendColor) {
        const __m128 mx = max3(Ir, Ig, Ib), mn = min3(Ir, Ig, Ib), t = lumF(Or, Og, Ob), u = lumF(Ir, Ig, Ib);
        const __m128 v = where(_mm_cmpneq_ps(mx, mn),
                               _mm_min_ps(_mm_mul_ps(t, _mm_rcp_ps(_mm_sub_ps(u, mn))),
                                          _mm_min_ps(one, _mm_mul_ps(_mm_sub_ps(K, t), _mm_rcp_ps(_mm_sub_ps(mx, u))))));
        Rr = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Ir, u), v), t);
        Rg = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Ig, u), v), t);
        Rb = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Ib, u), v), t);
    } else if (Mode == eBlendLuminosity) {
        const __m128 mx = max3(Or, Og, Ob), mn = min3(Or, Og, Ob), o = lumF(Or, Og, Ob), u = lumF(Ir, Ig, Ib);
        const __m128 v = where(_mm_cmpneq_ps(mx, mn),
                               _mm_min_ps(_mm_mul_ps(u, _mm_rcp_ps(_mm_sub_ps(o, mn))),
                                          _mm_min_ps(one, _mm_mul_ps(_mm_sub_ps(K, u), _mm_rcp_ps(_mm_sub_ps(mx, o))))));
        Rr = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Or, o), v), u);
        Rg = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Og, o), v), u);
        Rb = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Ob, o), v), u);
    } else if (Mode == eBlendHue) {
        const __m128 mx = max3(Ir, Ig, Ib), mn = min3(Ir, Ig, Ib), diff = _mm_sub_ps(mx, mn);
        const __m128 w = lumF(Or, Og, Ob), a = lumF(Ir, Ig, Ib);
        const __m128 sat = _mm_sub_ps(max3(Or, Og, Ob), min3(Or, Og, Ob));
        const __m128 keep = _mm_and_ps(_mm_cmpneq_ps(diff, _mm_setzero_ps()), _mm_cmpneq_ps(sat, _mm_setzero_ps()));
        const __m128 B = where(keep, _mm_min_ps(_mm_min_ps(_mm_mul_ps(w, _mm_rcp_ps(_mm_sub_ps(a, mn))),
                                                           _mm_mul_ps(_mm_sub_ps(K, w), _mm_rcp_ps(_mm_sub_ps(mx, a)))),
                                                _mm_mul_ps(sat, _mm_rcp_ps(diff))));
        Rr = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Ir, a), B), w);
        Rg = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Ig, a), B), w);
        Rb = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Ib, a), B), w);
    } else {
        const __m128 mx = max3(Or, Og, Ob), mn = min3(Or, Og, Ob), o = lumF(Or, Og, Ob);
        const __m128 inputSat = _mm_sub_ps(max3(Ir, Ig, Ib), min3(Ir, Ig, Ib));
        const __m128 t = where(
            _mm_cmpneq_ps(mx, mn),
            _mm_min_ps(_mm_mul_ps(o, _mm_rcp_ps(_mm_sub_ps(o, mn))),
                       _mm_min_ps(_mm_mul_ps(_mm_sub_ps(K, o), _mm_rcp_ps(_mm_sub_ps(mx, o))),
                                  _mm_mul_ps(inputSat, _mm_rcp_ps(_mm_sub_ps(mx, mn))))));
        Rr = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Or, o), t), o);
        Rg = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Og, o), t), o);
        Rb = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Ob, o), t), o);
    }

    // Each colour byte ((s + d) 256 - s da - d sa + nearest(R)) / 256; the
    // first part is exact in single precision.
    const auto colour = [&](__m128 sc, __m128 dc, __m128 R) {
        const __m128 exact = _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(_mm_add_ps(sc, dc), _mm_set1_ps(256.0f)),
                                                   _mm_mul_ps(sc, O.a)),
                                        _mm_mul_ps(dc, S.a));
        const __m128 limited = _mm_min_ps(K, _mm_max_ps(R, _mm_setzero_ps()));
        return _mm_srai_epi32(_mm_add_epi32(_mm_cvttps_epi32(exact), _mm_cvtps_epi32(limited)), 8);
    };
    // sa + da - ceil(sa da / 256).
    const __m128i alpha = _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(S.a, O.a)),
                                        _mm_srai_epi32(_mm_add_epi32(_mm_cvttps_epi32(K), _mm_set1_epi32(255)), 8));
    return planesToWords(colour(S.r, O.r, Rr), colour(S.g, O.g, Rg), colour(S.b, O.b, Rb), alpha);
}

// Gathers the pixels that need the formula and blends them four at a time.
template <BlendMode Mode>
class Batch
{
public:
    explicit Batch(unsigned int* out) : m_out(out) {}

    void add(unsigned long i, uint32_t s, uint32_t d)
    {
        m_s[m_n] = s;
        m_d[m_n] = d;
        m_where[m_n] = i;
        if (++m_n == 4)
            flush();
    }

    // Blends what is gathered.
    void flush()
    {
        if (m_n == 0)
            return;
        for (int k = m_n; k < 4; ++k)
            m_s[k] = m_d[k] = 0;
        alignas(16) uint32_t r[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(r),
                        hsl4<Mode>(_mm_load_si128(reinterpret_cast<const __m128i*>(m_s)),
                                   _mm_load_si128(reinterpret_cast<const __m128i*>(m_d))));
        for (int k = 0; k < m_n; ++k)
            m_out[m_where[k]] = r[k];
        m_n = 0;
    }

private:
    unsigned int* m_out;
    alignas(16) uint32_t m_s[4];
    alignas(16) uint32_t m_d[4];
    unsigned long m_where[4];
    int m_n = 0;
};

template <BlendMode Mode>
void unmaskedHSL(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const int step = b->inputStep();
    Batch<Mode> batch(out);
    for (unsigned long i = 0; i < count; ++i, in += step) {
        const uint32_t s = *in, d = out[i];
        if (s == 0)
            continue;
        if (d == 0)
            out[i] = s;
        else
            batch.add(i, s, d);
    }
    batch.flush();
}

// Masked: scale A, the scaled input over a zero output.
template <BlendMode Mode>
void maskedHSL(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op16 = constant(b->opacity16());
    Batch<Mode> batch(out);
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t s = *in, d = out[i];
        const int m = *mask;
        if (s == 0 || m == 0)
            continue;
        const __m128i scaled = scaleA(lanes(s), maskLanes(m), op16);
        const uint32_t x = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(scaled, scaled)));
        if (d == 0)
            out[i] = x;
        else
            batch.add(i, x, d);
    }
    batch.flush();
}

} // namespace

#define NPC_SSE2_HSL_MODE(Class, Mode)                                                                              \
    void Class::blend_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)          \
    {                                                                                                               \
        unmaskedHSL<Mode>(b, out, in, count);                                                                       \
    }                                                                                                               \
    void Class::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,        \
                               unsigned long count)                                                                 \
    {                                                                                                               \
        maskedHSL<Mode>(b, out, in, mask, count);                                                                   \
    }

NPC_SSE2_HSL_MODE(ColorBlender, eBlendColor)
NPC_SSE2_HSL_MODE(HueBlender, eBlendHue)
NPC_SSE2_HSL_MODE(SaturationBlender, eBlendSaturation)
NPC_SSE2_HSL_MODE(LuminosityBlender, eBlendLuminosity)

#undef NPC_SSE2_HSL_MODE

#endif

} // namespace npc
