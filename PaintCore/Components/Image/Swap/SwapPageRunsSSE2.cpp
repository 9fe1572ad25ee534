#include "SwapPageRuns.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Two vectors of four lanes per block; the portable form's padding of a last
// partial block is copied into a zeroed block.
void checksumSums(const unsigned char* data, std::size_t n, std::uint32_t sums[16])
{
    __m128i a0 = _mm_setzero_si128(), a1 = a0, b0 = a0, b1 = a0;
    std::size_t at = 0;
    auto step = [&](const unsigned char* block) {
        a0 = _mm_add_epi32(a0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(block)));
        a1 = _mm_add_epi32(a1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16)));
        b0 = _mm_add_epi32(b0, a0);
        b1 = _mm_add_epi32(b1, a1);
    };
    for (; at + 32 <= n; at += 32)
        step(data + at);
    if (at < n) {
        unsigned char last[32] = {};
        std::memcpy(last, data + at, n - at);
        step(last);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), a0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4), a1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 8), b0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 12), b1);
}

// Sixteen pixels per step: three rounds of interleaving the bytes of two
// registers leave eight bytes of one plane in each half of a register, and the
// halves of two registers make sixteen.  The portable form does the last
// pixels.
void toPlanes(const unsigned char* pixels, int count, unsigned char* planes)
{
    int p = 0;
    for (; p + 16 <= count; p += 16) {
        const __m128i* in = reinterpret_cast<const __m128i*>(pixels + 4 * p);
        const __m128i v0 = _mm_loadu_si128(in), v1 = _mm_loadu_si128(in + 1);
        const __m128i v2 = _mm_loadu_si128(in + 2), v3 = _mm_loadu_si128(in + 3);
        const __m128i t0 = _mm_unpacklo_epi8(v0, v1), t1 = _mm_unpackhi_epi8(v0, v1);
        const __m128i t2 = _mm_unpacklo_epi8(v2, v3), t3 = _mm_unpackhi_epi8(v2, v3);
        const __m128i u0 = _mm_unpacklo_epi8(t0, t1), u1 = _mm_unpackhi_epi8(t0, t1);
        const __m128i u2 = _mm_unpacklo_epi8(t2, t3), u3 = _mm_unpackhi_epi8(t2, t3);
        const __m128i w0 = _mm_unpacklo_epi8(u0, u1), w1 = _mm_unpackhi_epi8(u0, u1); // planes 0, 1 | 2, 3 of 0-7
        const __m128i w2 = _mm_unpacklo_epi8(u2, u3), w3 = _mm_unpackhi_epi8(u2, u3); // of pixels 8-15
        _mm_storeu_si128(reinterpret_cast<__m128i*>(planes + p), _mm_unpacklo_epi64(w0, w2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(planes + count + p), _mm_unpackhi_epi64(w0, w2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(planes + 2 * count + p), _mm_unpacklo_epi64(w1, w3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(planes + 3 * count + p), _mm_unpackhi_epi64(w1, w3));
    }
    if (p < count) {
        // In a plane layout of their own, copied plane by plane.
        unsigned char rest[64];
        const int left = count - p;
        swapPageRunsPortableKernels().toPlanes(pixels + 4 * p, left, rest);
        for (int k = 0; k < 4; ++k)
            std::memcpy(planes + k * count + p, rest + k * left, left);
    }
}

void fromPlanes(const unsigned char* planes, int count, unsigned char* pixels)
{
    int p = 0;
    for (; p + 16 <= count; p += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes + p));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes + count + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes + 2 * count + p));
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes + 3 * count + p));
        const __m128i rg0 = _mm_unpacklo_epi8(r, g), rg1 = _mm_unpackhi_epi8(r, g);
        const __m128i ba0 = _mm_unpacklo_epi8(b, a), ba1 = _mm_unpackhi_epi8(b, a);
        __m128i* out = reinterpret_cast<__m128i*>(pixels + 4 * p);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(rg0, ba0));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(rg0, ba0));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(rg1, ba1));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(rg1, ba1));
    }
    if (p < count) {
        unsigned char rest[64];
        const int left = count - p;
        for (int k = 0; k < 4; ++k)
            std::memcpy(rest + k * left, planes + k * count + p, left);
        swapPageRunsPortableKernels().fromPlanes(rest, left, pixels + 4 * p);
    }
}

// Sixty-four bytes compared per step while they last, then sixteen.  The last
// step of a scan of sixteen bytes or more compares the sixteen that end the
// range, ignoring those already compared; a shorter scan is left to the
// portable form.  match(at) gives a bit per byte from at on that ends the scan.
template <class Match>
int scan(int from, int end, const Match& match)
{
    int i = from;
    for (; i + 64 <= end; i += 64) {
        const std::uint64_t found = std::uint64_t(match(i)) | std::uint64_t(match(i + 16)) << 16 |
                                    std::uint64_t(match(i + 32)) << 32 | std::uint64_t(match(i + 48)) << 48;
        if (found)
            return i + __builtin_ctzll(found);
    }
    for (; i + 16 <= end; i += 16) {
        if (const unsigned found = match(i))
            return i + __builtin_ctz(found);
    }
    if (i < end) {
        const int at = end - 16;
        if (const unsigned found = match(at) >> (i - at))
            return i + __builtin_ctz(found);
    }
    return end;
}

