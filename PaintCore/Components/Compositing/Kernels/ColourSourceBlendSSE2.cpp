/*
 * Runs the colour-source blends four pixels per step. Each row checks whether source and target
 * share memory, sends whole groups of four through quad, and hands what is left to the per-pixel
 * loop. Both forms give the same bits, so the place where the groups end does not show in the
 * result.
 */
#include "ColourSourceBlendLanes.h"
#include "ColourSourceBlendPixel.h"

namespace {

#if defined(__SSE2__)

using namespace ColourSourceBlendLanes;

// A source row that shares memory with the target row would be read after
// earlier pixels were written: such rows go one pixel at a time.
inline bool overlaps(const ColourBlendRow& row)
{
    // Identical rows can still go in groups, since each group is loaded before it is stored over.
    if (!row.srcStep || row.src == row.dst)
        return false;
    // With count 8, a source starting 7 pixels after the target overlaps it; one starting 8 after
    // does not.
    return row.src < row.dst + row.count && row.dst < row.src + row.count;
}

template <ColourBlendPath P>
void row(const ColourBlendRow& r)
{
    int i = 0;
    if (!overlaps(r)) {
        const bool fullMask = r.mask == 0xFFFFFFFFu;
        const __m128i mask = _mm_set1_epi32(int(r.mask));
        const __m128i t = _mm_set1_epi16(short(r.dither));
        const bool oneColour = !r.srcStep, oneAlpha = r.alpha && !r.alphaStep;
        // The count is tested so that an empty row reads no source pixel.
        const __m128i colour = oneColour && r.count ? _mm_set1_epi32(int(r.src[0])) : _mm_setzero_si128();
        const __m128i alpha = oneAlpha && r.count ? _mm_set1_epi8(char(r.alpha[0])) : _mm_setzero_si128();
        // For count 10 this blends pixels 0 to 7 and leaves i at 8 for the tail.
        for (; i + 4 <= r.count; i += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(r.dst + i);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i s = oneColour ? colour : _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.src + i));
            const __m128i a = !r.alpha ? spreadAlpha(s) : oneAlpha ? alpha : loadAlpha(r.alpha + i);
            if constexpr (P == kColourOver) {
                // Four transparent sources leave the target, four opaque ones
                // replace it: no arithmetic for either.
                const int none = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128()));
                if (none == 0xFFFF)
                    continue;
                // Needs the full mask, as storing s whole would overwrite protected channels. At
                // weight 255 the target's share is (c * 1) >> 8 = 0, so the formula gives s too.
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
    // An overlapping row arrives with i still 0 and is blended entirely here.
    ColourSourceBlendPixel::blendPixels<P>(r, i);
}

#endif

ColourSourceBlendKernels makeTable()
{
    // Without SSE2 this copy is returned unchanged, so the table is still full.
    ColourSourceBlendKernels table = colourSourceBlendPortableKernels();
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
    table.blend[kColourWeighted] = row<kColourWeighted>;
#endif
    return table;
}

} // namespace

const ColourSourceBlendKernels& colourSourceBlendSSE2Kernels()
{
    static const ColourSourceBlendKernels table = makeTable();
    return table;
}
