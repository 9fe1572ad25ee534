/*
 * Drives a vertical scroll bar inside a panel window with made-up mouse and wheel events and
 * checks its geometry, position, signals and the look of its parts. The fixture builds the bar,
 * lays it out and gives its parts reps; a log then turns each signal into a line of text that is
 * compared in order. Positions are pixels along the track, while the signals carry the fraction of
 * the greatest position. Since y grows upwards, scrolling towards the end means a smaller y. The
 * last test draws into an image and reads pixels back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUIPanelWindow.h"
#include "qoUIScrollBar.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using qoUI::Rectangle;
using qoUI::ScrollBar;
using qoUI::WindowLayout;
using qoUI::WindowLayoutItem;
using State = qoUI::WindowLayoutItemRep;

// Every signal of a bar as one line: its name and value.
class SignalLog
{
public:
    explicit SignalLog(ScrollBar& bar)
    {
        using Valued = qoRTB::Function2ArgsMember<ScrollBar*, double, SignalLog>;
        using Plain = qoRTB::FunctionArgMember<ScrollBar*, SignalLog>;
        bar.scrollDown.addCallback(new Valued(this, &SignalLog::down), m_client);
        bar.scrollUp.addCallback(new Valued(this, &SignalLog::up), m_client);
        bar.scrollPageDown.addCallback(new Valued(this, &SignalLog::pageDown), m_client);
        bar.scrollPageUp.addCallback(new Valued(this, &SignalLog::pageUp), m_client);
        bar.wheelScroll.addCallback(new Valued(this, &SignalLog::wheel), m_client);
        bar.sliderScroll.addCallback(new Valued(this, &SignalLog::slider), m_client);
        bar.sliderPress.addCallback(new Plain(this, &SignalLog::press), m_client);
        bar.sliderScrollEnd.addCallback(new Plain(this, &SignalLog::end), m_client);
    }

    // Swaps the lines out, so the next call returns only what arrives after this one.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;

private:
    void add(const char* name, double v)
    {
        // Four decimals make the fractions comparable as text: 1 of 84 pixels reads 0.0119. The
        // length given to snprintf keeps the line within the buffer.
        char text[64];
        std::snprintf(text, sizeof text, "%s %.4f", name, v);
        lines.push_back(text);
    }
    void down(ScrollBar*, double v) { add("scrollDown", v); }
    void up(ScrollBar*, double v) { add("scrollUp", v); }
    void pageDown(ScrollBar*, double v) { add("scrollPageDown", v); }
    void pageUp(ScrollBar*, double v) { add("scrollPageUp", v); }
    void wheel(ScrollBar*, double v) { add("wheelScroll", v); }
    void slider(ScrollBar*, double v) { add("sliderScroll", v); }
    void press(ScrollBar*) { lines.push_back("sliderPress"); }
    void end(ScrollBar*) { lines.push_back("sliderScrollEnd"); }

    qoRTB::SignalClient m_client;
};

class ScrollBarTest : public testing::Test
{
protected:
    // The drag origin belongs to the class and not to one bar, so it is reset before each test
    // lest a drag carry over.
    ScrollBarTest() { ScrollBar::resetDragOrigin(); }

    // A vertical bar at the window's origin, its parts made and given reps
    // (the slider's caps and the arrows: an arrow without a rep takes no press).
    qo::Reference<ScrollBar> vertical(int size, int content, bool arrows)
    {
        qo::Reference<ScrollBar> bar(new ScrollBar(&window, "bar", WindowLayout::kVertical));
        bar->setShowArrow(arrows);
        bar->setSize(size);
        bar->setContentSize(content);
        bar->setPos(0, 0);
        // The window serves several bars in one test, so the previous one is taken out and the new
        // bar is alone at the origin.
        window.rootLayout()->removeAllItems();
        window.rootLayout()->addItem(bar.get());
        window.rootLayout()->setSize(16, size);
        bar->update();
        // This comes after the first update, which makes the parts. The content size and the
        // update are then repeated with the reps in place, since the tests read the disabled,
        // normal and hover states from them. The cast settles the element type of the list.
        for (WindowLayoutItem* part : {bar->homeArrow(), bar->endArrow(), static_cast<WindowLayoutItem*>(
                                           bar->sliderContainer()), bar->sliderBegin(), bar->sliderMiddle(),
                                       bar->sliderEnd()})
            part->setItemRep(new qoUI::GenericLayoutItemRep("partRep"));
        bar->setContentSize(content);
        bar->update();
        return bar;
    }

    // One point serves for all three positions, as the bar lies at the window's origin. The two
    // numbers tell the gestures apart: 1 and 1 is a press, 0 and 1 a drag, 1 and 0 a release, 0
    // and 0 a mere hover.
    static MouseEvent event(double x, double y, int newButton, int buttons)
    {
        return MouseEvent(qoLinear::Point2(x, y), qoLinear::Point2(x, y), qoLinear::Point2(x, y), newButton, buttons,
                          1, 0);
    }
    static bool press(ScrollBar& bar, double x, double y)
    {
        MouseEvent e = event(x, y, 1, 1);
        return bar.onMouseEvent(e);
    }
    static bool drag(ScrollBar& bar, double x, double y)
    {
        MouseEvent e = event(x, y, 0, 1);
        return bar.onMouseEvent(e);
    }
    static bool release(ScrollBar& bar, double x, double y)
    {
        MouseEvent e = event(x, y, 1, 0);
        return bar.onMouseEvent(e);
    }

    qoUI::PanelWindow window;
};

TEST_F(ScrollBarTest, GeometryOfTrackSliderAndLimits)
{
    // The arrows take 32 off the track, which never goes below 0. The slider is the track times
    // size over content, 168 x 200 / 400 = 84, but at least 14, and the maximum is track minus
    // slider. A positive maximum does not make a bar active: without content it is 186 and the bar
    // still idles. Nor does long content suffice when the slider outgrows the track.
    const struct {
        const char* name;
        int size, content;
        bool arrows;
        int track, slider, maximum, pageStep;
        bool active;
    } cases[] = {
        {"no arrows", 200, 400, false, 200, 100, 100, 200, true},
        {"arrows", 200, 400, true, 168, 84, 84, 200, true},
        {"content shorter than the bar", 200, 100, false, 200, 400, -200, 200, false},
        {"content as long as the bar", 200, 200, false, 200, 200, 0, 200, false},
        {"a short bar whose slider cannot fit its track", 20, 1000, true, 0, 14, -14, 0, false},
        {"no content", 200, 0, false, 200, 14, 186, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ScrollBar> bar = vertical(c.size, c.content, c.arrows);
        EXPECT_EQ(bar->trackLength(), c.track);
        EXPECT_EQ(bar->sliderLength(), c.slider);
        EXPECT_EQ(bar->maximum(), c.maximum);
        EXPECT_EQ(bar->pageStep(), c.pageStep);
        EXPECT_EQ(bar->isActive(), c.active);
        EXPECT_EQ(bar->slider()->isVisible(), c.active);
        EXPECT_EQ(bar->sliderContainer()->itemRep()->disabled(), !c.active);
        if (c.arrows) {
            EXPECT_EQ(bar->homeArrow()->itemRep()->disabled(), !c.active);
        }
    }

    qo::Reference<ScrollBar> bar = vertical(200, 400, false);
    // Half of the maximum of 100.
    bar->setValue(0.5);
    EXPECT_EQ(bar->position(), 50);
    bar->setValue(7);
    EXPECT_EQ(bar->value(), 1) << "held to 0..1";
}

TEST_F(ScrollBarTest, GrowingTheContentMakesAnInactiveBarActiveAgain)
{
    qo::Reference<ScrollBar> bar = vertical(200, 100, true);
    EXPECT_FALSE(bar->isActive());
    EXPECT_TRUE(bar->endArrow()->itemRep()->disabled());
    // The reps were disabled while the content was short, so this update has to bring back their
    // normal state as well as the slider's visibility.
    bar->setContentSize(400);
    bar->update();
    EXPECT_TRUE(bar->isActive());
    EXPECT_TRUE(bar->slider()->isVisible() && bar->sliderMiddle()->isVisible());
    EXPECT_EQ(bar->endArrow()->itemRep()->state(), State::kNormal);
    EXPECT_EQ(bar->sliderContainer()->itemRep()->state(), State::kNormal);
}

// A vertical bar of 200 with arrows over 400: the track is 168 long above
// the arrows, the end arrow at (1, 1), the home arrow at (1, 17); the slider,
// 84 long, starts at the track's top.
TEST_F(ScrollBarTest, ArrowsAndPagesMoveByTheirStepsOnTheTrack)
{
    qo::Reference<ScrollBar> bar = vertical(200, 400, true);
    SignalLog log(*bar);
    // y 24 lies on the home arrow and y 8 on the end arrow.
    press(*bar, 8, 24);
    EXPECT_EQ(bar->position(), 0);
    EXPECT_EQ(log.take(), std::vector<std::string>{"scrollUp 0.0000"}) << "at the start, still told";
    release(*bar, 8, 24);

    press(*bar, 8, 8);
    EXPECT_EQ(bar->position(), 1) << "a line of 1 over 400 on 168 pixels is at least 1 pixel";
    EXPECT_EQ(log.take(), std::vector<std::string>{"scrollDown 0.0119"});
    release(*bar, 8, 8);

    // Steps are given in content units and scaled to the track, which is how 100 becomes 42
    // pixels.
    bar->setLineStep(100);
    press(*bar, 8, 8);
    EXPECT_EQ(bar->position(), 43) << "100 x 168 / 400 = 42 more";
    release(*bar, 8, 8);

    // At position 43 the slider reaches from y 157 down to 73, so a press at 40 falls below it. A
    // page of 84 would lead to 127 and is cut to the maximum of 84.
    bar->update();
    press(*bar, 8, 40); // the next-page area, below the slider
    EXPECT_EQ(bar->position(), 84) << "a page is the slider's length, held at the end";
    EXPECT_EQ(log.take(), (std::vector<std::string>{"scrollDown 0.5119", "scrollPageDown 1.0000"}));
}

TEST_F(ScrollBarTest, ASliderDragThatLeavesTheBarKeepsMovingItUntilTheRelease)
{
    qo::Reference<ScrollBar> bar = vertical(200, 400, true);
    SignalLog log(*bar);
    // The slider covers 116 to 200 here, so the press grabs it, and the moves that follow are
    // measured from y 150.
    press(*bar, 8, 150);
    EXPECT_EQ(bar->sliderMiddle()->itemRep()->state(), State::kPressed);
    drag(*bar, 300, 130);
    EXPECT_EQ(bar->position(), 20) << "20 down the screen, off the bar";
    drag(*bar, 300, -500);
    EXPECT_EQ(bar->position(), 84) << "held at the end";
    // Counts from the press point and not from where the position was held: 150 - 140 = 10, even
    // after the overshoot.
    drag(*bar, 8, 140);
    EXPECT_EQ(bar->position(), 10);
    // An update in the middle of a drag must not end it; the release below still sends
    // sliderScrollEnd.
    bar->update();
    release(*bar, 8, 140);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"sliderPress", "sliderScroll 0.2381", "sliderScroll 1.0000",
                                                    "sliderScroll 0.1190", "sliderScrollEnd"}));
    release(*bar, 8, 140);
    EXPECT_TRUE(log.take().empty()) << "once";

    // The slider now stands at position 10 and covers 106 to 190, so y 140 grabs it again.
    press(*bar, 8, 140);
    drag(*bar, 300, 100);
    release(*bar, 300, 100);
    const std::vector<std::string> lines = log.take();
    EXPECT_EQ(lines.back(), "sliderScrollEnd") << "a release away from the bar ends the drag too";
    EXPECT_EQ(bar->sliderMiddle()->itemRep()->state(), State::kNormal) << "and leaves the slider's look";
}

TEST_F(ScrollBarTest, TheWheelMovesByFourLinesAndAnInactiveBarTakesNothing)
{
    qo::Reference<ScrollBar> bar = vertical(200, 400, false);
    SignalLog log(*bar);
    bar->setValue(0.5);
    // One notch up is four lines of 1, scaled to 4 x 200 / 400 = 2 pixels, which takes 50 to 48.
    // The -2.5 notches further down make 5 pixels the other way, to 53.
    qoUI::WheelEvent up(1, true, qoLinear::Point2(8, 8), qoLinear::Point2(8, 8), qoLinear::Point2(8, 8), 0, 0);
    EXPECT_TRUE(bar->onWheelEvent(up));
    EXPECT_EQ(bar->position(), 48) << "4 x 200 / 400";
    qoUI::WheelEvent down(-2.5, true, qoLinear::Point2(8, 8), qoLinear::Point2(8, 8), qoLinear::Point2(8, 8), 0, 0);
    bar->onWheelEvent(down);
    EXPECT_EQ(bar->position(), 53);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"wheelScroll 0.4800", "wheelScroll 0.5300"}));

    // No content and content shorter than the bar both leave it inactive. Wheel, arrow and track
    // must then send nothing and keep the position at 0.
    for (int content : {0, 100}) {
        qo::Reference<ScrollBar> idle = vertical(200, content, true);
        SignalLog idleLog(*idle);
        EXPECT_FALSE(idle->onWheelEvent(up)) << content;
        press(*idle, 8, 24);
        press(*idle, 8, 100);
        EXPECT_TRUE(idleLog.take().empty()) << content;
        EXPECT_EQ(idle->position(), 0) << content;
    }
}

TEST_F(ScrollBarTest, HoverAndLeaveShowOnThePartUnderThePointer)
{
    qo::Reference<ScrollBar> bar = vertical(200, 400, true);
    MouseEvent over = event(8, 150, 0, 0);
    bar->onMouseEvent(over);
    // The look is read from an end piece although the pointer is at y 150, well inside the slider:
    // its pieces change their look together.
    EXPECT_EQ(bar->sliderBegin()->itemRep()->state(), State::kOver);
    MouseEvent arrow = event(8, 24, 0, 0);
    bar->onMouseEvent(arrow);
    EXPECT_EQ(bar->sliderBegin()->itemRep()->state(), State::kNormal);
    EXPECT_EQ(bar->homeArrow()->itemRep()->state(), State::kOver);
    // True because a part was still marked as hovered; the second call finds none and returns
    // false.
    EXPECT_TRUE(bar->onLeave());
    EXPECT_EQ(bar->homeArrow()->itemRep()->state(), State::kNormal);
    EXPECT_FALSE(bar->onLeave());
}

// The parts are drawn only inside the pass's dirty rectangles: a translucent
// slider outside them is not laid over itself again.
TEST_F(ScrollBarTest, APassDrawsThePartsOnlyInsideItsDirtyRectangles)
{
    qo::Reference<ScrollBar> bar = vertical(200, 400, false);
    qo::Reference<qoUI::Color> half = qoUI::Color::fromRGBA(0, 60, 0, 128);
    static_cast<qoUI::GenericLayoutItemRep*>(bar->sliderMiddle()->itemRep())->setColors(half.get(), nullptr, nullptr,
                                                                                         nullptr);
    qo::Reference<qoUI::Image> image = qoUIImageUtil::create(16, 200);
    // Each pass gets a new context but draws into the same image, so what a translucent part adds
    // piles up from pass to pass.
    auto pass = [&](const std::vector<Rectangle>& dirty) {
        qo::Reference<qoUI::WindowUpdateContext> ctx(new qoUI::WindowUpdateContext(&window));
        ctx->setImage(image.get());
        for (const Rectangle& r : dirty)
            ctx->dirtyRects().append(r);
        window.visit(ctx.get());
    };
    // Four bytes a pixel and 16 pixels a row; the second byte is green.
    auto green = [&](int x, int y) { return image->memImg()->getData()[(y * 16 + x) * 4 + 1]; };
    // An empty list sets no limit, so this pass draws everything.
    pass({});
    EXPECT_EQ(green(7, 150), 60) << "the slider's middle, from 105 to 195";
    pass({Rectangle(0, 0, 16, 50)});
    EXPECT_EQ(green(7, 150), 60) << "outside the dirty rectangle: untouched";
    // Both rectangles contain y 150. One more layer at alpha 128 keeps about half of the old 60
    // and adds 60, which makes 90; a layer for each rectangle would reach about 105. The tolerance
    // of 1 allows for rounding.
    pass({Rectangle(0, 140, 16, 20), Rectangle(0, 145, 16, 20)});
    EXPECT_NEAR(green(7, 150), 90, 1) << "inside two overlapping ones: drawn once over the last pass";
}

} // namespace
