/*
 * Checks unpacking, packing and the round trip of packed colours, with the swizzle flag both off
 * and on. The flag is static and outlives a test, so the fixture's teardown clears it. The
 * round-trip test depends on that, as it reads the flag before setting it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "PaintColor.h"

namespace {

// Restores the process-wide swizzle flag after each test.
class PaintColorTest : public testing::Test
{
protected:
    void TearDown() override { PaintColor::SetColorSwizle(false); }
};

} // namespace

TEST_F(PaintColorTest, Unpack)
{
    struct Case { const char* name; unsigned word; bool swizzled; PaintColor expected; };
    const Case cases[] = {
        {"red low byte", 0xFF0000FFu, false, PaintColor(1, 0, 0, 1)},
        {"swizzled: blue low byte", 0xFF0000FFu, true, PaintColor(0, 0, 1, 1)},
        {"all zero", 0u, false, PaintColor(0, 0, 0, 0)},
        {"all full are exactly 1", 0xFFFFFFFFu, false, PaintColor(1, 1, 1, 1)},
        {"byte 128", 0x80808080u, false, PaintColor(128 * 0.003921569f, 128 * 0.003921569f, 128 * 0.003921569f,
                                                     128 * 0.003921569f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintColor::SetColorSwizle(c.swizzled);
        // No case expects 0.3, so a component that SetABGR left unwritten would show.
        PaintColor color(0.3f, 0.3f, 0.3f, 0.3f);
        color.SetABGR(c.word);
        // The comparison is exact, which is why byte 128 is expected as the same float product
        // that the unpacking computes.
        EXPECT_EQ(color, c.expected);
    }
}

TEST_F(PaintColorTest, Pack)
{
    struct Case { const char* name; PaintColor color; unsigned plain; unsigned swizzled; };
    // Half red gives 0.5 * 255 + 0.5 = 128, or 0x80, and 0.25 gives 64.25, cut to 0x40. Without
    // saturation 1.004 would give 256.52, cut to 256, which no longer fits a byte.
    const Case cases[] = {
        {"half red rounds up to 128", PaintColor(0.5f, 0, 0, 1), 0xFF000080u, 0xFF800000u},
        {"transparent black packs to 0", PaintColor(0, 0, 0, 0), 0u, 0u},
        {"mixed", PaintColor(1, 0.25f, 0, 0.5f), 0x800040FFu, 0x80FF4000u},
        {"above 1 saturates instead of wrapping", PaintColor(1.004f, 2, 0, 1), 0xFF00FFFFu, 0xFFFFFF00u},
        {"below 0 saturates", PaintColor(-0.2f, 0, 0, -1), 0x00000000u, 0x00000000u},
        {"NaN packs as 0, huge values saturate",
         PaintColor(std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e20f, 1), 0xFF00FF00u, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts nonzero so that the cases expecting 0 fail if nothing is written.
        unsigned out = 1;
        PaintColor::SetColorSwizle(false);
        c.color.GetABGR(out);
        EXPECT_EQ(out, c.plain);
        EXPECT_EQ(c.color.GetABGR(), c.plain);
        PaintColor::SetColorSwizle(true);
        c.color.GetABGR(out);
        EXPECT_EQ(out, c.swizzled);
        EXPECT_EQ(c.color.GetABGR(), c.plain) << "the word form ignores the flag";
    }
}

TEST_F(PaintColorTest, RoundTripOfEveryByte)
{
    // All four bytes hold the same value, so this tests the rounding of each value and not the
    // byte order.
    for (unsigned v = 0; v < 256; ++v) {
        PaintColor color;
        color.SetABGR(v | (v << 8) | (v << 16) | (v << 24));
        ASSERT_EQ(color.GetABGR(), v | (v << 8) | (v << 16) | (v << 24)) << "byte " << v;
    }
    EXPECT_FALSE(PaintColor::IsColorSwizle());
    PaintColor::SetColorSwizle(true);
    EXPECT_TRUE(PaintColor::IsColorSwizle());
}
