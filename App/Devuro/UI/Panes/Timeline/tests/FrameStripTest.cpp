// The frame strip's cells, hit test and drag machine, driven by synthetic
// pointer events over a small flipbook of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FramesDelegate.h"
#include "PaneFrameworkTestSupport.h"
#include "TpFrameThumbLayoutItem.h"
#include "TpFrameThumbLayoutItemRep.h"
#include "TpFrameThumbsBarLayout.h"
#include "TpHorizontalPanel.h"
#include "qoUICursor.h"
#include "qoUIMouseEvent.h"

namespace {

using qoUI::MouseEvent;

class StripPanel : public TpHorizontalPanel
{
public:
    int contentHeight() const override { return 87; }
};

// Ten frames, 5 to 14, in 400 units: 40 units a cell, headers above y 65.
class FrameStripTest : public PaneFixture
{
protected:
    static constexpr double kThumbY = 30, kHeaderY = 80;

    qo::Reference<TpFrameThumbsBarLayout> strip(int width = 400)
    {
        // Position and size come before syncFramesLayout, which divides the width among the
        // delegate's frames; a test therefore sets up the delegate before it calls this.
        qo::Reference<TpFrameThumbsBarLayout> made(new TpFrameThumbsBarLayout(&delegate, panel.get()));
        made->setPos(0, 0);
        made->setSize(width, 87);
        made->syncFramesLayout();
        return made;
    }
    static MouseEvent event(double x, double y, int newButton, int buttons)
    {
        const qoLinear::Point2 at(x, y);
        return MouseEvent(at, at, at, newButton, buttons, 1, 0);
    }
    // A press names button 1 as new and as held; a drag step has it held with no new button, and a
    // release names it with none held.
    static bool press(TpFrameThumbsBarLayout& s, double x, double y)
    {
        MouseEvent e = event(x, y, 1, 1);
        return s.onMouseEvent(e);
    }
    static bool drag(TpFrameThumbsBarLayout& s, double x, double y)
    {
        MouseEvent e = event(x, y, 0, 1);
        return s.onMouseEvent(e);
    }
    static bool release(TpFrameThumbsBarLayout& s, double x, double y)
    {
        MouseEvent e = event(x, y, 1, 0);
        return s.onMouseEvent(e);
    }
    static int hit(TpFrameThumbsBarLayout& s, double x, double y)
    {
        bool header = false;
        MouseEvent e = event(x, y, 0, 0);
        return s._getHitItemIndex(e, header, true, nullptr);
    }
    // The drop markings of the cells, as "index:mode" for the marked ones.
    static std::string marks(const TpFrameThumbsBarLayout& s)
    {
        std::string text;
        for (int i = 0; i < int(s.cells().size()); ++i) {
            Timeline::DropMode mode;
            // The mode indexes the letters B, A and O, so this relies on DropBefore, DropAfter and
            // DropOnto having the values 0, 1 and 2.
            if (s.cells()[size_t(i)]->isDropTarget(mode))
                text += (text.empty() ? "" : " ") + std::to_string(i) + ":" + "BAO"[mode];
        }
        return text;
    }
    qoUI::Cursor::ECursorKind cursorKind() const
    {
        return panel->cursor() ? panel->cursor()->kind() : qoUI::Cursor::kArrow;
    }
    // Cell i holds frame 5 + i and spans 40 * i to 40 * i + 40 in a strip of 400: x 130 lies in
    // cell 3, which is key frame 8.
    void tenFrames()
    {
        delegate.start = 5;
        delegate.end = 14;
        delegate.selected = 5;
        delegate.keys = {5, 8, 12, 14}; // cells 0, 3, 7 and 9
    }

