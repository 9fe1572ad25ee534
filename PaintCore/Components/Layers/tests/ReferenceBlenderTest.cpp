/*
 * Checks the reference blender's pixel and span functions against fixed results. The first test
 * walks a table of single-pixel cases and compares for exact equality, so the expected bytes
 * include the rounding; the second runs whole spans with and without a mask. Pixels are packed
 * words with premultiplied colour.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ReferenceBlender.h"

namespace {

constexpr std::uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a)
{
    // Red is the lowest byte and alpha the highest, so pack(128, 0, 0, 128) is 0x80000080. The
    // arguments are not masked and must stay within 0 to 255.
    return r | g << 8 | b << 16 | a << 24;
}

// The oracle itself, against values worked out by hand.
TEST(ReferenceBlender, ModesAgainstHandWorkedValues)
{
    const std::uint32_t white = pack(255, 255, 255, 255);
    const std::uint32_t black = pack(0, 0, 0, 255);
    const std::uint32_t colour = pack(0x33, 0x66, 0x99, 255);
    const std::uint32_t halfRed = pack(128, 0, 0, 128);
    struct Case
    {
        const char* name;
        npc::BlendMode mode;
        std::uint32_t source, destination;
        float opacity;
        std::uint8_t mask;
        std::uint32_t expected;
    };
    // Half red over white keeps 127/255 of the white: red is 128 + 127 = 255, green and blue are
    // 127. Opacity 0.5 lands on 127.5, which rounds up to 128, while mask 128 weighs 128/255 and
    // leaves exactly 127.
    const Case cases[] = {
        {"normal: an opaque source covers", npc::eBlendNormal, colour, white, 1, 255, colour},
        {"normal: a transparent source leaves", npc::eBlendNormal, 0, colour, 1, 255, colour},
        {"normal: half red over white", npc::eBlendNormal, halfRed, white, 1, 255, pack(255, 127, 127, 255)},
        {"normal: half red over nothing", npc::eBlendNormal, halfRed, 0, 1, 255, halfRed},
        {"normal: opacity 0 leaves", npc::eBlendNormal, colour, white, 0, 255, white},
        {"normal: mask 0 leaves", npc::eBlendNormal, colour, white, 1, 0, white},
        {"normal: opacity one half", npc::eBlendNormal, black, white, 0.5f, 255, pack(128, 128, 128, 255)},
        {"normal: mask one half", npc::eBlendNormal, black, white, 1, 128, pack(127, 127, 127, 255)},
        {"multiply: white is the identity", npc::eBlendMultiply, white, colour, 1, 255, colour},
        {"multiply: black makes black", npc::eBlendMultiply, black, colour, 1, 255, black},
        {"multiply: over nothing the source", npc::eBlendMultiply, colour, 0, 1, 255, colour},
        {"screen: black is the identity", npc::eBlendScreen, black, colour, 1, 255, colour},
        {"screen: white makes white", npc::eBlendScreen, white, colour, 1, 255, white},
        {"replace: takes the source, alpha too", npc::eBlendReplace, halfRed, white, 1, 255, halfRed},
        {"replace: opacity one half", npc::eBlendReplace, 0, white, 0.5f, 255, pack(128, 128, 128, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReferenceBlender::blendPixel(c.mode, c.source, c.destination, c.opacity, c.mask), c.expected);
    }
    EXPECT_TRUE(ReferenceBlender::knows(npc::eBlendScreen));
    // blendPixel would still answer for this mode, with the normal formula, so knows is what tells
    // a caller that a mode is not covered.
    EXPECT_FALSE(ReferenceBlender::knows(npc::eBlendOverlay));
}

TEST(ReferenceBlender, SpansTakeTheMaskPerPixel)
{
    const std::vector<std::uint32_t> source(3, pack(0, 0, 0, 255));
    std::vector<std::uint32_t> destination(3, pack(255, 255, 255, 255));
    // The weights are 0, 1 and 51/255 = 0.2. Black at 0.2 over white leaves 0.8 x 255 = 204, and
    // alpha stays 255 because both pixels are opaque.
    const std::uint8_t mask[] = {0, 255, 51};
    ReferenceBlender::blendSpan(npc::eBlendNormal, source.data(), destination.data(), 3, 1.0f, mask);
    EXPECT_EQ(destination[0], pack(255, 255, 255, 255));
    EXPECT_EQ(destination[1], pack(0, 0, 0, 255));
    EXPECT_EQ(destination[2], pack(204, 204, 204, 255));
    std::vector<std::uint32_t> plain(3, 0);
    ReferenceBlender::blendSpan(npc::eBlendNormal, source.data(), plain.data(), 3, 1.0f, nullptr);
    EXPECT_EQ(plain, source);
}

} // namespace
