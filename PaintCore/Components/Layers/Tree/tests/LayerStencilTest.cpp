/*
 * Checks how opacity, a layer's own stencil and the mask layers above it decide what is shown, and
 * the operations that write these into the pixels for good. The opacity rules come first, as plain
 * functions, because the later expectations use their thresholds and rounding. The Stencil tests
 * work on single layers; the MaskRun tests stack layers in a group and ask one of them for its
 * owner or for the union of the masks above it. Changes to a layer are also checked through its
 * change count, which rises by one for each whole operation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "FakeHost.h"
#include "LayerGroup.h"
#include "LayerPixelsSupport.h"
#include "ilVQMemoryImg.h"

namespace {

TEST(OpacityRules, HiddenOpaqueAndTheRoundedFactor)
{
    struct Case { const char* name; float opacity; bool hidden; bool opaque; int factor; };
    // The factor is opacity x 255, rounded and held to 0 to 255: 0.5 gives 127.5 and so 128, and
    // 0.0019 gives 0.48 and so 0. Being opaque does not mean a factor of 255: 0.998 gives 254.49
    // and so 254, yet it counts as opaque. A NaN is neither hidden nor opaque but still gets the
    // factor 0.
    const Case cases[] = {
        {"zero", 0.0f, true, false, 0},
        {"the float nearest 0.002 is above it", 0.002f, false, false, 1},
        {"just below", 0.0019f, true, false, 0},
        {"a half rounds up", 0.5f, false, false, 128},
        {"just below opaque", 0.997f, false, false, 254},
        {"opaque", 0.998f, false, true, 254},
        {"one", 1.0f, false, true, 255},
        {"above one is held to a byte", 2.0f, false, true, 255},
        {"negative", -0.5f, true, false, 0},
        {"no number", std::numeric_limits<float>::quiet_NaN(), false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsOpacityHidden(c.opacity), c.hidden);
        EXPECT_EQ(IsOpacityOpaque(c.opacity), c.opaque);
        EXPECT_EQ(int(OpacityFactor(c.opacity)), c.factor);
        // The word repeats the factor in all four bytes, one for each channel: 128 becomes
        // 0x80808080.
        EXPECT_EQ(OpacityFactorWord(c.opacity), std::uint32_t(c.factor) * 0x01010101u);
    }
}

class Stencil : public ::testing::Test
{
protected:
    // Lives in the base class, so for MaskRun it is made before the group of layers and goes after
    // it.
    FakeHost host;
};

TEST_F(Stencil, CollapseBakesTheStencilAndLeavesItBlank)
{
    qo::Reference<Layer> layer = paintLayer();
    fillBox(layer->GetImage(), ilTile(0, 0, 0, 20, 10, 1), 0xff8040c0u);
    fillBox(layer->GetStencil(), ilTile(0, 0, 0, 5, 10, 1), 0u);
    // Leaves three bands to look at: x 0 to 4 hidden, 5 to 9 at about half, and 10 to 19 where the
    // stencil is still blank.
    fillBox(layer->GetStencil(), ilTile(5, 0, 0, 5, 10, 1), 0x80u);
    // Read after the painting, so that the difference below comes from the collapse alone.
    const std::uint64_t count = layer->GetChangeCount();

    layer->CollapseStencil();
    EXPECT_EQ(pixelAt(layer->GetImage(), 2, 2), 0u) << "hidden";
    EXPECT_EQ(pixelAt(layer->GetImage(), 7, 2), scaledBy(0xff8040c0u, 0x80)) << "half shown";
    EXPECT_EQ(pixelAt(layer->GetImage(), 15, 2), 0xff8040c0u) << "shown";
    // The stencil has to be blank afterwards; if it kept its values, they would be applied a
    // second time to pixels that already contain them.
    EXPECT_EQ(pixelAt(layer->GetStencil(), 2, 2) & 0xffu, 0xffu) << "blank again";
    EXPECT_EQ(layer->GetChangeCount(), count + 1) << "marked";
}

TEST_F(Stencil, CollapseOnAMaskMultipliesItsValues)
{
    qo::Reference<Layer> mask = maskLayer();
    fillBox(mask->GetImage(), ilTile(0, 0, 0, 10, 10, 1), 0xffu);
    // Covers rows 0 to 4 only. Row 3 becomes 255 x 0x40 / 255 = 64, while row 7 keeps its full
    // value.
    fillBox(mask->GetStencil(), ilTile(0, 0, 0, 10, 5, 1), 0x40u);
    mask->CollapseStencil();
    EXPECT_NEAR(double(pixelAt(mask->GetImage(), 3, 3) & 0xffu), 64.0, 1.0);
    EXPECT_EQ(pixelAt(mask->GetImage(), 3, 7) & 0xffu, 0xffu);
}

TEST_F(Stencil, CollapseOpacityTruncatesItsFactor)
{
    struct Case { const char* name; float opacity; std::uint32_t expected; };
    // 0.5 x 255 is 127.5, which becomes 127 here, while OpacityFactor rounds it to 128. A
    // collapsed layer can thus differ by one step from the same layer shown at half opacity.
    const Case cases[] = {
        {"a half: 127 / 255, truncated", 0.5f, scaledBy(0xff8040c0u, 127)},
        {"opaque: pixels kept", 1.0f, 0xff8040c0u},
        {"almost opaque counts as opaque", 0.999f, 0xff8040c0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<Layer> layer = paintLayer();
        fillBox(layer->GetImage(), ilTile(0, 0, 0, 8, 8, 1), 0xff8040c0u);
        layer->SetOpacity(c.opacity);
        const std::uint64_t count = layer->GetChangeCount();
        layer->CollapseOpacity();
        EXPECT_EQ(pixelAt(layer->GetImage(), 4, 4), c.expected);
        // The opacity goes back to 1 even when no pixel had to change, and the count rises in that
        // case too.
        EXPECT_EQ(layer->GetOpacity(), 1.0f);
        EXPECT_EQ(layer->GetChangeCount(), count + 1);
    }
}

TEST_F(Stencil, SetStencilTakesOnlyOneChannel)
{
    qo::Reference<ilSmartImage> smart = colourImage(1);
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(4, 4, 1, 1), ilUChar, ilInterleaved));
    qo::Reference<ilSmartImage> colour = colourImage(4);
    // taken and blank are the two ways the stencil can change; with neither set the old one must
    // stay. printed is the exact text expected on stdout.
    struct Case { const char* name; ilImage* stencil; bool taken; bool blank; const char* printed; };
    const Case cases[] = {
        {"null clears to blank", nullptr, false, true, "New Stencil must be smart!\n"},
        {"one-channel smart image", smart.get(), true, false, ""},
        {"one-channel flat image is taken with a warning", flat.get(), true, false, "New Stencil must be smart!\n"},
        {"four channels are refused silently", colour.get(), false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<Layer> layer = paintLayer();
        // A bare pointer, compared only in the case where the stencil is refused and the layer
        // still holds it.
        ilImage* old = layer->GetStencil();
        // Stands in for an earlier stencilled image, so that there is something to drop in every
        // case, even when the new stencil is refused.
        qo::Reference<ilSmartImage> cache = colourImage(4);
        layer->SetStencilledImageCache(cache.get());
        testing::internal::CaptureStdout();
        layer->SetStencil(c.stencil);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        if (c.taken)
            EXPECT_EQ(layer->GetStencil(), c.stencil);
        else if (c.blank)
            EXPECT_NE(layer->GetStencil(), nullptr);
        else
            EXPECT_EQ(layer->GetStencil(), old);
        EXPECT_EQ(layer->GetStencilledImageCache(), nullptr) << "the cache goes in every case";
    }
}

// Three layers in a group: the owner at the bottom and the given kinds above.
class MaskRun : public Stencil
{
protected:
    Layer* add(qo::Reference<Layer> layer)
    {
        // Each layer goes on top of those added before, so the order of the calls is the order
        // from bottom to top. The returned pointer is good for as long as the group holds the
        // layer.
        m_group->AddLayer(layer.get(), -2, nullptr, true);
        return layer.get();
    }

    qo::Reference<LayerGroup> m_group = group("run");
};

TEST_F(MaskRun, OwnersAndCompositeOpacity)
{
    Layer* owner = add(paintLayer());
    Layer* mask = add(maskLayer());
    Layer* stencil = add(stencilLayer());
    Layer* upper = add(maskLayer());
    EXPECT_EQ(owner->MaskOwner(), owner);
    // The walk goes down from the upper mask past the stencil layer and the lower mask to the
    // first layer that is neither.
    EXPECT_EQ(upper->MaskOwner(), owner) << "past masks and stencils";
    EXPECT_EQ(stencil->MaskOwner(), stencil) << "not a mask";
    EXPECT_EQ(mask->MaskOwner(), owner);

    qo::Reference<LayerGroup> outer = group("outer");
    qo::Reference<LayerGroup> passThrough = group("pass");
    outer->SetLayerBlendMode(kPSDBlendNormal);
    outer->SetOpacity(0.5f);
    outer->AddLayer(passThrough.get(), -2, nullptr, true);
    passThrough->SetOpacity(0.5f);
    qo::Reference<Layer> inner = paintLayer();
    passThrough->AddLayer(inner.get(), -2, nullptr, true);
    inner->SetOpacity(0.5f);
    // 0.5 of the layer times 0.5 of the pass-through group. The normal group's own 0.5 is left
    // out, otherwise this would be 0.125.
    EXPECT_FLOAT_EQ(inner->GetCompositeOpacity(), 0.25f) << "the normal group ends the walk";
}

TEST_F(MaskRun, MaskImageUnitesTheVisibleMasksAbove)
{
    const ilTile tile(0, 0, 0, 40, 20, 1);
    struct Case
    {
        const char* name;
        float lowerOpacity;
        bool stencilBetween;
        bool lowerStencilled;
        bool upperMask;
        bool expectImage;
        std::uint32_t atLower;   // value at (5, 5), in the lower mask's square only (to within 1)
        std::uint32_t atUpper;   // value at (25, 5), in the upper mask's square only
    };
    // The half-opaque mask gives 255 x 128 / 255 = 128, and the one with a stencil of 0x40 gives
    // 64. A mask that counts as hidden leads to no image at all, not to an image of zeros.
    const Case cases[] = {
        {"one opaque mask", 1, false, false, false, true, 0xff, 0},
        {"a stencil between does not break the run", 1, true, false, false, true, 0xff, 0},
        {"two masks unite", 1, false, false, true, true, 0xff, 0xff},
        {"a half-opaque mask scales by 128", 0.5f, false, false, false, true, scaledBy(0xff, 128) & 0xff, 0},
        {"a mask's stencil scales it", 1, false, true, false, true, scaledBy(0xff, 0x40) & 0xff, 0},
        {"a mask at 0.0019 adds nothing", 0.0019f, false, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh group for each case, so that no masks from the case before are left in the run.
        m_group = group("run");
        Layer* owner = add(paintLayer());
        if (c.stencilBetween)
            add(stencilLayer());
        Layer* lower = add(maskLayer());
        fillBox(lower->GetImage(), ilTile(0, 0, 0, 10, 10, 1), 0xffu);
        lower->SetOpacity(c.lowerOpacity);
        if (c.lowerStencilled)
            fillBox(lower->GetStencil(), ilTile(0, 0, 0, 10, 10, 1), 0x40u);
        if (c.upperMask) {
            Layer* upper = add(maskLayer());
            fillBox(upper->GetImage(), ilTile(20, 0, 0, 10, 10, 1), 0xffu);
        }
        // A paint layer above the masks, so that the run ends at a layer and not at the top of the
        // group.
        add(paintLayer());
        qo::Reference<ilSmartImage> combined = owner->MakeMaskImage(tile, false);
        ASSERT_EQ(combined != nullptr, c.expectImage);
        if (!combined)
            continue;
        EXPECT_NEAR(double(pixelAt(combined.get(), 5, 5) & 0xffu), double(c.atLower), 1.0);
        EXPECT_EQ(pixelAt(combined.get(), 25, 5) & 0xffu, c.atUpper);
        EXPECT_EQ(pixelAt(combined.get(), 15, 15) & 0xffu, 0u) << "outside every mask";
    }
}

TEST_F(MaskRun, MaskImageStartsOnlyAtAMask)
{
    const ilTile tile(0, 0, 0, 16, 16, 1);
    Layer* owner = add(paintLayer());
    Layer* paintAbove = add(paintLayer());
    Layer* mask = add(maskLayer());
    fillBox(mask->GetImage(), ilTile(0, 0, 0, 4, 4, 1), 0xffu);
    // Only the layer directly above decides whether there is a run: the mask further up belongs to
    // paintAbove, not to owner.
    EXPECT_EQ(owner->MakeMaskImage(tile, false), nullptr) << "a paint layer above";
    EXPECT_EQ(mask->MakeMaskImage(tile, false), nullptr) << "a mask asked without itself";
    EXPECT_NE(paintAbove->MakeMaskImage(tile, false), nullptr);
    // With true the run starts at the mask itself; with false it starts above it, where this group
    // has nothing.
    qo::Reference<ilSmartImage> self = mask->MakeMaskImage(tile, true);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(pixelAt(self.get(), 1, 1) & 0xffu, 0xffu);
}

TEST_F(MaskRun, AnInvertedMaskKeepsItsFillInTheUnion)
{
    Layer* owner = add(paintLayer());
    Layer* mask = add(maskLayer());
    fillBox(mask->GetImage(), ilTile(0, 0, 0, 8, 8, 1), 0xffu);
    mask->InvertMask();
    qo::Reference<ilSmartImage> combined = owner->MakeMaskImage(ilTile(0, 0, 0, 16, 16, 1), false);
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(pixelAt(combined.get(), 2, 2) & 0xffu, 0u) << "the cut-out square";
    EXPECT_EQ(pixelAt(combined.get(), 12, 12) & 0xffu, 0xffu) << "inside the tile";
    // Far outside the requested tile, so this reads the fill of the union. An inverted mask covers
    // everything it has not stored, and the union has to keep that.
    EXPECT_EQ(pixelAt(combined.get(), 500, 500) & 0xffu, 0xffu) << "the fill";
}

TEST_F(Stencil, InvertMaskTurnsValuesAndFill)
{
    qo::Reference<Layer> mask = maskLayer();
    fillBox(mask->GetImage(), ilTile(16, 16, 0, 32, 32, 1), 0xffu);
    // A value between the extremes, which tells 255 - v from a plain swap of 0 and 255: 0x40
    // becomes 0xbf.
    fillBox(mask->GetImage(), ilTile(20, 20, 0, 4, 4, 1), 0x40u);
    EXPECT_FALSE(mask->isMaskInverted());
    const std::uint64_t count = mask->GetChangeCount();
    mask->InvertMask();
    EXPECT_TRUE(mask->isMaskInverted());
    EXPECT_EQ(pixelAt(mask->GetImage(), 30, 30) & 0xffu, 0u) << "the square";
    EXPECT_EQ(pixelAt(mask->GetImage(), 21, 21) & 0xffu, 0xbfu) << "255 - v";
    // Never painted, so it reads the image's fill. Turning only the stored pixels would leave 0
    // here.
    EXPECT_EQ(pixelAt(mask->GetImage(), 5, 5) & 0xffu, 0xffu) << "outside";
    EXPECT_EQ(mask->GetChangeCount(), count + 1);
    mask->InvertMask();
    EXPECT_FALSE(mask->isMaskInverted());
    EXPECT_EQ(pixelAt(mask->GetImage(), 30, 30) & 0xffu, 0xffu) << "back again";
    EXPECT_EQ(pixelAt(mask->GetImage(), 21, 21) & 0xffu, 0x40u);
    EXPECT_EQ(pixelAt(mask->GetImage(), 5, 5) & 0xffu, 0u);

    qo::Reference<Layer> paint = paintLayer();
    fillBox(paint->GetImage(), ilTile(0, 0, 0, 4, 4, 1), 0xff102030u);
    // On a layer that is not a mask the call does nothing: neither the pixels nor the inverted
    // state may change.
    paint->InvertMask();
    EXPECT_EQ(pixelAt(paint->GetImage(), 1, 1), 0xff102030u) << "paint layers are left alone";
    EXPECT_FALSE(paint->isMaskInverted());
}

} // namespace
