// The stroke in progress reaches the layer through the generic blender; every
// merged pixel is held against the reference blender.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CompositeTestSupport.h"
#include "FakeHost.h"
#include "LayerPixelsSupport.h"
#include "ReferenceBlender.h"
#include "ilPageTileManager.h"

namespace {

// Premultiplied colour of varying alpha.
std::uint32_t layerPixel(int x, int y)
{
    // Alpha runs from 64 to 255, and the colour channels are fractions of it, so none exceeds
    // alpha, as premultiplied pixels require. At (1, 0) alpha is 64 + 13 = 77 and the other bytes
    // are 57, 38 and 19.
    const std::uint32_t a = 64 + std::uint32_t((x * 13 + y * 7) % 192);
    return a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | (a * std::uint32_t(x % 4) / 4);
}

std::uint32_t strokePixel(int x, int y)
{
    // The remainder is 0 to 199, so alpha stays between 56 and 255. The lowest byte equals alpha,
    // the most a premultiplied channel may hold.
    const std::uint32_t a = std::uint32_t(255 - (x * 5 + y * 11) % 200);
    return a << 24 | (a / 3) << 16 | (a * std::uint32_t(y % 3) / 3) << 8 | a;
}

std::uint8_t maskValue(int x, int y)
{
    // The values wrap at 256, so the mask holds anything from 0 (no stroke at all) to 255: 0 at
    // (0, 0), 254 at (3, 7).
    return std::uint8_t((x * 17 + y * 29) % 256);
}

// Fills pixel by pixel in the box's own coordinates, so the pattern function sees the same x and y
// that later reads use. The image has four channels, so a one-channel mask can't be made here.
qo::Reference<ilSmartImage> imageFrom(const ilTile& box, std::uint32_t (*pixel)(int, int))
{
    qo::Reference<ilSmartImage> image = colourImage(4);
    for (int y = box.y; y < box.y + box.ny; ++y)
        for (int x = box.x; x < box.x + box.nx; ++x)
            fillBox(image.get(), ilTile(x, y, 0, 1, 1, 1), pixel(x, y));
    return image;
}

class SubImage : public ::testing::Test
{
protected:
    // The layer lies at (10, 5) in the stack; its pixels fill 32 x 16 from
    // its origin, the stroke 24 x 12 from (4, 2) of the layer, the stroke's
    // mask the same box from (6, 3).
    void SetUp() override
    {
        m_layer = new Layer(imageFrom(m_box, layerPixel).get(), nullptr, false, false, LayerFlag::kNewLayer, 10, 5);
        m_stroke = imageFrom(ilTile(0, 0, 0, 24, 12, 1), strokePixel);
        m_mask = colourImage(1);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 24; ++x)
                fillBox(m_mask.get(), ilTile(x, y, 0, 1, 1, 1), maskValue(x, y));
    }

    // Both offsets are in layer coordinates; the layer's own place at (10, 5) plays no part in
    // them.
    void startStroke(npc::BlendMode mode, float opacity)
    {
        m_layer->setSubColorImage(m_stroke.get(), 4, 2);
        m_layer->setSubMaskImage(m_mask.get(), 6, 3);
        m_layer->setSubImageBlendMode(mode);
        m_layer->setSubImageOpacity(opacity);
    }

    // The layer pixel at (x, y) of layer coordinates with the stroke merged.
    std::uint32_t expected(npc::BlendMode mode, float opacity, int x, int y) const
    {
        // Outside the overlap of stroke and mask, x 6 to 27 and y 3 to 13, the layer pixel must
        // come through as it is. Inside, each image is read in its own coordinates: layer pixel
        // (10, 8) takes stroke pixel (6, 6) and mask pixel (4, 5), whose value is 68 + 145 = 213.
        const std::uint32_t under = layerPixel(x, y);
        const bool inStroke = x >= 4 && x < 28 && y >= 2 && y < 14;
        const bool inMask = x >= 6 && x < 30 && y >= 3 && y < 15;
        if (!inStroke || !inMask)
            return under;
        return ReferenceBlender::blendPixel(mode, strokePixel(x - 4, y - 2), under, opacity, maskValue(x - 6, y - 3));
    }

    // With alphaKept only the alpha bytes are compared, exactly, and worst stays 0; a test that
    // cares about the colours has to look at them itself. A failed ASSERT leaves just this helper,
    // and the calling test goes on.
    void expectMerged(ilImage* image, npc::BlendMode mode, float opacity, bool alphaKept)
    {
        // The largest distance is collected and judged once after the loops, so a wrong blend
        // gives one failure instead of hundreds.
        int worst = 0;
        for (int y = m_box.y; y < m_box.y + m_box.ny; ++y) {
            for (int x = m_box.x; x < m_box.x + m_box.nx; ++x) {
                const std::uint32_t got = pixelAt(image, x, y);
                if (alphaKept)
                    ASSERT_EQ(got >> 24, layerPixel(x, y) >> 24) << "alpha at " << x << ", " << y;
                else
                    worst = std::max(worst, channelDistance(got, expected(mode, opacity, x, y)));
            }
        }
        EXPECT_LE(worst, kBlendTolerance);
    }

    void expectUnchanged(ilImage* image)
    {
        for (int y = m_box.y; y < m_box.y + m_box.ny; ++y)
            for (int x = m_box.x; x < m_box.x + m_box.nx; ++x)
                ASSERT_EQ(pixelAt(image, x, y), layerPixel(x, y)) << x << ", " << y;
    }

    // Declared first, so it is built before the layer and images and destroyed after them.
    FakeHost host;
    const ilTile m_box{0, 0, 0, 32, 16, 1};
    qo::Reference<Layer> m_layer;
    qo::Reference<ilSmartImage> m_stroke;
    qo::Reference<ilSmartImage> m_mask;
};

