// What a layer shows once its opacity, stencil and the stencil layers above
// it are applied; every image handed out is the caller's to keep.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CompositeTestSupport.h"
#include "LayerTestSupport.h"
#include "PaintOps.h"
#include "ilConfig.h"

namespace {

// Opaque, with a different value in each colour channel, so that swapped channels cannot pass.
const std::uint32_t kColour = 0xff4080c0u;

// A group holding an owner layer and, above it, a stencil layer painted
// over box.
struct StencilFixture
{
    // Holds the layers. The two pointers below are bare ones, valid only while their layers are in
    // this group.
    qo::Reference<LayerGroup> list = group("list");
    Layer* owner = nullptr;
    Layer* stencil = nullptr;

    explicit StencilFixture(const ilTile& painted)
    {
        list->SetLayerBlendMode(kPSDBlendNormal);
        qo::Reference<Layer> made = paintLayer();
        fillBox(made->GetImage(), ilTile(0, 0, 0, 100, 100, 1), kColour);
        list->AddLayer(made.get(), -2, nullptr, true);
        owner = made.get();
        stencil = addStencil(painted);
    }

    Layer* addStencil(const ilTile& painted)
    {
        // One channel, with the mask flag off and the stencil flag on.
        qo::Reference<Layer> made(new Layer(colourImage(1).get(), nullptr, false, true, LayerFlag::kNewLayer, 0, 0));
        // In a stencil layer 255 hides what lies below. This is the reverse of a layer's own
        // stencil, where 0 hides and 255 shows.
        fillBox(made->GetImage(), painted, 0xffu);
        list->AddLayer(made.get(), -2, list->GetLastChild(), true);
        return made.get();
    }
};

std::uint32_t maskAt(ilImage* image, int x, int y)
{
    // One-channel images give their value in the low byte, so the rest of the word is dropped.
    return pixelAt(image, x, y) & 0xffu;
}

TEST(LayerStencilledImage, AnOpaqueStencilStrokeHidesTheOwnerThere)
{
    StencilFixture fixture(ilTile(10, 10, 0, 20, 20, 1));
    ilTile tile(0, 0, 0, 100, 100, 1);
    // This call also brings the stencil composite up to date, so the composite is fetched only
    // after it.
    qo::Reference<ilImage> shown = fixture.owner->GetStencilledImage(&tile, false, false, true);
    ilSmartImage* composite = fixture.owner->GetStencilComposite();
    ASSERT_TRUE(composite);
    // The composite holds what is let through, not what is painted: 0 under the stroke and 255
    // where there is none.
    EXPECT_EQ(maskAt(composite, 15, 15), 0u);
    EXPECT_EQ(maskAt(composite, 50, 50), 255u);
    EXPECT_FALSE(fixture.owner->IsStencilCompositeDirty());
    EXPECT_EQ(pixelAt(shown.get(), 15, 15), 0u);
    EXPECT_EQ(pixelAt(shown.get(), 50, 50), kColour);
}

TEST(LayerStencilledImage, StencilLayersThatCannotShowAddNothing)
{
    struct Case { const char* name; float opacity; bool active; bool hiddenPassThrough; };
    const Case cases[] = {
        {"opacity 0.0019", 0.0019f, true, false},
        {"opacity 0", 0.0f, true, false},
        {"hidden", 1.0f, false, false},
        {"inside a hidden pass-through group", 1.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StencilFixture fixture(ilTile(10, 10, 0, 20, 20, 1));
        // Here the stencil layer itself is visible and opaque, but the group around it is hidden.
        // It is pass-through, so its state has to count for the layers inside it.
        if (c.hiddenPassThrough) {
            qo::Reference<LayerGroup> outer = group("outer");
            outer->AddLayer(fixture.list.get(), 0, nullptr, true);
            fixture.list->SetLayerBlendMode(kPSDBlendPassThrough);
            fixture.list->SetActive(false, kLayerActiveUser);
            // Asks for a new composite, so that the result reflects the group's changed state.
            fixture.owner->SetStencilCompositeDirty(true);
            ilTile tile(0, 0, 0, 100, 100, 1);
            fixture.owner->GetStencilledImage(&tile, false, false, true);
            EXPECT_FALSE(fixture.owner->GetStencilComposite());
            // The list belongs to the fixture and outlives outer, so it is taken out before outer
            // goes at the end of this block.
            outer->RemoveLayer(fixture.list.get());
            continue;
        }
        fixture.stencil->SetOpacity(c.opacity);
        fixture.stencil->SetActive(c.active, kLayerActiveUser);
        ilTile tile(0, 0, 0, 100, 100, 1);
        qo::Reference<ilImage> shown = fixture.owner->GetStencilledImage(&tile, false, false, true);
        EXPECT_FALSE(fixture.owner->GetStencilComposite());
        // The very same image, not a copy of equal content: with nothing to apply, none is made.
        EXPECT_EQ(shown.get(), fixture.owner->GetImage());
    }
}

TEST(LayerStencilledImage, StencilLayersCombineAtTheirOpacities)
{
    StencilFixture fixture(ilTile(0, 0, 0, 40, 40, 1));
    fixture.stencil->SetOpacity(0.5f);
    // Overlaps the first stencil from x = 20 to 39. The samples at x = 5, 30 and 50 then lie under
    // the first only, under both and under the second only, and (80, 80) lies under neither.
    fixture.addStencil(ilTile(20, 0, 0, 40, 40, 1))->SetOpacity(0.5f);
    ilTile tile(0, 0, 0, 100, 100, 1);
    fixture.owner->GetStencilledImage(&tile, false, false, true);
    ilSmartImage* composite = fixture.owner->GetStencilComposite();
    ASSERT_TRUE(composite);
    // Half cover leaves 127; the overlap of two halves 255 - (128 + 127 x 128 / 255).
    EXPECT_NEAR(double(maskAt(composite, 5, 5)), 127.0, 1.0);
    // Two rounded multiplications go into this value, so it gets a wider tolerance than the single
    // covers.
    EXPECT_NEAR(double(maskAt(composite, 30, 5)), 63.0, 3.0);
    EXPECT_NEAR(double(maskAt(composite, 50, 5)), 127.0, 1.0);
    EXPECT_EQ(maskAt(composite, 80, 80), 255u);
}

TEST(LayerStencilledImage, OpacityAndStencilScaleTheColour)
{
    // stencil is the value painted into the layer's own stencil, where 255 stands for blank and is
    // not painted. factor is what each channel is multiplied by.
    struct Case { const char* name; float opacity; std::uint8_t stencil; bool sameImage; double factor; };
    const Case cases[] = {
        {"opaque with a blank stencil is the colour image", 1.0f, 255, true, 1.0},
        {"0.998 counts as opaque", 0.998f, 255, true, 1.0},
        {"half opacity scales by 128/255", 0.5f, 255, false, 128.0 / 255.0},
        {"a stencil of 64", 1.0f, 64, false, 64.0 / 255.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<Layer> layer = paintLayer();
        fillBox(layer->GetImage(), ilTile(0, 0, 0, 50, 50, 1), kColour);
        layer->SetOpacity(c.opacity);
        if (c.stencil != 255)
            fillBox(layer->GetStencil(), ilTile(0, 0, 0, 50, 50, 1), c.stencil);
        ilTile tile(0, 0, 0, 50, 50, 1);
        qo::Reference<ilImage> shown = layer->GetStencilledImage(&tile, false, false, true);
        EXPECT_EQ(shown.get() == layer->GetImage(), c.sameImage);
        // Worked out channel by channel, alpha included, because the pixels are premultiplied. At
        // half opacity 0xff4080c0 becomes 0x80204060: 0xc0 is 192, and 192 x 128 / 255 is 96.4, so
        // 0x60.
        std::uint32_t expected = 0;
        for (int ch = 0; ch < 4; ++ch)
            expected |= std::uint32_t(((kColour >> (8 * ch)) & 0xffu) * c.factor + 0.5) << (8 * ch);
        EXPECT_TRUE(pixelNear(pixelAt(shown.get(), 25, 25), expected, 1));
    }
}

TEST(LayerStencilledImage, MasksAndStencilLayersShowInTheirDisplayColours)
{
    struct Case { const char* name; bool mask; float opacity; std::uint32_t expected; };
    // Display opacity 0.5 for both; a stencil layer ignores its own opacity
    // for 0.5.  Value 255 in the layer: red x 0.5 x opacity, yellow x 0.25.
    const Case cases[] = {
        {"mask layer", true, 1.0f, 0x80000080u},
        {"mask layer at half opacity", true, 0.5f, 0x40000040u},
        {"stencil layer", false, 1.0f, 0x40004040u},
        {"stencil layer at half opacity", false, 0.5f, 0x40004040u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one of the two flags is set, so each case is either a mask layer or a stencil
        // layer.
        qo::Reference<Layer> layer(new Layer(colourImage(1).get(), nullptr, c.mask, !c.mask, LayerFlag::kNewLayer,
                                             0, 0));
        fillBox(layer->GetImage(), ilTile(0, 0, 0, 30, 30, 1), 0xffu);
        layer->SetOpacity(c.opacity);
        ilTile tile(0, 0, 0, 30, 30, 1);
        qo::Reference<ilImage> shown = layer->GetStencilledImage(&tile, false, false, true);
        // For the mask at half opacity, 255 x 0.5 x 0.5 is 63.75, which gives 0x40 in red and in
        // alpha. The tolerance of 1 allows for the rounding of each step.
        EXPECT_TRUE(pixelNear(pixelAt(shown.get(), 10, 10), c.expected, 1));
    }
}

TEST(LayerStencilledImage, AnImageHandedOutOutlivesLaterImagesAndLayers)
{
    // Declared outside the block, so at the checks this reference alone keeps the image; the
    // fixture and its layers are gone.
    qo::Reference<ilImage> kept;
    {
        StencilFixture fixture(ilTile(10, 10, 0, 20, 20, 1));
        fixture.owner->SetOpacity(0.5f);
        ilTile tile(0, 0, 0, 100, 100, 1);
        // The form that is given the stencil to use, here the layer's own.
        kept = fixture.owner->GetStencilledImage(&tile, fixture.owner->GetStencil(), true);
        // The stencil layer's own image and another layer's come after it.
        fixture.stencil->GetStencilledImage(&tile, false, false, true);
        qo::Reference<Layer> other = paintLayer();
        // A different opacity from the owner's, so if the two layers shared one buffer, the kept
        // pixels would change.
        other->SetOpacity(0.25f);
        other->GetStencilledImage(&tile, false, false, true);
    }
    ASSERT_TRUE(kept);
    // Both effects must still be in the kept image: the stencil stroke clears this pixel, and half
    // opacity scales the next one.
    EXPECT_EQ(pixelAt(kept.get(), 15, 15), 0u);
    EXPECT_TRUE(pixelNear(pixelAt(kept.get(), 50, 50), 0x80204060u, 1));
}

// Random premultiplied pixels over box: some transparent, the rest of any
// alpha; one channel gets random bytes.
void paintRandom(ilImage* image, const ilTile& box, std::mt19937& rng)
{
    std::vector<std::uint32_t> pixels(size_t(box.nx) * size_t(box.ny));
    const int channels = image->getNumChans();
    for (std::uint32_t& p : pixels) {
        // About a quarter of the pixels are forced to 0, so that fully transparent ones are sure
        // to take part; random bytes alone would seldom give them.
        const std::uint32_t alpha = rng() % 4 == 0 ? 0 : rng() % 256;
        p = channels == 1 ? alpha : alpha << 24;
        // A colour channel may not exceed the alpha of a premultiplied pixel. With an alpha of 100
        // each channel is drawn from 0 to 100.
        for (int c = 0; channels == 4 && c < 3; ++c)
            p |= (alpha ? std::uint32_t(rng() % (alpha + 1)) : 0u) << (8 * c);
    }
    if (channels == 1) {
        // With one channel each word holds just a value below 256, so narrowing it to a byte loses
        // nothing.
        std::vector<std::uint8_t> bytes(pixels.begin(), pixels.end());
        image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                            nullptr);
        return;
    }
    image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
}

std::vector<std::uint32_t> pixelsOf(ilImage* image, const ilTile& box)
{
    // One word for each pixel, so this suits images of four channels. The words are compared
    // whole, without a tolerance.
    std::vector<std::uint32_t> pixels(size_t(box.nx) * size_t(box.ny));
    image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
    return pixels;
}

// A target stencilled in place gives the bytes of the form that first copied
// the target from a view of itself, and is left alone exactly when the layer
// says it would be.
TEST(LayerStencilledImage, StencillingInPlaceGivesTheBytesOfCopyingFromAView)
{
    struct Case
    {
        const char* name;
        float opacity;
        ilTile stencilled;      // the layer's own stencil painted at random
        ilTile stencilLayer;    // painted by a stencil layer above
        bool wholeTarget;       // no tile: the target's bounds
        // Expected both as the layer's own answer and in the pixels: true means that the target
        // must come out as it went in.
        bool leaves;
    };
    // An empty box, which stands for no stencil painted or no stencil layer present.
    const ilTile none(0, 0, 0, 0, 0, 1);
    const Case cases[] = {
        {"opaque, nothing stencils it", 1.0f, none, none, false, true},
        {"0.998 counts as opaque", 0.998f, none, none, false, true},
        {"half opacity", 0.5f, none, none, false, false},
        {"half opacity over the target's bounds", 0.5f, none, none, true, false},
        {"a stencil inside the tile", 1.0f, ilTile(30, 30, 0, 80, 60, 1), none, false, false},
        {"a stencil outside the tile", 1.0f, ilTile(150, 150, 0, 20, 20, 1), none, false, true},
        {"a stencil layer over the tile", 1.0f, none, ilTile(10, 40, 0, 50, 50, 1), false, false},
        {"a stencil layer far from the tile", 1.0f, none, ilTile(170, 170, 0, 20, 20, 1), false, true},
        {"everything at once", 0.7f, ilTile(0, 0, 0, 90, 90, 1), ilTile(20, 20, 0, 30, 30, 1), false, false},
    };
    // Reaches beyond the tile, which covers x 5 to 104 and y 7 to 96, so a write outside the tile
    // shows in the comparison.
    const ilTile painted(0, 0, 0, 128, 128, 1);
    ilTile tile(5, 7, 0, 100, 90, 1);
    // A fixed seed gives the same pixels in every run, so a failing case can be repeated. The
    // generator carries on from case to case.
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StencilFixture fixture(c.stencilLayer);
        Layer* layer = fixture.owner;
        // The fixture always adds a stencil layer. Taking it out tests a layer with nothing above
        // it, not one with an empty stencil layer above.
        if (c.stencilLayer.isEmpty())
            fixture.list->RemoveLayer(fixture.stencil);
        layer->SetOpacity(c.opacity);
        if (!c.stencilled.isEmpty())
            paintRandom(layer->GetStencil(), c.stencilled, rng);
        // The stencil and the list were changed by hand above, so the composite is marked to be
        // made again before it is used.
        layer->SetStencilCompositeDirty(true);

        qo::Reference<ilSmartImage> target = colourImage();
        paintRandom(target.get(), painted, rng);
        const std::vector<std::uint32_t> before = pixelsOf(target.get(), painted);
        // Copied before any stencilling, so that both ways start from the same pixels.
        qo::Reference<ilSmartImage> copied = colourImage();
        copied->copyTile3D(0, 0, 0, 128, 128, 1, target.get(), 0, 0, 0, nullptr, 1);

        qo::Reference<PaintOps> painter(new PaintOps(target.get(), 1));
        // Asked before the drawing and with the same tile. A stencil that is painted, but only
        // outside the tile, must still answer true.
        EXPECT_EQ(layer->DoStencilLeavesPixels(tile, true), c.leaves);
        layer->DoStencil(c.wholeTarget ? nullptr : &tile, painter.get(), true);

        // The earlier form: the colour copied in from a view of the target,
        // then the stencil composite multiplied in.
        qo::Reference<PaintOps> reference(new PaintOps(copied.get(), 1));
        qo::Reference<ilSmartImage> view(new ilSmartImage(copied.get(), 0, 0, 0, -1));
        layer->ApplyStencil(c.wholeTarget ? nullptr : &tile, reference.get(), view.get(), layer->GetStencil(),
                            layer->GetCompositeOpacity(), false, false, layer->GetMaskDisplayColor(), 1.0f);
        // Null when no stencil layer shows; the result is then complete after the step above.
        if (ilSmartImage* composite = layer->GetStencilComposite()) {
            // Limited to the part of the drawn area where the composite has content. Outside it
            // the composite lets everything through, so multiplying there would change nothing.
            const ilTile covered(composite->getBounds(), c.wholeTarget ? layer->getLayerBounds(true) : tile);
            // Spreads the composite's single channel over all four, so that its value is also the
            // source alpha that the blend reads.
            const int channel0[4] = {0, 0, 0, 0};
            const ilConfig spread(ilUChar, ilInterleaved, 4, channel0, 0, ilSpaceOfImage, ilModelSameAsImage);
            // The source adds nothing and the target is multiplied by the source alpha: 0 clears a
            // pixel, 255 keeps it.
            reference->blend_func(kBlendZero, kBlendSrcAlpha);
            if (!covered.isEmpty())
                reference->rect_copy(covered.x, covered.y, covered.nx, covered.ny, composite, covered.x, covered.y,
                                     &spread, 1.0f, 1.0f);
        }
        const std::vector<std::uint32_t> ours = pixelsOf(target.get(), painted);
        EXPECT_EQ(ours, pixelsOf(copied.get(), painted));
        // Ties the layer's answer to the pixels in both directions: true with a changed pixel
        // fails, and so does false with none changed.
        EXPECT_EQ(ours == before, c.leaves);
    }
}

} // namespace
