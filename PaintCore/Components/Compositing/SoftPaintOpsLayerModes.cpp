// The layer blend modes of the software painter for the pair (1, 7).

#include "BlendFunctors.h"
#include "BlendRows.h"
#include "ScaleAndOffset.h"
#include "SoftPaintOps.h"

bool SoftPaintOps::one_1MinusSrcA_blend_it(int x, int y, int w, int h, void* dst, int dstStride, int,
                                           unsigned int, const void* src, int srcStride, int, int srcX, int srcY,
                                           const unsigned char*, int, int, int, void*, void*)
{
    // Only Normal has its loop in the painter so far; the other modes go to
    // the general kernel.
    if (GetPSDBlendMode() != kPSDBlendNormal)
        return false;
    PSD_normal_blent_it(x, y, w, h, static_cast<unsigned int*>(dst), dstStride,
                        static_cast<const unsigned int*>(src), srcStride, srcX, srcY);
    return true;
}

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
    if (colour == 0)
        return;
    if (colour >= 0xFF000000u) {
        // An opaque colour is a plain fill.
        for (int j = 0; j < h; ++j) {
            unsigned int* row = start + int64_t(j) * dstStride;
            Blend1_0(row, colour, unsigned(w));
            ApplyScaleAndOffset(row, w, m_scaleWord, m_offsetWord);
        }
        return;
    }
    blender::blenderNormal->_setup(uint64_t(w), uint64_t(h), start, src, true, dstStride, 0, 0);
    blender::blenderNormal->_run();
}
