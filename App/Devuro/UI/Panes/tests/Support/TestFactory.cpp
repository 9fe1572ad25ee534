/*
 * Hands the toolkit timers driven by the manual clock and cursors that count their use, or null
 * for a kind the test has switched off.
 */
#include "TestFactory.h"

#include "TestTimerImpl.h"
#include "qoUITimer.h"

TestFactory::TestFactory() : qoUI::Factory(true)
{
}

// Cached cursors go first, while what their implementations count still exists.
TestFactory::~TestFactory()
{
    onExit();
}

std::unique_ptr<qoUI::ToolkitTimerImpl> TestFactory::realizeTimer(qoUI::Timer* timer)
{
    if (!m_makesTimers || !timer)
        return nullptr;
    // Counted after the check, so a refused request leaves the count alone.
    ++m_timersMade;
    return std::make_unique<TestTimerImpl>(m_clock, *timer);
}

std::unique_ptr<qoUI::ToolkitCursorImpl> TestFactory::realizeCursor(qoUI::Cursor* cursor)
{
    if (!m_makesCursors || !cursor)
        return nullptr;
    ++m_cursorsMade;
    return std::make_unique<TestCursorImpl>(m_cursorCounts, m_cursorsLoad);
}
