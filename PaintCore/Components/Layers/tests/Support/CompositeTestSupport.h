/*
 * Measures how far two packed pixels lie apart and turns that into a gtest assertion with a
 * tolerance, which prints both words in hex on failure.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ReferenceBlender.h"

// Composites are compared with the reference blender to the level the
// generic blender's integer arithmetic reaches.
constexpr int kBlendTolerance = 2;

// The largest difference over the four bytes, not their sum: 0x10203040 and 0x11203343 are 3
// apart.
inline int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int c = 0; c < 4; ++c)
        worst = std::max(worst, std::abs(int((a >> (8 * c)) & 0xffu) - int((b >> (8 * c)) & 0xffu)));
    return worst;
}

inline std::string hex(std::uint32_t value)
{
    // Eight digits and the terminator need nine bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

inline ::testing::AssertionResult pixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance = kBlendTolerance)
{
    if (channelDistance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << hex(actual) << ", expected " << hex(expected);
}
