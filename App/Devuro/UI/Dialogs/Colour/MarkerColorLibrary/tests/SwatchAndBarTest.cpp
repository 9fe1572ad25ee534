/*
 * Draws marker swatches and the colour family bar on small in-memory pictures and compares single
 * pixels with values worked out by hand. Pictures come from solidPicture or from a MarkerResources
 * object, which a test fills before it builds the generator or bar that asks for them. The
 * generator tests cover blending, pictures of unequal size and the choice of label file. The bar
 * tests follow one geometry through drawing, hot spots, clicks and the hover pointer, so a change
 * of segment width shows in several of them.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageBlender.h"
#include "MarkerTestSupport.h"
#include "TpBrushIconOverlay.h"
#include "TpColor.h"
#include "TpTavixColorBar.h"
#include "TpTavixImageIconGenerator.h"

namespace {

// Red takes the lowest byte and alpha the highest, so word(1, 2, 3, 0) is 0x00030201. Each part
// must lie in 0 to 255, or it would spill into its neighbour's byte.
uint32_t word(int r, int g, int b, int a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

} // namespace

// The colour is weighted by the mask and by what the base leaves open, rounded down, then added to
// the base. With a full mask and base alpha 128, red gives 200 * 127 / 255 = 99; over grey 100
// that makes 199, and over 200 the sum 299 is held to 255. The base's own bytes are added
// unscaled, as for premultiplied colour.
TEST(SwatchGenerator, TheColourGoesBehindTheBaseWhereTheMaskCoversIt)
{
    // Colour bytes 200, 10, 0 under one pixel of base (c, c, c, a), mask alpha m.
    struct Case { const char* name; int m, a, c; uint32_t pixel; };
    const Case cases[] = {
        {"full mask, half base", 255, 128, 0, word(99, 4, 0, 255)},
        {"full mask, half base over grey", 255, 128, 100, word(199, 104, 100, 255)},
        {"held to 255", 255, 128, 200, word(255, 204, 200, 255)},
        {"half mask, empty base", 128, 0, 0, word(100, 5, 0, 128)},
        {"no mask", 0, 0, 0, word(0, 0, 0, 0)},
        {"opaque base hides it", 255, 255, 7, word(7, 7, 7, 255)},
    };
    for (const Case& c : cases) {
        qo::Reference<ilVQMemoryImg> picture = solidPicture(1, 1, word(c.c, c.c, c.c, c.a));
        qo::Reference<ilVQMemoryImg> mask = solidPicture(1, 1, word(0, 0, 0, c.m));
        ASSERT_TRUE(TpTavixImageIconGenerator::layColourBehind(*picture, *mask, word(200, 10, 0, 255))) << c.name;
        EXPECT_EQ(pixelAt(picture.get(), 0, 0), c.pixel) << c.name;
    }
}

TEST(SwatchGenerator, AMaskOfAnotherSizeLeavesTheBaseAlone)
{
    MarkerResources resources;
    // At scale 2 the mask fell back to its plain picture, the base did not.
    resources.setImage("mask.png", solidPicture(32, 32, word(0, 0, 0, 255)));
    // Alpha 0 leaves this base fully open, so any colour laid behind it would show in the pixel
    // compared below. The 32 by 32 mask has no partner for it at 64 by 64, and the base has to
    // come back unchanged rather than as null.
    resources.setImage("base@2x.png", solidPicture(64, 64, word(1, 2, 3, 0)));
    TpTavixImageIconGenerator generator(qoString::IString(L"mask.png"), qoString::IString(L"base.png"),
                                        qoString::IString(L"base.png"), qoString::IString(L"base.png"), 2);
    qo::Reference<ilVQMemoryImg> swatch = generator.getNormalImage(word(200, 10, 0, 255), qoString::IString());
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->getSize(), ilSize(64, 64, 1, 4));
    EXPECT_EQ(pixelAt(swatch.get(), 63, 63), word(1, 2, 3, 0));
}

// The number becomes part of a file name, so one with a dot or slash must lead to no request at
// all. The mask's width picks the variant: 32 asks for the plain label, 46 for the one ending in
// _large.
TEST(SwatchGenerator, OnlyAPlainMarkerNumberNamesALabel)
{
    struct Case { const char* name; const wchar_t* number; int maskWidth; const char* asked; };
    const Case cases[] = {
        {"a marker number", L"B02", 32, "tavix_color_B02.png"},
        {"the large preview", L"B02", 46, "tavix_color_B02_large.png"},
        {"dashes and underscores", L"R-0_5", 32, "tavix_color_R-0_5.png"},
        {"a path from the user's file", L"../x", 32, nullptr},
        {"a folder", L"a/b", 32, nullptr},
        {"no number", L"", 32, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerResources resources;
        // Only this label exists. The other accepted names are asked for but not found, and the
        // swatch then shows the bare colour instead of failing.
        resources.setImage("tavix_color_B02.png", solidPicture(4, 4, word(0, 0, 255, 255)));
        qo::Reference<ilVQMemoryImg> mask = solidPicture(c.maskWidth, 4, word(0, 0, 0, 255));
        qo::Reference<ilVQMemoryImg> base = solidPicture(c.maskWidth, 4, 0);
        // The generator gets pictures here, not names, so imagesAsked() holds nothing but label
        // requests.
        TpTavixImageIconGenerator generator(mask.get(), base.get(), base.get(), base.get(), 1);
        qo::Reference<ilVQMemoryImg> swatch = generator.getPressedImage(word(255, 0, 0, 255), qoString::IString(c.number));
        ASSERT_TRUE(swatch);
        EXPECT_EQ(resources.imagesAsked(), c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
        if (c.asked && std::string(c.asked) == "tavix_color_B02.png")
            EXPECT_EQ(pixelAt(swatch.get(), 1, 1), word(0, 0, 255, 255)) << "the label over the colour";
        else
            EXPECT_EQ(pixelAt(swatch.get(), 1, 1), word(255, 0, 0, 255));
    }
}

TEST(ColourBar, ThreeFamiliesOn138UnitsGiveEqualSegmentsAndAClickPicksOne)
{
    const qo::vector<PaintColor> colours{PaintColor(1, 0, 0, 1), PaintColor(0, 1, 0, 1), PaintColor(0, 0, 1, 1)};
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        MarkerResources resources;
        TpBrushTablet owner(1, 0, 100, 32, 32, 4, 4, 0, TpBrushTablet::kArrowCentred);
        TpTavixColorBar bar(138, 11, colours, &owner, -1, false, scale);
        ASSERT_NE(bar.overlay(), nullptr);
        ilVQMemoryImg* picture = bar.overlay()->GetImage(TpBrushIconOverlay::kNormal);
        EXPECT_EQ(picture->getSize(), ilSize(138 * scale, 11 * scale, 1, 4));
        struct Column { int unit; int colour; };
        // 138 / 3 gives 46 units a segment: unit 45 is the last of the first colour, 46 the first
        // of the second and 92 the first of the third. At scale 2 unit 46 is sampled at pixel
        // column 92.
        for (const Column& c : {Column{0, 0}, Column{45, 0}, Column{46, 1}, Column{91, 1}, Column{92, 2}})
            EXPECT_EQ(pixelAt(picture, c.unit * scale, 0), TpColor::GetPackedForBlender(colours[c.colour])) << c.unit;
        EXPECT_EQ(pixelAt(picture, 138 * scale - 1, 11 * scale - 1), TpColor::GetPackedForBlender(colours[2]))
            << "the last segment reaches the right edge";

        // The position has to be set before the hot spots are built from it. The bar then covers y
        // 50 to 60 and starts 4 units in, so the point (73, 55) lies in its middle. The id found
        // there is the one isColorBarSelected accepts.
        bar.setPosition(0, 50);
        bar.resetHotSpots(nullptr);
        EXPECT_EQ(owner.getHotSpotId(4 + 69, 55), static_cast<int>(0xFFFFA0 + 2));
        EXPECT_TRUE(bar.isColorBarSelected(0xFFFFA2));
        EXPECT_FALSE(bar.isColorBarSelected(0xFFFFA0));
    }
    MarkerResources resources;
    TpTavixColorBar bar(138, 11, colours, nullptr, -1, false, 1);
    struct Click { int x, family; };
    // Clicks count from 4 units left of the bar: (49 - 4) / 46 is 0, (50 - 4) / 46 is 1 and (141 -
    // 4) / 46 is 2. No owner tablet is needed for this.
    for (const Click& c : {Click{5, 0}, Click{49, 0}, Click{50, 1}, Click{96, 2}, Click{141, 2}})
        EXPECT_EQ(bar.getSelectColorBarIndex(c.x), c.family) << c.x;
}

// An empty colour list must not lead to a division by the number of families. Each call still has
// a defined result: no overlay, index -1, no hot spot, and a target that stays blank after render.
TEST(ColourBar, WithoutFamiliesThereIsNoBar)
{
    MarkerResources resources;
    TpBrushTablet owner(1, 0, 100, 32, 32, 4, 4, 0, TpBrushTablet::kArrowCentred);
    TpTavixColorBar bar(138, 11, qo::vector<PaintColor>(), &owner, 0, false, 1);
    EXPECT_EQ(bar.overlay(), nullptr);
    EXPECT_EQ(bar.getSelectColorBarIndex(50), -1);
    EXPECT_FALSE(bar.isColorBarSelected(0xFFFFA2));
    bar.setPosition(0, 50);
    bar.resetHotSpots(nullptr);
    EXPECT_EQ(owner.getHotSpotId(50, 55), -1);
    qo::Reference<ilVQMemoryImg> target = solidPicture(146, 100, 0);
    qo::Reference<ImageBlender> blender(new ImageBlender(target.get()));
    bar.render(4, 50, blender.get(), target.get());
    EXPECT_EQ(pixelAt(target.get(), 50, 55), 0u);
}

TEST(ColourBar, ThePointerFramesTheHoveredSegment)
{
    MarkerResources resources;
    const uint32_t frame = word(9, 9, 9, 255);
    resources.setImage("Pointer_left.png", solidPicture(2, 15, frame));
    resources.setImage("Pointer_center.png", solidPicture(1, 15, frame));
    resources.setImage("Pointer_right.png", solidPicture(2, 15, frame));
    const qo::vector<PaintColor> colours{PaintColor(1, 0, 0, 1), PaintColor(0, 1, 0, 1), PaintColor(0, 0, 1, 1)};
    // The fifth argument, 1, makes the middle segment the hovered one; the bars above pass -1 and
    // get no frame tested.
    TpTavixColorBar bar(138, 11, colours, nullptr, 1, false, 1);
    ASSERT_NE(bar.pointerImage(), nullptr);
    EXPECT_EQ(bar.pointerImage()->getSize().x, 2 + 2 + 46) << "one centre piece per unit of a segment";
    qo::Reference<ilVQMemoryImg> target = solidPicture(146, 40, 0);
    qo::Reference<ImageBlender> blender(new ImageBlender(target.get()));
    blender->SetBlendFunc(ImageBlender::kOver);
    bar.render(4, 20, blender.get(), target.get());
    // The pointer is 50 by 15 and covers x 46 to 95 and y 16 to 30. The hovered segment covers x
    // 50 to 95 and y 20 to 30, so the frame overhangs at the left and top, and the pixel at 45 is
    // the first one outside it.
    EXPECT_EQ(pixelAt(target.get(), 46, 16), frame) << "from (x - 4 + 46, y - 4)";
    EXPECT_EQ(pixelAt(target.get(), 45, 16), 0u);
    EXPECT_EQ(pixelAt(target.get(), 4, 20), TpColor::GetPackedForBlender(colours[0]));
}
