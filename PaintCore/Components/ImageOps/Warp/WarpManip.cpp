#include "WarpManip.h"

#include "ViewerDelegate.h"
#include "qoLinearQueries.h"
#include "qoLinearTolerance.h"
#include "qoLinearVector2.h"

#include <cmath>
#include <utility>

namespace {

using qoLinear::PointFlt;

constexpr float kTol = qoLinear::epsilonTolFlt;
constexpr double kPi = 3.14159265358979323846;
// Margin added on every side of the dirty area before it is redrawn.
constexpr int kDirtyMargin = 5;
// Distance of the buttons from the boundary's box, in view pixels.
constexpr float kButtonOffset = 60.0f;
// Filter sizes of the preview and of the final draw.
constexpr int kFilterSize = 4;

bool isCorner(int id)
{
    return id >= Warp::kManipLeftBottom && id <= Warp::kManipRightTop;
}

bool isEdge(int id)
{
    return id >= Warp::kManipLeftEdge && id <= Warp::kManipBottomEdge;
}

bool isButton(int id)
{
    return id == Warp::kManipApply || id == Warp::kManipCancel;
}

bool isPointHandle(int id)
{
    return id >= Warp::kManipLeftBottom && id <= Warp::kManipBias;
}

PointFlt translated(const PointFlt& p, float dx, float dy)
{
    return PointFlt(p.x + dx, p.y + dy, p.z);
}

PointFlt midpoint(const PointFlt& a, const PointFlt& b)
{
    return PointFlt(0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.0f);
}

PointFlt transformed(const PointFlt& p, const qoLinear::AffineMatrix& m)
{
    const qoLinear::Point q = qoLinear::Point(p) * m;
    return PointFlt(static_cast<float>(q.x), static_cast<float>(q.y), 0.0f);
}

// Rotation by angle about centre (counter-clockwise for a positive angle).
qoLinear::AffineMatrix rotationAbout(const PointFlt& centre, double angle)
{
    // Each operation applies before the ones already in the matrix.
    qoLinear::AffineMatrix m;
    m.translate(centre.x, centre.y, 0);
    m.rotate(angle, qoLinear::Normal::zAxis);
    m.translate(-centre.x, -centre.y, 0);
    return m;
}

// The factor that takes the previous offset from the pivot to the new one.
// With no previous offset the factor is undefined and the axis is kept:
// scaling a side that lies on the pivot cannot grow it, only collapse it.
double scaleFactor(double now, double before)
{
    return std::fabs(before) <= 1e-6 ? 1.0 : now / before;
}

} // namespace

WarpManip::WarpManip(ViewerDelegate* view, qo::Reference<WarpEngineCreatorBase> engineCreator,
                     qo::Reference<WarpCommandCreator> commandCreator)
    : m_view(view), m_engineCreator(std::move(engineCreator)), m_commandCreator(std::move(commandCreator))
{
    m_boundary.view = view;
}

WarpManip::~WarpManip()
{
    // The engine borrows the command creator, so it goes first.
    m_engine.reset();
}

bool WarpManip::initEngine(qo::Reference<ilSmartImage> image, qo::Reference<ilSmartImage> mask,
                           qo::vector<int>& layers, float opacity)
{
    if (m_active || !m_engineCreator)
        return false;
    m_engine.reset(m_engineCreator->createWarpEngine());
    if (!m_engine)
        return false;
    m_engine->setWarpCommandCreator(m_commandCreator.get());
    ilTile bounds(0, 0, 0, 0, 0, 1);
    if (!m_engine->getInitWarpImageBounds(std::move(image), std::move(mask), layers, opacity, bounds)) {
        m_engine.reset();
        return false;
    }
    if (bounds.nx > 0 && bounds.ny > 0)
        m_engine->setSampleTile(bounds);
    return true;
}

