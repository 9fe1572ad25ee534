#pragma once

#include <memory>

#include "ManualClock.h"
#include "TestCursorImpl.h"
#include "qoUIFactory.h"

// The toolkit factory of the tests: installed for its lifetime, with a manual
// clock for its timers and cursors that count what they do.  Toolkit objects
// that got an implementation from it must die before it.
class TestFactory : public qoUI::Factory
{
public:
    // Throws qoUI::ImplError when another factory is installed.
    TestFactory();
    ~TestFactory() override;

    // Fires the timers that fall due within the next seconds, in time order.
    void advance(double seconds) { m_clock.advance(seconds); }
    double now() const { return m_clock.now(); }
    ManualClock& clock() { return m_clock; }

    // What the platform can make: timers and cursors (both on at first), and
    // whether its cursors load.
    void setMakesTimers(bool makes) { m_makesTimers = makes; }
    void setMakesCursors(bool makes) { m_makesCursors = makes; }
    void setCursorsLoad(bool load) { m_cursorsLoad = load; }

    int timersMade() const { return m_timersMade; }
    int cursorsMade() const { return m_cursorsMade; }
    const CursorCounts& cursorCounts() const { return m_cursorCounts; }

    std::unique_ptr<qoUI::ToolkitTimerImpl> realizeTimer(qoUI::Timer* timer) override;
    std::unique_ptr<qoUI::ToolkitCursorImpl> realizeCursor(qoUI::Cursor* cursor) override;

private:
    ManualClock m_clock;
    CursorCounts m_cursorCounts;
    bool m_makesTimers = true;
    bool m_makesCursors = true;
    bool m_cursorsLoad = true;
    int m_timersMade = 0;
    int m_cursorsMade = 0;
};
