/*
 * Classifies pointer events from two values: the button that changed and the mask of buttons held
 * afterwards. Each event dispatches itself to the handler method for its own type, so a wheel
 * event reaches the wheel handler although it derives from the mouse event.
 */
#include "qoUIMouseEvent.h"

#include "qoAppOutput.h"
#include "qoUIEntity.h"

namespace qoUI {

MouseEvent::MouseEvent(const qoLinear::Point2& local, const qoLinear::Point2& window,
                       const qoLinear::Point2& screen, Button newButton, int buttons, int clickCount, int modifiers)
    : PositionEvent(local, window, screen, modifiers), m_newButton(newButton), m_buttons(buttons),
      m_clickCount(clickCount)
{
}

void MouseEvent::dispatch(Handler& handler)
{
    handler.handleMouseEvent(*this);
}

bool MouseEvent::isInitialPress() const
{
    // Left pressed alone gives 1 and mask 1; left pressed while right is held gives 1 and mask 5,
    // which is no initial press.
    return m_newButton != 0 && m_buttons == m_newButton;
}

bool MouseEvent::isFinalRelease() const
{
    return m_newButton != 0 && m_buttons == 0;
}

void MouseEvent::setNotFinalRelease()
{
    if (!isFinalRelease())
        return;
    // A final release of left, button 1 with mask 0, becomes button 0 with mask 1. The mask must
    // be set before the button is cleared.
    m_buttons = m_newButton;
    m_newButton = 0;
}

const char* MouseEvent::kindName() const
{
    // The narrower tests come first, since an initial press is also a button press and a final
    // release also a button release.
    if (isInitialPress())
        return "initialPress";
    if (isFinalRelease())
        return "finalRelease";
    if (isButtonPress())
        return "buttonPress";
    if (m_newButton != 0)
        return "buttonRelease";
    return m_buttons != 0 ? "drag" : "motion";
}

void MouseEvent::debugui(int level) const
{
    appout().stream(qoOS::AppOutput::kUIStream)(
        level,
        "MouseEvent: %s local (%.1f, %.1f) window (%.1f, %.1f) screen (%.1f, %.1f) btn %d btns %d clickCount %d "
        "modifiers %d click %d:%d\n",
        kindName(), m_local.x, m_local.y, m_window.x, m_window.y, m_screen.x, m_screen.y, m_newButton, m_buttons,
        m_clickCount, getModifiers(), m_clickEventPossible ? 1 : 0, m_clickEvent ? 1 : 0);
}

WheelEvent::WheelEvent(double delta, bool vertical, const qoLinear::Point2& local, const qoLinear::Point2& window,
                       const qoLinear::Point2& screen, int buttons, int modifiers)
    : MouseEvent(local, window, screen, 0, buttons, 0, modifiers), m_delta(delta), m_vertical(vertical)
{
}

void WheelEvent::dispatch(Handler& handler)
{
    handler.handleWheelEvent(*this);
}

void WheelEvent::debugui(int level) const
{
    appout().stream(qoOS::AppOutput::kUIStream)(
        level,
        "WheelEvent: delta %.3f vertical %s local (%.1f, %.1f) window (%.1f, %.1f) screen (%.1f, %.1f) btns %d "
        "modifiers %d\n",
        m_delta, m_vertical ? "true" : "false", m_local.x, m_local.y, m_window.x, m_window.y, m_screen.x,
        m_screen.y, m_buttons, getModifiers());
}

} // namespace qoUI
