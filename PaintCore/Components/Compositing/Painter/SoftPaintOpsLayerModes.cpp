// The layer blend modes of the software painter for the pair (1, 7): Normal
// and six single-precision modes have loops here, the other modes go to their
// per-pixel functors.

#include "BlendDither.h"
#include "BlendFunctors.h"
#include "BlendRows.h"
#include "LayerModePixel.h"
#include "ScaleAndOffset.h"
#include "SoftPaintOps.h"

namespace {

// The functor of each mode that has one; null for the modes with loops.
blender::Base* functorOf(unsigned int mode)
{
    // Filled once, on the first call, and indexed by the mode number itself, so the entry order
    // must follow the mode numbering. There is no range check here: the caller rejects modes past
    // the last entry before it looks one up.
    static blender::Base* const table[] = {
        nullptr,                           // 0 Normal
        blender::blenderMultiply.get(),    // 1
        blender::blenderAdd.get(),         // 2
        blender::blenderScreen.get(),      // 3
        blender::blenderOverlay.get(),     // 4
        blender::blenderLighten.get(),     // 5
        blender::blenderDarken.get(),      // 6
        nullptr,                           // 7 Exclusion
        blender::blenderColor.get(),       // 8
        blender::blenderHue.get(),         // 9
        blender::blenderSaturation.get(),  // 10
        blender::blenderLuminosity.get(),  // 11
        nullptr,                           // 12 Difference
        blender::blenderColorBurn.get(),   // 13
        blender::blenderLinearBurn.get(),  // 14
        blender::blenderHardLight.get(),   // 15
        blender::blenderSoftLight.get(),   // 16
        nullptr,                           // 17 VividLight
        nullptr,                           // 18 LinearLight
        nullptr,                           // 19 PinLight
        nullptr,                           // 20 HardMix
        blender::blenderColorDodge.get(),  // 21
        blender::blenderGlow.get(),        // 22
        blender::blenderSoftGlow.get(),    // 23
    };
    return table[mode];
}

// The rows of a single-precision mode.  The dither is the top six bits of the
// value the colour kernels published, so that the mix rounds without raising
// a colour above its alpha.
void floatModeRows(LayerModePixel::FloatMode mode, int x, int y, int w, int h, unsigned int* dst, int dstStride,
                   unsigned int channelMask, const unsigned int* src, int srcStride, int srcX, int srcY)
{
    // Set ahead of the loops, so a call with an empty rectangle marks the dither as used too.
    s_blendDitherUsed = 1;
    // The published word holds the dither value in both halves, so the mask takes one copy before
    // the shift: a value of 0xB7 is stored as 0x00B700B7 and gives t = 0x2D. No new value is drawn
    // here, and every pixel of the call gets the same t.
    const uint32_t t = (s_ditherPair & 0xFFFF) >> 2;
    for (int j = 0; j < h; ++j) {
        // Strides count pixels, not bytes. Widening before the multiplication keeps a large row
        // offset from overflowing int.
        unsigned int* out = dst + int64_t(y + j) * dstStride + x;
        // With a stride of 0 or less the source is a single colour: srcX and srcY are ignored, and
        // the step of 0 makes every pixel read in[0].
        const unsigned int* in = srcStride > 0 ? src + int64_t(srcY + j) * srcStride + srcX : src;
        const int step = srcStride > 0 ? 1 : 0;
        for (int i = 0; i < w; ++i) {
            const uint32_t result = LayerModePixel::floatMode(mode, out[i], in[i * step], t);
            // Bits outside the mask keep the target's old value. With mask 0x00FFFFFF, a target of
            // 0x80112233 and a result of 0xFF445566 store 0x80445566.
            out[i] = (out[i] & ~channelMask) | (result & channelMask);
        }
    }
}

} // namespace

// Returns false, with the target untouched, only when the mode is out of range; true means the
// call is settled, even if the rectangle was empty. Both buffers are taken as 32-bit pixels, and
// the unnamed parameters play no part.
bool SoftPaintOps::one_1MinusSrcA_blend_it(int x, int y, int w, int h, void* dst, int dstStride, int,
                                           unsigned int channelMask, const void* src, int srcStride, int, int srcX,
                                           int srcY, const unsigned char*, int, int, int, void*, void*)
{
    // As an unsigned number a negative mode becomes very large, so the single comparison below
    // rejects both ends of the range.
    const unsigned int mode = static_cast<unsigned int>(GetPSDBlendMode());
    if (mode > kPSDBlendSoftGlow)
        return false;
    unsigned int* d = static_cast<unsigned int*>(dst);
    const unsigned int* s = static_cast<const unsigned int*>(src);
    switch (mode) {
    case kPSDBlendNormal:
        PSD_normal_blent_it(x, y, w, h, d, dstStride, s, srcStride, srcX, srcY);
        return true;
    case kPSDBlendExclusion:
        PSD_exclusion_blent_it(x, y, w, h, d, dstStride, channelMask, s, srcStride, srcX, srcY);
        return true;
    case kPSDBlendDifference:
        PSD_difference_blent_it(x, y, w, h, d, dstStride, channelMask, s, srcStride, srcX, srcY);
        return true;
    case kPSDBlendVividLight:
        PSD_vividLight_blent_it(x, y, w, h, d, dstStride, channelMask, s, srcStride, srcX, srcY);
        return true;
    case kPSDBlendLinearLight:
        PSD_linearLight_blent_it(x, y, w, h, d, dstStride, channelMask, s, srcStride, srcX, srcY);
        return true;
    case kPSDBlendPinLight:
        PSD_pinLight_blent_it(x, y, w, h, d, dstStride, channelMask, s, srcStride, srcX, srcY);
        return true;
    case kPSDBlendHardMix:
        PSD_hardMix_blent_it(x, y, w, h, d, dstStride, channelMask, s, srcStride, srcX, srcY);
        return true;
    default:
        break;
    }
    // Must come before the casts to uint64_t below, where a width of -1 would turn into
    // 18446744073709551615.
    if (w <= 0 || h <= 0)
        return true;
    // Never null here: each mode with a null table entry has its own case in the switch above.
    blender::Base* functor = functorOf(mode);
    const unsigned int* start = srcStride ? s + int64_t(srcY) * srcStride + srcX : s;
    // The functor is one shared object per mode, and _run takes no arguments, so it depends on the
    // _setup just before it. Keep the two calls together, with no other use of that functor
    // between them.
    functor->_setup(uint64_t(w), uint64_t(h), d + int64_t(y) * dstStride + x, start, srcStride == 0, dstStride,
                    srcStride, 0);
    functor->_run();
    return true;
}

