/*
 * Builds small memory images whose pixels encode their own position, so that a test can tell from
 * a value which pixel it came from.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "ilMemoryImg.h"
#include "qoReference.h"

// A 4-channel unsigned 8-bit memory image whose pixel (x, y) holds
// (x, y, 10 + x, 100 + y); its fill is (9, 9, 9, 9).
inline qo::Reference<ilMemoryImg> makeGradient(int width, int height, ilOrder order = ilInterleaved)
{
    qo::Reference<ilMemoryImg> image(new ilMemoryImg(ilSize(width, height, 1, 4), ilUChar, order));
    const uint8_t nine[4] = {9, 9, 9, 9};
    image->setFill(ilPixel(ilUChar, 4, nine));
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    uint8_t* px = pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, px += 4) {
            px[0] = uint8_t(x);
            px[1] = uint8_t(y);
            px[2] = uint8_t(10 + x);
            px[3] = uint8_t(100 + y);
        }
    }
    // The staging buffer is interleaved whatever order the image has, so the layout is passed
    // explicitly.
    const ilConfig interleaved(ilUChar, ilInterleaved, 4);
    image->setSubTile3D(0, 0, 0, width, height, 1, pixels.data(), 0, 0, 0, width, height, 1, &interleaved);
    return image;
}

// The bytes makeGradient stores at (x, y); both formulas must change together.
inline std::vector<uint8_t> gradientPixel(int x, int y)
{
    return {uint8_t(x), uint8_t(y), uint8_t(10 + x), uint8_t(100 + y)};
}
