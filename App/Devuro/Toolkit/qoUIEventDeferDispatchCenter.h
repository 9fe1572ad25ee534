#pragma once

#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIMouseEvent.h"
#include "qoUITimer.h"
#include "qoVector.h"

namespace qoUI {

class IWindowInteractionHandler;

// Coalesces a handler's pointer motion: queued events wait for a one-shot
// timer started by the first of them, which then delivers only the newest.
// The delay is not restarted by later events, so a steady stream is delivered
// once per interval.
class EventDeferDispatchCenter
{
public:
    explicit EventDeferDispatchCenter(IWindowInteractionHandler& handler);
    virtual ~EventDeferDispatchCenter();
    EventDeferDispatchCenter(const EventDeferDispatchCenter&) = delete;
    EventDeferDispatchCenter& operator=(const EventDeferDispatchCenter&) = delete;

    // An initial press or final release is delivered at once, after the
    // newest queued event; anything else is queued.
    void push(const MouseEvent& event);
    // Delivers the newest queued event, if any, and drops the others.
    void dispatchLast();

    void setDeferEnabled(bool enabled) { m_deferEnabled = enabled; }
    bool deferEnabled() const { return m_deferEnabled; }

    static constexpr double kInterval = 0.05;

private:
    void deferDispatch();
    void onTimer(Timer* timer);

    qoRTB::SignalClient m_client; // owns the timer's connection
    qo::Reference<Timer> m_timer;   // only while a delivery is pending
    IWindowInteractionHandler& m_handler;
    qo::vector<MouseEvent> m_pending;
    bool m_deferEnabled = true;
};

} // namespace qoUI
