#include "MaskMixNormalRows.h"

#include <cstring>

#if defined(__SSE2__)
#include "LayerModeSSE2.h"
#endif

namespace npc {

namespace {

#if defined(__SSE2__)

using namespace LayerModeSSE2;

inline __m128i load(const uint32_t* words)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
}

// The blend is the Normal block kernel's (normalWords), sixteen pixels a step
// as there: the shortcuts for a transparent or an opaque source taken by the
// whole group, the next lines asked for a kilobyte ahead.  Outputs need no
// alignment; the portable form finishes a row.
inline void overSixteen(uint32_t* out, const __m128i (&s)[4])
{
    const __m128i any = _mm_or_si128(_mm_or_si128(s[0], s[1]), _mm_or_si128(s[2], s[3]));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero())) == 0xFFFF)
        return;
    __m128i* p = reinterpret_cast<__m128i*>(out);
    const bool opaque = allOpaque(_mm_and_si128(_mm_and_si128(s[0], s[1]), _mm_and_si128(s[2], s[3])));
    for (int k = 0; k < 4; ++k)
        _mm_storeu_si128(p + k, opaque ? s[k] : normalWords(s[k], _mm_loadu_si128(p + k)));
}

inline void overFour(uint32_t* out, __m128i s)
{
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero())) == 0xFFFF)
        return;
    __m128i* p = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(p, allOpaque(s) ? s : normalWords(s, _mm_loadu_si128(p)));
}

inline void prefetchAhead(const uint32_t* a, const uint32_t* b)
{
    _mm_prefetch(reinterpret_cast<const char*>(a + 256), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(b + 256), _MM_HINT_T0);
}

// Weights in 16-bit lanes with 255 taken as 256, which gives the saved
// pixel exactly (and 0 the target).
inline __m128i wideWeights(__m128i bytes16)
{
    return _mm_sub_epi16(bytes16, _mm_cmpeq_epi16(bytes16, constant(255)));
}

// Four of those weights, the low or the high half of the register, each in
// both lanes of its pixel's word as the byte pairs take it.
inline __m128i weightPairs(__m128i weights16, bool high)
{
    return high ? _mm_unpackhi_epi16(weights16, weights16) : _mm_unpacklo_epi16(weights16, weights16);
}

// Four pixels of the target mixed with the saved ones by weights m (as
// weightPairs gives them): a (256 - m) + b m, then >> 8, per channel, over
// the byte pairs of Normal's block kernel (normalPairs).  At most
// 255 * 256, so plain 16-bit lane arithmetic is exact.  No branch on the
// weights: along an edge that moves from row to row their pattern could not
// be foreseen.
inline __m128i mixFour(const uint32_t* target, const uint32_t* saved, __m128i m)
{
    const __m128i g = _mm_sub_epi16(constant(256), m);
    const __m128i a = load(target), b = load(saved);
    const __m128i E = _mm_add_epi16(_mm_mullo_epi16(evenBytes(a), g), _mm_mullo_epi16(evenBytes(b), m));
    const __m128i O = _mm_add_epi16(_mm_mullo_epi16(oddBytes(a), g), _mm_mullo_epi16(oddBytes(b), m));
    return _mm_or_si128(_mm_srli_epi16(E, 8), _mm_and_si128(O, _mm_set1_epi16(short(0xFF00))));
}

inline __m128i mixFour(const uint32_t* target, const uint32_t* saved, const uint8_t* mask)
{
    uint32_t weights = 0;
    std::memcpy(&weights, mask, 4);
    const __m128i bytes16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(weights)), zero());
    return mixFour(target, saved, weightPairs(wideWeights(bytes16), false));
}

void normalRow(uint32_t* out, const uint32_t* source, unsigned count)
{
    unsigned i = 0;
    for (; i + 16 <= count; i += 16) {
        prefetchAhead(source + i, out + i);
        const __m128i s[4] = {load(source + i), load(source + i + 4), load(source + i + 8), load(source + i + 12)};
        overSixteen(out + i, s);
    }
    for (; i + 4 <= count; i += 4)
        overFour(out + i, load(source + i));
    if (i < count)
        maskMixNormalRowsPortableKernels().normalRows(out + i, 0, source + i, 0, count - i, 1);
}

// Along a selection's edge most groups of sixteen weights are all 0 (the
// target shows) or all 255 (the saved pixels do), and take their pixels whole.
void mixNormalRow(uint32_t* out, const uint32_t* target, const uint32_t* saved, const uint8_t* mask, unsigned count)
{
    unsigned i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const uint32_t* whole = nullptr;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(weights, zero())) == 0xFFFF)
            whole = target + i;
        else if (_mm_movemask_epi8(_mm_cmpeq_epi8(weights, _mm_set1_epi8(char(0xFF)))) == 0xFFFF)
            whole = saved + i;
        if (whole) {
            prefetchAhead(whole, out + i);
            const __m128i s[4] = {load(whole), load(whole + 4), load(whole + 8), load(whole + 12)};
            overSixteen(out + i, s);
            continue;
        }
        prefetchAhead(target + i, out + i);
        _mm_prefetch(reinterpret_cast<const char*>(saved + i + 256), _MM_HINT_T0);
        // The sixteen weights widened once for the four blocks.
        const __m128i low = wideWeights(_mm_unpacklo_epi8(weights, zero()));
        const __m128i high = wideWeights(_mm_unpackhi_epi8(weights, zero()));
        const __m128i s[4] = {mixFour(target + i, saved + i, weightPairs(low, false)),
                              mixFour(target + i + 4, saved + i + 4, weightPairs(low, true)),
                              mixFour(target + i + 8, saved + i + 8, weightPairs(high, false)),
                              mixFour(target + i + 12, saved + i + 12, weightPairs(high, true))};
        overSixteen(out + i, s);
    }
    for (; i + 4 <= count; i += 4)
        overFour(out + i, mixFour(target + i, saved + i, mask + i));
    if (i < count)
        maskMixNormalRowsPortableKernels().mixNormalRows(out + i, 0, target + i, saved + i, 0, mask + i, 0, count - i,
                                                         1);
}

void normalRows(uint32_t* out, int64_t outStep, const uint32_t* source, int64_t sourceStep, unsigned width,
                unsigned rows)
{
    for (unsigned r = 0; r < rows; ++r, out += outStep, source += sourceStep)
        normalRow(out, source, width);
}

void mixNormalRows(uint32_t* out, int64_t outStep, const uint32_t* target, const uint32_t* saved, int64_t sourceStep,
                   const uint8_t* mask, int64_t maskStep, unsigned width, unsigned rows)
{
    for (unsigned r = 0; r < rows; ++r, out += outStep, target += sourceStep, saved += sourceStep, mask += maskStep)
        mixNormalRow(out, target, saved, mask, width);
}

#endif

MaskMixNormalRowsKernels makeTable()
{
    MaskMixNormalRowsKernels table = maskMixNormalRowsPortableKernels();
#if defined(__SSE2__)
    table.normalRows = normalRows;
    table.mixNormalRows = mixNormalRows;
#endif
    return table;
}

} // namespace

const MaskMixNormalRowsKernels& maskMixNormalRowsSSE2Kernels()
{
    static const MaskMixNormalRowsKernels table = makeTable();
    return table;
}

} // namespace npc
