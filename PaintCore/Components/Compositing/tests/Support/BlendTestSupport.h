#pragma once

#include <cstdint>
#include <random>
#include <vector>

// Pixels for the blend tests: words of four 8-bit channels, red in the low
// byte, alpha in the high byte.
namespace BlendTestSupport {

constexpr uint32_t pack(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t a)
{
    return c0 | c1 << 8 | c2 << 16 | a << 24;
}

inline uint32_t channel(uint32_t p, int i)
{
    return (p >> (8 * i)) & 0xFF;
}

// A premultiplied pixel (every colour byte at most its alpha); alpha is 0 or
// 255 often, since the kernels treat those apart.
inline uint32_t randomPremultiplied(std::mt19937& rng)
{
    const uint32_t pick = rng() % 8;
    const uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256;
    const auto colour = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
    return pack(colour(), colour(), colour(), a);
}

inline std::vector<uint32_t> randomRow(std::mt19937& rng, size_t n)
{
    std::vector<uint32_t> row(n);
    for (uint32_t& p : row)
        p = randomPremultiplied(rng);
    return row;
}

inline std::vector<uint8_t> randomBytes(std::mt19937& rng, size_t n)
{
    std::vector<uint8_t> row(n);
    for (uint8_t& b : row) {
        const uint32_t pick = rng() % 6;
        b = uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256);
    }
    return row;
}

} // namespace BlendTestSupport
