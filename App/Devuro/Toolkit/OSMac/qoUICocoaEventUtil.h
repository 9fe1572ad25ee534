#pragma once

#include <Qt>

#include "qoUIMouseEvent.h"

class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace qoUI {
class Window;
}

// Qt's pointer events as toolkit events, for a pane view that fills its
// panel.  Local positions are in the view, y up; window positions are Qt's,
// from the panel's top-left corner, y down; screen positions are the event's
// own in the toolkit's screen space (for a still panel, the local ones plus
// its origin).
namespace qoUICocoaEventUtil {

// The button that changed (1 left, 2 middle, 4 right; 0 for motion) and the
// one held after the event: a press or double click holds its own button, a
// release none, motion the first held of left, right and middle.  Shift is
// modifier 1, Meta 2, Alt 4 and Ctrl 8, the command key of the hot keys.  The
// window is not used.
qoUI::MouseEvent createMouseEvent(qoUI::Window* window, const QWidget* view, const QMouseEvent& event,
                                  int clickCount);
// The larger of the two axes' steps, 120 eighths of a degree each, and
// whether it is the vertical one; no button held.
qoUI::WheelEvent createWheelEvent(qoUI::Window* window, const QWidget* view, const QWheelEvent& event);

int toolkitModifiers(Qt::KeyboardModifiers modifiers);

} // namespace qoUICocoaEventUtil
