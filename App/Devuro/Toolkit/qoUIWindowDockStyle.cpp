#include "qoUIWindowDockStyle.h"

#include "qoUIFakeMainWindow.h"

namespace qoUI {

WindowDockStyle* WindowDockStyle::setSensitiveDistance(int pixels)
{
    m_sensitiveDistance = pixels;
    return this;
}

void WindowDockStyle::addDockTarget(Window* window, DockAttribute::EDockKind kind, int positions)
{
    // Nothing docks to no window (a main window not made yet).
    if (!window)
        return;
    m_targets[window] = qo::Reference<DockAttribute>(new DockAttribute(window, kind, positions));
}

WindowDockStyle* WindowDockStyle::addCustomDockTarget(Window* window, DockAttribute::EDockKind kind, int positions)
{
    addDockTarget(window, kind, positions);
    return this;
}

WindowDockStyle* WindowDockStyle::addDockMainWnd(DockAttribute::EDockKind kind, int positions)
{
    addDockTarget(DockAttribute::fakeMainWindow(), kind, positions);
    return this;
}

void WindowDockStyle::clearDock()
{
    m_targets.clear();
}

} // namespace qoUI
