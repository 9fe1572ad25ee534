#include "qoUIEvent.h"

#include <memory>

#include "qoStopWatch.h"

namespace qoUI {

namespace {

// Created and started by the first event; main thread only.
std::unique_ptr<qoOS::StopWatch>& eventClock()
{
    static std::unique_ptr<qoOS::StopWatch> clock;
    return clock;
}

double secondsSinceFirstEvent()
{
    std::unique_ptr<qoOS::StopWatch>& clock = eventClock();
    if (!clock) {
        clock = std::make_unique<qoOS::StopWatch>();
        clock->start();
    }
    return clock->check();
}

} // namespace

Handler::~Handler() = default;

Event::Event() : m_timeStamp(secondsSinceFirstEvent())
{
}

Event::~Event() = default;

void Event::resetClock()
{
    eventClock().reset();
}

} // namespace qoUI
