#pragma once

#include "qoMap.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoUIDockAttribute.h"

namespace qoUI {

class Window;

// Where a window may dock: one dock attribute per target window, with its
// kind and positions, and the distance within which a dragged window snaps.
class WindowDockStyle : public qo::ReferenceCount
{
public:
    using Targets = qo::map<Window*, qo::Reference<DockAttribute>>;

    static constexpr int kDefaultSensitiveDistance = 8;

    // At least one target.
    bool dockable() const { return !m_targets.empty(); }

    int sensitveDistance() const { return m_sensitiveDistance; }
    WindowDockStyle* setSensitiveDistance(int pixels);

    // In the order of the window pointers.
    const Targets& allDockTargets() const { return m_targets; }

    // A new attribute, offset 0, replaces any earlier one for the window; a
    // null window is no target.
    void addDockTarget(Window* window, DockAttribute::EDockKind kind, int positions);
    WindowDockStyle* addCustomDockTarget(Window* window, DockAttribute::EDockKind kind, int positions);
    // Docking to the factory's fake main window.
    WindowDockStyle* addDockMainWnd(DockAttribute::EDockKind kind, int positions);
    void clearDock();

private:
    Targets m_targets;
    int m_sensitiveDistance = kDefaultSensitiveDistance;
};

} // namespace qoUI
