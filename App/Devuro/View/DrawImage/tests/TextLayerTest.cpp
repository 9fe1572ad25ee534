/*
 * Checks how text runs become lines, at what scale they are drawn and what then stands in a layer
 * of the engine. The layout tests compare whole layouts with single pieces measured by widthOf, so
 * the expected widths come from the same fonts as the results and hold on other installations. The
 * layer tests share the engine's global PaintCore, so their fixture adds a layer stack before each
 * test and resets the engine after it. They put a text object into a layer, call RenderText on the
 * layer and only then read its pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "LayerTextObj.h"
#include "PaintManager.h"
#include "TpDrawImage.h"
#include "TpTextLayout.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"

namespace {

// Each string of runs becomes one run, all with the same size. The pointers handed to the
// constructor lead into runs, and both local vectors end with this function.
qo::Reference<LayerTextObj> textOf(const std::vector<std::string>& runs, float scaleX = 1, float scaleY = 1,
                                   float rotation = 0, float size = 20)
{
    std::vector<const char*> strings;
    std::vector<TxtStyle> styles(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        strings.push_back(runs[i].c_str());
        styles[i].size = size;
    }
    return qo::Reference<LayerTextObj>(new LayerTextObj(strings.data(), styles.data(), int(runs.size()), scaleX,
                                                        scaleY, rotation, LayerTextObj::Point(0, 0)));
}

// The width, and the height through height, of a text in the default style
// at size 20 times factor, as the platform measures it.
float widthOf(const std::string& text, float factor = 1, float* height = nullptr)
{
    qo::Reference<TpDrawImage> scratch = TpDrawImage::Create(10, 10);
    TxtStyle style;
    style.size = 20;
    return TpTextLayout::measurePiece(*scratch, text, style, factor, height, nullptr);
}

// The scratch image only gives the measuring call something to work on; its 10 by 10 pixels do not
// bound the result.
TpTextLayout layoutOf(const LayerTextObj& text, float factor = 1)
{
    qo::Reference<TpDrawImage> scratch = TpDrawImage::Create(10, 10);
    return TpTextLayout::measure(text, factor, *scratch);
}

TEST(TextLayout, RunsFallIntoLinesAndEmptyPiecesKeepAHeight)
{
    float standInHeight = 0;
    // A piece without text of its own is expected to be as wide as kStandIn, so this width appears
    // in the cases wherever a line or run is empty.
    const float standIn = widthOf(TpTextLayout::kStandIn, 1, &standInHeight);
    struct Case
    {
        const char* name;
        std::vector<std::string> runs;
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"one run", {"abc"}, {widthOf("abc")}},
        {"a run ending in a newline", {"abc\n"}, {widthOf("abc\n"), standIn}},
        {"a lone newline between runs", {"ab", "\n", "cd"}, {widthOf("ab") + standIn, widthOf("cd")}},
        {"an empty line", {"ab\n\ncd"}, {widthOf("ab\n"), standIn, widthOf("cd")}},
    };
    for (const Case& c : cases) {
        const TpTextLayout layout = layoutOf(*textOf(c.runs));
        ASSERT_EQ(layout.lines.size(), c.widths.size()) << c.name;
        float widest = 0, total = 0;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_FLOAT_EQ(layout.lines[i].width, c.widths[i]) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(layout.lines[i].descent, 4.0f) << c.name << " line " << i;
            // The layout is as wide as its widest line and as high as all its lines together.
            widest = std::max(widest, c.widths[i]);
            total += layout.lines[i].height;
        }
        EXPECT_FLOAT_EQ(layout.width, widest) << c.name;
        EXPECT_FLOAT_EQ(layout.height, total) << c.name;
    }
    const TpTextLayout empty = layoutOf(*textOf({"ab\n\ncd"}));
    EXPECT_FLOAT_EQ(empty.lines[1].height, standInHeight + 20);
    // Compared with a measurement at factor 2 and not with twice the width at 1, as glyph widths
    // need not grow in exact proportion.
    EXPECT_FLOAT_EQ(layoutOf(*textOf({"abc"}), 2).lines[0].width, widthOf("abc", 2));
}

TEST(TextLayout, TheTextIsDrawnAtItsLargestScaleWithinTheLimit)
{
    const std::string longLine(300, 'W');
    const float longWidth = layoutOf(*textOf({longLine})).width;
    // The line must be wider than 2048 at scale 1 to pass 4096 at scale 2. With a very narrow font
    // the last case would test nothing, so the test stops here instead.
    ASSERT_GT(longWidth * 2, 4096.0f) << "the case needs a line beyond the limit";
    struct Case
    {
        const char* name;
        std::vector<std::string> runs;
        float scaleX, scaleY;
        float drawnAt;
    };
    // The expected scale is the largest of scaleX, scaleY and 1, reduced when the line would pass
    // 4096 pixels. A line measuring 8192 at scale 2 would be drawn at 2 * 4096 / 8192 = 1.
    const Case cases[] = {
        {"unscaled", {"Hello"}, 1, 1, 1},
        {"scales below 1 are drawn at 1", {"Hello"}, 0.5f, 0.25f, 1},
        {"the larger of the scales", {"Hello"}, 2, 3, 3},
        {"too wide at 2 is drawn smaller", {longLine}, 2, 2, 2 * 4096 / layoutOf(*textOf({longLine}), 2).width},
    };
    for (const Case& c : cases) {
        float width = 0, height = 0, drawnAt = 0;
        qo::Reference<TpDrawImage> image;
        TpDrawImage::GetTextSize(textOf(c.runs, c.scaleX, c.scaleY).get(), width, height, &image, &drawnAt);
        EXPECT_NEAR(drawnAt, c.drawnAt, 1e-4) << c.name;
        ASSERT_TRUE(image) << c.name;
        // The size comes back as floats, while the image has whole pixels with the fraction cut
        // off.
        EXPECT_EQ(image->getWidth(), int(width)) << c.name;
        EXPECT_EQ(image->getHeight(), int(height)) << c.name;
        EXPECT_LE(width, 4097.0f) << c.name;
    }

    // Unscaled, a line beyond the limit is cut.
    float width = 0, height = 0, drawnAt = 0;
    // The scale stays 1 here, so the width is held down by cutting and not by drawing smaller. The
    // lower bound of 3000 makes sure that most of the allowed width is still used.
    TpDrawImage::GetTextSize(textOf({std::string(600, 'W')}).get(), width, height, nullptr, &drawnAt);
    EXPECT_EQ(drawnAt, 1.0f);
    EXPECT_LE(width, 4097.0f);
    EXPECT_GT(width, 3000.0f);

    // width still holds the size of the long line, so the 0 must have been written by this call.
    TpDrawImage::GetTextSize(nullptr, width, height, nullptr, &drawnAt);
    EXPECT_EQ(width, 0.0f);
}

TEST(TextLayout, TheBoundingBoxOfATurnedRectangle)
{
    using P = TpDrawImage::FloatPoint;
    P position, extent;
    // The 10 by 20 rectangle turns by a quarter about its centre (5, 10), which exchanges its half
    // sides 5 and 10. It then reaches from 5 - 10 = -5 to 15 across and from 10 - 5 = 5 to 15
    // down, which gives the extent 20 by 10.
    TpDrawImage::getTargetSizeAndOffset(P(0, 0), P(10, 20), P(1, 1), float(M_PI / 2), P(5, 10), position, extent);
    EXPECT_NEAR(position.x, -5, 1e-4);
    EXPECT_NEAR(position.y, 5, 1e-4);
    EXPECT_NEAR(extent.x, 20, 1e-4);
    EXPECT_NEAR(extent.y, 10, 1e-4);
}

// Text layers of a canvas of the engine.
class TextLayerTest : public ::testing::Test
{
protected:
    void SetUp() override { PaintCore.AddLayerStack(FakeHost::viewerParms(400, 300)); }
    void TearDown() override { PaintCore.ResetForTests(); }

    void* textLayer(const qo::Reference<LayerTextObj>& text) { return PaintCore.AddTextLayer(text.get(), 0, 0, 0); }

    ilSmartImage* pixelsOf(void* layer)
    {
        int x = 0, y = 0;
        return PaintCore.GetRawLayerImage(x, y, layer, -2);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it exists during both.
    FakeHost host;
};

TEST_F(TextLayerTest, ALayerGetsItsTextScaledFromTheDrawingScale)
{
    struct Case
    {
        const char* name;
        float scaleX, scaleY, rotation;
        float widthFactor, heightFactor;
    };
    // The factors are the layer's scale divided by the scale the text was drawn at. With scales 2
    // and 3 a text drawn 300 wide at scale 3 ends up 200 wide, and its height stays. A widthFactor
    // of 0 marks the turned case, where the sides change places.
    const Case cases[] = {
        {"drawn at its scale", 2, 2, 0, 1, 1},
        {"scales 2 and 3: drawn at 3, narrowed to two thirds", 2, 3, 0, 2.0f / 3, 1},
        {"turned a quarter", 1, 1, float(M_PI / 2), 0, 0},
    };
    for (const Case& c : cases) {
        const qo::Reference<LayerTextObj> text = textOf({"Text layer"}, c.scaleX, c.scaleY, c.rotation);
        float width = 0, height = 0;
        TpDrawImage::GetTextSize(text.get(), width, height, nullptr, nullptr);
        void* layer = textLayer(text);
        ASSERT_TRUE(layer) << c.name;
        TpDrawImage::RenderText(layer);
        ilSmartImage* pixels = pixelsOf(layer);
        ASSERT_TRUE(pixels) << c.name;
        const ilTile bounds = pixels->getBounds();
        if (c.widthFactor == 0) {
            // A quarter turn exchanges the sides.
            EXPECT_NEAR(bounds.nx, height, 3) << c.name;
            EXPECT_NEAR(bounds.ny, width, 3) << c.name;
        } else {
            EXPECT_NEAR(bounds.nx, width * c.widthFactor, 3) << c.name;
            EXPECT_NEAR(bounds.ny, height * c.heightFactor, 3) << c.name;
        }
    }
}

TEST_F(TextLayerTest, ATooLargeResultLeavesTheLayerAsItWas)
{
    // At scale 2 the line is drawn smaller to fit, so the layer's scale would
    // enlarge it past the limit again.
    const qo::Reference<LayerTextObj> text = textOf({std::string(300, 'W')}, 2, 2);
    void* layer = textLayer(text);
    const qo::Reference<LayerTextObj> small = textOf({"before"});
    // The layer first gets a short text and is rendered, so that there is a good result which the
    // failing one could spoil.
    PaintCore.SetLayerTextObject(small.get(), layer, -2);
    TpDrawImage::RenderText(layer);
    const ilTile before = pixelsOf(layer)->getBounds();
    // Empty bounds would let the comparison below pass without anything ever having been drawn.
    ASSERT_FALSE(before.isEmpty());

    PaintCore.SetLayerTextObject(text.get(), layer, -2);
    TpDrawImage::RenderText(layer);
    EXPECT_EQ(pixelsOf(layer)->getBounds(), before);
}

TEST_F(TextLayerTest, ALayerWithoutTextBecomesClear)
{
    void* layer = PaintCore.AddLayer(nullptr, nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false,
                                     nullptr, true);
    ASSERT_TRUE(layer);
    const std::uint32_t red = 0xff0000ffu;
    // The red square covers 10 to 14 in both directions, so the pixel read at (12, 12) lies inside
    // it. Without it the layer could be clear before RenderText ran.
    pixelsOf(layer)->fillTile3D(10, 10, 0, 5, 5, 1, &red, nullptr, nullptr);
    TpDrawImage::RenderText(layer);
    // Starts at 1, so that a read which writes nothing does not pass for a clear pixel.
    std::uint32_t pixel = 1;
    pixelsOf(layer)->getSubTile3D(12, 12, 0, 1, 1, 1, &pixel, 12, 12, 0, 1, 1, 1, nullptr);
    EXPECT_EQ(pixel, 0u);
}

} // namespace
