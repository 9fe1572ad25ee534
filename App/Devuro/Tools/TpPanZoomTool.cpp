/*
 * Turns pen input into zooming, panning and rotating of the document's layer stack transform. Pen
 * signals are filtered and mostly deferred, then fed to the current action, whose events come back
 * as OnBegin, OnDown, OnDrag, OnUp and OnFinish. OnDown picks the gesture from the puck's
 * highlighted area and stores the starting values, OnDrag applies steps measured against them, and
 * OnUp closes the gesture and brings the puck back. The action lives from init() to exit(), so the
 * pen handlers test for it.
 */
#include "TpPanZoomTool.h"

#include <cmath>
#include <initializer_list>

#include "HDImageUtil.h"
#include "PaintColor.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDrawImage.h"
#include "TpPanZoomPuck.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpScrollTool.h"
#include "TpToolNeighbours.h"
#include "TpToolOverlays.h"
#include "TpViewActions.h"
#include "qoNumberFormatter.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSymmetryTool = 13;
constexpr int kCursorArrow = 25, kCursorPan = 15, kCursorRotate = 17, kCursorZoom = 19;
constexpr int kAxisFree = 0, kAxisHorizontal = 1, kAxisVertical = 2;
// A zoom drag chooses its axis once it has gone this far on both together.
constexpr float kAxisLockDistance = 10;
constexpr double kZoomBase = 1.005;
// Nearer the pivot than this a point has no stable direction.
constexpr float kRotateDeadZone = 5;

bool isPlaying() { return qoPlaybackManager::instance()->isPlaying(); }

TpRazereVivaController* controller() { return TpRazereVivaController::currentRazereVivaController(); }

// Null when there is no controller, so callers test the result.
TpDevuroDocument* document()
{
    TpRazereVivaController* c = controller();
    return c ? c->document() : nullptr;
}

// Degrees from the upward axis towards the right; 0 near the pivot.
double directionOf(float x, float y)
{
    if (std::hypot(x, y) < kRotateDeadZone)
        return 0;
    // x goes first so that the angle counts from the +y axis: (0, 10) gives 0, (10, 0) gives 90
    // and (-10, 0) gives -90.
    return std::atan2(double(x), double(y)) * 180.0 / kPi;
}

} // namespace

TpPanZoomTool::TpPanZoomTool(TpDevuroToolManager* manager)
    : TpTool(manager, true), m_puck(std::make_unique<TpPanZoomPuck>(this, false))
{
}

TpPanZoomTool::~TpPanZoomTool()
{
    // The overlays were given a plain pointer, so the marker is taken off them before the member
    // lets go of it.
    if (m_pivotMarker)
        TpToolOverlays::theOne().remove(m_pivotMarker.get());
}

void TpPanZoomTool::connectPenHandlers(bool connect)
{
    TpDevuroToolManager* manager = devuroToolManager();
    // Asking for the state already in force does nothing, so repeated calls cannot register a
    // handler twice.
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpPanZoomTool>;
        manager->sigPenDrag.addCallback(new Handler(this, &TpPanZoomTool::OnPenDrag), m_signalClient);
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpPanZoomTool::OnPenMoveInAir), m_signalClient);
        manager->sigPenDown.addCallback(new Handler(this, &TpPanZoomTool::OnPenDown), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpPanZoomTool::OnPenUp), m_signalClient);
        manager->sigPenOverZavedu.addCallback(new Handler(this, &TpPanZoomTool::OnPenMoveOverZavedu),
                                              m_signalClient);
    } else {
        // Must name the same signals as the branch above; one left out would go on calling this
        // tool after exit().
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenDrag, &manager->sigPenMoveInAir, &manager->sigPenDown, &manager->sigPenUp,
                 &manager->sigPenOverZavedu})
            signal->disconnectInstance(this);
    }
    setHookedUpSignals(connect);
}

bool TpPanZoomTool::init()
{
    connectPenHandlers(true);
    // Before the begin event shows the puck, so that it shows the pictures
    // of this setting from the start.
    m_puck->setHasRotateCanvas(TpCanvasNeighbours::theOne().canRotateCanvas());
    m_action = std::make_unique<TpPanZoomAction>(true);
    m_action->begin(0, 0);
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    TpToolNeighbours::theOne().setCurrentToolIcon(resources->loadImage(L"modeIndicator_panZoom.png", true).get(),
                                                  resources->loadImage(L"modeIndicator_panZoom@2x.png", true).get());
    activeToolPaletteIcon(true);
    if (TpRazereVivaController* c = controller())
        c->sendBeginViewChange();
    return true;
}

