/*
 * Drives a real scroll bar with hand-made mouse events and checks the range it ends with, where
 * its parts stand and which calls reach its delegate. The fixture's bar() lays out a bar over a
 * given range; press, drag and release then feed it events in the order a user would, and the
 * recorded calls are compared in sequence. Frame numbers count from 1 and a range includes both
 * ends. The expected pixels follow from two handles of 12 and a body of 80 plus one track unit for
 * each frame in the range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ITimelineScrollBarDelegate.h"
#include "PaneFrameworkTestSupport.h"
#include "TpHorizontalPanel.h"
#include "TpTimelineScrollBar.h"
#include "TpTimelineScrollBarBodyRep.h"
#include "qoUICursor.h"
#include "qoUIMouseEvent.h"

namespace {

using qoUI::MouseEvent;
using State = qoUI::WindowLayoutItemRep;

// Writes each call as one line; a validation may refuse or correct.
class RecordingDelegate : public ITimelineScrollBarDelegate
{
public:
    bool validateStartNumber(int& start) override { return validate("validateStart", start, startAnswer); }
    bool validateEndNumber(int& end) override { return validate("validateEnd", end, endAnswer); }
    void onScroll(int start) override { calls.push_back("scroll " + std::to_string(start)); }
    void onStartChanged(int start) override { calls.push_back("start " + std::to_string(start)); }
    void onEndChanged(int end) override { calls.push_back("end " + std::to_string(end)); }

    // 0: accept as proposed; -1: refuse; else the corrected value.
    int startAnswer = 0;
    int endAnswer = 0;
    std::vector<std::string> calls;

private:
    // The proposed value is written down before the answer is given, so a refused proposal still
    // leaves a line in calls. A correction goes back to the bar through the reference: with answer
    // 30, a proposal of 24 is logged as 24 and leaves as 30.
    bool validate(const char* name, int& value, int answer)
    {
        calls.push_back(std::string(name) + " " + std::to_string(value));
        if (answer < 0)
            return false;
        if (answer > 0)
            value = answer;
        return true;
    }
};

class BarPanel : public TpHorizontalPanel
{
public:
    int contentHeight() const override { return 16; }
};

class TimelineScrollBarTest : public PaneFixture
{
protected:
    // A bar at the origin of its parent's space over total frames.
    qo::Reference<TpTimelineScrollBar> bar(int width, unsigned total, unsigned start, unsigned end)
    {
        qo::Reference<TpTimelineScrollBar> made(new TpTimelineScrollBar(&delegate, panel.get()));
        made->setPos(0, 0);
        made->setWidth(width);
        made->setTotalNumber(total);
        made->setStartNumber(start);
        made->setEndNumber(end);
        made->updateLayout();
        return made;
    }
    static MouseEvent event(double x, int newButton, int buttons)
    {
        // One point serves for all three positions because the bar stands at its parent's origin.
        // The y of 8 is half the panel's content height of 16.
        const qoLinear::Point2 at(x, 8);
        return MouseEvent(at, at, at, newButton, buttons, 1, 0);
    }
    static bool press(TpTimelineScrollBar& b, double x)
    {
        // Press and release both name button 1 as the one that changed; they differ in the buttons
        // still held, 1 here and 0 on release. A drag has no changed button but keeps 1 held.
        MouseEvent e = event(x, 1, 1);
        return b.onMouseEvent(e);
    }
    static void drag(TpTimelineScrollBar& b, double x)
    {
        MouseEvent e = event(x, 0, 1);
        b.onMouseEvent(e);
    }
    static void release(TpTimelineScrollBar& b, double x)
    {
        MouseEvent e = event(x, 1, 0);
        b.onMouseEvent(e);
    }
    static int xOf(qoUI::WindowLayoutItem* item) { return int(item->getFrame().x()); }
    static int widthOf(qoUI::WindowLayoutItem* item) { return int(item->getFrame().width()); }
    static std::string range(const TpTimelineScrollBar& b)
    {
        return std::to_string(b.startNumber()) + ".." + std::to_string(b.endNumber());
    }

    // Declared before the panel and so destroyed after it; the bars are given its bare address.
    RecordingDelegate delegate;
    qo::Reference<BarPanel> panel{new BarPanel()};
};

TEST_F(TimelineScrollBarTest, TheThumbStandsForTheRangeAtOneUnitPerFrame)
{
    // u = (304 - 104) / 100 = 2.
    qo::Reference<TpTimelineScrollBar> full = bar(304, 100, 1, 100);
    EXPECT_DOUBLE_EQ(full->trackUnit(), 2.0);
    EXPECT_EQ(xOf(full->leftHandle()), 0);
    EXPECT_EQ(widthOf(full->body()), 280);
    EXPECT_EQ(xOf(full->rightHandle()) + widthOf(full->rightHandle()), 304) << "a full range fills the bar";

    qo::Reference<TpTimelineScrollBar> part = bar(304, 100, 5, 14);
    // Frame 5 has four frames before it, so the left handle starts at 4 * 2 = 8 and the body at 8
    // + 12 = 20. Ten frames make the body 80 + 10 * 2 = 100 wide, which puts the right handle at
    // 120.
    EXPECT_EQ(xOf(part->leftHandle()), 8);
    EXPECT_EQ(xOf(part->body()), 20);
    EXPECT_EQ(widthOf(part->body()), 100);
    EXPECT_EQ(xOf(part->rightHandle()), 120);
    EXPECT_EQ(part->bodyRep()->startNumber(), 5);
    EXPECT_EQ(part->bodyRep()->endNumber(), 14);
}

TEST_F(TimelineScrollBarTest, APressOnTheTrackPagesByTheRangesLength)
{
    // A page moves by the length less one, so one frame stays in view: 21..30 goes back 9 to
    // 12..21. At the ends the range is shifted, not shortened: 95..99 would become 99..103 and
    // stops at 96..100. In that case the right handle ends at 302, so the press is just past the
    // thumb.
    struct Case
    {
        unsigned total, start, end;
        double x;
        const char* expected;
    } cases[] = {
        {100, 21, 30, 2, "12..21"},
        {100, 5, 14, 2, "1..10"},
        {100, 95, 99, 302, "96..100"},
        {100, 1, 10, 250, "10..19"},
    };
    for (const Case& c : cases) {
        qo::Reference<TpTimelineScrollBar> b = bar(304, c.total, c.start, c.end);
        delegate.calls.clear();
        EXPECT_TRUE(press(*b, c.x));
        EXPECT_EQ(range(*b), c.expected) << c.start << ".." << c.end;
        ASSERT_EQ(delegate.calls.size(), 1u);
        EXPECT_EQ(delegate.calls[0], "scroll " + std::to_string(b->startNumber()));
        EXPECT_EQ(b->dragPart(), TpTimelineScrollBar::kNone);
    }
}

TEST_F(TimelineScrollBarTest, ABodyDragKeepsTheLengthAndStopsAtBothEnds)
{
    qo::Reference<TpTimelineScrollBar> b = bar(304, 100, 5, 14);
    EXPECT_TRUE(press(*b, 50));
    EXPECT_EQ(b->dragPart(), TpTimelineScrollBar::kBody);
    EXPECT_EQ(panel->mouseCapture(), b.get());
    EXPECT_EQ(b->bodyRep()->state(), State::kPressed);
    EXPECT_EQ(b->leftHandle()->itemRep()->state(), State::kPressed);

    // At 2 pixels a frame, one pixel is half a frame and is not reported. The next move to 56 is 6
    // pixels from the press, three frames, so the pixel already travelled must still count; 5
    // pixels from 51 would give only two.
    drag(*b, 51);
    EXPECT_TRUE(delegate.calls.empty()) << "less than a frame moves nothing";
    drag(*b, 56);
    EXPECT_EQ(range(*b), "8..17");
    drag(*b, -500);
    EXPECT_EQ(range(*b), "1..10");
    drag(*b, 5000);
    EXPECT_EQ(range(*b), "91..100");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"scroll 8", "scroll 1", "scroll 91"}));

    release(*b, 5000);
    EXPECT_EQ(b->dragPart(), TpTimelineScrollBar::kNone);
    EXPECT_EQ(panel->mouseCapture(), nullptr);
    EXPECT_EQ(b->bodyRep()->state(), State::kNormal);
}

TEST_F(TimelineScrollBarTest, AHandleDragIsOfferedToTheDelegateFirst)
{
    qo::Reference<TpTimelineScrollBar> b = bar(304, 100, 5, 14);
    // The right handle stands at 120 to 132.
    press(*b, 125);
    ASSERT_EQ(b->dragPart(), TpTimelineScrollBar::kRightHandle);
    // Ten pixels are five frames, so the end is proposed as 14 + 5 = 19.
    drag(*b, 135);
    EXPECT_EQ(range(*b), "5..19");
    delegate.endAnswer = -1;
    drag(*b, 145);
    EXPECT_EQ(range(*b), "5..19") << "refused";
    delegate.endAnswer = 30;
    drag(*b, 145);
    EXPECT_EQ(range(*b), "5..30") << "corrected";
    EXPECT_EQ(b->bodyRep()->endNumber(), 30);
    release(*b, 145);
    // The refused 24 is followed by no "end" line, and the corrected one reports 30, the value
    // taken, not the 24 proposed.
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"validateEnd 19", "end 19", "validateEnd 24", "validateEnd 24", "end 30"}));

    delegate.calls.clear();
    press(*b, 2 + xOf(b->leftHandle()));
    ASSERT_EQ(b->dragPart(), TpTimelineScrollBar::kLeftHandle);
    // The handle starts at 8, so the drag runs from 10 to 4: three frames back, from 5 to 2.
    // startAnswer is still 0, so the proposal is accepted.
    drag(*b, 2 + xOf(b->leftHandle()) - 6);
    EXPECT_EQ(range(*b), "2..30");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"validateStart 2", "start 2"}));
}

TEST_F(TimelineScrollBarTest, TheCursorShowsWhatADragWouldDo)
{
    qo::Reference<TpTimelineScrollBar> b = bar(304, 100, 5, 14);
    // The handles cover 8 to 20 and 120 to 132, so 10 and 125 fall on them, while 60 is on the
    // body and 250 on the bare track.
    struct Case
    {
        double x;
        qoUI::Cursor::ECursorKind kind;
    } cases[] = {{10, qoUI::Cursor::kLeftRightResize}, {125, qoUI::Cursor::kLeftRightResize},
                 {60, qoUI::Cursor::kArrow}, {250, qoUI::Cursor::kArrow}};
    for (const Case& c : cases) {
        MouseEvent move = event(c.x, 0, 0);
        EXPECT_FALSE(b->onMouseEvent(move)) << "a move without a press is not used";
        ASSERT_NE(panel->cursor(), nullptr);
        EXPECT_EQ(panel->cursor()->kind(), c.kind) << c.x;
    }
    MouseEvent outside = event(400, 1, 1);
    EXPECT_FALSE(b->onMouseEvent(outside));
}

TEST_F(TimelineScrollBarTest, ABarWithoutRoomOrFramesCoversTheTrackAndIgnoresTheUser)
{
    // Width 104 leaves (104 - 104) / 100 = 0 pixels a frame, width 50 would give a negative unit,
    // and no frames leave nothing to divide by. All three must come out as a unit of exactly 0.
    struct Case
    {
        int width;
        unsigned total;
    } cases[] = {{104, 100}, {50, 100}, {304, 0}};
    for (const Case& c : cases) {
        qo::Reference<TpTimelineScrollBar> b = bar(c.width, c.total, 5, 14);
        delegate.calls.clear();
        EXPECT_EQ(b->trackUnit(), 0.0);
        EXPECT_EQ(xOf(b->leftHandle()), 0);
        EXPECT_EQ(widthOf(b->body()), std::max(0, c.width - 24));
        press(*b, 20);
        drag(*b, 90);
        release(*b, 90);
        // Called directly because the press at 20 lands on the body, which starts at 12 here, and
        // so would not page.
        b->doPageMove(c.width - 1);
        EXPECT_EQ(range(*b), "5..14") << c.width << " " << c.total;
        EXPECT_TRUE(delegate.calls.empty());
    }
}

TEST_F(TimelineScrollBarTest, TheBodyIsDrawnAgainOnlyWhenItChanged)
{
    qo::Reference<TpTimelineScrollBar> b = bar(304, 100, 5, 14);
    TpTimelineScrollBarBodyRep* rep = b->bodyRep();
    resources.add("timeline_scrollbar_drg_mid.png", solidImage(4, 14, Rgba{10, 20, 30, 255}));
    resources.add("timeline_scrollbar_drg_mid_pressed.png", solidImage(4, 14, Rgba{40, 50, 60, 255}));
    rep->update(b->body());
    ASSERT_NE(rep->currentImage(), nullptr);
    EXPECT_EQ(rep->currentImage()->width(), 100);
    EXPECT_EQ(rep->currentImage()->height(), 14);
    EXPECT_EQ(pixelAt(rep->currentImage(), 50, 1), (Rgba{10, 20, 30, 255}));
    // The pointer is kept to tell a reused image from an equal one drawn anew; the load count
    // shows that the picture was not fetched again either.
    qoUI::Image* first = rep->currentImage();
    rep->update(b->body());
    EXPECT_EQ(rep->currentImage(), first);
    EXPECT_EQ(resources.loads("timeline_scrollbar_drg_mid.png"), 1);

    rep->setState(State::kPressed);
    rep->update(b->body());
    EXPECT_EQ(pixelAt(rep->currentImage(), 50, 1), (Rgba{40, 50, 60, 255}));
}

} // namespace
