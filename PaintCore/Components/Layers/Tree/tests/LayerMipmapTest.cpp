/*
 * Checks the chain of reduced images that a layer keeps for drawing at small scales: how many
 * levels it has, where their pixels lie, which level serves a given scale and when a second build
 * is skipped. The first tests drive a LayerMipmapImages directly, with a plain image and a change
 * count given by hand. The later ones go through BuildMipmapImages of a layer or group, where the
 * source is what the layer shows and the count is its own. Level 0 holds no image and stands for
 * the source at scale 1, so a chain of one level means that nothing was halved.
 */
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LayerMipmapImages.h"
#include "LayerPixelsSupport.h"
#include "ilPageTileManager.h"

#include <string>

namespace {

// The image starts without content, so the painted box becomes its bounds, and the level counts
// follow from those bounds.
qo::Reference<ilSmartImage> solid(const ilTile& box, std::uint32_t colour = 0xff336699u)
{
    qo::Reference<ilSmartImage> image = colourImage(4);
    fillBox(image.get(), box, colour);
    return image;
}

class Mipmaps : public ::testing::Test
{
protected:
    // Declared before m_mipmaps, so the host is there when the levels are made and goes only after
    // they are gone.
    FakeHost host;
    LayerMipmapImages m_mipmaps;
};

TEST_F(Mipmaps, LevelsHalveDownTo128By128)
{
    struct Case { const char* name; ilTile box; int levels; float firstScale; };
    // 1024 x 512 gives 512 x 256, 256 x 128 and 128 x 64. The middle one still has 32768 pixels,
    // more than 128 x 128, so one more halving follows. 7680 wide must shrink by four to fit 1920,
    // which gives 1920 x 50, then 960 x 25, then a last level 480 wide.
    const Case cases[] = {
        {"128 x 128 has only level 0", ilTile(0, 0, 0, 128, 128, 1), 1, 1.0f},
        {"129 x 128 has one more", ilTile(0, 0, 0, 129, 128, 1), 2, 0.5f},
        {"1024 x 512 halves three times", ilTile(0, 0, 0, 1024, 512, 1), 4, 0.5f},
        // The first level is at most the display (1920 x 1280) and half the source.
        {"wider than twice the display", ilTile(0, 0, 0, 7680, 200, 1), 4, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilSmartImage> image = solid(c.box);
        // One m_mipmaps serves every case with the same count and no force, so each build after
        // the first goes ahead because the source has other bounds than the one before.
        ASSERT_TRUE(m_mipmaps.Build(image.get(), 1, false));
        ASSERT_EQ(m_mipmaps.GetLevelCount(), c.levels);
        EXPECT_EQ(m_mipmaps.GetLevel(0).image, nullptr) << "level 0 is the source itself";
        EXPECT_EQ(m_mipmaps.GetLevel(0).scale, 1.0f);
        if (c.levels < 2)
            continue;
        EXPECT_FLOAT_EQ(m_mipmaps.GetLevel(1).scale, c.firstScale);
        for (int i = 1; i < c.levels; ++i) {
            const ilTile level = m_mipmaps.GetLevel(i).image->getBounds();
            EXPECT_LE(level.nx, 1920);
            // The extra 1 allows for an odd width that is rounded up: 129 / 2 is 64 in integers,
            // and a level 65 wide is still accepted.
            EXPECT_LE(level.nx, c.box.nx / 2 + 1);
            const bool last = i + 1 == c.levels;
            // Halving stops at the first level that is small enough, so the last level must be
            // within the limit and each level before it must be above it.
            EXPECT_EQ(level.volume() <= LayerMipmapImages::kSmallestLevelPixels, last) << "level " << i;
            if (i > 1) {
                EXPECT_FLOAT_EQ(m_mipmaps.GetLevel(i).scale, m_mipmaps.GetLevel(i - 1).scale / 2);
            }
        }
        EXPECT_EQ(pixelAt(m_mipmaps.GetLevel(1).image.get(), 10, 10), 0xff336699u) << "the colour is kept";
    }
}

// A level's coordinates are the source's times the level's scale.
TEST_F(Mipmaps, LevelsLieWhereTheScalePutsTheSource)
{
    // The content starts away from the origin, so a level that is scaled but placed at 0, 0 fails
    // here.
    qo::Reference<ilSmartImage> image = colourImage(4);
    paintPattern(image.get(), ilTile(256, 130, 0, 1024, 512, 1));
    ASSERT_TRUE(m_mipmaps.Build(image.get(), 1, false));
    ASSERT_EQ(m_mipmaps.GetLevelCount(), 4);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LayerMipmapImages::LayerMipmapItem& level = m_mipmaps.GetLevel(i);
        // Level i is the source divided by 2 to the power i. This holds because half of 1024 is
        // already below the display width, so the first level is a plain half.
        const int step = 1 << i;
        const ilTile bounds = level.image->getBounds();
        // Only x and the width divide evenly at every level. The top edge does not: 130 / 4 is
        // 32.5, so it depends on the rounding and is not compared.
        EXPECT_EQ(bounds.x, 256 / step);
        EXPECT_EQ(bounds.nx, 1024 / step);
        // The outermost pixels are left out, as they may mix with the empty surroundings. Steps of
        // 13 and 17 keep the number of samples low without following the halving.
        for (int y = bounds.y + 1; y < bounds.y + bounds.ny - 1; y += 13) {
            for (int x = bounds.x + 1; x < bounds.x + bounds.nx - 1; x += 17) {
                // The nearest source pixel, or its neighbour at the rounding.
                const std::uint32_t got = pixelAt(level.image.get(), x, y);
                bool near = false;
                // Any source pixel within one step is accepted. At level 2 the step is 4, so pixel
                // (70, 40) may show any source pixel from (276, 156) to (284, 164).
                for (int dy = -step; dy <= step && !near; ++dy)
                    for (int dx = -step; dx <= step && !near; ++dx)
                        near = got == patternAt(x * step + dx, y * step + dy);
                ASSERT_TRUE(near) << x << ", " << y;
            }
        }
    }
}

TEST_F(Mipmaps, NearImageChoosesTheLevelBelow)
{
    qo::Reference<ilSmartImage> image = solid(ilTile(0, 0, 0, 512, 256, 1));
    float levelScale = -1;
    EXPECT_EQ(m_mipmaps.GetNearImage(0.5f, levelScale), nullptr) << "no levels";
    m_mipmaps.Build(image.get(), 1, false);
    // 512 x 256 gives levels at 1, 0.5 and 0.25, which are the scales the cases below choose from.
    ASSERT_EQ(m_mipmaps.GetLevelCount(), 3);
    struct Case { const char* name; float scale; int level; };
    // The choice is not simply the nearest scale: 0.7 lies closer to 0.5 than to 1.0 and still
    // takes the source. A scale beyond either end of the chain takes the level at that end.
    const Case cases[] = {
        {"0.6 takes the half", 0.6f, 1},
        {"0.7 takes the source", 0.7f, 0},
        {"2.0 takes the source", 2.0f, 0},
        {"exactly a level", 0.25f, 2},
        {"below the smallest level", 0.01f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilSmartImage> near = m_mipmaps.GetNearImage(c.scale, levelScale);
        // When the source is chosen the image is null, just as it is with no levels at all. The
        // caller learns from the scale of 1.0 that it has to draw the source.
        EXPECT_EQ(near, m_mipmaps.GetLevel(c.level).image);
        EXPECT_EQ(levelScale, m_mipmaps.GetLevel(c.level).scale);
    }
}

TEST_F(Mipmaps, RebuildOnlyOnAChange)
{
    qo::Reference<ilSmartImage> image = solid(ilTile(0, 0, 0, 300, 300, 1));
    EXPECT_FALSE(m_mipmaps.NeedRebuild(nullptr, 5));
    EXPECT_TRUE(m_mipmaps.NeedRebuild(image.get(), 0)) << "no levels";
    // Forcing does not help when there is no source, and the failed build leaves the chain empty
    // for the next step.
    EXPECT_FALSE(m_mipmaps.Build(nullptr, 5, true));
    ASSERT_TRUE(m_mipmaps.Build(image.get(), 5, false));
    // Holding a reference keeps the first image alive, so a rebuilt level cannot get the same
    // address and pass for the old one.
    const qo::Reference<ilSmartImage> first = m_mipmaps.GetLevel(1).image;
    EXPECT_FALSE(m_mipmaps.Build(image.get(), 5, false)) << "nothing changed";
    EXPECT_EQ(m_mipmaps.GetLevel(1).image, first);
    // The count has to rise, not just differ: 4 after 5 is taken as nothing new.
    EXPECT_FALSE(m_mipmaps.Build(image.get(), 4, false)) << "an older count";
    EXPECT_TRUE(m_mipmaps.Build(image.get(), 5, true)) << "forced";
    EXPECT_TRUE(m_mipmaps.Build(image.get(), 6, false)) << "a larger count";
    // The box reaches from x = 290 to 330, past the old edge at 300. The count stays at 6, so the
    // changed bounds alone ask for the rebuild.
    fillBox(image.get(), ilTile(290, 0, 0, 40, 10, 1), 0xffffffffu);
    EXPECT_TRUE(m_mipmaps.NeedRebuild(image.get(), 6)) << "other bounds";

    // Clearing also forgets the bounds and the count, so the next build is judged as if none had
    // been made.
    m_mipmaps.Clear();
    EXPECT_EQ(m_mipmaps.GetLevelCount(), 0);
    EXPECT_EQ(m_mipmaps.GetSourceBounds(), ilTile(0, 0, 0, 0, 0, 1));
    EXPECT_EQ(m_mipmaps.GetSourceChangeCount(), 0u);
}

TEST_F(Mipmaps, ALayerBuildsFromItsImageUntilItChanges)
{
    qo::Reference<Layer> layer = paintLayer();
    fillBox(layer->GetImage(), ilTile(0, 0, 0, 400, 200, 1), 0xff102030u);
    layer->BuildMipmapImages(false);
    ASSERT_EQ(layer->GetMipmapImages().GetLevelCount(), 3);
    // Kept by reference for the comparisons below, so that the address stays taken even after a
    // rebuild drops the image.
    const qo::Reference<ilSmartImage> level = layer->GetMipmapImages().GetLevel(1).image;
    layer->BuildMipmapImages(false);
    EXPECT_EQ(layer->GetMipmapImages().GetLevel(1).image, level) << "no rebuild without a change";
    // Raises the change count without touching a pixel, which shows that the count decides and not
    // the content.
    layer->SetThumbnailDirty();
    layer->BuildMipmapImages(false);
    EXPECT_NE(layer->GetMipmapImages().GetLevel(1).image, level) << "the change count rose";
    layer->ClearMipmapImages();
    EXPECT_EQ(layer->GetMipmapImages().GetLevelCount(), 0);
}

} // namespace

namespace {

// The levels show what the layer shows: its opacity and its stencil.
TEST_F(Mipmaps, ALayerBuildsFromItsStencilledImage)
{
    // at10 is the pixel expected at (10, 10) of level 1, which shows (20, 20) of the layer and so
    // lies in the hidden 64 x 64 corner. cached tells whether the layer had to make a stencilled
    // image first.
    struct Case { const char* name; float opacity; bool stencilled; std::uint32_t at10; bool cached; };
    const Case cases[] = {
        {"opaque, no stencil: the colour image", 1.0f, false, 0xff204080u, false},
        {"half opacity", 0.5f, false, scaledBy(0xff204080u, 128), true},
        {"stencil hides a corner", 1.0f, true, 0u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<Layer> layer = paintLayer();
        fillBox(layer->GetImage(), ilTile(0, 0, 0, 400, 200, 1), 0xff204080u);
        layer->SetOpacity(c.opacity);
        if (c.stencilled)
            fillBox(layer->GetStencil(), ilTile(0, 0, 0, 64, 64, 1), 0u);
        layer->BuildMipmapImages(false);
        ASSERT_EQ(layer->GetMipmapImages().GetLevelCount(), 3);
        // An opaque layer with a blank stencil uses its colour image as the source, so no
        // stencilled copy may appear.
        EXPECT_EQ(layer->GetStencilledImageCache() != nullptr, c.cached);
        EXPECT_EQ(pixelAt(layer->GetMipmapImages().GetLevel(1).image.get(), 10, 10), c.at10);
        // (150, 80) at half scale is (300, 160) in the layer, well outside the hidden corner, so
        // there a stencil must change nothing.
        EXPECT_EQ(pixelAt(layer->GetMipmapImages().GetLevel(1).image.get(), 150, 80), c.stencilled ? 0xff204080u
                                                                                                      : c.at10);
    }
}

// Fault: a group composited its dirty tiles while reading them from the very
// list it empties.  A group's levels show its children's composite.
TEST_F(Mipmaps, AGroupBuildsFromItsCompositeOfWhatIsDirty)
{
    qo::Reference<LayerGroup> made = group("G");
    // Needed for the group to have a composite; without this line it would behave like the
    // pass-through group further down.
    made->SetLayerBlendMode(kPSDBlendNormal);
    qo::Reference<Layer> child = paintLayer();
    fillBox(child->GetImage(), ilTile(0, 0, 0, 400, 200, 1), 0xff0000ffu);
    // Moves the child's content to x 20 to 419 and y 10 to 209 in the group. The two pixels
    // checked after the build lie near the first corner and on the last one.
    child->SetOffset(20, 10);
    made->AddLayer(child.get(), -2, made->GetLastChild(), true);
    made->BuildMipmapImages(false);
    EXPECT_FALSE(made->IsFullRecomposite());
    EXPECT_EQ(pixelAt(made->GetImage(), 25, 15), 0xff0000ffu) << "made afresh over the children's content";
    EXPECT_EQ(pixelAt(made->GetImage(), 419, 209), 0xff0000ffu);
    ASSERT_EQ(made->GetMipmapImages().GetLevelCount(), 3);
    EXPECT_EQ(pixelAt(made->GetMipmapImages().GetLevel(1).image.get(), 100, 50), 0xff0000ffu);

    fillBox(child->GetImage(), ilTile(100, 50, 0, 100, 100, 1), 0xff00ff00u);
    ilPageTileManager dirty;
    // The same box as the fill above, moved by the child's offset: (100, 50) in the child is (120,
    // 60) in the group.
    dirty.appendTile(ilTile(120, 60, 0, 100, 100, 1));
    dirty.forceSyncPagsAndTiles();
    child->OnChanged(dirty, true);
    ASSERT_FALSE(made->DirtyTiles().isEmpty());
    made->BuildMipmapImages(false);
    EXPECT_TRUE(made->DirtyTiles().isEmpty());
    EXPECT_EQ(pixelAt(made->GetImage(), 150, 100), 0xff00ff00u);
    EXPECT_EQ(pixelAt(made->GetImage(), 300, 100), 0xff0000ffu) << "the rest kept";
    // (75, 50) at half scale is (150, 100) in the group, the pixel just checked. The group's new
    // composite must therefore have reached its levels without a forced build.
    EXPECT_EQ(pixelAt(made->GetMipmapImages().GetLevel(1).image.get(), 75, 50), 0xff00ff00u) << "rebuilt";

    // Keeps the blend mode that it was made with. It gets no level at all, not even level 0,
    // although its child has content.
    qo::Reference<LayerGroup> passThrough = group("P");
    qo::Reference<Layer> inner = paintLayer();
    fillBox(inner->GetImage(), ilTile(0, 0, 0, 400, 200, 1), 0xff0000ffu);
    passThrough->AddLayer(inner.get(), -2, passThrough->GetLastChild(), true);
    passThrough->BuildMipmapImages(false);
    EXPECT_EQ(passThrough->GetMipmapImages().GetLevelCount(), 0) << "no composite of its own";

    // Unlike the pass-through group, an empty group with its own composite does build, and ends
    // with level 0 alone.
    qo::Reference<LayerGroup> empty = group("E");
    empty->SetLayerBlendMode(kPSDBlendNormal);
    empty->BuildMipmapImages(false);
    EXPECT_EQ(empty->GetMipmapImages().GetLevelCount(), 1) << "nothing to halve";
}

} // namespace