bool TpPanZoomTool::exit()
{
    // The handlers go first, so that no pen signal reaches the tool while its action is being
    // closed.
    connectPenHandlers(false);
    // Leaving in the middle of a gesture still sends an up, because the Post functions run only
    // from OnUp: they hide the zoom text or pivot marker and end the document's interactive mode.
    if (isGestureActive() && m_action)
        m_action->up(TpPenEvent());
    if (m_action) {
        m_action->finish(0, 0);
        // release() gives up ownership and leaves m_action null, which the pen handlers take as
        // having nothing to feed.
        qoPlaybackManager::instance()->addAction(m_action.release(), false);
    }
    activeToolPaletteIcon(false);
    if (TpRazereVivaController* c = controller())
        c->sendEndViewChange();
    return true;
}

void TpPanZoomTool::DoCursor(float, float)
{
    TpRazereVivaController* c = controller();
    if (!c)
        return;
    int cursor = kCursorArrow;
    // The position plays no part; the cursor follows the gesture that is running, so callers must
    // set or clear the active state before calling this.
    if (isGestureActive())
        switch (m_puck->highlightArea()) {
        case TpPanZoomPuck::kZoomArea: cursor = kCursorZoom; break;
        case TpPanZoomPuck::kPanArea: cursor = kCursorPan; break;
        case TpPanZoomPuck::kRotateArea: cursor = kCursorRotate; break;
        default: break;
        }
    c->setCurrentCursor(cursor);
}

bool TpPanZoomTool::isCursorInZavedu() const { return !isPlaying() && m_cursorInZavedu; }

// ---- pen signals ---------------------------------------------------------------

void TpPanZoomTool::OnPenDown(const TpPenEvent& event)
{
    // A press over the tool ring is left alone. During playback the ring does not count, which
    // matches isCursorInZavedu().
    if (isPlaying() || !m_cursorInZavedu)
        deferPenDown(event);
}

// Ups and drags pass without the ring test, so a gesture that began on the canvas still gets its
// end when the pen is lifted over the ring.
void TpPanZoomTool::OnPenUp(const TpPenEvent& event) { deferPenUp(event); }
void TpPanZoomTool::OnPenDrag(const TpPenEvent& event) { deferPenDrag(event); }

void TpPanZoomTool::OnPenMoveInAir(const TpPenEvent& event)
{
    // The flag is set before the action runs, because the puck can ask for it through
    // isCursorInZavedu(). Hover moves enter the action as drags too; OnDrag tells them apart by
    // whether a gesture is active.
    m_cursorInZavedu = false;
    if (m_action)
        m_action->drag(event);
}

void TpPanZoomTool::OnPenMoveOverZavedu(const TpPenEvent& event)
{
    m_cursorInZavedu = true;
    if (m_action)
        m_action->drag(event);
}

void TpPanZoomTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    // The test of OnPenDown again, since the press is handled separately from its arrival and the
    // state can differ by then.
    if (!isPlaying() && m_cursorInZavedu)
        return;
    if (m_puck->highlightArea() == TpPuck::kCloseTabArea) {
        TpDevuroToolManager* manager = devuroToolManager();
        if (!manager)
            return;
        // A momentary use simply ends. Otherwise the last modal tool comes back, unless there is
        // none or it is the transform layer tool, in which case the brush takes over.
        if (manager->isMomentaryToolActive(kToolId))
            manager->deactivateMomentaryTool();
        else if (manager->lastModalTool() &&
                 manager->lastModalTool()->getToolName() != TpDevuroToolManager::kTransformLayerTool)
            manager->activateLastModalTool();
        else
            manager->activateBrushTool();
        // A press on the close tab never reaches the action, so it starts no gesture.
        return;
    }
    if (m_action)
        m_action->down(event);
}

void TpPanZoomTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (m_action)
        m_action->drag(event);
}

void TpPanZoomTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (m_action)
        m_action->up(event);
}

// ---- the action's events -------------------------------------------------------

void TpPanZoomTool::OnBegin(TpPanZoomAction* action)
{
    // Playback takes the puck's offset from the action, or 0 without one, and offers no close tab.
    // Live use has no offset, and a momentary tool has no close tab either.
    if (isPlaying()) {
        m_puck->setCloseTabEnabled(false);
        m_puck->setOffset(action ? action->puckOffsetX() : 0, action ? action->puckOffsetY() : 0);
    } else {
        m_puck->setCloseTabEnabled(!isMomentary());
        m_puck->setOffset(0, 0);
    }
    TpRazereVivaController* c = controller();
    // A puck that is already showing stays where it is; otherwise it appears in the middle of the
    // client area, at (500, 300) for 1000 by 600.
    if (!c || m_puck->isActive())
        return;
    int x = 0, y = 0, w = 0, h = 0;
    c->getClientRectangle(x, y, w, h);
    m_puck->activate(w / 2, h / 2);
}

void TpPanZoomTool::OnDown(float x, float y)
{
    if (!isPlaying() && m_cursorInZavedu)
        return;
    switch (m_puck->highlightArea()) {
    case TpPanZoomPuck::kRotateArea: PreRotate(x, y); break;
    case TpPanZoomPuck::kPanArea: PrePan(x, y); break;
    case TpPanZoomPuck::kZoomArea: PreZoom(x, y); break;
    default: break;
    }
    // A press outside the three areas also becomes active: its drags change nothing, and the puck
    // stays hidden until OnUp.
    setActive();
    // Hiding the puck must leave its highlighted area as it was, because OnDrag, OnUp and DoCursor
    // read it to know which gesture is running.
    m_puck->deactivate();
    m_lastDrag = {x, y};
    DoCursor(x, y);
}

void TpPanZoomTool::OnDrag(float x, float y)
{
    // Without a gesture this is hovering, and the puck just follows the pen.
    if (!isGestureActive()) {
        if (m_puck->isActive())
            m_puck->move(int(x), int(y));
        else
            m_puck->activate(int(x), int(y));
        DoCursor(x, y);
        return;
    }
    // The distance is taken from the last accepted step, so slow movement adds up: after x = 100,
    // 100.6 is skipped but 101.2 goes through.
    if (std::fabs(x - m_lastDrag.x) < 1 && std::fabs(y - m_lastDrag.y) < 1)
        return;
    m_lastDrag = {x, y};
    switch (m_puck->highlightArea()) {
    case TpPanZoomPuck::kZoomArea: Zoom(x, y); break;
    case TpPanZoomPuck::kPanArea: Pan(x, y); break;
    case TpPanZoomPuck::kRotateArea: Rotate(x, y); break;
    default: break;
    }
}

void TpPanZoomTool::OnUp(float x, float y)
{
    // An up without a gesture, such as after a press that was dropped, only places the puck at the
    // pen.
    if (isGestureActive()) {
        switch (m_puck->highlightArea()) {
        case TpPanZoomPuck::kRotateArea: PostRotate(x, y); break;
        case TpPanZoomPuck::kPanArea: PostPan(x, y); break;
        case TpPanZoomPuck::kZoomArea: PostZoom(x, y); break;
        default: break;
        }
        setInActive();
    }
    m_puck->activate(int(x), int(y));
    DoCursor(x, y);
}

void TpPanZoomTool::OnFinish() { m_puck->deactivate(); }

// ---- the gestures ----------------------------------------------------------------

void TpPanZoomTool::beginGesture()
{
    // Needs the matching call with false in endGesture(), so each Pre function has to be followed
    // by its Post function.
    if (TpDevuroDocument* d = document())
        d->InteractivePanZoom(true);
    TpCanvasNeighbours& n = TpCanvasNeighbours::theOne();
    if (n.isToolFlagActive(kSymmetryTool))
        n.showSymmetryOverlays(false);
}

