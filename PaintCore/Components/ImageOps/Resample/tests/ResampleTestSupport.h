#pragma once

#include <cstdint>
#include <vector>

#include "ilQOTiledImage.h"
#include "qoReference.h"

using TiledRef = qo::Reference<ilQOTiledImage>;

// A colour tiled image over pixels (width x height, packed rows).
inline TiledRef colourTiles(int width, int height, std::vector<uint32_t> pixels)
{
    return TiledRef(new ilQOTiledImage(ilSize(width, height, 1, 4), pixels.data()));
}

inline TiledRef maskTiles(int width, int height, std::vector<uint8_t> pixels)
{
    return TiledRef(new ilQOTiledImage(ilSize(width, height, 1, 1), pixels.data()));
}

// A transparent colour (or zero mask) target over box.
inline TiledRef emptyTarget(const ilTile& box, int channels)
{
    return TiledRef(new ilQOTiledImage(box, channels == 1 ? NullMaskPixel : NullPixel));
}

template <class T>
std::vector<T> readBox(ilImage* image, const ilTile& box)
{
    std::vector<T> pixels(size_t(box.nx) * size_t(box.ny));
    image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
    return pixels;
}

// A reproducible pattern that differs from pixel to pixel and channel to
// channel, premultiplied (no colour byte above alpha).
inline uint32_t noiseWord(int x, int y)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const uint32_t a = 128 + (h >> 24) % 128;
    const uint32_t r = (h & 0xff) % (a + 1), g = ((h >> 8) & 0xff) % (a + 1), b = ((h >> 16) & 0xff) % (a + 1);
    return r | g << 8 | b << 16 | a << 24;
}
