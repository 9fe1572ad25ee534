/*
 * Exercises one brush tablet on its own: its grid, collapse arrows, hot spots, tooltips, picture
 * loading, label fitting and rendering. Pictures come from a fake resource store, and a recording
 * controller collects the tooltips, so results can be compared as plain numbers. Coordinates have
 * y pointing up and a tablet is placed by its top edge, so rows further down have smaller y
 * values.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageBlender.h"
#include "MarkerTestSupport.h"
#include "TpBrushIconOverlay.h"
#include "TpBrushSet.h"
#include "TpBrushTablet.h"
#include "TpColor.h"
#include "TpDrawImage.h"
#include "TpToolTipController.h"

namespace {

// Just a fill for test pictures; the tests that use it check sizes, names and hot spots, not this
// colour.
constexpr uint32_t kBlue = 0xFFFF0000u;

} // namespace

TEST(BrushTablet, HeightsWidthsAndPlacesFollowTheGrid)
{
    // A row is 32 high with 3 between rows. With an arrow, 23 is added for the title strip and its
    // gaps: 36 cells in 4 columns make 9 rows, so 9 * 32 + 8 * 3 + 23 = 335. An empty tablet still
    // counts one row, 32 + 23 = 55, and a collapsed one keeps the 17 of the strip.
    struct Case { const char* name; int capacity, columns, arrows; bool expanded; int height; };
    const Case cases[] = {
        {"36 cells expanded", 36, 4, 1, true, 335},
        {"36 cells collapsed", 36, 4, 1, false, 17},
        {"no cells count one row", 0, 4, 1, true, 55},
        {"one row without arrows", 3, 4, 0, true, 32},
        {"three rows without arrows", 9, 4, 0, true, 3 * 32 + 2 * 3 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerResources resources;
        TpBrushTablet tablet(0, 0, 500, 32, 32, c.capacity, c.columns, c.arrows, TpBrushTablet::kArrowRightNameLeft);
        tablet.setVisibility(c.expanded);
        EXPECT_EQ(tablet.visibleContentHeight(), c.height);
        // Each of the 4 columns takes 32 and a gap of 3, collapsed or not: 4 * 35 = 140.
        EXPECT_EQ(tablet.contentWidth(), 140);
    }
    MarkerResources resources;
    TpBrushTablet tablet(1, 0, 500, 32, 32, 36, 4, 1, TpBrushTablet::kArrowRightNameLeft);
    int x, y;
    // Cell 5 is in the second column of the second row. Its x is 32 + 3 = 35, and its y is its
    // lower edge: 500 - 20 - 2 * 32 - 3 = 413.
    EXPECT_EQ(tablet.getBrushPosition(0, 500, 5, x, y), 1);
    EXPECT_EQ(x, 35);
    EXPECT_EQ(y, 413);
    // The x of -50 lies outside the tablet and still counts as inside, since the group is judged
    // by height here.
    EXPECT_TRUE(tablet.pointInGroup(-50, 500 - 17 - 9 * 32 - 8 * 3));
    EXPECT_FALSE(tablet.pointInGroup(0, 501));
}

TEST(BrushTablet, ArrowsOfTabletOneCollapseAndExpandIt)
{
    MarkerResources resources;
    TpBrushTablet tablet(1, 0, 500, 32, 32, 8, 4, 1, TpBrushTablet::kArrowRightNameLeft);
    // Every tablet has a pair of arrow ids, the down arrow at an even step from the first and the
    // up arrow one above it. Tablet 1 therefore owns 0xFFFFD2 and 0xFFFFD3, and 0xFFFFD0 belongs
    // to tablet 0.
    EXPECT_TRUE(tablet.isArrowDown(0xFFFFD2));
    EXPECT_TRUE(tablet.isArrowUp(0xFFFFD3));
    EXPECT_FALSE(tablet.isArrow(0xFFFFD0));
    EXPECT_EQ(tablet.getHotSpot(0xFFFFD2)->GetId(), 0xFFFFD3u) << "expanded, the up arrow shows";
    // This has to reach the overload that takes an id; converted to bool, the number would mean
    // expand.
    tablet.setVisibility(0xFFFFD3);
    EXPECT_FALSE(tablet.isVisibile());
    EXPECT_EQ(tablet.getCurrentArrowIcon()->GetId(), 0xFFFFD2u);
    tablet.setVisibility(0xFFFFD0);
    EXPECT_FALSE(tablet.isVisibile()) << "another tablet's arrow";
    tablet.setVisibility(0xFFFFD2);
    EXPECT_TRUE(tablet.isVisibile());
}

TEST(BrushTablet, HotSpotsAndTooltipsAreInViewUnitsAtEveryScale)
{
    MarkerResources resources;
    // One arrow exists only in double size and the other only in plain size, so both ways of
    // finding a picture at scale 2 are used.
    resources.setImage("palette_arrowUp@2x.png", solidPicture(30, 20, kBlue));
    resources.setImage("palette_arrowDown.png", solidPicture(15, 10, kBlue));
    qo::Reference<ilVQMemoryImg> cellPicture = solidPicture(64, 64, kBlue);
    NumberedTablet tablet(0, 0, 500, 32, 32, 8, 4, 1, TpBrushTablet::kArrowRightNameLeft);
    tablet.setViewScale(2);
    tablet.setArrowTooltips(qoString::IString(L"Collapse"), qoString::IString(L"Expand"));
    tablet.setPosition(0, 500);
    tablet.addCell(7, cellPicture.get());
    tablet.addCell(9, cellPicture.get());

    RecordingTips tips;
    tablet.resetHotSpots(&tips);
    ASSERT_EQ(tips.tips.size(), 3u);
    // Left edge of the arrow's picture. Its hot spot reaches 3 units further on each side, hence
    // the - 3 and the + 6 below.
    const int arrowX = 140 - 16 - 2;
    EXPECT_EQ(tips.tips[0].x, arrowX - 3);
    EXPECT_EQ(tips.tips[0].w, 15 + 6) << "the arrow's picture in units, 6 wider";
    EXPECT_EQ(tips.tips[0].h, 10 + 6);
    EXPECT_EQ(tips.tips[0].text, "Collapse");
    EXPECT_EQ(tips.tips[2].x, 35);
    EXPECT_EQ(tips.tips[2].w, 32) << "a 64-pixel cell at scale 2";
    EXPECT_EQ(tips.tips[2].text, "cell 9");
    // Centre of the second cell: the first row starts 20 below the top, and 16 is half a cell. The
    // answer is the cell's number, 9, not its index.
    EXPECT_EQ(tablet.getHotSpotId(35 + 16, 500 - 20 - 16), 9);
    EXPECT_EQ(tablet.getHotSpotId(arrowX, 500 - 10), static_cast<int>(0xFFFFD1));
    EXPECT_EQ(tablet.getHotSpotId(300, 300), -1);

    tablet.setVisibility(0xFFFFD1);
    tablet.resetHotSpots(&tips);
    // Clearing between two rebuilds makes the count below that of the second rebuild alone.
    tips.tips.clear();
    tablet.resetHotSpots(&tips);
    ASSERT_EQ(tips.tips.size(), 1u) << "collapsed, only the arrow";
    EXPECT_EQ(tips.tips[0].text, "Expand");
    EXPECT_EQ(tablet.getHotSpotId(35 + 16, 500 - 20 - 16), -1);
}

TEST(BrushTablet, AtScaleTwoTheDoubledPictureIsSoughtFirst)
{
    MarkerResources resources;
    resources.setImage("palette_arrowDown@2x.png", solidPicture(30, 20, kBlue));
    resources.setImage("palette_arrowUp.png", solidPicture(15, 10, kBlue));
    // At scale 2 "@2x" goes in before the extension, and the plain name is the fallback. At scale
    // 1 the doubled picture is not tried, so the existing down arrow is not found.
    EXPECT_EQ(TpBrushTablet::loadImage(qoString::IString(L"palette_arrowDown.png"), 2)->getSize().x, 30);
    EXPECT_EQ(TpBrushTablet::loadImage(qoString::IString(L"palette_arrowUp.png"), 2)->getSize().x, 15);
    EXPECT_EQ(TpBrushTablet::loadImage(qoString::IString(L"palette_arrowDown.png"), 1), nullptr);
    EXPECT_EQ(TpBrushTablet::loadImage(qoString::IString(L"noextension"), 2), nullptr);
    // The order of requests matters as well as the results: a name without an extension has no
    // place for "@2x" and is asked for once, as it stands.
    EXPECT_EQ(resources.imagesAsked(),
              (std::vector<std::string>{"palette_arrowDown@2x.png", "palette_arrowUp@2x.png", "palette_arrowUp.png",
                                        "palette_arrowDown.png", "noextension"}));
}

TEST(BrushTablet, LabelsThatDoNotFitEndInAnEllipsisAndFit)
{
    qo::Reference<TpDrawImage> label = TpDrawImage::Create(200, 20);
    ASSERT_TRUE(label);
    const PaintColor black(0, 0, 0, 1);
    const qoString::IString font(L"Microsoft Sans Serif");
    label->BeginDrawing();
    // The width depends on the fonts of the machine, so the cases are set relative to this
    // measurement rather than to fixed numbers.
    const float full = label->MeasureText(qoString::IString(L"Illustration"), 11, &font).width;
    // A null "shown" means the cut-off point depends on the font; then only the ending and the
    // width are checked.
    struct Case { const char* name; const wchar_t* text; float width; const char* shown; };
    const Case cases[] = {
        {"fits", L"Illustration", full + 1, "Illustration"},
        {"too wide", L"Illustration and Design together", full, nullptr},
        {"narrower than the ellipsis", L"Illustration", 1, "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float measured = 0;
        // The cast drops the fraction, which is why the fitting case asks for full + 1: a width of
        // 57.4 becomes 58.4 and then 58, still enough.
        const std::string shown = TpBrushTablet::fitText(*label, qoString::IString(c.text), static_cast<int>(c.width),
                                                         11, black, font, false, &measured)
                                      .asUTF8();
        if (c.shown) {
            // At width 1 the bare ellipsis is returned although it is wider than the space, so the
            // width is not checked on this branch.
            EXPECT_EQ(shown, c.shown);
        } else {
            ASSERT_GE(shown.size(), 4u);
            EXPECT_EQ(shown.substr(shown.size() - 3), "...");
            EXPECT_LE(measured, c.width);
        }
    }
    label->EndDrawing();
}

TEST(BrushTablet, RenderingFillsTheTitleStripDrawsTheCellsAndTheLineBelow)
{
    MarkerResources resources;
    const uint32_t kGreen = 0xFF00FF00u;
    qo::Reference<ilVQMemoryImg> cellPicture = solidPicture(4, 4, kGreen);
    // Two cells of 4 units in two columns, no arrow pictures.
    NumberedTablet tablet(0, 0, 27, 4, 4, 2, 2, 1, TpBrushTablet::kArrowCentred);
    tablet.addCell(1, cellPicture.get());
    tablet.addCell(2, cellPicture.get());
    // One row of 4 plus 23: the strip of 17, 3 between strip and cells, and 3 below the cells.
    ASSERT_EQ(tablet.contentHeight(), 4 + 23);
    // The target starts as all zero, so a pixel that rendering leaves alone can be told from a
    // drawn one.
    qo::Reference<ilVQMemoryImg> target = solidPicture(tablet.contentWidth(), 27, 0);
    qo::Reference<ImageBlender> blender(new ImageBlender(target.get()));
    blender->SetBlendFunc(ImageBlender::kOver);
    tablet.render(0, 27, blender.get(), target.get());

    const uint32_t grey = TpColor::GetPackedForBlender(TpBrushTablet::kClrLineColor);
    const uint32_t line = TpColor::GetPackedForBlender(TpBrushTablet::kClrLineToolbar);
    struct Case { const char* name; int x, y; uint32_t pixel; };
    // With a height of 27 the strip covers y 10 to 26, the cells y 3 to 6 and the line y 0. The
    // second cell starts at x 4 + 3 = 7.
    const Case cases[] = {
        {"title strip bottom", 0, 10, grey},   {"title strip top", 9, 26, grey},
        {"first cell", 0, 3, kGreen},          {"second cell", 7, 6, kGreen},
        {"between the cells", 5, 4, 0},        {"gap under the title", 2, 9, 0},
        {"line under the tablet", 4, 0, line}, {"above the line", 4, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelAt(target.get(), c.x, c.y), c.pixel) << c.name;
}
