// The SSE2 stamp kernels, and the SSE2 table.  Positions and distances are
// computed four pixels at a time; table look-ups and tip or grain fetches stay
// scalar (SSE2 has no gather).  The generators write whole groups of four,
// past the width up to the next multiple of 4.

#include <algorithm>
#include <cmath>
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

// The plain generator's walk along a row, in sixteenths of a pixel: every
// float operation of the walk scaled by 16 is exact (a power of two), so
// sqrt(u^2 + v^2) here is 16 times the distance the portable form computes
// and trunc(min(that, 16 radius)) its index, one product fewer.  (Only
// squares below the smallest normal float round otherwise; their index is
// 0 either way.)
struct Row16
{
    Row16(const AffineMatrix2Flt& m, int x0, int row)
        : u0(16.0f * (float(x0) * m.m[0][0] + float(row) * m.m[1][0] + m.m[2][0])),
          v0(16.0f * (float(x0) * m.m[0][1] + float(row) * m.m[1][1] + m.m[2][1]))
    {
    }
    float u0, v0;
};

// The indices of columns k .. k + 3 (k holds them as floats, exact).
inline __m128i indices16(__m128 k, __m128 u0, __m128 v0, __m128 du, __m128 dv, __m128 limit)
{
    const __m128 u = _mm_add_ps(u0, _mm_mul_ps(k, du)), v = _mm_add_ps(v0, _mm_mul_ps(k, dv));
    return _mm_cvttps_epi32(_mm_min_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(u, u), _mm_mul_ps(v, v))), limit));
}

// What the rows of one call of the plain generator share.
struct PlainRows
{
    PlainRows(const AffineMatrix2Flt& m, int n, float radius, const uint8_t* table)
        : du(_mm_set1_ps(16.0f * m.m[0][0])), dv(_mm_set1_ps(16.0f * m.m[0][1])), limit(_mm_set1_ps(16.0f * radius)),
          table(table), n(n), limitIndex(int(16.0f * radius)), stepU(m.m[0][0]), stepV(m.m[0][1]),
          a(stepU * stepU + stepV * stepV), radius(radius)
    {
        // Short rows are cheaper computed whole than split into runs.
        split = n >= 32 && a > 0 && std::isfinite(a);
        if (!split)
            return;
        inverseA = 1 / a;
        while (run <= limitIndex && table[run] == table[0])
            ++run;
    }
    __m128 du, dv, limit;
    const uint8_t* table;
    int n, limitIndex;
    double stepU, stepV, a, inverseA = 0;
    float radius;
    int run = 1; // the leading entries equal to the first
    bool split = false;
    bool level = stepV == 0;
};

// Indices of the columns in k.  A level row (no step in v, an unturned
// stamp) has the same v at every column, exactly: w is its square, taken
// once.  Otherwise w is the row's start in v.
template <bool Level>
inline __m128i indicesAt(__m128 columns, __m128 u0, __m128 w, const PlainRows& k)
{
    if (!Level)
        return indices16(columns, u0, w, k.du, k.dv, k.limit);
    const __m128 u = _mm_add_ps(u0, _mm_mul_ps(columns, k.du));
    return _mm_cvttps_epi32(_mm_min_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(u, u), w)), k.limit));
}

// Columns [i, end) of a row, exactly, in groups of four that never pass n:
// a group that would is moved back over columns already written, which get
// the same bytes again.
template <bool Level>
inline void columnsOf(uint8_t* out, int i, int end, const PlainRows& k, __m128 u0, __m128 w)
{
    // Small whole numbers as floats: stepping them by 4 is exact.
    const __m128 four = _mm_set1_ps(4.0f);
    __m128 columns = _mm_add_ps(_mm_set1_ps(float(i)), _mm_setr_ps(0, 1, 2, 3));
    for (; end - i >= 4; i += 4) {
        lookup4(out + i, indicesAt<Level>(columns, u0, w, k), k.table);
        columns = _mm_add_ps(columns, four);
    }
    if (i < end) {
        const int g = std::min(i, k.n - 4);
        lookup4(out + g, indicesAt<Level>(_mm_add_ps(_mm_set1_ps(float(g)), _mm_setr_ps(0, 1, 2, 3)), u0, w, k),
                k.table);
    }
}

inline void exactColumns(uint8_t* out, int i, int end, const PlainRows& k, const Row16& row)
{
    const __m128 u0 = _mm_set1_ps(row.u0), v0 = _mm_set1_ps(row.v0);
    if (k.level)
        columnsOf<true>(out, i, end, k, u0, _mm_mul_ps(v0, v0));
    else
        columnsOf<false>(out, i, end, k, u0, v0);
}

