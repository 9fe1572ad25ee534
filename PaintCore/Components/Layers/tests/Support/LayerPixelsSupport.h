#pragma once

#include <cstdint>
#include <vector>

#include "LayerTestSupport.h"
#include "ilTile.h"

// Readers and makers of small pixel fixtures for the tests of layer pixels.

// The box's pixels, row by row from its first row; one channel reads as its
// byte.
inline std::vector<std::uint32_t> pixelsOf(ilImage* image, const ilTile& box)
{
    std::vector<std::uint32_t> pixels;
    for (int y = box.y; y < box.y + box.ny; ++y)
        for (int x = box.x; x < box.x + box.nx; ++x)
            pixels.push_back(pixelAt(image, x, y) & (image->getNumChans() == 1 ? 0xffu : 0xffffffffu));
    return pixels;
}

// An opaque colour that differs at every pixel, so that a moved or mirrored
// pixel is told apart from its neighbours.
inline std::uint32_t patternAt(int x, int y)
{
    return 0xff000000u | (std::uint32_t(x * 7 + y * 3) & 0xffu) << 16 | (std::uint32_t(y) & 0xffu) << 8 |
           (std::uint32_t(x) & 0xffu);
}

inline void paintPattern(ilImage* image, const ilTile& box)
{
    std::vector<std::uint32_t> pixels;
    for (int y = box.y; y < box.y + box.ny; ++y)
        for (int x = box.x; x < box.x + box.nx; ++x)
            pixels.push_back(patternAt(x, y));
    image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
}

inline qo::Reference<Layer> maskLayer()
{
    return qo::Reference<Layer>(new Layer(colourImage(1).get(), nullptr, true, false, LayerFlag::kNewLayer, 0, 0));
}

inline qo::Reference<Layer> stencilLayer()
{
    return qo::Reference<Layer>(new Layer(colourImage(1).get(), nullptr, false, true, LayerFlag::kNewLayer, 0, 0));
}

// Each channel of the packed word times factor / 255, as the painters scale:
// (c x (factor + 1)) >> 8.
inline std::uint32_t scaledBy(std::uint32_t word, unsigned factor)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((word >> shift) & 0xffu) * (factor + 1) >> 8) << shift;
    return out;
}
