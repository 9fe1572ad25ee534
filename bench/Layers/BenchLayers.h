#pragma once

// The layered 4096 × 4096 canvas that the screen, stroke, undo, auto-save and
// tool benchmarks measure on: layer images of mostly solid pages, with
// painted ones around the canvas centre.

#include <cstdint>
#include <random>
#include <vector>

#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoReference.h"

namespace BenchLayers {

constexpr int kSide = 4096;
constexpr int kPage = 128;
constexpr int kPaintedOrigin = 2048 - kPage;
constexpr int kPaintedSide = 3 * kPage;

// A premultiplied pixel of the given alpha and random colour.
inline std::uint32_t premultiplied(std::mt19937& rng, std::uint32_t alpha)
{
    const auto c = [&] { return alpha ? std::uint32_t(rng() % (alpha + 1)) : 0u; };
    return c() | c() << 8 | c() << 16 | alpha << 24;
}

// Mostly solid pages, painted ones around the canvas centre.
inline qo::Reference<ilSmartImage> layerImage(std::mt19937& rng)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    const std::uint32_t solid = premultiplied(rng, 16 + rng() % 48);
    image->fillTile3D(0, 0, 0, kSide, kSide, 1, &solid, nullptr, nullptr);
    std::vector<std::uint32_t> painted(size_t(kPaintedSide) * kPaintedSide);
    for (std::uint32_t& p : painted)
        p = premultiplied(rng, rng() % 4 == 0 ? 0 : 64 + rng() % 192);
    image->setSubTile3D(kPaintedOrigin, kPaintedOrigin, 0, kPaintedSide, kPaintedSide, 1, painted.data(),
                        kPaintedOrigin, kPaintedOrigin, 0, kPaintedSide, kPaintedSide, 1, nullptr);
    return image;
}

} // namespace BenchLayers
