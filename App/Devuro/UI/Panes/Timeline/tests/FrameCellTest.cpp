// The pixels of a frame cell: header, tick, separator, thumbnail area and
// the blue markings, at both densities.  Labels are left to their own
// check of ink in the header.

#include <gtest/gtest.h>

#include <string>

#include "FramesDelegate.h"
#include "PaneFrameworkTestSupport.h"
#include "TpFrameThumbLayoutItem.h"
#include "TpFrameThumbLayoutItemRep.h"
#include "TpPaneResources.h"

namespace {

// Expected colours as red, green, blue and alpha; kClear is a fully transparent pixel.
const Rgba kHeader{248, 248, 248, 255}, kTick{209, 206, 206, 255}, kBlue{24, 141, 251, 255},
    kWhite{255, 255, 255, 255}, kSeparator{210, 210, 210, 255}, kClear{0, 0, 0, 0}, kRed{255, 0, 0, 255};

class FrameCellTest : public PaneFixture
{
protected:
    // Frames 1 to 20 are shown with key frames 1, 3 and 12, and frame 1 is selected, so frames 12
    // and 13 carry no selection marking until a test moves the selection.
    FrameCellTest()
    {
        delegate.start = 1;
        delegate.end = 20;
        delegate.keys = {1, 3, 12};
        delegate.selected = 1;
        // Red at the left, see-through at the right: the white under the
        // thumbnail shows beside the red.
        delegate.thumbnail = [](int w, int h) {
            // In a thumbnail 39 wide the first 19 columns are red.
            return makeImage(w, h, [w](int x, int) { return x < w / 2 ? kRed : kClear; });
        };
    }

    // The cell of the frame, 40 units wide, drawn.
    qoUI::Image* draw(unsigned int frame, bool dragMode = false, bool dropTarget = false,
                      Timeline::DropMode mode = Timeline::DropOnto)
    {
        // A new cell replaces the last one, which may free the image an earlier call returned, so
        // a test checks one image before it draws the next.
        cell = new TpFrameThumbLayoutItem(frame, &delegate);
        cell->setSize(40, 87);
        cell->setAvgWidth(40);
        cell->setDragMode(dragMode);
        cell->setDropTarget(dropTarget, mode);
        // Cleared just before the update, so the list holds the thumbnail sizes asked for by this
        // drawing alone.
        delegate.thumbnailSizes.clear();
        cell->rep()->update(cell.get());
        return cell->rep()->currentImage();
    }
    // Pixels of the header that are neither its own colour nor the lines
    // at its edges: the label's ink.
    static int inkIn(qoUI::Image* image, Rgba background, int top)
    {
        int ink = 0;
        // Two pixels are left out on each side, which keeps the tick and the blue edges from
        // counting as ink. With top at 65 and a cell of 40 by 87, rows 67 to 84 and columns 2 to
        // 37 are counted.
        for (int y = top + 2; y < image->height() - 2; ++y)
            for (int x = 2; x < image->width() - 2; ++x)
                ink += pixelAt(image, x, y) != background ? 1 : 0;
        return ink;
    }

    FramesDelegate delegate;
    qo::Reference<TpFrameThumbLayoutItem> cell;
};

// Rows count upwards from the bottom: the thumbnail takes 0 to 63, the separator 64 and the header
// 65 to 86.
TEST_F(FrameCellTest, AKeyFrameShowsItsHeaderTickAndThumbnailOnWhite)
{
    qoUI::Image* image = draw(12);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), 40);
    ASSERT_EQ(image->height(), 87);
    EXPECT_EQ(std::string(cell->name().asChar()), "12f");
    // One column of the 40 goes to the left strip, which leaves 39, and 64 rows lie below the
    // separator.
    EXPECT_EQ(delegate.thumbnailSizes, (std::vector<std::string>{"39x64"}));
    EXPECT_EQ(pixelAt(image, 1, 66), kHeader);
    EXPECT_EQ(pixelAt(image, 38, 84), kHeader);
    for (int y = 80; y <= 85; ++y)
        EXPECT_EQ(pixelAt(image, 0, y), kTick) << y;
    EXPECT_EQ(pixelAt(image, 0, 86), kHeader) << "the tick stops below the top";
    EXPECT_EQ(pixelAt(image, 0, 79), kHeader);
    for (int x : {0, 20, 39})
        EXPECT_EQ(pixelAt(image, x, 64), kSeparator) << x;
    EXPECT_EQ(pixelAt(image, 1, 10), kRed) << "the thumbnail from the left strip";
    EXPECT_EQ(pixelAt(image, 30, 10), kWhite) << "white under the thumbnail";
    EXPECT_EQ(pixelAt(image, 0, 10), kClear) << "the left strip stays clear";
    EXPECT_GT(inkIn(image, kHeader, 65), 5) << "the label";
}

