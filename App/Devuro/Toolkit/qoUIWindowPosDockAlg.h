#pragma once

#include "qoUIDockAttribute.h"
#include "qoUIRectangle.h"
#include "qoUIWindowPosAlg.h"
#include "qoVector.h"

namespace qoUI {

class Window;
class WindowDockStyle;

// Docking by snapping.  While a window is dragged, a move that brings one of
// its corners within the dock style's distance of a target's corner (on both
// axes), or one of its edges within it of a target's edge line (on one axis),
// is rewritten to land on it exactly.  When a move ends, every edge or corner
// within one pixel of a target's counts as docked (an edge only where the
// window lies along the target's edge), the docks are recorded with the
// offsets the window keeps, and the windows docked to this one follow it.
// Each window has its own; it does not run again for a window while it runs.
class WindowPosDockAlg : public IWindowPosAlg
{
public:
    // A hidden or minimized window may not move.
    bool allowMove(Window* window, double& dx, double& dy) override;
    // False for a minimized window and while running already.
    bool handleMoveDone(Window* window) override;

    // Moves the window onto the target's first zone of that kind sharing a
    // position with the given ones, and so docks it; false for a minimized
    // window or when there is no such zone, true when the window docks nowhere.
    virtual bool forceDockTo(Window* window, Window* target, DockAttribute::EDockKind kind, int position);
    // The rectangle a target offers: the inside dock region of the fake main
    // window (inside docks only), nothing for the fake screen, the frame of
    // any other window.
    virtual bool getWindowRegion(Window* target, DockAttribute::EDockKind kind, int position, Rectangle& out);

private:
    struct Candidate;

    qo::vector<Candidate> collect(const WindowDockStyle& style, int distance);
    void recordDocks(Window& window);
    void moveFollowers(Window& window);

    bool m_busy = false;
};

} // namespace qoUI
