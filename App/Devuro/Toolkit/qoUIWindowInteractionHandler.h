#pragma once

#include <memory>

namespace qoUI {

class EventDeferDispatchCenter;
class KeyEvent;
class MouseEvent;
class WheelEvent;

// How windows and layout items receive input.  The forwarding operations are
// what the outside calls; the on… hooks are what subclasses override, answering
// true when they handled the event.  Motion and drags can be deferred: only
// the newest is delivered, at most once per 0.05 s, and presses, final
// releases, entering and leaving deliver a pending one first.
class IWindowInteractionHandler
{
public:
    IWindowInteractionHandler();
    virtual ~IWindowInteractionHandler();
    IWindowInteractionHandler(const IWindowInteractionHandler&) = delete;
    IWindowInteractionHandler& operator=(const IWindowInteractionHandler&) = delete;

    // onMouseEvent, then onCursorUpdate whatever it answered.
    virtual bool forwardMouseEvent(MouseEvent& event);
    virtual bool forwardWheelEvent(WheelEvent& event);
    virtual bool forwardKeyEvent(KeyEvent& event);
    // Deliver a pending deferred event, then onEnter or onLeave.
    virtual bool forwardEnter();
    virtual bool forwardLeave();
    // Queues motion and drags (delivered at once while deferring is off);
    // an initial press or final release is delivered at once after the queue.
    virtual bool deferForwardEvent(MouseEvent& event);
    // Delivers the newest deferred event and drops the rest.
    virtual bool dispatchLastDeferEvent();
    virtual bool onKeyEvent(KeyEvent& event);
    virtual bool onMouseEvent(MouseEvent& event);
    virtual bool onWheelEvent(WheelEvent& event);
    virtual bool onEnter();
    virtual bool onLeave();
    virtual bool onCursorUpdate();

    void enableDefer(bool enable);
    bool deferEnabled() const;

private:
    EventDeferDispatchCenter& deferCenter();

    std::unique_ptr<EventDeferDispatchCenter> m_deferCenter; // made on first use
};

} // namespace qoUI