TEST_F(FrameCellTest, AnEmptyFrameShowsNoThumbnail)
{
    // Frame 13 is no key frame, so its thumbnail is not asked for and the area stays clear instead
    // of white.
    qoUI::Image* image = draw(13);
    EXPECT_TRUE(delegate.thumbnailSizes.empty());
    EXPECT_EQ(pixelAt(image, 20, 30), kClear);
    EXPECT_EQ(pixelAt(image, 20, 64), kSeparator);
    EXPECT_EQ(pixelAt(image, 20, 70), kHeader);

    delegate.thumbnail = nullptr;
    image = draw(12);
    EXPECT_EQ(pixelAt(image, 20, 30), kClear) << "a key frame without a picture";
}

TEST_F(FrameCellTest, TheSelectionIsBlueAndRunsIntoTheNextCell)
{
    delegate.selected = 12;
    qoUI::Image* image = draw(12);
    for (int x : {0, 20, 39})
        EXPECT_EQ(pixelAt(image, x, 70), kBlue) << "the whole header, x " << x;
    EXPECT_EQ(pixelAt(image, 0, 82), kBlue) << "no tick";
    EXPECT_GT(inkIn(image, kBlue, 65), 5) << "the label";
    // The outline of the thumbnail area, one unit in from the left strip.
    EXPECT_EQ(pixelAt(image, 20, 0), kBlue);
    EXPECT_EQ(pixelAt(image, 20, 63), kBlue);
    EXPECT_EQ(pixelAt(image, 1, 30), kBlue);
    EXPECT_EQ(pixelAt(image, 39, 30), kBlue);
    // Red one column further in shows that the outline is one pixel wide.
    EXPECT_EQ(pixelAt(image, 2, 30), kRed);
    EXPECT_TRUE(cell->wasSelected());

    // Frame 13 is not selected itself: its first column turns blue in place of the tick, and the
    // header beside it keeps its colour.
    image = draw(13);
    EXPECT_EQ(pixelAt(image, 0, 82), kBlue) << "the selected header continues";
    EXPECT_EQ(pixelAt(image, 1, 82), kHeader);
    EXPECT_FALSE(cell->wasSelected());
}

TEST_F(FrameCellTest, TheCurrentKeyFrameIsFramedAndItsFramesUpToTheSelectionBanded)
{
    delegate.selected = 6; // key frame 3 current, 4 to 6 expanded
    qoUI::Image* key = draw(3);
    EXPECT_EQ(pixelAt(key, 20, 65), kBlue) << "bottom of the header";
    EXPECT_EQ(pixelAt(key, 20, 86), kBlue) << "top";
    EXPECT_EQ(pixelAt(key, 0, 75), kBlue) << "left";
    // Blue edges frame this header without filling it, unlike the header of the selected frame.
    EXPECT_EQ(pixelAt(key, 36, 75), kHeader);
    qoUI::Image* expanded = draw(5);
    EXPECT_EQ(pixelAt(expanded, 20, 65), kBlue);
    EXPECT_EQ(pixelAt(expanded, 20, 86), kBlue);
    EXPECT_EQ(pixelAt(expanded, 0, 75), kHeader) << "no left edge";
    qoUI::Image* after = draw(7);
    EXPECT_EQ(pixelAt(after, 20, 65), kHeader) << "past the selection";
    EXPECT_EQ(pixelAt(after, 20, 86), kHeader);
}

