#include "qoUIWindowPosDockAlg.h"

#include <cmath>

#include "qoUIFakeMainWindow.h"
#include "qoUIWindow.h"
#include "qoUIWindowPosLimitedAlg.h"

namespace qoUI {

namespace {

using Pos = DockAttribute::EDockPos;

constexpr double kTolerance = 1e-12;
// At the end of a move a window docks where it lies within this of a target.
constexpr int kDockedDistance = 1;

constexpr Pos kInsideOrder[] = {DockAttribute::kTop,     DockAttribute::kBottom,     DockAttribute::kLeft,
                                DockAttribute::kRight,   DockAttribute::kTopLeft,    DockAttribute::kBottomLeft,
                                DockAttribute::kTopRight, DockAttribute::kBottomRight};
constexpr Pos kOutsideOrder[] = {DockAttribute::kTop, DockAttribute::kBottom};

double top(const Rectangle& r)
{
    return r.y() + r.height();
}

double right(const Rectangle& r)
{
    return r.x() + r.width();
}

Rectangle zoneOf(const Rectangle& r, Pos p, double s)
{
    switch (p) {
    case DockAttribute::kTop:
        return Rectangle(r.x(), top(r) - s, r.width(), 2 * s);
    case DockAttribute::kBottom:
        return Rectangle(r.x(), r.y() - s, r.width(), 2 * s);
    case DockAttribute::kLeft:
        return Rectangle(r.x() - s, r.y(), 2 * s, r.height());
    case DockAttribute::kRight:
        return Rectangle(right(r) - s, r.y(), 2 * s, r.height());
    case DockAttribute::kTopLeft:
        return Rectangle(r.x() - s, top(r) - s, 2 * s, 2 * s);
    case DockAttribute::kBottomLeft:
        return Rectangle(r.x() - s, r.y() - s, 2 * s, 2 * s);
    case DockAttribute::kTopRight:
        return Rectangle(right(r) - s, top(r) - s, 2 * s, 2 * s);
    case DockAttribute::kBottomRight:
        return Rectangle(right(r) - s, r.y() - s, 2 * s, 2 * s);
    }
    return Rectangle();
}

bool isCorner(Pos p)
{
    return p == DockAttribute::kTopLeft || p == DockAttribute::kBottomLeft || p == DockAttribute::kTopRight ||
           p == DockAttribute::kBottomRight;
}

qoLinear::Point2 cornerOf(const Rectangle& w, Pos p)
{
    switch (p) {
    case DockAttribute::kTopLeft:
        return qoLinear::Point2(w.x(), top(w));
    case DockAttribute::kBottomLeft:
        return qoLinear::Point2(w.x(), w.y());
    case DockAttribute::kTopRight:
        return qoLinear::Point2(right(w), top(w));
    default:
        return qoLinear::Point2(right(w), w.y());
    }
}

bool within(double v, double low, double extent)
{
    return low <= v && v <= low + extent;
}

double exact(double offset)
{
    return std::fabs(offset) < kTolerance ? 0 : offset;
}

// The spans of two rectangles overlap along x (for a dock at a top or bottom
// edge) or along y (at a left or right edge).
bool alongEdge(const Rectangle& w, const Rectangle& zone, Pos p)
{
    if (p == DockAttribute::kTop || p == DockAttribute::kBottom)
        return w.x() < right(zone) && zone.x() < right(w);
    return w.y() < top(zone) && zone.y() < top(w);
}

// Marks the algorithm as running until the scope ends, also when something throws.
class BusyScope
{
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

// A follower is moved on behalf of the window it is docked to, which its own
// end of move then knows; its previous mover comes back afterwards.
class MoverScope
{
public:
    MoverScope(WindowPosAlgs& algs, Window* mover) : m_algs(algs), m_before(algs.mover()) { m_algs.setMover(mover); }
    ~MoverScope() { m_algs.setMover(m_before); }
    MoverScope(const MoverScope&) = delete;
    MoverScope& operator=(const MoverScope&) = delete;

private:
    WindowPosAlgs& m_algs;
    Window* m_before;
};

} // namespace

struct WindowPosDockAlg::Candidate
{
    Rectangle zone;
    Pos position;
    DockAttribute::EDockKind kind; // inside or outside
    Window* target;