void TpPanZoomTool::endGesture()
{
    if (TpDevuroDocument* d = document())
        d->InteractivePanZoom(false);
    TpScrollTool::OnUpdateScrollBar();
    TpCanvasNeighbours& n = TpCanvasNeighbours::theOne();
    if (n.isToolFlagActive(kSymmetryTool)) {
        // The overlays were hidden during the gesture and are brought up to date with the new view
        // before they show again.
        n.updateSymmetry(true);
        n.showSymmetryOverlays(true);
    }
    if (TpRazereVivaController* c = controller())
        c->redrawAllNoDamage();
}

void TpPanZoomTool::setTransform(const LayerStackTransform& transform)
{
    if (TpDevuroDocument* d = document())
        d->SetLayerStackTransform(transform);
}

void TpPanZoomTool::viewMoved()
{
    TpCanvasNeighbours& n = TpCanvasNeighbours::theOne();
    if (n.isCropRegionSelected())
        n.updateCropOverlay();
    if (TpRazereVivaController* c = controller()) {
        c->sendViewChanged();
        c->redrawAllNoDamage();
    }
}

void TpPanZoomTool::PreZoom(float x, float y)
{
    beginGesture();
    m_zoomStart = {x, y};
    TpDevuroDocument* d = document();
    // Zoom() multiplies this starting scale by a factor for the whole drag, so rounding and
    // clamping of earlier steps do not build up in the scale.
    m_zoomStartScale = d ? d->GetLayerStackTransform().m_scaleX : 1.0f;
    m_zoomAxisLock = kAxisFree;
    showTextBox(true);
}

void TpPanZoomTool::PrePan(float x, float y)
{
    beginGesture();
    m_panRotateStart = {x, y};
    if (TpDevuroDocument* d = document()) {
        const LayerStackTransform& t = d->GetLayerStackTransform();
        // Pan() works from the offset at the press, not from the last step, so its truncation does
        // not add up.
        m_panStartOffset = {t.m_offsetX, t.m_offsetY};
    }
}

void TpPanZoomTool::PreRotate(float x, float y)
{
    beginGesture();
    m_panRotateStart = {x, y};
    TpDevuroDocument* d = document();
    m_rotateStartAngle = d ? d->GetLayerStackTransform().m_angle : 0.0f;
    m_currentAngle = 0;
    _showPivotPoint(true);
}

void TpPanZoomTool::Zoom(float x, float y)
{
    TpDevuroDocument* d = document();
    if (!d)
        return;
    const float dx = x - m_zoomStart.x, dy = y - m_zoomStart.y;
    // The longer axis wins, with ties going to the horizontal, and the choice holds until the next
    // PreZoom(). A drag of dx 8 and dy -4 covers 12 together and locks to the horizontal; the
    // amount then changes from the sum, 4, to dx alone, 8.
    if (m_zoomAxisLock == kAxisFree && std::fabs(dx) + std::fabs(dy) > kAxisLockDistance)
        m_zoomAxisLock = std::fabs(dx) >= std::fabs(dy) ? kAxisHorizontal : kAxisVertical;
    const float amount = m_zoomAxisLock == kAxisHorizontal ? dx : m_zoomAxisLock == kAxisVertical ? dy : dx + dy;
    // The scale grows by half a percent per pixel: about 139 pixels double it and -139 halve it.
    // Equal distances therefore give equal ratios at any scale.
    float scale = float(std::pow(kZoomBase, double(amount))) * m_zoomStartScale;
    // zoomTransform() writes the clamped scale back, so the zoom level set below is the one really
    // applied. The press point stays the fixed point throughout the drag.
    setTransform(zoomTransform(d->GetLayerStackTransform(), scale, int(m_zoomStart.x), int(m_zoomStart.y)));
    viewMoved();
    TpCanvasNeighbours::theOne().setZoomLevel(scale);
    showTextBox(true);
}

void TpPanZoomTool::Pan(float x, float y)
{
    TpDevuroDocument* d = document();
    if (!d)
        return;
    LayerStackTransform t = d->GetLayerStackTransform();
    const double a = double(t.m_angle) * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The offset runs along the unturned canvas axes, so view points are turned back by the view's
    // angle first. At 90 degrees a drag of 10 to the right becomes (0, -10), which raises the y
    // offset by 10 and leaves x alone.
    const auto turned = [&](float px, float py) { return Point{float(px * c + py * s), float(py * c - px * s)}; };
    const Point start = turned(m_panRotateStart.x, m_panRotateStart.y), now = turned(x, y);
    t.m_offsetX = std::trunc(m_panStartOffset.x + start.x - now.x);
    t.m_offsetY = std::trunc(m_panStartOffset.y + start.y - now.y);
    setTransform(t);
    viewMoved();
}