TEST_F(FrameCellTest, ADragShrinksTheThumbnailAndMarksWhereTheFrameWouldLand)
{
    qoUI::Image* inset = draw(12, true);
    // The inset is 3 on every side: 39 by 64 becomes 33 by 58, covering columns 4 to 36 and rows 3
    // to 60.
    EXPECT_EQ(delegate.thumbnailSizes, (std::vector<std::string>{"33x58"}));
    EXPECT_EQ(pixelAt(inset, 4, 3), kRed);
    EXPECT_EQ(pixelAt(inset, 3, 3), kClear);
    EXPECT_EQ(pixelAt(inset, 4, 2), kClear);
    EXPECT_EQ(pixelAt(inset, 36, 60), kWhite);
    EXPECT_EQ(pixelAt(inset, 37, 60), kClear);
    EXPECT_EQ(pixelAt(inset, 20, 61), kClear);

    struct Case
    {
        const char* name;
        Timeline::DropMode mode;
        int blueX, clearX;
    } bars[] = {
        {"before: 4 units at the left", Timeline::DropBefore, 3, 4},
        {"after: 3 units at the right", Timeline::DropAfter, 37, 36},
    };
    for (const Case& c : bars) {
        SCOPED_TRACE(c.name);
        // Frame 13 is empty, so its area is clear and any blue found there comes from the drop
        // marking.
        qoUI::Image* image = draw(13, true, true, c.mode);
        for (int y : {0, 30, 63})
            EXPECT_EQ(pixelAt(image, c.blueX, y), kBlue) << y;
        EXPECT_EQ(pixelAt(image, c.clearX, 30), kClear);
    }
    qoUI::Image* onto = draw(13, true, true, Timeline::DropOnto);
    // Dropping onto a frame draws a ring near the edge of the area and leaves the middle clear.
    for (auto [x, y] : {std::pair{20, 1}, {20, 62}, {3, 30}, {37, 30}})
        EXPECT_EQ(pixelAt(onto, x, y), kBlue) << x << "," << y;
    EXPECT_EQ(pixelAt(onto, 20, 30), kClear);
    EXPECT_EQ(pixelAt(onto, 0, 30), kClear);

    qoUI::Image* notDragging = draw(13, false, true, Timeline::DropBefore);
    EXPECT_EQ(pixelAt(notDragging, 1, 30), kClear) << "no marking outside a drag";
}

TEST_F(FrameCellTest, HighDensityDoublesEverySize)
{
    const TpHDModeScope density(2.0f);
    EXPECT_EQ(TpFrameThumbLayoutItemRep::GetHeaderBarHeight(), 44);
    qoUI::Image* image = draw(12);
    ASSERT_EQ(image->width(), 80);
    ASSERT_EQ(image->height(), 174);
    EXPECT_EQ(delegate.thumbnailSizes, (std::vector<std::string>{"38x128"}));
    // The tick starts at row 160, twice 80, and the header at row 130, above a separator of two
    // rows.
    EXPECT_EQ(pixelAt(image, 1, 160), kTick);
    EXPECT_EQ(pixelAt(image, 1, 159), kHeader);
    EXPECT_EQ(pixelAt(image, 2, 131), kHeader);
    EXPECT_EQ(pixelAt(image, 40, 128), kSeparator);
    EXPECT_EQ(pixelAt(image, 40, 129), kSeparator);
    EXPECT_EQ(pixelAt(image, 40, 130), kHeader);
    EXPECT_EQ(pixelAt(image, 2, 10), kRed);
    EXPECT_EQ(pixelAt(image, 1, 10), kClear) << "a left strip 2 wide";

    delegate.selected = 12;
    image = draw(12);
    // Columns 2 and 3 hold the outline, after the two clear ones of the strip, so the thumbnail is
    // seen from column 4.
    EXPECT_EQ(pixelAt(image, 3, 30), kBlue) << "outline 2 wide";
    EXPECT_EQ(pixelAt(image, 4, 30), kRed);
}

} // namespace
