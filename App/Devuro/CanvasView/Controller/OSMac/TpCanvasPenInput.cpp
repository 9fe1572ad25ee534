/*
 * Turns Qt tablet and mouse events into TpPenEvent objects and hands them to the controller as pen
 * down, right press, drag, move in the air or pen up. Both entry points build the event through
 * penEvent and share m_mouseDown, which a press sets and a release clears, so a move in between
 * counts as a drag. The result tells whether the event was taken; null events and other event
 * types give false.
 */
#include "TpCanvasPenInput.h"

#include <QMouseEvent>
#include <QTabletEvent>

#include "TpCocoaTabletManager.h"
#include "TpRazereVivaController.h"
#include "TpTabletTilt.h"

unsigned int TpCanvasPenInput::modifierBits(int qtModifiers)
{
    unsigned int bits = 0;
    if (qtModifiers & Qt::ShiftModifier)
        bits |= TpPenEvent::kShift;
    if (qtModifiers & Qt::ControlModifier)
        bits |= TpPenEvent::kControl;
    return bits;
}

TpPenEvent TpCanvasPenInput::penEvent(double x, double y, float pressure, float rotation, float altitude,
                                      float direction, unsigned int modifiers,
                                      TpPenEvent::InputDeviceType device) const
{
    // In a view 600 points high, y = 10 from the top becomes 590 from the bottom. The position
    // stays in points, and the view scale travels beside it.
    const float flippedY = static_cast<float>(m_controller.height() - y);
    return TpPenEvent(static_cast<float>(x), flippedY, pressure, rotation, altitude, direction, modifiers, device,
                      m_controller.viewScale());
}

bool TpCanvasPenInput::tabletEvent(const QTabletEvent* event)
{
    if (!event)
        return false;
    const TpTabletTilt tilt = TpTabletTilt::fromQtTilt(event->xTilt(), event->yTilt());
    const TpPenEvent pen = penEvent(event->posF().x(), event->posF().y(),
                                    TpCocoaTabletManager::filteredPressureOfEvent(event),
                                    TpCocoaTabletManager::rotation(event), tilt.altitude, tilt.direction,
                                    modifierBits(int(event->modifiers())), TpPenEvent::kInputStylus);
    switch (event->type()) {
    case QEvent::TabletPress:
        // Set before the controller is called, so that isMouseDown() is already true while it
        // handles the press. A right press sets it too, so its moves are drags and its release a
        // pen up.
        m_mouseDown = true;
        if (event->button() == Qt::RightButton)
            m_controller.onRightMouseDown(pen);
        else
            m_controller.onPenDown(pen);
        return true;
    case QEvent::TabletMove:
        if (m_mouseDown)
            m_controller.onPenDrag(pen);
        else
            m_controller.onPenMoveInAir(pen);
        return true;
    case QEvent::TabletRelease:
        // Only the first release after a press is passed on. With two buttons down, letting go of
        // the second one sends nothing.
        if (m_mouseDown) {
            m_mouseDown = false;
            m_controller.onPenUp(pen);
        }
        return true;
    default:
        return false;
    }
}

bool TpCanvasPenInput::mouseEvent(const QMouseEvent* event)
{
    if (!event)
        return false;
    // Reported as taken although nothing is sent, and m_mouseDown is left to the tablet events.
    if (event->source() != Qt::MouseEventNotSynthesized)
        return true;
    // A mouse presses fully; a move without a button has pressure 1 too.
    const TpPenEvent::InputDeviceType device =
        TpCocoaTabletManager::isPointerInUse() ? TpPenEvent::kInputStylus : TpPenEvent::kInputMouse;
    // A mouse has no tilt or rotation, so it passes for an upright pen: altitude 90, direction and
    // rotation 0.
    const TpPenEvent pen = penEvent(event->localPos().x(), event->localPos().y(), 1.0f, 0, 90, 0,
                                    modifierBits(int(event->modifiers())), device);
    switch (event->type()) {
    // Qt delivers a double click's second press as a double click: the
    // tools time double clicks themselves and need the press.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_mouseDown = true;
        if (event->button() == Qt::RightButton)
            m_controller.onRightMouseDown(pen);
        else
            m_controller.onPenDown(pen);
        return true;
    case QEvent::MouseMove:
        if (m_mouseDown)
            m_controller.onPenDrag(pen);
        else
            m_controller.onPenMoveInAir(pen);
        return true;
    case QEvent::MouseButtonRelease:
        if (m_mouseDown) {
            m_mouseDown = false;
            m_controller.onPenUp(pen);
        }
        return true;
    default:
        return false;
    }
}
