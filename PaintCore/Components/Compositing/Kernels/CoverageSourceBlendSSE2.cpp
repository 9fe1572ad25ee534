#include "ColourSourceBlendLanes.h"
#include "CoverageSourceBlendPixel.h"

namespace {

#if defined(__SSE2__)

using namespace ColourSourceBlendLanes;

// Four source bytes as the alpha-only words (0, 0, 0, s).
inline __m128i alphaWords(const uint8_t* src)
{
    int32_t word;
    std::memcpy(&word, src, sizeof word);
    const __m128i bytes = _mm_cvtsi32_si128(word);
    const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_setzero_si128());
    return _mm_slli_epi32(lanes, 24);
}

// Four pixels per step through the colour-source lanes.  A source or plane
// that shares memory with the target cannot: the bytes are read as they are
// when each pixel is reached, so such rows go one pixel at a time.
template <ColourBlendPath P>
void row(const CoverageBlendRow& r)
{
    const auto within = [&r](const uint8_t* p, int step) {
        const auto* first = reinterpret_cast<const uint8_t*>(r.dst);
        const auto* last = reinterpret_cast<const uint8_t*>(r.dst + r.count);
        return step && p < last && first < p + r.count;
    };
    int i = 0;
    if (!within(r.src, r.srcStep) && !(r.alpha && within(r.alpha, r.alphaStep))) {
        const bool fullMask = r.mask == 0xFFFFFFFFu;
        const __m128i mask = _mm_set1_epi32(int(r.mask));
        const __m128i t = _mm_set1_epi16(short(r.dither));
        const bool oneByte = !r.srcStep, oneAlpha = r.alpha && !r.alphaStep;
        const __m128i constant = oneByte && r.count ? _mm_set1_epi32(int(uint32_t(r.src[0]) << 24)) : _mm_setzero_si128();
        const __m128i alpha = oneAlpha && r.count ? _mm_set1_epi8(char(r.alpha[0])) : _mm_setzero_si128();
        for (; i + 4 <= r.count; i += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(r.dst + i);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i s = oneByte ? constant : alphaWords(r.src + i);
            const __m128i a = !r.alpha ? spreadAlpha(s) : oneAlpha ? alpha : loadAlpha(r.alpha + i);
            if constexpr (P == kColourOver) {
                // No coverage leaves four pixels; full coverage makes them the
                // source word, which is what the formula gives.
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF)
                    continue;
                if (fullMask && _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(-1))) == 0xFFFF) {
                    _mm_storeu_si128(at, s);
                    continue;
                }
            }
            __m128i result = quad<P>(d, s, a, t, r.srcFactor, r.dstFactor);
            if (!fullMask)
                result = _mm_or_si128(_mm_andnot_si128(mask, d), _mm_and_si128(result, mask));
            _mm_storeu_si128(at, result);
        }
    }
    CoverageSourceBlendPixel::blendPixels<P>(r, i);
}

#endif

CoverageSourceBlendKernels makeTable()
{
    CoverageSourceBlendKernels table = coverageSourceBlendPortableKernels();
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

const CoverageSourceBlendKernels& coverageSourceBlendSSE2Kernels()
{
    static const CoverageSourceBlendKernels table = makeTable();
    return table;
}
