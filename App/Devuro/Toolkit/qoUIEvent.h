#pragma once

namespace qoUI {

class MouseEvent;
class WheelEvent;

// The double-dispatch side of Event::dispatch.
class Handler
{
public:
    virtual ~Handler();
    virtual void handleMouseEvent(MouseEvent& event) = 0;
    virtual void handleWheelEvent(WheelEvent& event) = 0;
};

// The root of the toolkit's input events, plain values that are copied.  Each
// is stamped at construction with the seconds since the first event of the
// process, on the monotonic clock.
class Event
{
public:
    Event();
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event();

    virtual void dispatch(Handler& handler) = 0;

    double timeStamp() const { return m_timeStamp; }

    // Starts the events' clock again at the next event (tests).
    static void resetClock();

private:
    double m_timeStamp;
};

// An event with the modifier keys held.
class InputEvent : public Event
{
public:
    enum Modifier : int { kShift = 1, kControl = 2, kOption = 4, kCommand = 8 };

    explicit InputEvent(int modifiers = 0) : m_modifiers(modifiers) {}

    // One diagnostic line on the toolkit's output at the given level.
    virtual void debugui(int level) const = 0;

    int getModifiers() const { return m_modifiers; }
    bool isShiftDown() const { return (m_modifiers & kShift) != 0; }
    bool isMetaDown() const { return (m_modifiers & kCommand) != 0; }

private:
    int m_modifiers;
};

// The type of the interaction handler's key path; no key event is made yet.
class KeyEvent : public InputEvent
{
};

} // namespace qoUI