int equalPair(const unsigned char* in, int from, int end)
{
    if (end - from < 16)
        return swapPageRunsPortableKernels().equalPair(in, from, end);
    return scan(from, end, [in](int at) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at - 1));
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, before)));
    });
}

int runEnd(const unsigned char* in, int from, int end, unsigned char value)
{
    if (end - from < 16)
        return swapPageRunsPortableKernels().runEnd(in, from, end, value);
    const __m128i repeated = _mm_set1_epi8(char(value));
    return scan(from, end, [in, repeated](int at) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, repeated))) ^ 0xFFFFu;
    });
}

// The pairs counted so far: the byte counters added to the total.
inline int addCounts(__m128i& total, __m128i counts0, __m128i counts1)
{
    const __m128i zero = _mm_setzero_si128();
    total = _mm_add_epi64(total, _mm_add_epi64(_mm_sad_epu8(counts0, zero), _mm_sad_epu8(counts1, zero)));
    return _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(total, total));
}

// The sums as checksumSums takes them, and per 16 bytes a compare with the
// bytes distance before them, whose matches (0xFF) are taken from byte
// counters: at most 32 per counter in a step of kPairsStep bytes, added up at
// the end of each step before they could overflow.  The first 16 bytes are
// compared with bytes of their own that match exactly where data has a byte
// to compare with; the bytes after the last 64 are counted one by one.  A
// page to be written is often summed straight out of memory, where loads that
// only follow each other leave the memory idle between misses: the first
// kAhead bytes are asked for at once, and then the line kAhead bytes on.
int sumsAndPairs(const unsigned char* data, std::size_t n, int distance, int limit, std::uint32_t sums[16])
{
    constexpr std::size_t kAhead = 1024;
    if (n < 64)
        return swapPageRunsPortableKernels().sumsAndPairs(data, n, distance, limit, sums);
    const auto load = [data](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)); };
    unsigned char head[16];
    for (int i = 0; i < 16; ++i)
        head[i] = static_cast<unsigned char>(i < distance ? ~data[i] : data[i - distance]);
    const __m128i headBefore = _mm_loadu_si128(reinterpret_cast<const __m128i*>(head));

    for (std::size_t line = 0; line < kAhead && line < n; line += 64)
        _mm_prefetch(reinterpret_cast<const char*>(data + line), _MM_HINT_T0);

    const __m128i zero = _mm_setzero_si128();
    __m128i a0 = zero, a1 = zero, b0 = zero, b1 = zero, total = zero;
    std::size_t at = 0;
    for (std::size_t stepEnd = 0; stepEnd < n;) {
        stepEnd = std::min(stepEnd + kPairsStep, n);
        __m128i counts0 = zero, counts1 = zero;
        for (; at + 64 <= stepEnd; at += 64) {
            if (at + kAhead < n)
                _mm_prefetch(reinterpret_cast<const char*>(data + at + kAhead), _MM_HINT_T0);
            const __m128i v0 = load(at), v1 = load(at + 16), v2 = load(at + 32), v3 = load(at + 48);
            a0 = _mm_add_epi32(a0, v0);
            a1 = _mm_add_epi32(a1, v1);
            b0 = _mm_add_epi32(b0, a0);
            b1 = _mm_add_epi32(b1, a1);
            a0 = _mm_add_epi32(a0, v2);
            a1 = _mm_add_epi32(a1, v3);
            b0 = _mm_add_epi32(b0, a0);
            b1 = _mm_add_epi32(b1, a1);
            counts0 = _mm_sub_epi8(counts0, _mm_cmpeq_epi8(v0, at > 0 ? load(at - distance) : headBefore));
            counts1 = _mm_sub_epi8(counts1, _mm_cmpeq_epi8(v1, load(at + 16 - distance)));
            counts0 = _mm_sub_epi8(counts0, _mm_cmpeq_epi8(v2, load(at + 32 - distance)));
            counts1 = _mm_sub_epi8(counts1, _mm_cmpeq_epi8(v3, load(at + 48 - distance)));
        }
        const int pairs = addCounts(total, counts0, counts1);
        if (stepEnd < n && pairs > limit)
            return pairs;
    }

    int pairs = addCounts(total, zero, zero);
    for (std::size_t i = at; i < n; ++i)
        pairs += data[i] == data[i - distance];
    for (; at < n; at += 32) {
        unsigned char last[32] = {};
        std::memcpy(last, data + at, std::min<std::size_t>(n - at, 32));
        a0 = _mm_add_epi32(a0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(last)));
        a1 = _mm_add_epi32(a1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + 16)));
        b0 = _mm_add_epi32(b0, a0);
        b1 = _mm_add_epi32(b1, a1);
    }
    if (pairs > limit)
        return pairs;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), a0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4), a1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 8), b0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 12), b1);
    return pairs;
}

#endif

SwapPageRunsKernels makeTable()
{
    SwapPageRunsKernels table = swapPageRunsPortableKernels();
#if defined(__SSE2__)
    table.toPlanes = toPlanes;
    table.fromPlanes = fromPlanes;
    table.equalPair = equalPair;
    table.runEnd = runEnd;
    table.checksumSums = checksumSums;
    table.sumsAndPairs = sumsAndPairs;
#endif
    return table;
}

} // namespace

const SwapPageRunsKernels& swapPageRunsSSE2Kernels()
{
    static const SwapPageRunsKernels table = makeTable();
    return table;
}