// A source with a stride goes to the functor row by row; a constant one is first checked for the
// two cases that need no blending, a zero word and an opaque colour.
void SoftPaintOps::PSD_normal_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                       const unsigned int* src, int srcStride, int srcX, int srcY)
{
    if (w <= 0 || h <= 0)
        return;
    unsigned int* start = dst + int64_t(y) * dstStride + x;
    if (srcStride) {
        blender::blenderNormal->_setup(uint64_t(w), uint64_t(h), start, src + int64_t(srcY) * srcStride + srcX,
                                       false, dstStride, srcStride, 0);
        blender::blenderNormal->_run();
        return;
    }
    const unsigned int colour = *src;
    // The whole word is tested, not just alpha: the source is added at full weight, so 0x00102030
    // still changes the target although its alpha is 0.
    if (colour == 0)
        return;
    // Alpha is the top byte, so this comparison holds exactly when alpha is 255: 0xFF000000 passes
    // and 0xFEFFFFFF does not. The target's weight is then 0, and its old pixels need not be read.
    if (colour >= 0xFF000000u) {
        // An opaque colour is a plain fill.
        for (int j = 0; j < h; ++j) {
            unsigned int* row = start + int64_t(j) * dstStride;
            Blend1_0(row, colour, unsigned(w));
            // Works in place on the row just filled, so it has to follow the fill, which would
            // otherwise overwrite its result.
            ApplyScaleAndOffset(row, w, m_scaleWord, m_offsetWord);
        }
        return;
    }
    // Constant colours with alpha 0 to 254 arrive here, apart from the zero word.
    blender::blenderNormal->_setup(uint64_t(w), uint64_t(h), start, src, true, dstStride, 0, 0);
    blender::blenderNormal->_run();
}

void SoftPaintOps::PSD_exclusion_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                          unsigned int channelMask, const unsigned int* src, int srcStride,
                                          int srcX, int srcY)
{
    // Like the five methods after it, this only picks the formula; floatModeRows handles constant
    // sources, the channel mask and empty rectangles, so a change there affects all six modes.
    floatModeRows(LayerModePixel::kExclusion, x, y, w, h, dst, dstStride, channelMask, src, srcStride, srcX, srcY);
}

void SoftPaintOps::PSD_difference_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                           unsigned int channelMask, const unsigned int* src, int srcStride,
                                           int srcX, int srcY)
{
    floatModeRows(LayerModePixel::kDifference, x, y, w, h, dst, dstStride, channelMask, src, srcStride, srcX, srcY);
}

void SoftPaintOps::PSD_vividLight_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                           unsigned int channelMask, const unsigned int* src, int srcStride,
                                           int srcX, int srcY)
{
    floatModeRows(LayerModePixel::kVividLight, x, y, w, h, dst, dstStride, channelMask, src, srcStride, srcX, srcY);
}

void SoftPaintOps::PSD_linearLight_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                            unsigned int channelMask, const unsigned int* src, int srcStride,
                                            int srcX, int srcY)
{
    floatModeRows(LayerModePixel::kLinearLight, x, y, w, h, dst, dstStride, channelMask, src, srcStride, srcX,
                  srcY);
}

void SoftPaintOps::PSD_pinLight_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                         unsigned int channelMask, const unsigned int* src, int srcStride, int srcX,
                                         int srcY)
{
    floatModeRows(LayerModePixel::kPinLight, x, y, w, h, dst, dstStride, channelMask, src, srcStride, srcX, srcY);
}

void SoftPaintOps::PSD_hardMix_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                        unsigned int channelMask, const unsigned int* src, int srcStride, int srcX,
                                        int srcY)
{
    // Relies on a dither value already being published, as do the other single-precision modes,
    // because nothing on this path sets s_ditherPair.
    floatModeRows(LayerModePixel::kHardMix, x, y, w, h, dst, dstStride, channelMask, src, srcStride, srcX, srcY);
}
