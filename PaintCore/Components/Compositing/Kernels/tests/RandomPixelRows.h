#pragma once

// Random premultiplied pixel rows for the kernel families' tests.

#include <cstdint>
#include <random>
#include <vector>

// Premultiplied pixels: every colour byte at most its alpha.
inline std::vector<uint32_t> randomRow(std::mt19937& rng, size_t width)
{
    std::vector<uint32_t> row(width);
    for (uint32_t& p : row) {
        const uint32_t a = rng() % 256;
        const auto colour = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
        p = colour() | colour() << 8 | colour() << 16 | a << 24;
    }
    return row;
}
