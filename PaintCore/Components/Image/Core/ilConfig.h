#pragma once

#include <cstdint>

#include "ilCoordSpace.h"
#include "ilTypes.h"

class ilImage;

// The layout of a caller's buffer in a tile request.  Buffer channel k holds
// image channel chanList[k] when there is a list (negative: none), else
// chanOffset + k.
struct ilConfig {
    ilType type = ilNoType;
    ilOrder order = ilNoOrder;
    ilCoordSpace coordSpace = ilSpaceOfImage; // the space of the request's boxes
    int32_t nchans = 0;                       // 0: the image's channel count
    int32_t chanOffset = 0;
    const int* chanList = nullptr;            // nchans entries, not owned
    ilColorModel colorModel = ilModelSameAsImage;

    ilConfig() = default;
    ilConfig(ilType type_, ilOrder order_, int nchans_ = 0, const int* chanList_ = nullptr,
             int chanOffset_ = 0, ilCoordSpace coordSpace_ = ilSpaceOfImage,
             ilColorModel colorModel_ = ilModelSameAsImage);
    // The layout of image (after its pending reset); a null image leaves the
    // layout unset.  Defined with the image nodes (ImageNodes).
    explicit ilConfig(ilImage* image);

    // Image channel held by buffer channel k (negative: none).
    int imageChannel(int k) const { return chanList ? chanList[k] : chanOffset + k; }

    // For each image channel j in 0 .. n - 1, out[j] becomes the buffer channel
    // that holds it, or -1.
    void invert(int n, int* out) const;
};