void WarpManip::init()
{
    if (!m_engine)
        return;
    m_active = true;
    m_dragging = m_stepPending = m_changed = false;
    m_currentId = Warp::kManipNone;
    m_totalRotation = 0;
    m_axisLock = 0;
    m_boundary.type = Warp::kManipBoundary;
    m_boundary.centreType = Warp::kManipCenter;
    m_boundary.view = m_view;
    m_boundary.centre = PointFlt(-1.0f, -1.0f, -1.0f);
    m_boundary.visible = true;

    const ilTile& t = m_engine->getSampleTile();
    const float x = float(t.x), y = float(t.y), nx = float(t.nx), ny = float(t.ny);
    m_boundary.setPoints(PointFlt(x, y + ny, 0.0f), PointFlt(x, y, 0.0f), PointFlt(x + nx, y, 0.0f),
                         PointFlt(x + nx, y + ny, 0.0f));
    m_boundary.update(true);
    _updateButtonPosition(true);
    const std::pair<int, PointFlt> places[] = {
        {Warp::kManipLeftBottom, PointFlt(x, y, 0.0f)},
        {Warp::kManipLeftTop, PointFlt(x, y + ny, 0.0f)},
        {Warp::kManipRightTop, PointFlt(x + nx, y + ny, 0.0f)},
        {Warp::kManipRightBottom, PointFlt(x + nx, y, 0.0f)},
        {Warp::kManipBias, PointFlt(x + 0.5f * nx, y + 0.5f * ny, 0.0f)},
    };
    for (const auto& place : places)
        updateManip(place.first, &place.second, false, true);
    m_biasU = m_biasV = 0.5f;
}

bool WarpManip::exit(bool apply)
{
    if (!m_active)
        return false;
    warp_bake(m_changed && apply);
    m_changed = false;
    m_engine.reset();
    if (!m_handles.empty()) {
        if (m_view) {
            m_view->onRemoveManip(static_cast<Warp::EManipType>(m_boundary.type), false, true);
            m_view->onRemoveManip(static_cast<Warp::EManipType>(m_boundary.centreType), false, true);
        }
        m_boundary.type = m_boundary.centreType = Warp::kManipNone;
        if (m_view)
            m_view->onDestroyRect();
        _removeButtonManips();
    }
    m_stepPending = m_dragging = m_active = false;
    m_currentId = Warp::kManipNone;
    return true;
}

void WarpManip::pause()
{
    if (!m_active || m_handles.empty())
        return;
    m_boundary.centreShown = false;
    m_boundary.dirty = true;
    m_boundary.update(false);
    showAllPointManips(false, false);
    showButtons(false, false);
    m_boundary.visible = false;
    m_boundary.dirty = true;
    m_boundary.update(false);
    invalidateDirtyArea();
}

void WarpManip::resume()
{
    if (!m_active || m_handles.empty())
        return;
    m_boundary.centreShown = false;
    m_boundary.dirty = true;
    m_boundary.update(false);
    showAllPointManips(true, false);
    showButtons(true, false);
    m_boundary.visible = true;
    m_boundary.dirty = true;
    m_boundary.update(false);
    invalidateDirtyArea();
}

void WarpManip::updateManipsWithMode()
{
    ButtonManipInfo& bias = handle(Warp::kManipBias);
    bias.visible = m_mode == kModeWarp;
    bias.needsUpdate = bias.changed = true;
    bias.refresh(true);
}

// ---- Handles and the boundary as shown ----

ButtonManipInfo& WarpManip::handle(int id)
{
    auto found = m_handles.find(id);
    if (found != m_handles.end())
        return found.value();
    ButtonManipInfo& record = m_handles[id];
    record = ButtonManipInfo(id, m_hotspotSize, m_view, !isButton(id) || m_buttonsEnabled);
    return record;
}

void WarpManip::updateManip(int id, const PointFlt* position, bool syncBoundary, bool force)
{
    if (isPointHandle(id) || isButton(id)) {
        ButtonManipInfo& record = handle(id);
        if (position && !qoLinear::equivalent(*position, record.position, kTol)) {
            record.position = *position;
            record.drawn = ilTile();
            record.needsUpdate = record.changed = true;
        }
        if (isCorner(id) && syncBoundary)
            syncBoundaryWithHandles(force);
        record.refresh(force);
    } else if (isEdge(id)) {
        syncBoundaryWithHandles(force);
    }
}

