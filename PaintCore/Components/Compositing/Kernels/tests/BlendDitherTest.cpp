#include <gtest/gtest.h>

#include <vector>

#include "BlendDither.h"

namespace {

// The six-bit dither of successive operations that each used it: 0 at the
// start, then the bit-reversed counter, never 0 again.
TEST(BlendDither, Sequence)
{
    s_blendDitherCounter = 0;
    s_blendDitherUsed = 0;
    std::vector<uint32_t> seen;
    for (int op = 0; op < 6; ++op) {
        BlendDitherAdvance();
        seen.push_back(BlendDitherValue() >> 2);
        s_blendDitherUsed = 1;
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 32, 16, 48, 8, 40}));

    for (int op = 0; op < 1000; ++op) {
        s_blendDitherUsed = 1;
        BlendDitherAdvance();
        ASSERT_NE(BlendDitherValue() >> 2, 0u) << "counter " << s_blendDitherCounter;
        ASSERT_EQ(s_blendDitherUsed, 0);
    }
}

// The counter skips every multiple of 64, and stays when the last operation
// did not use the dither.
TEST(BlendDither, Advance)
{
    const struct
    {
        uint32_t counter;
        uint8_t used;
        uint32_t next;
    } cases[] = {{0, 1, 1}, {62, 1, 63}, {63, 1, 65}, {127, 1, 129}, {5, 0, 5}};
    for (const auto& c : cases) {
        s_blendDitherCounter = c.counter;
        s_blendDitherUsed = c.used;
        BlendDitherAdvance();
        EXPECT_EQ(s_blendDitherCounter, c.next) << "from " << c.counter;
    }
    s_blendDitherCounter = 0x01;
    EXPECT_EQ(BlendDitherValue(), 0x80u);
    s_blendDitherCounter = 0x1C3; // only the low byte counts
    EXPECT_EQ(BlendDitherValue(), 0xC3u);
    s_blendDitherCounter = 0;
    s_blendDitherUsed = 0;
}

} // namespace
