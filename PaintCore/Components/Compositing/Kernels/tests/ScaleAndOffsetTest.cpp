/*
 * Compares ApplyScaleAndOffset, which changes pixels in place, with a plain floating-point model
 * of one channel: scale by s / 255, round, add the offset, cap at 255. One test covers every pair
 * of channel and scale byte, a table holds the special cases, another test watches the count, and
 * random words vary pixel, scale and offset together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ScaleAndOffset.h"

namespace {

// Rounding comes before the offset, and the cap comes last. A channel of 1 at scale 127 gives
// 0.498 and so 0; at scale 128 it gives 0.502 and so 1. An exact half cannot occur, as 255 is odd.
unsigned int referenceChannel(unsigned int c, unsigned int s, unsigned int o)
{
    const double v = std::floor(c * s / 255.0 + 0.5) + o;
    return v > 255 ? 255u : unsigned(v);
}

// Red sits in the lowest byte. Nothing is masked, so a value above 255 would run into the next
// channel.
unsigned int pack(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return r | g << 8 | b << 16 | a << 24;
}

// Every channel value against every scale byte, for each channel position.
TEST(ApplyScaleAndOffset, MatchesRoundedScaleForEveryByte)
{
    for (unsigned int s = 0; s < 256; ++s) {
        std::vector<unsigned int> row(256);
        for (unsigned int c = 0; c < 256; ++c)
            row[c] = pack(c, 255 - c, c, 255 - c);
        const unsigned int offset = pack(0, 0, 0, 1); // non-identity even at s = 255
        ApplyScaleAndOffset(row.data(), 256, pack(s, s, s, s), offset);
        for (unsigned int c = 0; c < 256; ++c) {
            // Only the fourth channel expects the offset of 1; at c = 0 and s = 255 it would reach
            // 256 and is capped at 255.
            const unsigned int want = pack(referenceChannel(c, s, 0), referenceChannel(255 - c, s, 0),
                                           referenceChannel(c, s, 0), referenceChannel(255 - c, s, 1));
            ASSERT_EQ(row[c], want) << "scale " << s << " channel " << c;
        }
    }
}

TEST(ApplyScaleAndOffset, Cases)
{
    struct Case {
        const char* name;
        unsigned int pixel, scale, offset, want;
    };
    const Case cases[] = {
        {"identity words", 0x80402010u, kIdentityScale, kIdentityOffset, 0x80402010u},
        {"scale 255 keeps channel, offset adds", 0x80402010u, kIdentityScale, pack(1, 2, 3, 4),
         pack(0x11, 0x22, 0x43, 0x84)},
        {"offset saturates", 0xF0F0F0F0u, kIdentityScale, pack(0x20, 0, 0, 0x10), pack(0xFF, 0xF0, 0xF0, 0xFF)},
        {"scale 0 leaves offset", 0xFFFFFFFFu, 0, pack(5, 6, 7, 8), pack(5, 6, 7, 8)},
        {"half scale", 0xFFFFFFFFu, pack(127, 127, 127, 255), 0, pack(127, 127, 127, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned int p = c.pixel;
        ApplyScaleAndOffset(&p, 1, c.scale, c.offset);
        EXPECT_EQ(p, c.want);
    }
}

// Only the count pixels given are touched; counts of 0 or less touch nothing.
TEST(ApplyScaleAndOffset, TouchesOnlyItsCount)
{
    const int counts[] = {-3, 0, 1, 5};
    for (int count : counts) {
        SCOPED_TRACE(count);
        std::vector<unsigned int> row(8, 0xFFFFFFFFu);
        ApplyScaleAndOffset(row.data(), count, 0, 0);
        // Both k and count are signed, so a count of -3 makes k < count false throughout and the
        // whole row must stay unchanged.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(row[k], k < count ? 0u : 0xFFFFFFFFu) << "pixel " << k;
    }
}

// Random words: every channel stays within its bounds and follows the formula.
TEST(ApplyScaleAndOffset, RandomWordsFollowFormula)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 2000; ++trial) {
        const unsigned int p = rng(), s = rng(), o = rng();
        unsigned int got = p;
        ApplyScaleAndOffset(&got, 1, s, o);
        for (int shift = 0; shift < 32; shift += 8) {
            ASSERT_EQ((got >> shift) & 0xFF,
                      referenceChannel((p >> shift) & 0xFF, (s >> shift) & 0xFF, (o >> shift) & 0xFF))
                << "trial " << trial << " shift " << shift;
        }
    }
}

} // namespace
