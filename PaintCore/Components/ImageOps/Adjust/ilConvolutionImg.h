#pragma once

#include "ConvolutionKernel.h"
#include "ilVQMemoryImg.h"

// A flat memory image of 8-bit pixels, 4 channels or 1, that blurs or sharpens
// itself: the caller copies the region in, convolves and copies it out.
class ilConvolutionImg : public ilVQMemoryImg {
public:
    static constexpr ilClassList classList{"ilConvolutionImg", &ilVQMemoryImg::classList};

    ilConvolutionImg(const ilSize& size, ilType type, ilOrder order);

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;

    // Filters the pixels by the kernel: a pure blur (amount -1) by the
    // stacked-box blur of the kernel's size, anything else by direct
    // convolution, in fixed point when the kernel has fixed-point weights.
    // Direct convolution cannot compute the band of width size / 2 along the
    // edges, which keeps the source pixels.  Images of other than 1 or 4
    // 8-bit channels are left alone.
    void Convolve(const ConvolutionKernel& kernel);
};