void WarpManip::syncBoundaryWithHandles(bool force)
{
    m_boundary.setPoints(handle(Warp::kManipLeftTop).position, handle(Warp::kManipLeftBottom).position,
                         handle(Warp::kManipRightBottom).position, handle(Warp::kManipRightTop).position);
    m_boundary.update(force);
    _updateButtonPosition(force);
}

void WarpManip::_updateButtonPosition(bool force)
{
    if (!m_buttonsEnabled)
        return;
    const ilTile box = m_boundary.boundary(true);
    const float middle = box.y + 0.5f * box.ny;
    const PointFlt apply = toLayerStack(box.x + box.nx + kButtonOffset, middle);
    const PointFlt cancel = toLayerStack(box.x - kButtonOffset, middle);
    updateManip(Warp::kManipApply, &apply, false, force);
    updateManip(Warp::kManipCancel, &cancel, false, force);
}

void WarpManip::_removeButtonManips()
{
    for (auto it = m_handles.begin(); it != m_handles.end(); ++it) {
        if (m_view)
            m_view->onRemoveManip(static_cast<Warp::EManipType>(it.key()), false, true);
        it.value().type = Warp::kManipNone;
    }
    m_handles.clear();
}

void WarpManip::setCurManipState(int state)
{
    const int id = m_currentId;
    if (id < 0)
        return;
    if (isPointHandle(id) || isButton(id)) {
        ButtonManipInfo& record = handle(id);
        record.state = static_cast<EState>(state);
        record.needsUpdate = record.changed = true;
        record.refresh(true);
    } else if (isEdge(id)) {
        int& edgeState = m_boundary.edgeStates[id - Warp::kManipLeftEdge];
        if (edgeState != state) {
            edgeState = state;
            m_boundary.dirty = true;
        }
        syncBoundaryWithHandles(true);
    }
}

void WarpManip::showAllPointManips(bool shown, bool force)
{
    for (int id = Warp::kManipLeftBottom; id <= Warp::kManipBias; ++id) {
        if (id == Warp::kManipBias && m_mode == kModeCrop)
            continue;
        ButtonManipInfo& record = handle(id);
        if (record.visible != shown) {
            record.visible = shown;
            record.needsUpdate = record.changed = true;
        }
        if (force)
            record.needsUpdate = record.changed = true;
        if (record.needsUpdate)
            record.refresh(force);
    }
}

void WarpManip::showButtons(bool shown, bool force)
{
    for (int id : {Warp::kManipApply, Warp::kManipCancel}) {
        ButtonManipInfo& record = handle(id);
        const bool visible = shown && m_buttonsEnabled;
        if (record.visible != visible) {
            record.visible = visible;
            record.needsUpdate = record.changed = true;
        }
        if (force)
            record.needsUpdate = record.changed = true;
        if (record.needsUpdate)
            record.refresh(force);
    }
}

void WarpManip::forceUpdate()
{
    if (!m_active)
        return;
    syncBoundaryWithHandles(true);
    for (int id = Warp::kManipLeftBottom; id <= Warp::kManipBias; ++id)
        handle(id).refresh(true);
}

bool WarpManip::updateManipFromWarpEngine(int id, bool force)
{
    PointFlt lt, lb, rb, rt;
    if (id < 0 || !m_engine || !m_engine->getBoundaryPoints(lt, lb, rb, rt))
        return false;
    updateManip(Warp::kManipLeftBottom, &lb, false, force);
    updateManip(Warp::kManipLeftTop, &lt, false, force);
    updateManip(Warp::kManipRightBottom, &rb, false, force);
    updateManip(Warp::kManipRightTop, &rt, false, force);
    placeBiasHandleFromEngine();
    syncBoundaryWithHandles(force);
    return true;
}

void WarpManip::placeBiasHandleFromEngine()
{
    qoLinear::Point2Flt point;
    if (!m_engine || !m_engine->getPointFromUV(m_biasU, m_biasV, point, true))
        return;
    const PointFlt position(point.x, point.y, 0.0f);
    updateManip(Warp::kManipBias, &position, false, false);
}