    FramesDelegate delegate;
    // The strips built in one test share this panel, so a capture or cursor left behind by one
    // case would show up in the next.
    qo::Reference<StripPanel> panel{new StripPanel()};
};

TEST_F(FrameStripTest, CellsShareTheWidthAndNeedTwentyUnitsEach)
{
    delegate.start = 1;
    delegate.end = 3;
    // The cell edges are rounded, not the widths: thirds of 100 fall at 33.3 and 66.7, giving
    // edges 0, 33, 67 and 100, so the cells fill the strip without gaps.
    qo::Reference<TpFrameThumbsBarLayout> three = strip(100);
    std::vector<int> widths, xs;
    for (const auto& cell : three->cells()) {
        widths.push_back(int(cell->getFrame().width()));
        xs.push_back(int(cell->getFrame().x()));
    }
    EXPECT_EQ(widths, (std::vector<int>{33, 34, 33}));
    EXPECT_EQ(xs, (std::vector<int>{0, 33, 67}));
    EXPECT_EQ(three->cells()[1]->getFrameIndex(), 2u);
    EXPECT_EQ(three->cells()[1]->getAvgWidth(), 33);
    EXPECT_EQ(hit(*three, 50, kThumbY), 1);
    EXPECT_EQ(hit(*three, 50, 90), -1) << "above the strip";
    EXPECT_EQ(hit(*three, 101, kThumbY), -1) << "right of the strip";

    // 40 frames in 700 units have 17.5 each, below the least width of 20, and the strip then makes
    // no cells rather than narrower ones.
    struct Case
    {
        const char* name;
        unsigned int start, end;
        int width;
    } empty[] = {
        {"17.5 units a frame", 1, 40, 700},
        {"an end below the start", 10, 5, 700},
        {"no width", 1, 3, 0},
    };
    for (const Case& c : empty) {
        SCOPED_TRACE(c.name);
        delegate.start = c.start;
        delegate.end = c.end;
        qo::Reference<TpFrameThumbsBarLayout> none = strip(c.width);
        EXPECT_TRUE(none->cells().empty());
        EXPECT_TRUE(none->items().empty());
        for (double x : {0.0, 10.0, 350.0, 699.0})
            EXPECT_EQ(hit(*none, x, kThumbY), -1) << x;
        EXPECT_FALSE(press(*none, 10, kThumbY)) << "no cell, no gesture";
    }
}

TEST_F(FrameStripTest, APressSelectsAHeaderDragScrubsAndAnEmptyFrameDoesNotMove)
{
    tenFrames();
    {
        SCOPED_TRACE("a release within 8 units is a click");
        qo::Reference<TpFrameThumbsBarLayout> s = strip();
        // x 85 is in cell 2, frame 7. The pointer moves 8 units along both axes, over 11 in a
        // straight line, and this still counts as a click, so the limit holds for each axis by
        // itself.
        EXPECT_TRUE(press(*s, 85, kThumbY));
        EXPECT_TRUE(drag(*s, 93, kThumbY + 8));
        EXPECT_TRUE(release(*s, 93, kThumbY + 8));
        // The release selects, not the press: the cases below press the same cell, and no select 7
        // follows.
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{"select 7"}));
        EXPECT_EQ(panel->mouseCapture(), nullptr);
    }
    {
        SCOPED_TRACE("9 units from a header scrub");
        delegate.calls.clear();
        qo::Reference<TpFrameThumbsBarLayout> s = strip();
        press(*s, 85, kHeaderY);
        drag(*s, 94, kHeaderY);
        // Passing the limit starts the scrub and takes the capture but selects nothing yet. The
        // next moves do: 170 in cell 4 gives frame 9 and 250 in cell 6 gives frame 11.
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{"startScrub"}));
        EXPECT_EQ(panel->mouseCapture(), s.get());
        drag(*s, 170, kHeaderY);
        drag(*s, 250, kHeaderY);
        release(*s, 250, kHeaderY);
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{"startScrub", "select 9", "select 11", "endScrub"}));
        EXPECT_EQ(panel->mouseCapture(), nullptr);
    }
    {
        SCOPED_TRACE("9 units from an empty frame's thumbnail");
        delegate.calls.clear();
        qo::Reference<TpFrameThumbsBarLayout> s = strip();
        press(*s, 85, kThumbY);
        // Frame 7 is no key frame, so there is nothing to carry: passing the limit rules out a
        // click and starts no drag either.
        drag(*s, 94, kThumbY);
        drag(*s, 200, kThumbY);
        release(*s, 200, kThumbY);
        EXPECT_TRUE(delegate.calls.empty());
        EXPECT_EQ(panel->mouseCapture(), nullptr);
        EXPECT_FALSE(s->isDropPreview());
    }
}

