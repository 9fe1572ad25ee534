// The SSE2 stamp kernels, and the SSE2 table.  Positions and distances are
// computed four pixels at a time; table look-ups and tip or grain fetches stay
// scalar (SSE2 has no gather).  The generators write whole groups of four,
// past the width up to the next multiple of 4.

#include <cstddef>
#include <cstdint>

#include "StampKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace npc {

#if defined(__SSE2__)

namespace {

using qoLinear::AffineMatrix2Flt;

// The positions of pixels x0 + i .. x0 + i + 3 of a row, formed as the
// portable kernels form them (row start plus i times the step), so both
// forms sample the same points.
struct Walk4
{
    Walk4(const AffineMatrix2Flt& m, int x0, int row)
        : u0(_mm_set1_ps(float(x0) * m.m[0][0] + float(row) * m.m[1][0] + m.m[2][0])),
          v0(_mm_set1_ps(float(x0) * m.m[0][1] + float(row) * m.m[1][1] + m.m[2][1])), du(_mm_set1_ps(m.m[0][0])),
          dv(_mm_set1_ps(m.m[0][1]))
    {
        at(0);
    }
    void at(int i)
    {
        const __m128 k = _mm_add_ps(_mm_set1_ps(float(i)), _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f));
        u = _mm_add_ps(u0, _mm_mul_ps(k, du));
        v = _mm_add_ps(v0, _mm_mul_ps(k, dv));
    }
    __m128 u0, v0, du, dv, u, v;
};

// trunc(16 min(|(u, v)|, limit)) in four lanes.
inline __m128i distanceIndex(const Walk4& w, __m128 limit)
{
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(w.u, w.u), _mm_mul_ps(w.v, w.v)));
    return _mm_cvttps_epi32(_mm_mul_ps(_mm_min_ps(d, limit), _mm_set1_ps(16.0f)));
}

inline void lookup4(uint8_t* out, __m128i index, const uint8_t* table)
{
    alignas(16) int32_t idx[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(idx), index);
    out[0] = table[idx[0]];
    out[1] = table[idx[1]];
    out[2] = table[idx[2]];
    out[3] = table[idx[3]];
}

void generateSSE2(uint8_t* mask, int width, int rows, int stride, int x0, int y0, float radius,
                  const AffineMatrix2Flt& m, const uint8_t* profile)
{
    const __m128 limit = _mm_set1_ps(radius);
    for (int j = y0; j < y0 + rows; ++j) {
        uint8_t* out = mask + std::ptrdiff_t(j) * stride + x0;
        Walk4 w(m, x0, j);
        for (int i = 0; i < width; i += 4, w.at(i))
            lookup4(out + i, distanceIndex(w, limit), profile);
    }
}

void generateFineSSE2(uint8_t* mask, int width, int rows, int stride, int x0, int y0, float radius,
                      const AffineMatrix2Flt& m, const uint8_t* reranged)
{
    // The table reaches 9 pixels; beyond r + 0.875 every entry is 0.
    const float reach = radius + 0.875f;
    const __m128 limit = _mm_set1_ps(reach < 8.9375f ? reach : 8.9375f);
    for (int j = y0; j < y0 + rows; ++j) {
        uint8_t* out = mask + std::ptrdiff_t(j) * stride + x0;
        Walk4 w(m, x0, j);
        for (int i = 0; i < width; i += 4, w.at(i))
            lookup4(out + i, distanceIndex(w, limit), reranged);
    }
}

// Positions clamped into [0, size - 1]: whole parts and fractions in 1/256.
inline void clampSplit(__m128 p, int size, __m128i& whole, __m128i& frac)
{
    p = _mm_min_ps(_mm_max_ps(p, _mm_setzero_ps()), _mm_set1_ps(float(size - 1)));
    whole = _mm_cvttps_epi32(p);
    frac = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(p, _mm_cvtepi32_ps(whole)), _mm_set1_ps(256.0f)));
}