bool WarpManip::getBoundaryPosition(PointFlt& leftTop, PointFlt& leftBottom, PointFlt& rightBottom,
                                    PointFlt& rightTop)
{
    if (!hasHandleRecords())
        return false;
    auto flat = [](const PointFlt& p) { return PointFlt(p.x, p.y, 0.0f); };
    leftTop = flat(handle(Warp::kManipLeftTop).position);
    leftBottom = flat(handle(Warp::kManipLeftBottom).position);
    rightBottom = flat(handle(Warp::kManipRightBottom).position);
    rightTop = flat(handle(Warp::kManipRightTop).position);
    return true;
}

void WarpManip::calcDirtyRect(ilTile& tile)
{
    ilTile dirty = m_engine ? m_engine->getBoundTile() : ilTile();
    dirty = ilTileUnion(dirty, m_boundary.drawn);
    for (int id : {0, 1, 2, 3, 4, 6, 7}) {
        auto found = m_handles.find(id);
        if (found != m_handles.end())
            dirty = ilTileUnion(dirty, found.value().drawn);
    }
    tile = dirty;
}

void WarpManip::invalidateDirtyArea()
{
    if (!m_view)
        return;
    ilTile dirty;
    calcDirtyRect(dirty);
    const ilTile grown(dirty.x - kDirtyMargin, dirty.y - kDirtyMargin, dirty.z, dirty.nx + 2 * kDirtyMargin,
                       dirty.ny + 2 * kDirtyMargin, dirty.nz);
    m_view->invalidateTile(grown, true);
}

PointFlt WarpManip::toView(const PointFlt& p) const
{
    float x = p.x, y = p.y;
    if (m_view)
        m_view->layerStackToViewCoords(x, y);
    return PointFlt(x, y, 0.0f);
}

PointFlt WarpManip::toLayerStack(float x, float y) const
{
    if (m_view)
        m_view->viewToLayerStackCoords(x, y);
    return PointFlt(x, y, 0.0f);
}

// ---- The pen ----

bool WarpManip::hitTest(float x, float y, int& id)
{
    if (!m_active) {
        id = Warp::kManipNone;
        return false;
    }
    for (int candidate : {7, 6, 4, 3, 2, 1, 0}) {
        const ButtonManipInfo& record = handle(candidate);
        if (record.visible && record.hitTest(x, y)) {
            id = candidate;
            return true;
        }
    }
    if (m_boundary.hitTest(x, y, id))
        return true;
    id = m_boundary.inside(x, y) ? Warp::kManipMove : Warp::kManipRotate;
    return false;
}

void WarpManip::updateManip(int id, EState state)
{
    if (id != m_currentId)
        setCurManipState(kStateNormal);
    m_currentId = id;
    if (id >= 0)
        setCurManipState(state);
}

void WarpManip::beforeDrag()
{
    struct Anchors {
        int id;
        int warp1, warp2;    // warp mode
        int crop1, crop2;    // crop mode
        int pivot1, pivot2;  // crop mode: the pivot is their midpoint
    };
    static const Anchors kAnchors[] = {
        {0, 3, 0, 3, 0, 3, 3},     {1, 2, 1, 2, 1, 2, 2},     {2, 1, 2, 1, 2, 1, 1},
        {3, 0, 3, 0, 3, 0, 0},     {10, 0, 1, 3, 2, 3, 2},    {11, 1, 3, 2, 0, 2, 0},
        {12, 3, 2, 0, 1, 0, 1},    {13, 2, 0, 1, 3, 1, 3},
    };
    for (const Anchors& a : kAnchors) {
        if (a.id != m_currentId)
            continue;
        if (m_mode == kModeWarp) {
            m_anchor1 = a.warp1;
            m_anchor2 = a.warp2;
        } else {
            m_anchor1 = a.crop1;
            m_anchor2 = a.crop2;
            m_pivot = midpoint(handle(a.pivot1).position, handle(a.pivot2).position);
        }
    }
    if (m_anchor1 < 0 || m_anchor2 < 0)
        return;
    m_anchorPos1 = toView(handle(m_anchor1).position);
    m_anchorPos2 = toView(handle(m_anchor2).position);
    if (m_anchorPos1.x != m_anchorPos2.x) {
        m_slope = (m_anchorPos2.y - m_anchorPos1.y) / (m_anchorPos2.x - m_anchorPos1.x);
        m_intercept = m_anchorPos1.y - m_slope * m_anchorPos1.x;
    }
}