float TpPanZoomTool::rotationAngle(float startAngle, float startX, float startY, float x, float y, float pivotX,
                                   float pivotY)
{
    // Directions count from up towards the right, so moving the pen the other way round raises the
    // angle: from straight right (90) to straight up (0) adds 90 to startAngle.
    double angle = directionOf(startX - pivotX, startY - pivotY) - directionOf(x - pivotX, y - pivotY) + startAngle;
    // Snapping applies where the rounded angle lies within 4 degrees of a multiple of 90: 87.4
    // becomes 85, 88 becomes 90, and 45.3 stays as it is.
    const long whole = std::lround(std::fabs(angle));
    if (whole % 90 < 5 || whole % 90 > 85)
        angle = 5 * std::round(angle / 5);
    // The cast drops the fraction and the remainder keeps the sign: 365.7 becomes 5 and -365.7
    // becomes -5. An angle of 359.8 has already snapped to 360 and ends as 0.
    if (std::fabs(angle) >= 360)
        angle = double(long(angle) % 360);
    return float(angle);
}

void TpPanZoomTool::Rotate(float x, float y)
{
    TpDevuroDocument* d = document();
    TpRazereVivaController* c = controller();
    if (!d || !c)
        return;
    // The pivot is read again at each step, so it follows a change of window size. The shift gives
    // whole pixels: a width of 1025 puts it at 512.
    m_pivot = {float(c->widthInPixel() >> 1), float(c->heightInPixel() >> 1)};
    m_currentAngle =
        rotationAngle(m_rotateStartAngle, m_panRotateStart.x, m_panRotateStart.y, x, y, m_pivot.x, m_pivot.y);
    LayerStackTransform t = d->GetLayerStackTransform();
    // Small turns snap to exactly 0, as 2.4 does, so the comparisons with 0 below can be met
    // during a drag.
    t.m_angle = m_currentAngle;
    // An unturned view keeps its centre at the origin.
    t.m_centreX = m_currentAngle == 0 ? 0 : m_pivot.x;
    t.m_centreY = m_currentAngle == 0 ? 0 : m_pivot.y;
    // Comes after the angle and centre are set, so the matrix is rebuilt from the new values.
    t.RegenMatrix();
    setTransform(t);
    viewMoved();
    _showPivotPoint(true);
}

void TpPanZoomTool::PostZoom(float, float)
{
    showTextBox(false);
    endGesture();
}

void TpPanZoomTool::PostPan(float, float) { endGesture(); }

void TpPanZoomTool::PostRotate(float, float)
{
    _showPivotPoint(false);
    endGesture();
}

// ---- the zoom text and the pivot marker ----------------------------------------

qoString::IString TpPanZoomTool::zoomText(float level)
{
    qoString::IString text = qoResourceManager::makeMeTheOne()->localizedString(L"Zoom");
    text.append(L": ");
    // The level is a factor, so 1.5 is formatted as 150.
    text.append(qoNumberFormatter(qoNumberFormatter::kPlain, 1, false).format(double(level) * 100, true));
    text.append(L"%");
    return text;
}

void TpPanZoomTool::showTextBox(bool show)
{
    TpCanvasNeighbours& n = TpCanvasNeighbours::theOne();
    if (!show) {
        n.hideHUDText();
        return;
    }
    TpDevuroDocument* d = document();
    float level = d ? d->GetLayerStackTransform().m_scaleX : 1.0f;
    // Only the local copy is clamped, so the text stays within the limits without touching the
    // document. With no document it reads as a level of 1.
    clampScale(level);
    n.showHUDText(zoomText(level));
}

