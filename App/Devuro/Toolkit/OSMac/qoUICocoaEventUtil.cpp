/*
 * Builds toolkit mouse and wheel events from Qt's. Both builders pass the event's points through
 * positionsOf, which gives the view, panel and screen positions, and its modifiers through
 * toolkitModifiers. No state is kept between events, so the click count has to come from the
 * caller.
 */
#include "qoUICocoaEventUtil.h"

#include <cmath>

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "qoUICocoaUtil.h"

namespace qoUICocoaEventUtil {

namespace {

// Other buttons give 0, so pressing a side button makes an event with neither a changed nor a held
// button.
int toolkitButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return qoUI::MouseEvent::kLeftButton;
    case Qt::MiddleButton:
        return qoUI::MouseEvent::kMiddleButton;
    case Qt::RightButton:
        return qoUI::MouseEvent::kRightButton;
    default:
        return 0;
    }
}

int heldForMotion(Qt::MouseButtons buttons)
{
    if (buttons & Qt::LeftButton)
        return qoUI::MouseEvent::kLeftButton;
    if (buttons & Qt::RightButton)
        return qoUI::MouseEvent::kRightButton;
    if (buttons & Qt::MiddleButton)
        return qoUI::MouseEvent::kMiddleButton;
    return 0;
}

struct Positions
{
    qoLinear::Point2 local, window, screen;
};

// The screen position is the event's own: a panel that moves while its
// drags queue up is somewhere else by the time they arrive, and its position
// then would move them with it.
Positions positionsOf(const QWidget* view, const QPointF& pos, const QPointF& screenPos)
{
    // Qt counts y down from the top, the toolkit up from the bottom: in a view 200 high, y 30
    // becomes 170.
    const qoLinear::Point2 local(pos.x(), view->height() - pos.y());
    // mapTo is given whole points, so the rounded point is mapped and the rounding added back:
    // 10.6 is mapped as 11, then -0.4 restores the fraction.
    const QPointF inPanel = view->mapTo(view->window(), pos.toPoint()) + (pos - QPointF(pos.toPoint()));
    return {local, qoLinear::Point2(inPanel.x(), inPanel.y()),
            qoUICocoaUtil::fromQtPoint(screenPos, qoUICocoaUtil::primaryScreenGeometry())};
}

} // namespace

int toolkitModifiers(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= qoUI::InputEvent::kShift;
    if (modifiers & Qt::MetaModifier)
        bits |= qoUI::InputEvent::kControl;
    if (modifiers & Qt::AltModifier)
        bits |= qoUI::InputEvent::kOption;
    if (modifiers & Qt::ControlModifier)
        bits |= qoUI::InputEvent::kCommand;
    return bits;
}

qoUI::MouseEvent createMouseEvent(qoUI::Window*, const QWidget* view, const QMouseEvent& event, int clickCount)
{
    int changed = 0, held = 0;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        changed = held = toolkitButton(event.button());
        break;
    case QEvent::MouseButtonRelease:
        // Held stays 0 here even when event.buttons() still reports another button down.
        changed = toolkitButton(event.button());
        break;
    default:
        held = heldForMotion(event.buttons());
        break;
    }
    const Positions at = positionsOf(view, event.localPos(), event.screenPos());
    return qoUI::MouseEvent(at.local, at.window, at.screen, changed, held, clickCount,
                            toolkitModifiers(event.modifiers()));
}

qoUI::WheelEvent createWheelEvent(qoUI::Window*, const QWidget* view, const QWheelEvent& event)
{
    // Steps may be fractions, and the sign is kept: an angle of -240 gives -2, one of 30 gives
    // 0.25.
    const double dx = event.angleDelta().x() / 120.0, dy = event.angleDelta().y() / 120.0;
    // Both comparisons are strict, so a tie goes to the horizontal axis in both: dx 1 with dy -1
    // gives delta 1, not vertical.
    const double delta = std::fabs(dx) < std::fabs(dy) ? dy : dx;
    const bool vertical = std::fabs(dy) > std::fabs(dx);
    const Positions at = positionsOf(view, event.position(), event.globalPosition());
    return qoUI::WheelEvent(delta, vertical, at.local, at.window, at.screen, 0, toolkitModifiers(event.modifiers()));
}

} // namespace qoUICocoaEventUtil