bool WarpManip::onManipDown(float x, float y, bool hitTestFirst)
{
    if (!m_active || !m_engine)
        return false;
    if (hitTestFirst || m_currentId < 0) {
        int hit = Warp::kManipNone;
        hitTest(x, y, hit);
        m_currentId = hit;
    }
    const int id = m_currentId;
    beforeDrag();
    const ilTile box = m_boundary.boundary(false);
    m_boundary.centre = PointFlt(box.x + 0.5f * box.nx, box.y + 0.5f * box.ny, 0.0f);
    if (id == Warp::kManipRotate) {
        showAllPointManips(false, false);
        showButtons(false, false);
        m_boundary.centreShown = true;
        m_boundary.dirty = true;
        m_boundary.update(false);
    } else if (id == Warp::kManipMove) {
        showButtons(false, false);
        showAllPointManips(false, true);
        m_axisLock = 0;
    }
    invalidateDirtyArea();
    m_constraintStart = m_lastDragPosition = PointFlt(x, y, 0.0f);
    if (id >= 0)
        setCurManipState(kStatePressed);
    // A button acts on release over itself, so its press is a drag too.
    if (isButton(id)) {
        m_dragging = true;
        return true;
    }
    if (warp_updatePos(id, nullptr)) {
        m_engine->setInInteraction(true);
        m_engine->setResampleFilter(kResampleNearest, kFilterSize, kFilterSize);
        m_engine->beginWarp();
        m_stepPending = false;
        _beginTxn();
    }
    m_dragging = true;
    return true;
}

bool WarpManip::onManipDrag(float x, float y)
{
    if (!m_dragging || !m_engine)
        return false;
    const int id = m_currentId;
    if (id < 0 || isButton(id))
        return false;
    const bool done = warp_interact(id, x, y);
    m_lastDragPosition = PointFlt(x, y, 0.0f);
    return done;
}

bool WarpManip::onManipUp(float x, float y)
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    showAllPointManips(true, false);
    m_boundary.centreShown = false;
    m_boundary.dirty = true;
    m_boundary.update(false);
    showButtons(true, false);
    invalidateDirtyArea();
    const int pressed = m_currentId;
    if (pressed >= 0)
        setCurManipState(kStateHovered);
    int released = Warp::kManipNone;
    hitTest(x, y, released);
    if (isButton(pressed)) {
        doCmd(pressed, released);
        return true;
    }
    warp_end();
    placeBiasHandleFromEngine();
    return true;
}

void WarpManip::doCmd(int pressedId, int releasedId)
{
    if (pressedId != releasedId)
        return;
    // Receivers may end the warp, or destroy this manipulator: nothing follows.
    if (pressedId == Warp::kManipApply)
        sigTerminate.send(true, true);
    else if (pressedId == Warp::kManipCancel)
        sigTerminate.send(false, true);
}

void WarpManip::updateMousePosition(bool constrain, float& x, float& y)
{
    const int id = m_currentId;
    if (!constrain || id == Warp::kManipBias || id == Warp::kManipRotate)
        return;
    if (id == Warp::kManipMove) {
        const PointFlt start = toLayerStack(m_constraintStart.x, m_constraintStart.y);
        PointFlt at = toLayerStack(x, y);
        if (m_axisLock == 0)
            m_axisLock = std::fabs(at.x - start.x) > std::fabs(at.y - start.y) ? 1 : 2;
        if (m_axisLock == 1)
            at.y = start.y;
        else
            at.x = start.x;
        const PointFlt back = toView(at);
        x = back.x;
        y = back.y;
        return;
    }
    // A warp edge slides along itself; a crop corner keeps to the diagonal
    // through the opposite corner, so the crop keeps its proportions.
    const bool onLine = (m_mode == kModeWarp && isEdge(id)) || (m_mode == kModeCrop && isCorner(id));
    if (!onLine)
        return;
    const float x1 = m_anchorPos1.x, y1 = m_anchorPos1.y, x2 = m_anchorPos2.x, y2 = m_anchorPos2.y;
    if (x1 == x2) {
        x = x1;
        return;
    }
    if (y == m_slope * x + m_intercept)
        return;
    if (m_slope == 0) {
        y = y1;
        return;
    }
    const float dx = x2 - x1, dy = y2 - y1;
    x = (x * dx + (y - m_intercept) * dy) * dx / (dx * dx + dy * dy);
    y = m_slope * x + m_intercept;
}