TEST_F(FrameStripTest, TheCursorTellsKeyFramesFromEmptyFrames)
{
    tenFrames();
    qo::Reference<TpFrameThumbsBarLayout> s = strip();
    // x 130 is over key frame 8 and x 170 over the empty frame 9.
    MouseEvent overKey = event(130, kThumbY, 0, 0), overEmpty = event(170, kThumbY, 0, 0);
    EXPECT_FALSE(s->onMouseEvent(overKey)) << "hovering is not consumed";
    EXPECT_EQ(cursorKind(), qoUI::Cursor::kPointHand);
    s->onMouseEvent(overEmpty);
    EXPECT_EQ(cursorKind(), qoUI::Cursor::kArrow);
}

// The dragged cell spans 120 to 160 and a quarter cell is 10 units. Inserting right beside the
// dragged frame, as at 111 or 169, would change nothing, so nothing is marked or called.
TEST_F(FrameStripTest, ADraggedKeyFrameLandsBeforeAfterOrOntoTheFrameUnderThePointer)
{
    // Key frame 8 (cell 3) is dragged; key frames at cells 0, 7 and 9.
    struct Case
    {
        const char* name;
        double x, y;
        // An insertion between two cells is marked on both sides of the gap, as 6:A 7:B; at either
        // end of the strip there is one neighbour, hence 9:A or 0:B alone.
        const char* marked;
        // An insert call names the frame number in front of which the key frame goes: the right
        // quarter of 12 gives 13, and a drop past the last frame, 14, gives 15.
        std::vector<std::string> calls;
        qoUI::Cursor::ECursorKind cursor;
    } cases[] = {
        {"over itself", 140, kThumbY, "", {}, qoUI::Cursor::kMemImage},
        {"within a quarter cell left of it", 111, kThumbY, "", {}, qoUI::Cursor::kMemImage},
        {"within a quarter cell right of it", 169, kThumbY, "", {}, qoUI::Cursor::kMemImage},
        {"the left quarter of key frame 12", 284, kThumbY, "6:A 7:B", {"reorder 8 12 insert"},
         qoUI::Cursor::kMemImage},
        {"the middle of key frame 12", 300, kThumbY, "7:O", {"reorder 8 12 onto"}, qoUI::Cursor::kMemImage},
        {"the right quarter of key frame 12", 316, kThumbY, "7:A 8:B", {"reorder 8 13 insert"},
         qoUI::Cursor::kMemImage},
        {"an empty frame", 210, kThumbY, "5:O", {"reorder 8 10 onto"}, qoUI::Cursor::kMemImage},
        {"its own header", 140, kHeaderY, "3:O", {"reorder 8 8 onto"}, qoUI::Cursor::kMemImage},
        {"past the last cell", 440, kThumbY, "9:A", {"reorder 8 15 insert"}, qoUI::Cursor::kMemImage},
        {"the middle of the last cell", 380, kThumbY, "9:O", {"reorder 8 14 onto"}, qoUI::Cursor::kMemImage},
        {"left of the strip", -30, kThumbY, "0:B", {"reorder 8 5 insert"}, qoUI::Cursor::kMemImage},
        {"a target the flipbook refuses", 230, kThumbY, "5:O", {}, qoUI::Cursor::kDont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tenFrames();
        delegate.calls.clear();
        delegate.refusedTargets.clear();
        // Refusing frame 10 keeps the marking but turns the cursor to kDont, and the release then
        // makes no call.
        if (c.cursor == qoUI::Cursor::kDont)
            delegate.refusedTargets = {10};
        qo::Reference<TpFrameThumbsBarLayout> s = strip();
        press(*s, 130, kThumbY);
        // Ten units pass the click limit, so the drag is under way before the pointer goes to the
        // case's own place.
        drag(*s, 140, kThumbY);
        EXPECT_EQ(panel->mouseCapture(), s.get());
        EXPECT_TRUE(s->isDropPreview());
        drag(*s, c.x, c.y);
        EXPECT_EQ(marks(*s), c.marked);
        EXPECT_EQ(cursorKind(), c.cursor);
        release(*s, c.x, c.y);
        EXPECT_EQ(delegate.calls, c.calls);
        EXPECT_EQ(marks(*s), "");
        EXPECT_FALSE(s->isDropPreview());
        EXPECT_EQ(panel->mouseCapture(), nullptr);
        EXPECT_EQ(cursorKind(), qoUI::Cursor::kArrow);
        EXPECT_EQ(s->dragCursor(), nullptr);
    }
}

TEST_F(FrameStripTest, TheDragCursorIsTheKeyFramesThumbnailOrWhiteWithoutOne)
{
    struct Case
    {
        const char* name;
        bool thumbnail;
        // The cursor is 64 by 64 at three quarters opacity, and 255 * 0.75 cut down gives 191 in
        // every premultiplied channel of white. The hotspot is the middle of the picture: 20, 15
        // for a thumbnail of 40 by 30, and 32, 32 for the bare square.
        Rgba corner;
        double hotX, hotY;
    } cases[] = {
        // Three quarters of opaque red, premultiplied.
        {"a thumbnail over white", true, Rgba{191, 0, 0, 191}, 20, 15},
        {"no thumbnail", false, Rgba{191, 191, 191, 191}, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tenFrames();
        delegate.thumbnail = nullptr;
        if (c.thumbnail)
            delegate.thumbnail = [](int, int) { return solidImage(40, 30, Rgba{255, 0, 0, 255}); };
        delegate.thumbnailSizes.clear();
        qo::Reference<TpFrameThumbsBarLayout> s = strip();
        press(*s, 130, kThumbY);
        drag(*s, 140, kThumbY);
        EXPECT_EQ(delegate.thumbnailSizes.back(), "64x64");
        qoUI::Cursor* cursor = s->dragCursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(panel->cursor(), cursor);
        EXPECT_EQ(std::string(cursor->getCursorName().asUTF8(nullptr)), "timeline.drag.preview");
        ASSERT_NE(cursor->memImage(), nullptr);
        EXPECT_EQ(cursor->memImage()->width(), 64);
        EXPECT_EQ(pixelAt(cursor->memImage(), 0, 0), c.corner);
        EXPECT_EQ(pixelAt(cursor->memImage(), 63, 63), (Rgba{191, 191, 191, 191})) << "white beyond the thumbnail";
        EXPECT_EQ(cursor->getHotspot().x, c.hotX);
        EXPECT_EQ(cursor->getHotspot().y, c.hotY);
        release(*s, 140, kThumbY);
    }
}

TEST_F(FrameStripTest, ASelectionChangeRedrawsTheCellsWhoseLookDependsOnIt)
{
    tenFrames();
    qo::Reference<TpFrameThumbsBarLayout> s = strip();
    // Updating each cell first clears its dirty flag, so the flags read below come from
    // syncSelectedFrame alone.
    for (const auto& cell : s->cells())
        cell->rep()->update(cell.get());
    delegate.selected = 10;
    s->syncSelectedFrame();
    std::vector<unsigned int> marked;
    for (const auto& cell : s->cells())
        if (cell->rep()->isDirty())
            marked.push_back(cell->getFrameIndex());
    // The old selection 5 and its neighbour, the new key frame 8 up to the
    // new selection and its neighbour, and the old key frame's band.
    EXPECT_EQ(marked, (std::vector<unsigned int>{5, 6, 8, 9, 10, 11}));
}

} // namespace