void multiplyPrePackedMaskSSE2(uint8_t* mask, int width, int rows, int stride, int x0, int y0,
                               const uint32_t* tip, int tw, int th, const AffineMatrix2Flt& t)
{
    const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256);
    for (int j = y0; j < y0 + rows; ++j) {
        uint8_t* out = mask + std::ptrdiff_t(j) * stride + x0;
        Walk4 w(t, x0, j);
        for (int i = 0; i < width; i += 4, w.at(i)) {
            const int n = width - i < 4 ? width - i : 4;
            uint32_t m4 = 0;
            for (int k = 0; k < n; ++k)
                m4 |= uint32_t(out[i + k]) << (8 * k);
            if (m4 == 0)
                continue;
            __m128i x, y, A, B;
            clampSplit(w.u, tw, x, A);
            clampSplit(w.v, th, y, B);
            alignas(16) int32_t xs[4], ys[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(xs), x);
            _mm_store_si128(reinterpret_cast<__m128i*>(ys), y);
            // Quads of the four pixels as bytes [q0 q1 q2 q3] per 32-bit lane.
            const __m128i q = _mm_setr_epi32(int(tip[std::ptrdiff_t(ys[0]) * tw + xs[0]]),
                                             int(tip[std::ptrdiff_t(ys[1]) * tw + xs[1]]),
                                             int(tip[std::ptrdiff_t(ys[2]) * tw + xs[2]]),
                                             int(tip[std::ptrdiff_t(ys[3]) * tw + xs[3]]));
            // 16-bit lanes: pixels 0, 1 in lo, 2, 3 in hi, each [q0 q1 q2 q3].
            const __m128i qlo = _mm_unpacklo_epi8(q, zero), qhi = _mm_unpackhi_epi8(q, zero);
            // Weights per lane: [256 - A, A, 256 - A, A] for each pixel.
            const auto spread = [](__m128i v32, int first) {
                // The two pixels first, first + 1 of four 32-bit lanes, each
                // repeated in four 16-bit lanes.
                const __m128i v16 = _mm_packs_epi32(v32, v32);
                __m128i r = _mm_unpacklo_epi16(v16, v16);
                r = first == 0 ? _mm_unpacklo_epi32(r, r) : _mm_unpackhi_epi32(r, r);
                return r;
            };
            const __m128i pattern = _mm_setr_epi16(-1, 0, -1, 0, -1, 0, -1, 0); // lanes taking 256 - A
            const auto weightsA = [&](int first) {
                const __m128i a = spread(A, first);
                return _mm_or_si128(_mm_and_si128(pattern, _mm_sub_epi16(k256, a)), _mm_andnot_si128(pattern, a));
            };
            // Horizontal: h0 = (q0 (256 - A) + q1 A) >> 8, h1 likewise for q2, q3.
            const auto horizontal = [&](__m128i qs, __m128i wa) {
                const __m128i p = _mm_mullo_epi16(qs, wa);
                const __m128i sum = _mm_add_epi16(p, _mm_srli_epi32(p, 16)); // lane 0 and 2 of each pair
                return _mm_srli_epi16(_mm_and_si128(sum, _mm_set1_epi32(0xFFFF)), 8);
            };
            const __m128i hlo = horizontal(qlo, weightsA(0)), hhi = horizontal(qhi, weightsA(1));
            // 32-bit lanes now hold h0 (lane 0), h1 (lane 1) of pixel 0, then pixel 1; same for hi.
            alignas(16) uint32_t h[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(h), hlo);
            _mm_store_si128(reinterpret_cast<__m128i*>(h + 4), hhi);
            alignas(16) int32_t bs[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(bs), B);
            for (int k = 0; k < n; ++k) {
                const uint32_t m = out[i + k];
                if (m == 0)
                    continue;
                const uint32_t b = uint32_t(bs[k]);
                const uint32_t s = (h[2 * k] * (256 - b) + h[2 * k + 1] * b) >> 8;
                out[i + k] = uint8_t((m * s) >> 8);
            }
        }
    }
}

void transformPrePackedColorSSE2(uint32_t* color, int width, int rows, int stride, int x0, int y0,
                                 const uint32_t* grain, int gw, int gh, const AffineMatrix2Flt& g)
{
    const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256);
    for (int j = y0; j < y0 + rows; ++j) {
        uint32_t* out = color + std::ptrdiff_t(j) * stride + x0;
        Walk4 w(g, x0, j);
        for (int i = 0; i < width; i += 4, w.at(i)) {
            __m128i x, y, A, B;
            clampSplit(w.u, gw, x, A);
            clampSplit(w.v, gh, y, B);
            alignas(16) int32_t xs[4], ys[4], as[4], bs[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(xs), x);
            _mm_store_si128(reinterpret_cast<__m128i*>(ys), y);
            _mm_store_si128(reinterpret_cast<__m128i*>(as), A);
            _mm_store_si128(reinterpret_cast<__m128i*>(bs), B);
            const int n = width - i < 4 ? width - i : 4;
            for (int k = 0; k < n; ++k) {
                const __m128i c = _mm_loadu_si128(
                    reinterpret_cast<const __m128i*>(grain + 4 * (std::ptrdiff_t(ys[k]) * gw + xs[k])));
                // 16-bit lanes: [c00 c10] and [c01 c11].
                const __m128i top = _mm_unpacklo_epi8(c, zero), bottom = _mm_unpackhi_epi8(c, zero);
                const __m128i b = _mm_set1_epi16(short(bs[k])), a = _mm_set1_epi16(short(as[k]));
                // Vertical first: [left right] = (top (256 - B) + bottom B) >> 8.
                const __m128i lr = _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(k256, b)), _mm_mullo_epi16(bottom, b)), 8);
                const __m128i right = _mm_srli_si128(lr, 8);
                const __m128i v = _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(lr, _mm_sub_epi16(k256, a)), _mm_mullo_epi16(right, a)), 8);
                out[i + k] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
            }
        }
    }
}

} // namespace

#endif

const StampKernels& stampSSE2Kernels()
{
    static const StampKernels table = [] {
        StampKernels t = stampPortableKernels();
#if defined(__SSE2__)
        t.generate = generateSSE2;
        t.generateFine = generateFineSSE2;
        t.multiplyPrePackedMask = multiplyPrePackedMaskSSE2;
        t.transformPrePackedColor = transformPrePackedColorSSE2;
#endif
        return t;
    }();
    return table;
}

} // namespace npc