// Bytes [first, last) of a row set to value, in 16-byte stores where the
// run allows (they may overlap; the bytes are the same).
inline void fill(uint8_t* out, int first, int last, uint8_t value)
{
    const int length = last - first;
    if (length >= 16) {
        const __m128i v = _mm_set1_epi8(char(value));
        for (int i = first; i < last - 16; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last - 16), v);
    } else {
        for (int i = first; i < last; ++i)
            out[i] = value;
    }
}

// Where a row of the plain generator is computed: columns [first, last)
// except the core [coreFirst, coreLast).  Every point beyond the profile's
// radius takes its last entry, and every point short of where the first
// value of the profile ends takes that value: those runs of a row are
// filled without computing their distances.  The runs are found in double
// precision and narrowed by far more than the float distances can be off,
// and by a column more, so the bytes stay those of the distances computed
// column by column; only the columns near the edges are computed.
struct RowSpans
{
    int first, last, coreFirst, coreLast;
};

// Without branches on the roots, so that the square roots of many rows
// overlap rather than wait for each other.
inline RowSpans spansOf(const PlainRows& k, const Row16& row)
{
    const int n = k.n;
    const double u = double(row.u0) / 16, v = double(row.v0) / 16;
    const double slack =
        1e-4 * (1 + double(k.radius) + std::fabs(u) + std::fabs(v) + double(n) * (std::fabs(k.stepU) + std::fabs(k.stepV)));
    if (!std::isfinite(slack))
        return {0, n, n, n};
    // A bound clamped into [-1, n + 1] and truncated: one off floor or ceil
    // at most, which the margins below allow for.
    const auto column = [n](double t) { return int(std::max(-1.0, std::min(double(n + 1), t))); };
    const double b = u * k.stepU + v * k.stepV, uv = u * u + v * v;
    // The columns t whose points (u, v) + t step lie within reach of the
    // centre: lo < t < hi, none when disc < 0.
    const auto within = [&](double reach, double& lo, double& hi) {
        const double disc = b * b - k.a * (uv - reach * reach);
        const double root = std::sqrt(std::max(disc, 0.0));
        lo = (-b - root) * k.inverseA;
        hi = (-b + root) * k.inverseA;
        return disc >= 0;
    };
    double lo, hi, coreLo, coreHi;
    const double core = double(k.run) / 16 - slack;
    const bool reaches = within(double(k.radius) + slack, lo, hi);
    const bool cored = within(core, coreLo, coreHi) && core > 0;
    RowSpans s;
    s.first = reaches ? std::max(0, column(lo) - 2) : n;
    s.last = reaches ? std::max(s.first, std::min(n, column(hi) + 3)) : n;
    s.coreFirst = cored ? std::max(s.first, column(coreLo) + 2) : s.last;
    s.coreLast = cored ? std::min(s.last, column(coreHi) - 1) : s.last;
    if (s.coreFirst >= s.coreLast)
        s.coreFirst = s.coreLast = s.last;
    return s;
}

void spannedRow(uint8_t* out, const PlainRows& k, const Row16& row, const RowSpans& s)
{
    // The whole row first: a fill of the same length every row costs less
    // than two whose lengths the branch predictor cannot know.
    fill(out, 0, k.n, k.table[k.limitIndex]);
    exactColumns(out, s.first, s.coreFirst, k, row);
    exactColumns(out, s.coreLast, s.last, k, row);
    fill(out, s.coreFirst, s.coreLast, k.table[0]);
}

void generateSSE2(uint8_t* mask, int width, int rows, int stride, int x0, int y0, float radius,
                  const AffineMatrix2Flt& m, const uint8_t* profile)
{
    const int n = (width + 3) / 4 * 4;
    const PlainRows k(m, n, radius, profile);
    const auto rowAt = [&](int j) { return mask + std::ptrdiff_t(j) * stride + x0; };
    if (k.run > k.limitIndex) { // every point has the same byte
        for (int j = y0; j < y0 + rows; ++j)
            fill(rowAt(j), 0, n, profile[0]);
    } else if (!k.split) {
        for (int j = y0; j < y0 + rows; ++j)
            exactColumns(rowAt(j), 0, n, k, Row16(m, x0, j));
    } else {
        // The runs of a few rows are found before those rows are made.
        constexpr int kAhead = 32;
        RowSpans spans[kAhead];
        for (int j = y0; j < y0 + rows; j += kAhead) {
            const int count = std::min(kAhead, y0 + rows - j);
            for (int c = 0; c < count; ++c)
                spans[c] = spansOf(k, Row16(m, x0, j + c));
            for (int c = 0; c < count; ++c)
                spannedRow(rowAt(j + c), k, Row16(m, x0, j + c), spans[c]);
        }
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
