/*
 * Checks the per-pixel layer mode formulas in two ways: exact results for hand-picked pixels, and
 * properties that must hold over many random ones. Two tables drive the property tests, one of
 * integer formulas taking target and source, one of single-precision modes that go through
 * floatMode with a fourth argument. They stay apart because their promises on alpha differ: an
 * integer formula may raise a translucent target's alpha, a single-precision mode must return it
 * unchanged. The random tests use fixed seeds, so a failing trial comes back on the next run.
 */
#include <gtest/gtest.h>

#include <random>

#include "BlendTestSupport.h"
#include "LayerModePixel.h"

using namespace BlendTestSupport;

namespace {

using Formula = uint32_t (*)(uint32_t d, uint32_t s);

struct NamedFormula
{
    const char* name;
    Formula formula;
};

// Both random tests walk this whole table, so a formula added here must keep premultiplied input
// premultiplied, keep an opaque target opaque and cope with colour above alpha.
const NamedFormula kFormulas[] = {
    {"Multiply", LayerModePixel::multiply},     {"Add", LayerModePixel::add},
    {"Screen", LayerModePixel::screen},         {"Overlay", LayerModePixel::overlay},
    {"Lighten", LayerModePixel::lighten},       {"Darken", LayerModePixel::darken},
    {"Color", LayerModePixel::color},           {"Hue", LayerModePixel::hue},
    {"Saturation", LayerModePixel::saturation}, {"Luminosity", LayerModePixel::luminosity},
    {"ColorBurn", LayerModePixel::colorBurn},   {"LinearBurn", LayerModePixel::linearBurn},
    {"HardLight", LayerModePixel::hardLight},   {"SoftLight", LayerModePixel::softLight},
    {"ColorDodge", LayerModePixel::colorDodge}, {"Glow", LayerModePixel::glow},
    {"SoftGlow", LayerModePixel::softGlow},
};

const LayerModePixel::FloatMode kFloatModes[] = {
    LayerModePixel::kExclusion, LayerModePixel::kDifference, LayerModePixel::kVividLight,
    LayerModePixel::kLinearLight, LayerModePixel::kPinLight, LayerModePixel::kHardMix,
};

// Channel 3 is alpha. At alpha 0 the colours must all be 0 too, so pack(9, 0, 0, 0) does not pass.
bool premultiplied(uint32_t p)
{
    return channel(p, 0) <= channel(p, 3) && channel(p, 1) <= channel(p, 3) && channel(p, 2) <= channel(p, 3);
}

// Exact results of the integer formulas on chosen pixels.
TEST(LayerModePixel, ExamplePixels)
{
    const uint32_t grey = pack(100, 100, 100, 255);
    const struct
    {
        const char* name;
        Formula formula;
        // Target first, then source, as in Formula. Luminosity of green gives 150 * 254 / 256 =
        // 148.8, cut to 148. Where black meets a translucent target, alphas 100 and 128 join to
        // 100 + 128 - 50 = 178, the 50 being their product over 255. Darken takes green 50 against
        // 0 at source alpha 128 down to 50 * 127 / 255 = 24.9, expected as 25.
        uint32_t d, s, expected;
    } cases[] = {
        // The burn term would be -19 in blue: black there, never a byte above alpha.
        {"ColorBurn at a low target alpha", LayerModePixel::colorBurn, 0x06040100u, 0x49010030u, pack(47, 1, 0, 78)},
        // Luminance weights 77, 150, 29 of 256, on the source at the target's alpha (254).
        {"Luminosity of red over grey", LayerModePixel::luminosity, grey, pack(255, 0, 0, 255), pack(76, 76, 76, 255)},
        {"Luminosity of green over grey", LayerModePixel::luminosity, grey, pack(0, 255, 0, 255),
         pack(148, 148, 148, 255)},
        {"Luminosity of blue over grey", LayerModePixel::luminosity, grey, pack(0, 0, 255, 255), pack(28, 28, 28, 255)},
        {"ColorBurn copies into a target of 0", LayerModePixel::colorBurn, 0, pack(1, 2, 3, 40), pack(1, 2, 3, 40)},
        {"LinearBurn copies into a target of 0", LayerModePixel::linearBurn, 0, pack(1, 2, 3, 40), pack(1, 2, 3, 40)},
        {"ColorDodge copies into a target of 0", LayerModePixel::colorDodge, 0, pack(1, 2, 3, 40), pack(1, 2, 3, 40)},
        {"Hue copies into a target of 0", LayerModePixel::hue, 0, pack(1, 2, 3, 40), pack(1, 2, 3, 40)},
        {"SoftLight copies into any target of alpha 0", LayerModePixel::softLight, pack(9, 0, 0, 0),
         pack(1, 2, 3, 40), pack(1, 2, 3, 40)},
        {"SoftLight leaves the target for a source of alpha 0", LayerModePixel::softLight, grey, pack(9, 0, 0, 0),
         grey},
        {"Multiply: white leaves an opaque target", LayerModePixel::multiply, grey, 0x80808080u, grey},
        {"Multiply: white still covers a transparent target", LayerModePixel::multiply, 0, 0x80808080u,
         pack(64, 64, 64, 128)},
        {"Add: black leaves an opaque target", LayerModePixel::add, grey, pack(0, 0, 0, 90), grey},
        {"Add: black raises a translucent target's alpha", LayerModePixel::add, pack(50, 50, 50, 100),
         pack(0, 0, 0, 128), pack(50, 50, 50, 178)},
        {"Screen: black raises a translucent target's alpha", LayerModePixel::screen, pack(50, 50, 50, 100),
         pack(0, 0, 0, 128), pack(50, 50, 50, 178)},
        {"Lighten", LayerModePixel::lighten, pack(0, 50, 0, 255), pack(100, 0, 0, 128), pack(100, 50, 0, 255)},
        {"Darken", LayerModePixel::darken, pack(0, 50, 0, 255), pack(100, 0, 0, 128), pack(0, 25, 0, 255)},
        {"a source of 0 leaves the target", LayerModePixel::overlay, grey, 0, grey},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.formula(c.d, c.s), c.expected) << c.name;
}

// The single-precision modes: Difference of a pixel with itself leaves the
// target's colour at the source's complement; no mode paints into a
// transparent target or from a transparent source.
TEST(LayerModePixel, FloatModes)
{
    const uint32_t p = pack(16, 32, 64, 128);
    // The difference is 0 here, so only the target's share outside the source's alpha is left: 16
    // * 127 / 255 = 7.97, expected as 8, while alpha stays 128.
    EXPECT_EQ(LayerModePixel::floatMode(LayerModePixel::kDifference, p, p, 0), pack(8, 16, 32, 128));
    for (LayerModePixel::FloatMode mode : kFloatModes) {
        // The stray 9s under alpha 0 show that the target word comes back whole, not cleared to 0.
        EXPECT_EQ(LayerModePixel::floatMode(mode, pack(9, 9, 9, 0), pack(200, 100, 0, 255), 63), pack(9, 9, 9, 0))
            << "mode " << mode;
        EXPECT_EQ(LayerModePixel::floatMode(mode, p, pack(9, 0, 0, 0), 63), p) << "mode " << mode;
    }
    // Blend values at the ends of their ranges.
    EXPECT_EQ(LayerModePixel::blendValue(LayerModePixel::kHardMix, 0.75f, 0.5f), 1.0f);
    EXPECT_EQ(LayerModePixel::blendValue(LayerModePixel::kHardMix, 0.25f, 0.5f), 0.0f);
    EXPECT_EQ(LayerModePixel::blendValue(LayerModePixel::kPinLight, 0.25f, 0.75f), 0.5f);
    EXPECT_EQ(LayerModePixel::blendValue(LayerModePixel::kVividLight, 1.0f, 0.3f), 1.0f);
    // 0.5 + 0.9 - 2 * 0.5 * 0.9 = 0.5: when one value is a half, the other has no effect.
    EXPECT_EQ(LayerModePixel::blendValue(LayerModePixel::kExclusion, 0.5f, 0.9f), 0.5f);
}

// Every mode keeps premultiplied pixels premultiplied and an opaque target
// opaque; the single-precision modes keep the target's alpha exactly.
TEST(LayerModePixel, OpaqueStaysOpaqueAndColourStaysBelowAlpha)
{
    std::mt19937 rng(46);
    for (int trial = 0; trial < 200000; ++trial) {
        const uint32_t s = randomPremultiplied(rng);
        uint32_t d = randomPremultiplied(rng);
        // Odd trials force the target's alpha to 255, so that the opaque check below is met often;
        // raising alpha cannot break the premultiplied bound.
        if (trial % 2)
            d |= 0xFF000000u;
        for (const NamedFormula& f : kFormulas) {
            const uint32_t r = f.formula(d, s);
            ASSERT_TRUE(premultiplied(r)) << f.name << std::hex << ": d " << d << ", s " << s << ", result " << r;
            // The result's alpha is known in advance only for an opaque target, since these
            // formulas may raise a lower one.
            if (d >> 24 == 255) {
                ASSERT_EQ(r >> 24, 255u) << f.name << std::hex << ": d " << d << ", s " << s;
            }
        }
        const uint32_t t = rng() % 64;
        for (LayerModePixel::FloatMode mode : kFloatModes) {
            const uint32_t r = LayerModePixel::floatMode(mode, d, s, t);
            ASSERT_TRUE(premultiplied(r)) << "mode " << mode << std::hex << ": d " << d << ", s " << s;
            ASSERT_EQ(r >> 24, d >> 24) << "mode " << mode << std::hex << ": d " << d << ", s " << s;
        }
    }
}

// Pixels that are not premultiplied (colour above alpha, from files or picked
// up paint) meet no zero divisor; what a formula computes (rather than leaves
// or copies) comes out premultiplied.
TEST(LayerModePixel, PixelsThatAreNotPremultiplied)
{
    std::mt19937 rng(14);
    // Words with colour above an alpha of 0, 1 or 2, and opaque white as the one premultiplied
    // pixel.
    const uint32_t chosen[] = {0x000000FFu, 0x01FF0000u, 0x0000FF00u, 0x02030303u, 0x00010101u, 0xFFFFFFFFu};
    for (int trial = 0; trial < 100000; ++trial) {
        // The first 36 trials form every pair of chosen words: trial 13 takes source chosen[1] and
        // target chosen[2]. Later trials use raw random words.
        const uint32_t s = trial < 36 ? chosen[trial % 6] : rng();
        const uint32_t d = trial < 36 ? chosen[trial / 6] : rng();
        for (const NamedFormula& f : kFormulas) {
            const uint32_t r = f.formula(d, s);
            // The first two terms are needed because an input handed back unchanged may itself
            // break the bound: 0x0000FF00 has green 255 over alpha 0.
            ASSERT_TRUE(r == d || r == s || premultiplied(r)) << f.name << std::hex << ": d " << d << ", s " << s;
        }
        // The results are dropped: for such input the test asks only that the calls return, with
        // the last argument running over 0 to 63.
        for (LayerModePixel::FloatMode mode : kFloatModes)
            LayerModePixel::floatMode(mode, d, s, uint32_t(trial) % 64);
    }
}

} // namespace