TEST_F(SubImage, MergedViewsFollowModeAndOpacity)
{
    // The field as is the mode handed to the reference blender. It differs from mode only in the
    // last row, where the layer has to fall back to normal.
    struct Case { const char* name; npc::BlendMode mode; float opacity; npc::BlendMode as; };
    const Case cases[] = {
        {"normal", npc::eBlendNormal, 1.0f, npc::eBlendNormal},
        {"normal at a half", npc::eBlendNormal, 0.5f, npc::eBlendNormal},
        {"multiply", npc::eBlendMultiply, 1.0f, npc::eBlendMultiply},
        {"screen at 0.3", npc::eBlendScreen, 0.3f, npc::eBlendScreen},
        {"a number no blender has merges as normal", npc::BlendMode(99), 0.75f, npc::eBlendNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once; it is run again because mergeSubImage at the
        // end of a round writes into the layer, and the next case needs the original pixels.
        SetUp();
        startStroke(c.mode, c.opacity);
        // The tile is given in stack coordinates, the view is the layer's.
        qo::Reference<ilSmartImage> view = m_layer->getSubMergedImage(ilTile(10, 5, 0, 32, 16, 1));
        expectMerged(view.get(), c.as, c.opacity, false);

        ilPageTileManager stackTiles;
        stackTiles.appendTile(ilTile(10, 5, 0, 32, 16, 1));
        stackTiles.forceSyncPagsAndTiles();
        qo::Reference<ilSmartImage> placed = m_layer->getSubMergedImage(stackTiles);
        expectMerged(placed.get(), c.as, c.opacity, false);
        // Asking for a merged view must leave the layer's own pixels alone. This has to be checked
        // before mergeSubImage, which changes them in place.
        expectUnchanged(m_layer->GetImage());

        // Merging takes layer coordinates, so the same area that was (10, 5) above starts at (0,
        // 0) here.
        ilPageTileManager layerTiles;
        layerTiles.appendTile(m_box);
        layerTiles.forceSyncPagsAndTiles();
        m_layer->mergeSubImage(layerTiles);
        expectMerged(m_layer->GetImage(), c.as, c.opacity, false);
        EXPECT_EQ(m_layer->getSubColorImage(), m_stroke.get()) << "the sub-images stay";
    }
}

TEST_F(SubImage, ChannelLockKeepsTheLayersAlpha)
{
    startStroke(npc::eBlendNormal, 1.0f);
    m_layer->SetChannelLock(1);
    expectMerged(m_layer->getSubMergedImage(ilTile(10, 5, 0, 32, 16, 1)).get(), npc::eBlendNormal, 1, true);
    ilPageTileManager tiles;
    tiles.appendTile(m_box);
    tiles.forceSyncPagsAndTiles();
    m_layer->mergeSubImage(tiles);
    expectMerged(m_layer->GetImage(), npc::eBlendNormal, 1, true);
    // Pixel (10, 8) lies under both stroke and mask, with mask value 213. Its alpha has just been
    // found equal, so a difference can only come from the colour channels.
    EXPECT_NE(pixelAt(m_layer->GetImage(), 10, 8), layerPixel(10, 8)) << "the colours did change";
}

TEST_F(SubImage, WithoutAStrokeNothingChanges)
{
    ilPageTileManager tiles;
    tiles.appendTile(m_box);
    tiles.forceSyncPagsAndTiles();
    // With no stroke set the view is still an image, not null, and shows the plain layer.
    qo::Reference<ilSmartImage> view = m_layer->getSubMergedImage(ilTile(10, 5, 0, 32, 16, 1));
    ASSERT_NE(view, nullptr);
    expectUnchanged(view.get());
    // Read as stack coordinates, this box covers layer x from -10 to 21 and y from -5 to 10, yet
    // the view is checked over the full 32 x 16 pixels.
    expectUnchanged(m_layer->getSubMergedImage(tiles).get());
    m_layer->mergeSubImage(tiles);
    expectUnchanged(m_layer->GetImage());

    startStroke(npc::eBlendNormal, 1.0f);
    // Taking away the colour image alone ends the stroke: mask, mode and opacity are still set,
    // and merging must do nothing.
    m_layer->setSubColorImage(nullptr, 0, 0);
    m_layer->mergeSubImage(tiles);
    expectUnchanged(m_layer->GetImage());
}

TEST_F(SubImage, CopiesShareTheStrokeAndBoundsCountIt)
{
    startStroke(npc::eBlendMultiply, 0.5f);
    qo::Reference<Layer> copy = m_layer->Clone();
    // Pointer equality is meant: the clone refers to the same stroke and mask images, so painting
    // into them shows through both layers.
    EXPECT_EQ(copy->getSubColorImage(), m_stroke.get());
    EXPECT_EQ(copy->getSubMaskImage(), m_mask.get());
    EXPECT_EQ(copy->getSubImageBlendMode(), npc::eBlendMultiply);
    EXPECT_EQ(copy->getSubImageOpacity(), 0.5f);

    // The stroke's own box counts, not moved by where it lies.
    fillBox(m_stroke.get(), ilTile(100, 200, 0, 10, 10, 1), 0xffffffffu);
    // The new box ends at 100 + 10 and 200 + 10. Had the stroke's offset of (4, 2) been added, the
    // edges would be 114 and 212.
    const ilTile bounds = m_layer->getLayerBounds(true);
    EXPECT_EQ(bounds.x + bounds.nx, 110);
    EXPECT_EQ(bounds.y + bounds.ny, 210);
}

} // namespace