// ---- Changing the engine ----

bool WarpManip::warp_interact(int id, float x, float y)
{
    const PointFlt before = toLayerStack(m_lastDragPosition.x, m_lastDragPosition.y);
    const PointFlt now = toLayerStack(x, y);
    if (id == Warp::kManipRotate) {
        const PointFlt& c = m_boundary.centre;
        if (!qoLinear::equivalent(c, before, kTol) && !qoLinear::equivalent(c, now, kTol) &&
            !qoLinear::equivalent(before, now, kTol)) {
            double angle = qoLinear::angle(qoLinear::Vector2Flt(before.x - c.x, before.y - c.y),
                                           qoLinear::Vector2Flt(now.x - c.x, now.y - c.y));
            // Counter-clockwise motion is positive.
            if (angle > kPi)
                angle -= 2 * kPi;
            if (std::fabs(angle) >= qoLinear::epsilonTol) {
                m_totalRotation += angle;
                if (!warp_updatePos(rotationAbout(c, angle)))
                    return false;
            }
        }
    } else if (id == Warp::kManipMove) {
        qoLinear::AffineMatrix move;
        move.translate(std::trunc(now.x) - std::trunc(before.x), std::trunc(now.y) - std::trunc(before.y), 0);
        if (!warp_updatePos(move))
            return false;
    } else if (m_mode == kModeWarp) {
        // Whole pixels only; the remainder stays in the pen position.
        const float dx = std::trunc(now.x) - std::trunc(before.x);
        const float dy = std::trunc(now.y) - std::trunc(before.y);
        if (!warp_updatePos(id, dx, dy))
            return false;
    } else if (!scale_updatePos(id, x, y)) {
        return false;
    }
    redrawAndFollow(id);
    return true;
}

void WarpManip::redrawAndFollow(int id)
{
    const bool wasUpdating = m_view ? m_view->isUpdating() : false;
    if (m_view)
        m_view->setUpdating(true);
    ilTile drawn;
    // The handles and the frame follow the boundary, which the drawing
    // reads and does not change: they are drawn while its threads work.
    if (m_engine->doWarpWhile(drawn, [this, id] { updateManipFromWarpEngine(id, false); }))
        m_stepPending = m_changed = true;
    if (m_view)
        m_view->setUpdating(false);
    invalidateDirtyArea();
    if (m_view)
        m_view->setUpdating(wasUpdating);
}

void WarpManip::setEngineBoundaryFromHandles()
{
    m_engine->setBoundaryPoints(handle(Warp::kManipLeftTop).position, handle(Warp::kManipLeftBottom).position,
                                handle(Warp::kManipRightBottom).position, handle(Warp::kManipRightTop).position);
}

bool WarpManip::warp_updatePos(int id, const PointFlt* position)
{
    if (!m_engine || !hasHandleRecords())
        return false;
    PointFlt lt, lb, rb, rt;
    const bool hasBoundary = m_engine->getBoundaryPoints(lt, lb, rb, rt);
    if (id == Warp::kManipBias) {
        if (!hasBoundary)
            setEngineBoundaryFromHandles();
        const PointFlt point = position ? *position : handle(Warp::kManipBias).position;
        float u = 0, v = 0;
        if (!m_engine->setBias(point, u, v, true))
            return false;
        m_biasU = u;
        m_biasV = v;
        return true;
    }
    if (!position) {
        setEngineBoundaryFromHandles();
        return true;
    }
    if (!hasBoundary) {
        setEngineBoundaryFromHandles();
        m_engine->getBoundaryPoints(lt, lb, rb, rt);
    }
    switch (id) {
    case Warp::kManipLeftBottom: lb = *position; break;
    case Warp::kManipLeftTop: lt = *position; break;
    case Warp::kManipRightBottom: rb = *position; break;
    case Warp::kManipRightTop: rt = *position; break;
    default: break;
    }
    m_engine->setBoundaryPoints(lt, lb, rb, rt);
    return true;
}

