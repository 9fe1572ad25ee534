#pragma once

// The adjustment benchmarks' image: smooth colour with some noise,
// premultiplied, side x side pixels from the given seed.

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint32_t> adjustBenchPixels(int side, uint32_t seed)
{
    std::vector<uint32_t> pixels(size_t(side) * size_t(side));
    uint32_t h = seed;
    for (size_t k = 0; k < pixels.size(); ++k) {
        h = h * 1664525u + 1013904223u;
        const uint32_t a = 64 + (h >> 26) * 3;
        const uint32_t x = uint32_t(k % size_t(side)), y = uint32_t(k / size_t(side));
        const uint32_t r = ((x >> 4) + (h >> 28)) % (a + 1), g = ((y >> 4) + (h >> 24 & 15)) % (a + 1);
        const uint32_t b = ((x + y) >> 5) % (a + 1);
        pixels[k] = r | g << 8 | b << 16 | a << 24;
    }
    return pixels;
}
