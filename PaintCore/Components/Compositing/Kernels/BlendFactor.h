#pragma once

// The codes of a painter's blend-factor pair: the source factor weights the
// source pixel, the destination factor the target pixel.  Kernels treat any
// other code as zero.
enum BlendFactor : int {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSrcAlpha = 6,
    kBlendOneMinusSrcAlpha = 7,
    kBlendDstAlpha = 8,
    kBlendOneMinusDstAlpha = 9,
};
