/*
 * Checks how a window interaction handler holds back mouse drags and delivers them later, on the
 * test factory's clock, which the tests advance by hand. Events go in through push, and the
 * recorder logs what reaches its hooks, so order is checked by comparing one string. Drags within
 * an interval of 0.05 s collapse into the newest, while a press, release, enter or leave first
 * sends out a drag that is waiting. The clock's count of pending timers shows whether something is
 * still due.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestFactory.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowInteractionHandler.h"

namespace {

using qoLinear::Point2;
using qoUI::MouseEvent;

// Events carry their number as their local x.
MouseEvent drag(int n)
{
    // Zero in the fourth place with the left button in the fifth makes this neither an initial
    // press nor a final release, which the recorder logs as a drag.
    return MouseEvent(Point2(n, 0), Point2(n, 0), Point2(n, 0), 0, MouseEvent::kLeftButton, 0, 0);
}
MouseEvent press(int n)
{
    return MouseEvent(Point2(n, 0), Point2(n, 0), Point2(n, 0), MouseEvent::kLeftButton, MouseEvent::kLeftButton, 1, 0);
}
MouseEvent release(int n)
{
    return MouseEvent(Point2(n, 0), Point2(n, 0), Point2(n, 0), MouseEvent::kLeftButton, 0, 1, 0);
}

// Writes what reaches its hooks, with the clock's time of each mouse event.
class RecordingHandler : public qoUI::IWindowInteractionHandler
{
public:
    explicit RecordingHandler(TestFactory& factory) : m_factory(factory) {}

    bool onMouseEvent(MouseEvent& e) override
    {
        log += (e.isInitialPress() ? "press" : e.isFinalRelease() ? "release" : "drag") +
               std::to_string(int(e.getLocalXY().x)) + " ";
        times.push_back(m_factory.now());
        return answer;
    }
    bool onCursorUpdate() override
    {
        ++cursorUpdates;
        return false;
    }
    bool onEnter() override
    {
        log += "enter ";
        return true;
    }
    bool onLeave() override
    {
        log += "leave ";
        return true;
    }

    std::string take()
    {
        std::string s = log;
        log.clear();
        return s;
    }

    std::string log;
    std::vector<double> times;
    int cursorUpdates = 0;
    bool answer = true;

private:
    TestFactory& m_factory;
};

class Deferral : public testing::Test
{
protected:
    // Moves the clock to t seconds.
    void at(double t) { factory->advance(t - factory->now()); }

    std::unique_ptr<TestFactory> factory = std::make_unique<TestFactory>();
    // Declared after the factory it refers to, so it is built later and destroyed earlier.
    RecordingHandler handler{*factory};
};

// By value, so that callers can pass a temporary. The copy dies when push returns, so a drag
// delivered later cannot depend on it.
void push(RecordingHandler& h, MouseEvent e)
{
    EXPECT_TRUE(h.deferForwardEvent(e));
}

TEST_F(Deferral, NewestOfABurstAfterTheInterval)
{
    push(handler, drag(1));
    at(0.004);
    push(handler, drag(2));
    at(0.009);
    push(handler, drag(3));
    // Later drags do not restart the wait: it runs from drag1 at 0, not from drag3 at 0.009, which
    // would give 0.059.
    at(0.0499);
    EXPECT_EQ(handler.take(), "");
    at(0.05);
    EXPECT_EQ(handler.take(), "drag3 ");
    at(1);
    EXPECT_EQ(handler.take(), "") << "exactly one delivery";
    ASSERT_EQ(handler.times.size(), 1u);
    EXPECT_NEAR(handler.times[0], 0.05, 1e-9);
    EXPECT_EQ(handler.cursorUpdates, 1) << "delivered through forwardMouseEvent";
}

// Each delivery comes 0.05 s after the first drag queued since the one before.
TEST_F(Deferral, StreamIsDeliveredOncePerInterval)
{
    // The drag at 0 sets a delivery for 0.05, by when drags 0, 1 and 2 are in. The next wait
    // starts with drag3 at 0.06 and ends at 0.11, then 0.12 leads to 0.17, and drag9 at 0.18 to
    // 0.23.
    for (int k = 0; k <= 10; ++k) {
        at(0.02 * k);
        push(handler, drag(k));
    }
    at(0.5);
    EXPECT_EQ(handler.take(), "drag2 drag5 drag8 drag10 ");
    // One jump to 0.5 covers all four deliveries, yet each sees the clock at its own due time.
    const double expected[] = {0.05, 0.11, 0.17, 0.23};
    ASSERT_EQ(handler.times.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(handler.times[i], expected[i], 1e-9) << "delivery " << i;
}

TEST_F(Deferral, PressesReleasesEnterAndLeaveFlushFirst)
{
    const struct
    {
        const char* name;
        std::function<void(RecordingHandler&)> next;
        const char* log;
    } cases[] = {
        {"final release", [](RecordingHandler& h) { push(h, release(2)); }, "drag1 release2 "},
        {"initial press", [](RecordingHandler& h) { push(h, press(2)); }, "drag1 press2 "},
        {"leave", [](RecordingHandler& h) { EXPECT_TRUE(h.forwardLeave()); }, "drag1 leave "},
        {"enter", [](RecordingHandler& h) { EXPECT_TRUE(h.forwardEnter()); }, "drag1 enter "},
    };
    for (const auto& c : cases) {
        TestFactory* f = factory.get();
        RecordingHandler h(*f);
        push(h, drag(1));
        c.next(h);
        EXPECT_EQ(h.take(), c.log) << c.name << ": before the call returns";
        f->advance(1);
        EXPECT_EQ(h.take(), "") << c.name << ": nothing left for the timer";
    }
    RecordingHandler idle(*factory);
    EXPECT_TRUE(idle.forwardLeave());
    EXPECT_TRUE(idle.dispatchLastDeferEvent());
    EXPECT_EQ(idle.take(), "leave ") << "nothing pending";
}

TEST_F(Deferral, SwitchedOffDeliversAtOnce)
{
    EXPECT_TRUE(handler.deferEnabled());
    handler.enableDefer(false);
    EXPECT_FALSE(handler.deferEnabled());
    push(handler, drag(1));
    push(handler, drag(2));
    EXPECT_EQ(handler.take(), "drag1 drag2 ");
    EXPECT_EQ(factory->clock().pending(), 0);
}

TEST_F(Deferral, CursorUpdateFollowsEveryMouseEvent)
{
    // The handler's answer comes back unchanged although onCursorUpdate returns false, and a
    // refused event updates the cursor too.
    for (bool answer : {false, true}) {
        RecordingHandler h(*factory);
        h.answer = answer;
        MouseEvent e = press(1);
        EXPECT_EQ(h.forwardMouseEvent(e), answer);
        EXPECT_EQ(h.cursorUpdates, 1) << "answer " << answer;
    }
}

TEST_F(Deferral, DestroyedHandlerGetsNothing)
{
    auto doomed = std::make_unique<RecordingHandler>(*factory);
    push(*doomed, drag(1));
    EXPECT_EQ(factory->clock().pending(), 1);
    doomed.reset();
    EXPECT_EQ(factory->clock().pending(), 0);
    // Runs past the time drag1 was due; a timer left behind would call into the freed handler
    // here.
    at(1);
}

} // namespace
