#include "qoUIEventDeferDispatchCenter.h"

#include <utility>

#include "qoUIWindowInteractionHandler.h"

namespace qoUI {

EventDeferDispatchCenter::EventDeferDispatchCenter(IWindowInteractionHandler& handler) : m_handler(handler)
{
}

// A pending timer dies with the center, so nothing fires for a dead handler.
EventDeferDispatchCenter::~EventDeferDispatchCenter() = default;

void EventDeferDispatchCenter::push(const MouseEvent& event)
{
    if (event.isInitialPress() || event.isFinalRelease()) {
        dispatchLast();
        MouseEvent now(event);
        m_handler.forwardMouseEvent(now);
        return;
    }
    m_pending.append(event);
    if (m_deferEnabled)
        deferDispatch();
    else
        dispatchLast();
}

void EventDeferDispatchCenter::dispatchLast()
{
    if (m_pending.empty())
        return;
    // The queue is emptied before the delivery, which may queue anew (or end
    // the handler).
    MouseEvent newest(m_pending.back());
    m_pending.clear();
    m_handler.forwardMouseEvent(newest);
}

void EventDeferDispatchCenter::deferDispatch()
{
    if (m_timer)
        return;
    m_timer = new Timer(kInterval);
    m_timer->sigFired.addCallback(new qoRTB::FunctionArgMember<Timer*, EventDeferDispatchCenter>(
                                      this, &EventDeferDispatchCenter::onTimer),
                                  m_client);
    m_timer->start();
}

void EventDeferDispatchCenter::onTimer(Timer*)
{
    // Released before the delivery, so that an event queued by it starts a
    // timer of its own; kept alive here until its signal has returned.
    qo::Reference<Timer> fired = std::move(m_timer);
    dispatchLast();
}

} // namespace qoUI