qo::Reference<TpDrawImage> TpPanZoomTool::createPivotOverlayImage()
{
    const float s = float(TpPuck::scaleFactor());
    // At scale factor 2 the square is 32 pixels wide with its centre at 16, and the largest
    // circle, radius 14, still fits. Changing a radius means checking it against this side.
    const int side = int(16 * s);
    qo::Reference<TpDrawImage> image = TpDrawImage::Create(side, side);
    if (!image)
        return image;
    const PaintColor white(1, 1, 1, 1), black(0, 0, 0, 1);
    const float c = side / 2.0f;
    image->BeginDrawing();
    image->Circle(c, c, 3 * s, 1, 1, 0, nullptr, &white, s, nullptr, 0);
    image->Circle(c, c, 1.5f * s, 1, 1, 0, nullptr, &black, s, nullptr, 0);
    image->Circle(c, c, 5.5f * s, 1, 1, 0, &white, nullptr, s, nullptr, 0);
    image->Circle(c, c, 7 * s, 1, 1, 0, &black, nullptr, s, nullptr, 0);
    image->EndDrawing();
    return image;
}

void TpPanZoomTool::_showPivotPoint(bool show)
{
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (!show) {
        // Hiding is harmless when no marker exists, and the overlay is removed before the
        // reference is cleared.
        if (m_pivotMarker)
            overlays.remove(m_pivotMarker.get());
        m_pivotMarker = nullptr;
        return;
    }
    TpRazereVivaController* c = controller();
    if (!c)
        return;
    // The first call creates and adds the marker and later ones only move it. If creation fails
    // the member stays null, so the next call tries again.
    const bool made = !m_pivotMarker;
    if (made && !(m_pivotMarker = createPivotOverlayImage()))
        return;
    // Half the marker's size is taken off to put its middle on the pivot that Rotate() uses: a
    // view 1000 wide and a marker 16 wide give x = 492.
    const int x = (c->widthInPixel() >> 1) - m_pivotMarker->getWidth() / 2;
    const int y = (c->heightInPixel() >> 1) - m_pivotMarker->getHeight() / 2;
    if (made)
        overlays.add(m_pivotMarker.get(), x, y);
    else
        overlays.move(m_pivotMarker.get(), x, y, true);
}

void TpPanZoomTool::showPivotPoint(bool show)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    // Does nothing without a manager or when its tool is of another type; a null pointer passes
    // through dynamic_cast as null.
    if (auto* tool = manager ? dynamic_cast<TpPanZoomTool*>(manager->getTool(kToolId)) : nullptr)
        tool->_showPivotPoint(show);
}

// ---- the view's scale ---------------------------------------------------------------

void TpPanZoomTool::clampScale(float& scale)
{
    // Single precision throughout: in double 1.002 would become 1.0019.
    scale = truncf(scale * 10000.0f) * 0.0001f;
    // 40 becomes 30, while 0 or a negative scale becomes 0.05, so a clamped scale can be divided
    // by later.
    scale = std::fmin(scale, 30.0f);
    scale = std::fmax(scale, 0.05f);
    if (scale > 0.999f && scale < 1.001f)
        scale = 1.0f;
}

LayerStackTransform TpPanZoomTool::zoomTransform(const LayerStackTransform& transform, float& scale, int x, int y)
{
    LayerStackTransform zoomed = transform;
    // Clamping comes before the offset is worked out. At a limit the ratio of scales is then 1,
    // and further dragging leaves a whole-pixel offset unchanged.
    clampScale(scale);
    zoomed.m_scaleX = zoomed.m_scaleY = scale;
    zoomed.RegenMatrix();
    // The negative angle turns the view pixel back about the centre, into the unturned axes in
    // which the offset is kept.
    const double theta = double(transform.m_angle) * -kPi / 180.0;
    const double cx = transform.m_centreX, cy = transform.m_centreY;
    const int qx = int((x - cx) * std::cos(theta) - (y - cy) * std::sin(theta) + cx);
    const int qy = int((x - cx) * std::sin(theta) + (y - cy) * std::cos(theta) + cy);
    // Keeps (offset + q) / scale the same before and after. With offset 0, qx 100 and a scale
    // going from 1 to 2, the new offset is 100, and (100 + 100) / 2 is again 100. The incoming
    // transform's scales must not be 0.
    zoomed.m_offsetX = -truncf(float(qx) - (scale / transform.m_scaleX) * (transform.m_offsetX + float(qx)));
    zoomed.m_offsetY = -truncf(float(qy) - (scale / transform.m_scaleY) * (transform.m_offsetY + float(qy)));
    return zoomed;
}
