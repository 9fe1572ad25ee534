#include "qoUIDockAttribute.h"

#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"

namespace qoUI {

namespace {

DockAttribute::ETargetType targetTypeOf(const Window* window)
{
    // Without a factory, or before the platform made them, there is neither.
    if (window && window == DockAttribute::fakeMainWindow())
        return DockAttribute::kMainWindow;
    if (window && window == DockAttribute::fakeScreenWindow())
        return DockAttribute::kScreen;
    return DockAttribute::kOtherWindow;
}

} // namespace

DockAttribute::DockAttribute(Window* window, EDockKind kind, int position)
    : m_window(window), m_kind(kind), m_position(position), m_targetType(targetTypeOf(window))
{
}

FakeMainWindow* DockAttribute::fakeMainWindow()
{
    Factory* factory = Factory::getInstance();
    return factory ? factory->fakeMainWindow() : nullptr;
}

Window* DockAttribute::fakeScreenWindow()
{
    Factory* factory = Factory::getInstance();
    return factory ? factory->fakeScreen() : nullptr;
}

bool DockAttribute::evalPos(int mask, EDockPos p)
{
    // The second test matters just when both are 0, where the bitwise one can't match.
    return (mask & p) != 0 || mask == p;
}

bool DockAttribute::evalKind(EDockKind kind, EDockKind wanted)
{
    // Not symmetric: a kBoth attribute accepts whatever is wanted, but a wanted kBoth is met by
    // kBoth alone.
    return kind == wanted || kind == kBoth;
}

// Size is kept and y grows upwards. With target (0, 0, 800, 600), a 200 by 100 window, kTopLeft
// and offset (10, -20), the window goes to x = 10, y = 600 - 20 - 100 = 480.
void DockAttribute::updateRegion(const Rectangle& target, Rectangle& window) const
{
    const double w = window.width(), h = window.height();
    const double targetTop = target.y() + target.height();
    const double targetRight = target.x() + target.width();
    switch (m_position) {
    case kTop:
    case kLeft:
    case kTopLeft:
        window.set(target.x() + m_dx, targetTop + m_dy - h, w, h);
        break;
    case kBottom:
    case kBottomLeft:
        window.set(target.x() + m_dx, target.y() + m_dy, w, h);
        break;
    case kRight:
    case kTopRight:
        window.set(targetRight + m_dx - w, targetTop + m_dy - h, w, h);
        break;
    case kBottomRight:
        window.set(targetRight + m_dx - w, target.y() + m_dy, w, h);
        break;
    // A position not listed leaves the window where it is.
    default:
        break;
    }
}

// The reverse of updateRegion(): a window at (10, 480, 200, 100) in target (0, 0, 800, 600) has
// its top at 580, so kTopLeft gives offset (10, -20).
void DockAttribute::updateSpace(const Rectangle& window, const Rectangle& target)
{
    const double windowTop = window.y() + window.height(), targetTop = target.y() + target.height();
    const double windowRight = window.x() + window.width(), targetRight = target.x() + target.width();
    switch (m_position) {
    case kTop:
    case kLeft:
    case kTopLeft:
        setOffset(window.x() - target.x(), windowTop - targetTop);
        break;
    case kBottom:
    case kBottomLeft:
        setOffset(window.x() - target.x(), window.y() - target.y());
        break;
    case kRight:
    case kTopRight:
        setOffset(windowRight - targetRight, windowTop - targetTop);
        break;
    case kBottomRight:
        setOffset(windowRight - targetRight, window.y() - target.y());
        break;
    default:
        break;
    }
}

} // namespace qoUI
