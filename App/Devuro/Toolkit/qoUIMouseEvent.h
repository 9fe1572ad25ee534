#pragma once

#include "qoLinearVector2.h"
#include "qoUIEvent.h"

namespace qoUI {

// An event at a place, seen in three spaces: local (the receiving pane or
// item, y up), window (from the window's top-left corner, y down) and screen
// (y up).
class PositionEvent : public InputEvent
{
public:
    PositionEvent() = default;
    PositionEvent(const qoLinear::Point2& local, const qoLinear::Point2& window, const qoLinear::Point2& screen,
                  int modifiers)
        : InputEvent(modifiers), m_local(local), m_window(window), m_screen(screen)
    {
    }

    virtual bool isInitialPress() const = 0;
    virtual bool isFinalRelease() const = 0;
    virtual void setNotFinalRelease() = 0;
    virtual bool isButtonDown() const = 0;
    virtual bool isMouseEvent() const { return false; }
    virtual bool isTabletEvent() const { return false; }

    const qoLinear::Point2& getLocalXY() const { return m_local; }
    const qoLinear::Point2& getWindowXY() const { return m_window; }
    const qoLinear::Point2& getScreenXY() const { return m_screen; }
    bool isClickEventPossible() const { return m_clickEventPossible; }
    bool isClickEvent() const { return m_clickEvent; }

protected:
    qoLinear::Point2 m_local, m_window, m_screen;
    bool m_clickEventPossible = false;
    bool m_clickEvent = false;
};

// A pointer event: the button whose state changed in it (0 for motion and
// drags) and the mask of the buttons held after it.
class MouseEvent : public PositionEvent
{
public:
    using Button = int;
    enum : Button { kLeftButton = 1, kMiddleButton = 2, kRightButton = 4 };

    MouseEvent() = default;
    MouseEvent(const qoLinear::Point2& local, const qoLinear::Point2& window, const qoLinear::Point2& screen,
               Button newButton, int buttons, int clickCount, int modifiers);

    void dispatch(Handler& handler) override;
    void debugui(int level) const override;

    // The only button down is the one just pressed.
    bool isInitialPress() const override;
    // The last button went up.
    bool isFinalRelease() const override;
    // A final release becomes a drag of its button; anything else is unchanged.
    void setNotFinalRelease() override;
    bool isButtonDown() const override { return m_buttons != 0; }
    bool isMouseEvent() const override { return true; }

    bool isButtonPress() const { return m_newButton != 0 && (m_buttons & m_newButton) != 0; }
    bool isButtonRelease() const { return m_newButton != 0 && (m_buttons & m_newButton) == 0; }
    Button buttonPressed() const { return isButtonPress() ? m_newButton : 0; }
    Button buttonReleased() const { return isButtonRelease() ? m_newButton : 0; }
    bool isDoubleClick() const { return m_clickCount == 2; }

    int getClickCount() const { return m_clickCount; }
    Button newButton() const { return m_newButton; }
    int getButtons() const { return m_buttons; }

    // Marks a forwarded copy whose local position was rewritten for its receiver.
    void setLocalPosEventValid() { m_localPosValid = true; }
    bool isLocalPosValid() const { return m_localPosValid; }

protected:
    // The kind name of the diagnostic line.
    const char* kindName() const;

    Button m_newButton = 0;
    int m_buttons = 0;
    int m_clickCount = 0;
    bool m_localPosValid = false;
};

// A scroll-wheel event: the amount along the dominant axis, with the buttons
// held while scrolling.  It never presses or releases a button.
class WheelEvent : public MouseEvent
{
public:
    WheelEvent(double delta, bool vertical, const qoLinear::Point2& local, const qoLinear::Point2& window,
               const qoLinear::Point2& screen, int buttons, int modifiers);

    void dispatch(Handler& handler) override;
    void debugui(int level) const override;

    double getDelta() const { return m_delta; }
    bool isVertical() const { return m_vertical; }

private:
    double m_delta;
    bool m_vertical;
};

} // namespace qoUI
