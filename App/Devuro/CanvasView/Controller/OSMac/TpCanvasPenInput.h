#pragma once

#include "TpPenEvent.h"

class QMouseEvent;
class QTabletEvent;
class TpRazereVivaController;

// Turns the canvas widget's tablet and mouse events into pen events for the
// controller: y flipped once here (Qt's y axis points down), the controller's
// view scale, the tablet manager's filtered pressure, the pen's rotation and
// tilt angles, and Shift and Ctrl as the modifier bits.  Tablet events are
// taken; mouse events Qt made from them are ignored, so that a stroke does not
// arrive twice.  A tablet sample without movement while pressed is a drag at
// the same place.  Main thread only.
class TpCanvasPenInput
{
public:
    explicit TpCanvasPenInput(TpRazereVivaController& controller) : m_controller(controller) {}

    // Whether the event was taken.
    bool tabletEvent(const QTabletEvent* event);
    bool mouseEvent(const QMouseEvent* event);

    bool isMouseDown() const { return m_mouseDown; }

    // Shift gives bit 0, Ctrl bit 1; other modifiers nothing.
    static unsigned int modifierBits(int qtModifiers);

private:
    TpPenEvent penEvent(double x, double y, float pressure, float rotation, float altitude, float direction,
                        unsigned int modifiers, TpPenEvent::InputDeviceType device) const;

    TpRazereVivaController& m_controller;
    bool m_mouseDown = false;
};
