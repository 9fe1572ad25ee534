/*
 * Paints through PaintOps in its layer modes, and runs the Normal mode's row kernels directly, to
 * check rules that hold whatever the mode's formula: premultiplied pixels stay premultiplied, and
 * target alpha is kept where it must be. The broad tests feed random pixels from fixed seeds and
 * compare the result with a copy taken before painting; the narrow ones use a few chosen pixels
 * with worked results. A painter needs its blend function and layer mode set before it writes, and
 * the dither position is shared state that one test resets before each copy.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BlendDither.h"
#include "BlendTestSupport.h"
#include "ColourSourceBlend.h"
#include "MaskingPaintOps.h"
#include "PainterTestSupport.h"
#include "ilSmartImage.h"

using namespace BlendTestSupport;
using namespace PainterTestSupport;

namespace {

// Colour above alpha would stand for an unpremultiplied value greater than 1, which no real colour
// has. A fully transparent pixel therefore passes only when its colour bytes are 0 too.
bool premultiplied(uint32_t p)
{
    return channel(p, 0) <= channel(p, 3) && channel(p, 1) <= channel(p, 3) && channel(p, 2) <= channel(p, 3);
}

// A premultiplied pixel at an opacity: every channel scaled alike.
uint32_t atOpacity(uint32_t p, float opacity)
{
    // Cutting down after scaling keeps the order of the bytes, so colour that was at most alpha
    // still is: at 0.5, colour 200 under alpha 255 becomes 100 under 127. The opacity must lie in
    // 0 to 1, or a channel could spill into the next one's bits.
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= uint32_t(float(channel(p, i)) * opacity) << (8 * i);
    return out;
}

// Every layer mode of the painter, per-pixel and one-colour sources, painted
// straight or through a selection mask, at opacities 1, 0.5 and a random one,
// onto a smart layer half of whose pixels are opaque: an opaque pixel stays
// opaque and no colour byte ends above its alpha.
TEST(LayerModes, OpaqueStaysOpaqueAndColourStaysBelowAlpha)
{
    constexpr int kSide = 48;
    std::mt19937 rng(4600);
    std::uniform_real_distribution<float> anyOpacity(0.0f, 1.0f);
    // The loop steps through the enumeration by number, so it relies on the modes from Normal to
    // SoftGlow having consecutive values; a mode placed outside that range is not covered here.
    for (int mode = kPSDBlendNormal; mode <= kPSDBlendSoftGlow; ++mode) {
        // The random opacity is drawn once for each mode and shared by its four combinations of
        // mask and source.
        for (float opacity : {1.0f, 0.5f, anyOpacity(rng)}) {
            for (bool masked : {false, true}) {
                for (bool oneColour : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << ", opacity " << opacity
                                                    << (masked ? ", masked" : "") << (oneColour ? ", one colour" : ""));
                    std::vector<uint32_t> before(size_t(kSide) * kSide);
                    // Raising alpha to 255 cannot break the premultiplied form, so both kinds of
                    // target pixel start out valid and a failure below comes from the painting.
                    for (size_t k = 0; k < before.size(); ++k)
                        before[k] = randomPremultiplied(rng) | (rng() % 2 ? 0xFF000000u : 0);
                    qo::Reference<ilSmartImage> layer = smartImage(
                        0, 0, kSide, kSide, 4, [&](int x, int y) { return before[size_t(y) * kSide + x]; });
                    qo::Reference<ilSmartImage> source = smartImage(0, 0, kSide, kSide, 4, [&](int, int) {
                        return atOpacity(randomPremultiplied(rng), opacity);
                    });
                    qo::Reference<PaintOps> painter(new PaintOps(layer.get(), 1));
                    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
                    painter->SetPSDBlendMode(PSDBlendMode(mode));
                    // The selection covers 8 to 39 both ways, inside the 48-pixel layer, so a
                    // masked write crosses its edges as well as its random weights.
                    qo::Reference<ilSmartImage> selection =
                        smartImage(8, 8, 32, 32, 1, [&](int, int) { return uint32_t(rng() % 256); });
                    // Both routes end in the same painter and layer; the masking painter merely
                    // stands in front, so the calls below are the same for either.
                    qo::Reference<PaintOps> writer = painter;
                    if (masked)
                        writer = new MaskingPaintOps(painter.get(), selection.get(), 0, 0);

                    writer->BeginOperation();
                    if (oneColour) {
                        // The colour is made opaque before scaling, so its alpha follows the
                        // opacity alone: 255 at opacity 1, 127 at 0.5.
                        uint32_t colour = atOpacity(randomPremultiplied(rng) | 0xFF000000u, opacity);
                        ASSERT_EQ(writer->rect_fill(0, 0, kSide, kSide, &colour, nullptr), 0);
                    } else {
                        ASSERT_EQ(writer->rect_copy(0, 0, kSide, kSide, source.get(), 0, 0, nullptr, 1, 1), 0);
                    }
                    // The operation has to end before the layer is read, because a masking painter
                    // may still hold saved pixels that it mixes back at this point.
                    writer->EndOperation();

                    for (int y = 0; y < kSide; ++y) {
                        for (int x = 0; x < kSide; ++x) {
                            const uint32_t was = before[size_t(y) * kSide + x], now = pixelOf(layer.get(), x, y);
                            ASSERT_TRUE(premultiplied(now)) << std::hex << now << " at " << std::dec << x << ", " << y;
                            // Pixels that were not opaque may change their alpha, so they are held
                            // to the premultiplied check alone.
                            if (was >> 24 == 255) {
                                ASSERT_EQ(now >> 24, 255u) << std::hex << "over " << was << " at " << std::dec << x
                                                           << ", " << y;
                            }
                        }
                    }
                }
            }
        }
    }
}

// The Normal mode's over row, in both forms: an opaque target stays opaque at
// any source opacity, and colour stays below alpha.
TEST(LayerModes, NormalOverRowInBothForms)
{
    const ColourSourceBlendKernels* tables[] = {&colourSourceBlendPortableKernels(), &colourSourceBlendSSE2Kernels()};
    std::mt19937 rng(4601);
    for (const ColourSourceBlendKernels* table : tables) {
        for (float opacity : {1.0f, 0.5f, 0.3721f}) {
            // 4099 is 4 * 1024 + 3, so a kernel that takes four pixels at a time is left with
            // three to finish.
            std::vector<uint32_t> dst = randomRow(rng, 4099), src = randomRow(rng, 4099);
            for (size_t i = 0; i < dst.size(); ++i) {
                if (i % 2)
                    dst[i] |= 0xFF000000u;
                src[i] = atOpacity(src[i], opacity);
            }
            // The kernel writes its result over dst, so the old alphas have to be kept aside for
            // the comparison.
            const std::vector<uint32_t> before = dst;
            // The empty braces give the fields not assigned below a defined starting value.
            ColourBlendRow row{};
            row.dst = dst.data();
            row.src = src.data();
            row.srcStep = 1;
            row.count = int(dst.size());
            row.mask = ~0u;
            table->blend[kColourOver](row);
            for (size_t i = 0; i < dst.size(); ++i) {
                ASSERT_TRUE(premultiplied(dst[i])) << i;
                if (before[i] >> 24 == 255) {
                    ASSERT_EQ(dst[i] >> 24, 255u) << i;
                }
            }
        }
    }
}

// The painter's single-precision modes leave transparent target pixels alone
// and keep every target alpha; Difference of a pixel with itself at the first
// dither gives the worked result.
TEST(LayerModes, SinglePrecisionModesThroughThePainter)
{
    const uint32_t p = pack(16, 32, 64, 128);
    for (int mode : {kPSDBlendExclusion, kPSDBlendDifference, kPSDBlendVividLight, kPSDBlendLinearLight,
                     kPSDBlendPinLight, kPSDBlendHardMix}) {
        // The first pixel is fully transparent and the other two equal the source, so one copy
        // exercises both rules.
        qo::Reference<ilVQMemoryImg> target = flatImage(3, 1, 4, [&](int x, int) { return x == 0 ? 0u : p; });
        qo::Reference<ilVQMemoryImg> source = flatImage(3, 1, 4, p);
        qo::Reference<PaintOps> painter(new PaintOps(target.get(), 1));
        painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
        painter->SetPSDBlendMode(PSDBlendMode(mode));
        // The dither position lives outside the painter and can be moved on by earlier painting;
        // without this reset the exact Difference bytes would depend on which modes or tests ran
        // before.
        s_ditherPair = 0;
        ASSERT_EQ(painter->rect_copy(0, 0, 3, 1, source.get(), 0, 0, nullptr, 1, 1), 0);
        EXPECT_EQ(flatPixel(target.get(), 0, 0), 0u) << "mode " << mode;
        EXPECT_EQ(channel(flatPixel(target.get(), 1, 0), 3), 128u) << "mode " << mode;
        if (mode == kPSDBlendDifference) {
            // The difference itself is zero, and the source is about half opaque, so about half of
            // each target colour remains: 16, 32 and 64 become 8, 16 and 32 while alpha stays 128.
            EXPECT_EQ(flatPixel(target.get(), 2, 0), pack(8, 16, 32, 128));
        }
    }
}

// Modes with functors blend a one-colour source into every pixel, rows that
// are not contiguous included, and touch nothing beyond the box.
TEST(LayerModes, FunctorsWithOneColour)
{
    // Grey has no hue or saturation to keep, so Luminosity gives a grey at the brightness of the
    // fill: pure red weighs about 0.3, and 0.3 * 255 = 76.5 is cut to 76.
    const uint32_t grey = pack(100, 100, 100, 255), colour = pack(255, 0, 0, 255);
    qo::Reference<ilVQMemoryImg> target = flatImage(5, 3, 4, grey);
    qo::Reference<PaintOps> painter(new PaintOps(target.get(), 1));
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    painter->SetPSDBlendMode(kPSDBlendLuminosity);
    uint32_t fill = colour;
    // The box is three pixels wide in rows of five, so moving to the next row must skip columns 4
    // and 0; those two columns are checked for stray writes.
    ASSERT_EQ(painter->rect_fill(1, 0, 3, 3, &fill, nullptr), 0);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(flatPixel(target.get(), 0, y), grey);
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(flatPixel(target.get(), x, y), pack(76, 76, 76, 255)) << x << ", " << y;
        EXPECT_EQ(flatPixel(target.get(), 4, y), grey);
    }
}

} // namespace
