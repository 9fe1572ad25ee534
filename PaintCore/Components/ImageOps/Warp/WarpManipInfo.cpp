/*
 * Holds what the view has been told about the handles and the boundary of a warp, and answers pen
 * hit tests against it. Positions stay in layer-stack coordinates and are converted through the
 * view at each use, so drawing and hit tests follow its current transform. A change raises
 * needsUpdate or dirty; refresh and update then send the record and clear the flag. A new view
 * transform raises neither flag here, so redrawing after one takes a forced call.
 */
#include "WarpManipInfo.h"

#include "ViewerDelegate.h"
#include "qoLinearTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

using qoLinear::PointFlt;

// The distance from the line of an edge at which the edge is still hit.
constexpr double kEdgeBand = 20.0;

PointFlt toViewCoords(ViewerDelegate* view, const PointFlt& p)
{
    float x = p.x, y = p.y;
    // With no view the point passes through unchanged, so hit tests then work directly in
    // layer-stack coordinates.
    if (view)
        view->layerStackToViewCoords(x, y);
    return PointFlt(x, y, 0.0f);
}

// Halves away from zero.
int32_t nearest(float v)
{
    return static_cast<int32_t>(std::lround(v));
}

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

} // namespace

ButtonManipInfo::ButtonManipInfo(int type_, int hotspot_, ViewerDelegate* view_, bool visible_)
    : type(type_), view(view_), hotspot(hotspot_), visible(visible_)
{
}

qoLinear::PointFlt ButtonManipInfo::viewPosition() const
{
    return toViewCoords(view, position);
}

void ButtonManipInfo::refresh(bool force)
{
    if (!force && !needsUpdate)
        return;
    if (view) {
        const PointFlt p = viewPosition();
        // The casts cut towards zero exactly as in hitTest, so the hit box is laid around the same
        // pixel that the view is given.
        const ilXYobj<ilXYstruct<int>, int> at(static_cast<int>(p.x), static_cast<int>(p.y));
        view->updateButtonManip(static_cast<Warp::EManipType>(type), state, at, visible, changed, force, drawn);
    }
    needsUpdate = false;
    changed = false;
}

bool ButtonManipInfo::hitTest(float x, float y) const
{
    const PointFlt p = viewPosition();
    // The box is not centred: 2 pixels beyond the hotspot below, 4 above.
    const int vx = static_cast<int>(p.x), vy = static_cast<int>(p.y);
    // Both ends count as hits: with hotspot 10 and the handle at 100, x hits from 88 to 114.
    return vx - hotspot - 2 <= x && x <= vx + hotspot + 4 && vy - hotspot - 2 <= y && y <= vy + hotspot + 4;
}

void RectBoundaryManipInfo::setPoints(const PointFlt& lt, const PointFlt& lb, const PointFlt& rb,
                                      const PointFlt& rt)
{
    const float tol = qoLinear::epsilonTolFlt;
    if (qoLinear::equivalent(lt, leftTop, tol) && qoLinear::equivalent(lb, leftBottom, tol) &&
        qoLinear::equivalent(rb, rightBottom, tol) && qoLinear::equivalent(rt, rightTop, tol))
        return;
    leftTop = lt;
    leftBottom = lb;
    rightBottom = rb;
    rightTop = rt;
    dirty = true;
}

PointFlt RectBoundaryManipInfo::toView(const PointFlt& p) const
{
    return toViewCoords(view, p);
}

void RectBoundaryManipInfo::update(bool force)
{
    if (!dirty && !force)
        return;
    if (view) {
        const ilTile box = boundary(true);
        view->updateRectManip(static_cast<Warp::EManipType>(type), edgeStates, toView(leftTop),
                              toView(leftBottom), toView(rightBottom), toView(rightTop), visible, force, box,
                              drawn);
        // The centre has no flag of its own: after changing centre or centreShown, set dirty or
        // force the update.
        view->updateCenterManip(centreShown, toView(centre), force);
    }
    dirty = false;
}

ilTile RectBoundaryManipInfo::boundary(bool inView) const
{
    PointFlt corners[4] = {leftTop, leftBottom, rightBottom, rightTop};
    // Corners are converted before the minimum and maximum are taken, because the view may flip or
    // turn the axes.
    if (inView)
        for (PointFlt& c : corners)
            c = toView(c);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const PointFlt& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const int32_t x = nearest(minX), y = nearest(minY);
    // The size is the difference of the rounded bounds, not a rounded size: 0.4 to 10.6 gives 0 to
    // 11, width 11, where rounding 10.2 would give 10.
    return ilTile(x, y, 0, nearest(maxX) - x, nearest(maxY) - y, 1);
}

// Near a corner two edges can qualify; the first in the order left, bottom, right, top wins. On a
// miss id is left as it was.
bool RectBoundaryManipInfo::hitTest(float x, float y, int& id) const
{
    const PointFlt lt = toView(leftTop), lb = toView(leftBottom), rb = toView(rightBottom), rt = toView(rightTop);
    struct Edge {
        const PointFlt& a;
        const PointFlt& b;
        int id;
    };
    const Edge edges[] = {{lt, lb, Warp::kManipLeftEdge},
                          {lb, rb, Warp::kManipBottomEdge},
                          {rb, rt, Warp::kManipRightEdge},
                          {rt, lt, Warp::kManipTopEdge}};
    for (const Edge& e : edges) {
        // An edge without length has no direction, and the division by length2 below would be 0 /
        // 0.
        if (qoLinear::equivalent(e.a, e.b, qoLinear::epsilonTolFlt))
            continue;
        const double dx = double(e.b.x) - e.a.x, dy = double(e.b.y) - e.a.y;
        const double px = double(x) - e.a.x, py = double(y) - e.a.y;
        const double length2 = dx * dx + dy * dy;
        // The cross product is the distance times the edge length, so no division is needed. For
        // an edge from (0, 0) to (100, 0) and the point (30, 15), 1500 is within 2000, and t
        // becomes 0.3: a hit.
        if (std::fabs(cross(dx, dy, px, py)) > kEdgeBand * std::sqrt(length2))
            continue;
        const double t = (px * dx + py * dy) / length2;
        if (t > 0 && t < 1) {
            id = e.id;
            return true;
        }
    }
    return false;
}

bool RectBoundaryManipInfo::inside(float x, float y) const
{
    const ilTile box = boundary(true);
    if (!(box.x < x && x < box.x + box.nx && box.y < y && y < box.y + box.ny))
        return false;
    const PointFlt corners[4] = {toView(leftTop), toView(leftBottom), toView(rightBottom), toView(rightTop)};
    // Even-odd rule on a ray to the right.  Each edge is taken as half-open
    // in y, so a ray through a corner counts it once, not twice.
    bool in = false;
    // j trails i by one corner and starts at 3, which closes the outline.
    for (int i = 0, j = 3; i < 4; j = i++) {
        const PointFlt& a = corners[i];
        const PointFlt& b = corners[j];
        // This also skips horizontal edges, so a.y - b.y below is never zero.
        if ((a.y > y) == (b.y > y))
            continue;
        const double crossX = b.x + (double(y) - b.y) * (double(a.x) - b.x) / (double(a.y) - b.y);
        if (x < crossX)
            in = !in;
    }
    return in;
}