bool WarpManip::warp_updatePos(int id, float dx, float dy)
{
    auto move = [&](int corner) {
        const PointFlt to = translated(handle(corner).position, dx, dy);
        return warp_updatePos(corner, &to);
    };
    switch (id) {
    case Warp::kManipLeftBottom:
    case Warp::kManipLeftTop:
    case Warp::kManipRightBottom:
    case Warp::kManipRightTop:
    case Warp::kManipBias: return move(id);
    case Warp::kManipLeftEdge: return move(0) && move(1);
    case Warp::kManipTopEdge: return move(3) && move(1);
    case Warp::kManipRightEdge: return move(3) && move(2);
    case Warp::kManipBottomEdge: return move(0) && move(2);
    default: return false;
    }
}

bool WarpManip::warp_updatePos(const qoLinear::AffineMatrix& transform)
{
    if (!hasHandleRecords())
        return false;
    PointFlt to[4];
    for (int corner = 0; corner < 4; ++corner)
        to[corner] = transformed(handle(corner).position, transform);
    for (int corner = 0; corner < 4; ++corner)
        if (!warp_updatePos(corner, &to[corner]))
            return false;
    placeBiasHandleFromEngine();
    return true;
}

bool WarpManip::scale_updatePos(int id, float x, float y)
{
    // Only the corners and edges resize the crop.
    if (!isCorner(id) && !isEdge(id))
        return true;
    const PointFlt& pivot = m_pivot;
    // Into the boundary's own, unrotated frame.
    const qoLinear::AffineMatrix unturn = rotationAbout(pivot, -m_totalRotation);
    const PointFlt before = transformed(toLayerStack(m_lastDragPosition.x, m_lastDragPosition.y), unturn);
    PointFlt now = transformed(toLayerStack(x, y), unturn);
    if (id == Warp::kManipTopEdge || id == Warp::kManipBottomEdge)
        now.x = before.x;
    else if (id == Warp::kManipLeftEdge || id == Warp::kManipRightEdge)
        now.y = before.y;
    if (qoLinear::equivalent(before, now, kTol))
        return true;
    const double sx = scaleFactor(double(now.x) - pivot.x, double(before.x) - pivot.x);
    const double sy = scaleFactor(double(now.y) - pivot.y, double(before.y) - pivot.y);
    // Each operation applies before the ones already in the matrix.
    qoLinear::AffineMatrix scale;
    scale.translate(pivot.x, pivot.y, 0);
    scale.rotate(m_totalRotation, qoLinear::Normal::zAxis);
    scale.scale(sx, sy, 1);
    scale.rotate(-m_totalRotation, qoLinear::Normal::zAxis);
    scale.translate(-pivot.x, -pivot.y, 0);
    return warp_updatePos(scale);
}

// ---- Steps ----

qo::Reference<WarpCommandState> WarpManip::cachedState()
{
    qo::Reference<WarpCommandState> state(m_engine->newCommandState());
    // A state that could not be filled would put garbage back on undo.
    if (state && !state->cache(m_engine.get()))
        state.reset();
    return state;
}

void WarpManip::_beginTxn()
{
    if (m_stepPending)
        m_engine->tryTxn();
    qo::Reference<WarpCommandState> start(m_engine->getNewCommandState());
    if (!start)
        start = cachedState();
    m_engine->setOldCommandState(start.get());
    m_engine->setNewCommandState(nullptr);
}

void WarpManip::warp_end()
{
    if (!m_engine)
        return;
    m_engine->endWarp();
    if (!m_stepPending)
        return;
    m_engine->setNewCommandState(cachedState().get());
    m_engine->tryTxn();
    m_stepPending = false;
}

