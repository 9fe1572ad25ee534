/*
 * Checks how mouse and wheel events classify themselves, dispatch to a handler, print diagnostic
 * lines and stamp their time. The mouse checks turn on two numbers, the button that just changed
 * and the mask of buttons held after the change, from which press, release and drag are told
 * apart. The output and clock tests work on state shared by the toolkit: the UI output stream,
 * which a scoped helper redirects and puts back, and the events' clock, which must be reset before
 * its timing is measured.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "qoAppOutput.h"
#include "qoStopWatch.h"
#include "qoUIEntity.h"
#include "qoUIMouseEvent.h"

namespace {

using qoLinear::Point2;
using qoUI::MouseEvent;
using qoUI::WheelEvent;

// Builds an event at three different points with no modifiers, so a test need only give the button
// state. The click count defaults to 1.
MouseEvent mouse(int newButton, int buttons, int clickCount = 1)
{
    return MouseEvent(Point2(1, 2), Point2(1, 98), Point2(101, 202), newButton, buttons, clickCount, 0);
}

// (new button, buttons held, click count) against every press and release
// test and the two button queries.
TEST(MouseEvent, PressAndReleaseTable)
{
    const struct
    {
        const char* name;
        // The left, middle and right buttons are 1, 2 and 4, and m is the sum of those held after
        // the event. With b = 4 and m = 5 the right button went down while the left was held: a
        // press, but not an initial one, because the mask holds more than the new button. With b =
        // 1 and m = 4 the left button is missing from the mask, so it was released, and the
        // remaining 4 keeps the release from being final.
        int b, m, clicks;
        bool initialPress, finalRelease, press, release, down, doubleClick;
        int pressed, released;
    } cases[] = {
        {"left down", 1, 1, 1, true, false, true, false, true, false, 1, 0},
        {"left up", 1, 0, 1, false, true, false, true, false, false, 0, 1},
        {"second click down", 1, 1, 2, true, false, true, false, true, true, 1, 0},
        {"right down while left held", 4, 5, 1, false, false, true, false, true, false, 4, 0},
        {"left up while right held", 1, 4, 1, false, false, false, true, true, false, 0, 1},
        {"middle down alone", 2, 2, 1, true, false, true, false, true, false, 2, 0},
        {"drag with left", 0, 1, 0, false, false, false, false, true, false, 0, 0},
        {"motion", 0, 0, 0, false, false, false, false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        const MouseEvent e = mouse(c.b, c.m, c.clicks);
        EXPECT_EQ(e.isInitialPress(), c.initialPress) << c.name;
        EXPECT_EQ(e.isFinalRelease(), c.finalRelease) << c.name;
        EXPECT_EQ(e.isButtonPress(), c.press) << c.name;
        EXPECT_EQ(e.isButtonRelease(), c.release) << c.name;
        EXPECT_EQ(e.isButtonDown(), c.down) << c.name;
        EXPECT_EQ(e.isDoubleClick(), c.doubleClick) << c.name;
        EXPECT_TRUE(e.isMouseEvent()) << c.name;
        EXPECT_FALSE(e.isTabletEvent()) << c.name;
        // Both queries give the button's own value, or 0 when the event is not of that type, so a
        // drag yields 0 from each.
        EXPECT_EQ(e.buttonPressed(), c.pressed) << c.name;
        EXPECT_EQ(e.buttonReleased(), c.released) << c.name;
    }
}

TEST(MouseEvent, NotFinalReleaseMakesADrag)
{
    // A final release has a new button and an empty mask. The call moves the 1 from the new button
    // to the mask, which is the state of a drag with the left button.
    MouseEvent release = mouse(1, 0);
    release.setNotFinalRelease();
    EXPECT_EQ(release.newButton(), 0);
    EXPECT_EQ(release.getButtons(), 1);
    EXPECT_TRUE(release.isButtonDown());
    EXPECT_FALSE(release.isFinalRelease());
    EXPECT_FALSE(release.isButtonRelease());

    // Here the right button is still held, so the release is not final and the call must leave
    // both values alone.
    MouseEvent partial = mouse(1, 4);
    partial.setNotFinalRelease();
    EXPECT_EQ(partial.newButton(), 1) << "only a final release changes";
    EXPECT_EQ(partial.getButtons(), 4);
}

TEST(WheelEvent, NeverPressesOrReleases)
{
    // The held buttons are carried through unchanged, yet even a single held button, which could
    // look like an initial press, must not count as one because the new button stays 0.
    for (int held : {0, 1, 5}) {
        WheelEvent wheel(-1.5, true, Point2(0, 0), Point2(0, 0), Point2(0, 0), held, 8);
        EXPECT_EQ(wheel.newButton(), 0);
        EXPECT_EQ(wheel.getButtons(), held);
        EXPECT_FALSE(wheel.isInitialPress());
        EXPECT_FALSE(wheel.isFinalRelease());
        EXPECT_FALSE(wheel.isButtonPress());
        EXPECT_FALSE(wheel.isButtonRelease());
        EXPECT_EQ(wheel.getClickCount(), 0);
        EXPECT_TRUE(wheel.isMetaDown());
        EXPECT_FALSE(wheel.isShiftDown());
    }
}

// Notes which handler operation was called, in order, so one string shows both the choice of
// operation and the sequence.
class Recorder : public qoUI::Handler
{
public:
    void handleMouseEvent(MouseEvent&) override { seen += "mouse "; }
    void handleWheelEvent(WheelEvent&) override { seen += "wheel "; }
    std::string seen;
};

TEST(Event, DispatchReachesTheEventsOwnOperation)
{
    Recorder handler;
    MouseEvent m = mouse(1, 1);
    WheelEvent w(1, false, Point2(), Point2(), Point2(), 0, 0);
    // Calling through the base type shows that the choice depends on the event object and not on
    // the type of the reference.
    qoUI::Event& asMouse = w;
    m.dispatch(handler);
    asMouse.dispatch(handler);
    EXPECT_EQ(handler.seen, "mouse wheel ");
}

// The toolkit's output stream, captured while this lives.
class CapturedOutput
{
public:
    // The buffer and size are declared before the stream, so their null and zero defaults are in
    // place before open_memstream is given their addresses.
    CapturedOutput() : m_stream(open_memstream(&m_buffer, &m_size))
    {
        stream().setDestination(m_stream, false);
        stream().setThreshold(3);
    }
    // The shared stream lets go of the file before it is closed, or later output would go to a
    // closed file. The buffer is freed last, since closing the file may still write to it and
    // leaves it to the caller to free.
    ~CapturedOutput()
    {
        stream().setDestination(nullptr, false);
        stream().setThreshold(0);
        std::fclose(m_stream);
        std::free(m_buffer);
    }
    std::string text()
    {
        // The buffer pointer and size are only brought up to date by a flush or close, and the
        // pointer may change when more is written.
        std::fflush(m_stream);
        return std::string(m_buffer, m_size);
    }

private:
    static qoOS::AppOutputStream& stream() { return qoUI::appout().stream(qoOS::AppOutput::kUIStream); }

    char* m_buffer = nullptr;
    size_t m_size = 0;
    FILE* m_stream;
};

TEST(Event, DiagnosticLines)
{
    const struct
    {
        int b, m;
        const char* kind;
    } kinds[] = {
        {1, 1, "initialPress"}, {1, 0, "finalRelease"}, {4, 5, "buttonPress"},
        {1, 4, "buttonRelease"}, {0, 4, "drag"},         {0, 0, "motion"},
    };
    for (const auto& k : kinds) {
        // A new capture for each case keeps the text to a single line.
        CapturedOutput out;
        // Coordinates print with one decimal, so 1.26 comes out as 1.3.
        MouseEvent(Point2(1.26, 2), Point2(3, 4.5), Point2(-5, 6), k.b, k.m, 2, 9).debugui(3);
        EXPECT_EQ(out.text(), std::string("MouseEvent: ") + k.kind +
                                  " local (1.3, 2.0) window (3.0, 4.5) screen (-5.0, 6.0) btn " +
                                  std::to_string(k.b) + " btns " + std::to_string(k.m) +
                                  " clickCount 2 modifiers 9 click 0:0\n");
    }
    CapturedOutput out;
    WheelEvent(-0.125, true, Point2(1, 2), Point2(3, 4), Point2(5, 6), 1, 2).debugui(3);
    WheelEvent(2, false, Point2(0, 0), Point2(0, 0), Point2(0, 0), 0, 0).debugui(3);
    // Level 4 lies above the threshold of 3 set by the capture, so this event must add no third
    // line.
    WheelEvent(2, false, Point2(0, 0), Point2(0, 0), Point2(0, 0), 0, 0).debugui(4);
    EXPECT_EQ(out.text(), "WheelEvent: delta -0.125 vertical true local (1.0, 2.0) window (3.0, 4.0) "
                          "screen (5.0, 6.0) btns 1 modifiers 2\n"
                          "WheelEvent: delta 2.000 vertical false local (0.0, 0.0) window (0.0, 0.0) "
                          "screen (0.0, 0.0) btns 0 modifiers 0\n");
}

// After the reset the events' clock starts again with the next event: its
// stamp is no more than the time since the reset.
TEST(Event, ClockStartsWithTheFirstEvent)
{
    // An event made before the reset gets the clock going, so the reset has a running clock to act
    // on.
    const MouseEvent before = mouse(0, 0);
    qoUI::Event::resetClock();
    // The watch starts after the reset but before the first event, and is read after both events.
    // Its reading is therefore at least as long as the time the events' clock can have run when
    // the first stamp was taken.
    qoOS::StopWatch sinceReset;
    sinceReset.start();
    const MouseEvent first = mouse(0, 0);
    const MouseEvent second = mouse(0, 0);
    const double bound = sinceReset.check();
    EXPECT_GE(first.timeStamp(), 0.0);
    EXPECT_LE(first.timeStamp(), bound);
    EXPECT_LE(first.timeStamp(), second.timeStamp());
    // A copy keeps the stamp of its source and does not take a new one.
    const MouseEvent copy(first);
    EXPECT_EQ(copy.timeStamp(), first.timeStamp());
    (void)before;
}

} // namespace
