#include "qoUIWindowInteractionHandler.h"

#include "qoUIEventDeferDispatchCenter.h"

namespace qoUI {

IWindowInteractionHandler::IWindowInteractionHandler() = default;

IWindowInteractionHandler::~IWindowInteractionHandler() = default;

bool IWindowInteractionHandler::forwardMouseEvent(MouseEvent& event)
{
    const bool handled = onMouseEvent(event);
    onCursorUpdate();
    return handled;
}

bool IWindowInteractionHandler::forwardWheelEvent(WheelEvent& event)
{
    return onWheelEvent(event);
}

bool IWindowInteractionHandler::forwardKeyEvent(KeyEvent& event)
{
    return onKeyEvent(event);
}

bool IWindowInteractionHandler::forwardEnter()
{
    dispatchLastDeferEvent();
    return onEnter();
}

bool IWindowInteractionHandler::forwardLeave()
{
    dispatchLastDeferEvent();
    return onLeave();
}

bool IWindowInteractionHandler::deferForwardEvent(MouseEvent& event)
{
    deferCenter().push(event);
    return true;
}

bool IWindowInteractionHandler::dispatchLastDeferEvent()
{
    deferCenter().dispatchLast();
    return true;
}

bool IWindowInteractionHandler::onKeyEvent(KeyEvent&)
{
    return false;
}

bool IWindowInteractionHandler::onMouseEvent(MouseEvent&)
{
    return false;
}

bool IWindowInteractionHandler::onWheelEvent(WheelEvent&)
{
    return false;
}

bool IWindowInteractionHandler::onEnter()
{
    return false;
}

bool IWindowInteractionHandler::onLeave()
{
    return false;
}

bool IWindowInteractionHandler::onCursorUpdate()
{
    return false;
}

void IWindowInteractionHandler::enableDefer(bool enable)
{
    deferCenter().setDeferEnabled(enable);
}

bool IWindowInteractionHandler::deferEnabled() const
{
    return !m_deferCenter || m_deferCenter->deferEnabled();
}

EventDeferDispatchCenter& IWindowInteractionHandler::deferCenter()
{
    if (!m_deferCenter)
        m_deferCenter = std::make_unique<EventDeferDispatchCenter>(*this);
    return *m_deferCenter;
}

} // namespace qoUI