void WarpManip::beginTxn()
{
    if (!m_active || !m_engine)
        return;
    PointFlt lt, lb, rb, rt;
    if (m_engine->getBoundaryPoints(lt, lb, rb, rt)) {
        _beginTxn();
        return;
    }
    if (!hasHandleRecords())
        return;
    setEngineBoundaryFromHandles();
    m_engine->setInInteraction(true);
    m_engine->setResampleFilter(kResampleNearest, kFilterSize, kFilterSize);
    m_engine->beginWarp();
    m_stepPending = false;
    _beginTxn();
}

void WarpManip::translate(float dx, float dy)
{
    if (!m_active || !m_engine || !hasHandleRecords())
        return;
    qoLinear::AffineMatrix move;
    move.translate(dx, dy, 0);
    if (!warp_updatePos(move))
        return;
    // Followed as a move, whatever the pen is over.
    redrawAndFollow(Warp::kManipMove);
}

void WarpManip::endTxn(bool changed)
{
    if (!m_active || !m_engine)
        return;
    if (changed)
        m_stepPending = true;
    m_engine->setNewCommandState(cachedState().get());
    if (m_stepPending)
        m_engine->tryTxn();
    m_stepPending = false;
}

void WarpManip::update(WarpCommandState* state, bool asStep)
{
    if (!m_active || !m_engine || !state)
        return;
    if (asStep) {
        // Before the first press the engine has no boundary yet, and a start
        // state could not be taken: the step would not be recorded.
        PointFlt lt, lb, rb, rt;
        if (!m_engine->getBoundaryPoints(lt, lb, rb, rt) && hasHandleRecords())
            setEngineBoundaryFromHandles();
        m_stepPending = false;
        _beginTxn();
        m_stepPending = m_changed = true;
    }
    state->restore(m_engine.get());
    m_engine->setNewCommandState(nullptr);
    PointFlt lt, lb, rb, rt;
    if (m_engine->getBoundaryPoints(lt, lb, rb, rt)) {
        updateManip(Warp::kManipLeftBottom, &lb, false, true);
        updateManip(Warp::kManipLeftTop, &lt, false, true);
        updateManip(Warp::kManipRightTop, &rt, false, true);
        updateManip(Warp::kManipRightBottom, &rb, false, true);
    }
    m_biasU = m_biasV = 0.5f;
    PointFlt bias;
    if (m_engine->getBiasPosition(bias)) {
        updateManip(Warp::kManipBias, &bias, false, true);
        // The bias handle follows the engine by this coordinate from now on,
        // so it must be the restored bias, not the centre.
        float u = 0, v = 0;
        if (m_engine->setBias(bias, u, v, false)) {
            m_biasU = u;
            m_biasV = v;
        }
    }
    syncBoundaryWithHandles(false);
    m_engine->setInInteraction(true);
    m_engine->setResampleFilter(kResampleNearest, kFilterSize, kFilterSize);
    m_engine->beginWarp();
    ilTile drawn;
    m_engine->doWarp(drawn);
    m_engine->endWarp();
    if (asStep) {
        m_engine->setNewCommandState(cachedState().get());
        m_engine->tryTxn();
        m_stepPending = false;
    }
}

void WarpManip::warp_bake(bool apply)
{
    if (!m_engine)
        return;
    // The engine takes the handles' boundary before the final draw.
    warp_updatePos(Warp::kManipLeftBottom, 0.0f, 0.0f);
    if (apply) {
        m_engine->setInInteraction(false);
        m_engine->setResampleFilter(kResampleLanczos, kFilterSize, kFilterSize);
        m_engine->beginWarp();
        ilTile drawn;
        m_engine->doWarp(drawn);
        m_engine->endWarp();
        if (m_stepPending)
            m_engine->tryTxn();
        m_engine->commitTxn();
    } else {
        m_engine->rollbackTxn();
    }
    m_engine->setOldCommandState(nullptr);
    m_engine->setNewCommandState(nullptr);
}