    // Whether a window of frame w, moved by (dx, dy), lands in the zone, and
    // then the move that puts it on the edge line or corner.  Forced, it
    // lands.  At the end of a move, an edge counts only where the window lies
    // along it.
    bool snap(const Rectangle& w, double& dx, double& dy, bool forced, bool endOfMove) const
    {
        const double cx = zone.x() + zone.width() / 2, cy = zone.y() + zone.height() / 2;
        if (kind == DockAttribute::kInside && isCorner(position)) {
            const qoLinear::Point2 corner = cornerOf(w, position);
            if (!forced && !zone.contains(qoLinear::Point2(corner.x + dx, corner.y + dy)))
                return false;
            const bool there = std::fabs(corner.x - cx) < kTolerance && std::fabs(corner.y - cy) < kTolerance;
            dx = there ? 0 : cx - corner.x;
            dy = there ? 0 : cy - corner.y;
            return true;
        }
        if (endOfMove && !forced && !alongEdge(w, zone, position))
            return false;
        if (kind == DockAttribute::kInside) {
            switch (position) {
            case DockAttribute::kTop:
                if (!forced && !within(top(w) + dy, zone.y(), zone.height()))
                    return false;
                dy = exact(cy - top(w));
                return true;
            case DockAttribute::kBottom:
                if (!forced && !within(w.y() + dy, zone.y(), zone.height()))
                    return false;
                dy = exact(cy - w.y());
                return true;
            case DockAttribute::kLeft:
                if (!forced && !within(w.x() + dx, zone.x(), zone.width()))
                    return false;
                dx = exact(cx - w.x());
                return true;
            case DockAttribute::kRight:
                if (!forced && !within(right(w) + dx, zone.x(), zone.width()))
                    return false;
                dx = exact(cx - right(w));
                return true;
            default:
                return false;
            }
        }
        // Outside: on top of the target, or hanging below it.
        switch (position) {
        case DockAttribute::kTop:
            if (!forced && !within(w.y() + dy, zone.y(), zone.height()))
                return false;
            dy = exact(cy - w.y());
            return true;
        case DockAttribute::kBottom:
            if (!forced && !within(top(w) + dy, zone.y(), zone.height()))
                return false;
            dy = exact(cy - top(w));
            return true;
        default:
            return false;
        }
    }
};

bool WindowPosDockAlg::getWindowRegion(Window* target, DockAttribute::EDockKind kind, int, Rectangle& out)
{
    if (!target)
        return false;
    if (target == DockAttribute::fakeMainWindow())
        return kind == DockAttribute::kInside && WindowPosLimitedAlg::mainWndInsideDockRegion(out);
    if (target == DockAttribute::fakeScreenWindow())
        return false;
    out = target->getFrame();
    return true;
}

qo::vector<WindowPosDockAlg::Candidate> WindowPosDockAlg::collect(const WindowDockStyle& style, int distance)
{
    qo::vector<Candidate> candidates;
    const double s = distance;
    const WindowDockStyle::Targets& targets = style.allDockTargets();
    for (auto it = targets.begin(); it != targets.end(); ++it) {
        const DockAttribute& dock = *it.value();
        Window* target = it.key();
        // The attribute's own kind asks for the region: a main window offers
        // it to inside docks only.
        if (DockAttribute::evalKind(dock.kind(), DockAttribute::kInside)) {
            for (Pos p : kInsideOrder) {
                Rectangle region;
                if (DockAttribute::evalPos(dock.position(), p) && getWindowRegion(target, dock.kind(), p, region))
                    candidates.append({zoneOf(region, p, s), p, DockAttribute::kInside, target});
            }
        }
        if (DockAttribute::evalKind(dock.kind(), DockAttribute::kOutside)) {
            for (Pos p : kOutsideOrder) {
                Rectangle region;
                if (DockAttribute::evalPos(dock.position(), p) && getWindowRegion(target, dock.kind(), p, region))
                    candidates.append({zoneOf(region, p, s), p, DockAttribute::kOutside, target});
            }
        }
    }
    return candidates;
}

bool WindowPosDockAlg::allowMove(Window* window, double& dx, double& dy)
{
    if (window->isWindowMinimized() || !window->isVisible())
        return false;
    const WindowDockStyle& style = *window->dockStyle();
    if (!style.dockable())
        return true;
    const Rectangle w = window->getFrame();
    for (const Candidate& c : collect(style, style.sensitveDistance()))
        if (c.snap(w, dx, dy, false, false))
            break;
    return true;
}

bool WindowPosDockAlg::handleMoveDone(Window* window)
{
    if (window->isWindowMinimized() || m_busy)
        return false;
    BusyScope busy(m_busy);
    Window* mover = window->posAlgs().mover();
    if ((!mover || mover == window) && window->dockStyle()->dockable())
        recordDocks(*window);
    moveFollowers(*window);
    return true;
}

// The user moved the window: it is docked wherever it now lies within a pixel
// of a target.  When several zones of one target take it, the last (a corner
// after an edge) is its dock there.
void WindowPosDockAlg::recordDocks(Window& window)
{
    qo::vector<Window*> previous;
    qo::vector<qo::Reference<DockAttribute>> previousDocks;
    window.dockToTargets()->targets(previous, previousDocks);
    for (Window* target : previous)
        target->dockedTargets()->removeDockTarget(&window);

    qo::vector<Window*> targets;
    qo::vector<DockAttribute::EDockKind> kinds;
    qo::vector<int> positions;
    const Rectangle w = window.getFrame();
    for (const Candidate& c : collect(*window.dockStyle(), kDockedDistance)) {
        double dx = 0, dy = 0;
        if (!c.snap(w, dx, dy, false, true))
            continue;
        targets.append(c.target);
        kinds.append(c.kind);
        positions.append(c.position);
        DockAttribute* dock = c.target->dockedTargets()->addDockTarget(&window, c.kind, c.position);
        dock->updateSpace(w, c.target->getFrame());
    }
    window.dockToTargets()->setTargets(targets, kinds, positions);
}

// Each window docked to this one goes where its offset puts it, and the
// windows docked to it follow in turn.
void WindowPosDockAlg::moveFollowers(Window& window)
{
    qo::vector<Window*> followers;
    qo::vector<qo::Reference<DockAttribute>> docks;
    window.dockedTargets()->targets(followers, docks);
    for (int i = 0; i < followers.size(); ++i) {
        Window* follower = followers[i];
        // One moved earlier may have undocked (or let go of) another.
        if (window.dockedTargets()->findDockAttribute(follower) != docks[i].get())
            continue;
        Rectangle frame = follower->getFrame();
        docks[i]->updateRegion(window.getFrame(), frame);
        if (frame == follower->getFrame())
            continue;
        MoverScope mover(follower->posAlgs(), &window);
        follower->setFrame(frame);
    }
}

bool WindowPosDockAlg::forceDockTo(Window* window, Window* target, DockAttribute::EDockKind kind, int position)
{
    if (window->isWindowMinimized())
        return false;
    const WindowDockStyle& style = *window->dockStyle();
    if (!style.dockable())
        return true;
    const Rectangle w = window->getFrame();
    for (const Candidate& c : collect(style, style.sensitveDistance())) {
        if (c.target != target || (c.position & position) == 0 || c.kind != kind)
            continue;
        double dx = 0, dy = 0;
        if (!c.snap(w, dx, dy, true, false))
            return false;
        window->setFrame(Rectangle(w.x() + dx, w.y() + dy, w.width(), w.height()));
        return true;
    }
    return false;
}

} // namespace qoUI
