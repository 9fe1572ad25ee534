/*
 * Turns pen input into recorded down, drag and up events on the brush's action, and draws a
 * finished point list as one brush stroke. The manager's pen signals reach the OnPen handlers,
 * which test the layer and the pads and then defer the event; the deferred down and drag convert
 * it to a screen point and record it on the action. The perform hooks work from recorded
 * coordinates alone and keep the start, current and last drag points that the other methods share.
 * Signals arrive only between performInit and performExit.
 */
#include "TpShapeTool.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDocumentManager.h"
#include "TpPenEvent.h"
#include "TpStrokeSink.h"
#include "TpToolNeighbours.h"
#include "ilImage.h"
#include "qoRTBFunction.h"

namespace {

const int kCurrentStack = -2;
const unsigned kBrushResizeTool = 9;

// The cast gives null when the manager has no such tool or it is not a TpBrush, so every caller
// tests the result.
TpBrush* brushTool()
{
    return dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(TpDevuroToolManager::kBrushTool));
}

// Undoes the view scale: an event at x 120 with a scale of 0.5 lies at screen x 60.
TpTool::Point screenPoint(const TpPenEvent& e)
{
    return TpTool::Point(e.m_x * e.m_viewScale, e.m_y * e.m_viewScale);
}

// The current stack's display update off while a shape outside the visible
// canvas is drawn, its two flags put back on every path.
class DisplayUpdateOff
{
public:
    // Both flags are read before either is set. The setter takes the pair together, so the reset
    // flag is handed back unchanged and only the update flag goes off.
    DisplayUpdateOff()
        : m_update(PaintCore.GetDisplayUpdate(kCurrentStack)), m_reset(PaintCore.GetResetDamagedTile(kCurrentStack))
    {
        PaintCore.SetDisplayUpdate(kCurrentStack, false, m_reset);
    }
    ~DisplayUpdateOff() { PaintCore.SetDisplayUpdate(kCurrentStack, m_update, m_reset); }
    // A copy would put the flags back a second time, perhaps after someone else had changed them.
    DisplayUpdateOff(const DisplayUpdateOff&) = delete;
    DisplayUpdateOff& operator=(const DisplayUpdateOff&) = delete;

private:
    bool m_update;
    bool m_reset;
};

} // namespace

// Set by performInit; performExit and the destructor clear it only while it still names their own
// tool, so a late exit cannot wipe out a shape tool that was started since.
TpShapeTool* TpShapeTool::sm_activeTool = nullptr;

TpShapeTool::TpShapeTool(TpDevuroToolManager* manager) : TpGuidesToolBase(manager, true) {}

TpShapeTool::~TpShapeTool()
{
    // The handlers hold a plain pointer to this tool, so they have to go before the object does.
    connectPenSignals(false);
    if (sm_activeTool == this)
        sm_activeTool = nullptr;
}

TpShapeTool* TpShapeTool::activeTool()
{
    return sm_activeTool;
}

// Does nothing when the state already matches: a second connect would handle each pen event twice,
// and the destructor can call this after performExit has already disconnected.
void TpShapeTool::connectPenSignals(bool connect)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    if (!manager || connect == m_connected)
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpShapeTool>;
        manager->sigPenDown.addCallback(new Handler(this, &TpShapeTool::OnPenDown), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpShapeTool::OnPenUp), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpShapeTool::OnPenDrag), m_signalClient);
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpShapeTool::OnPenMoveInAir), m_signalClient);
    } else {
        // Disconnecting by instance removes this tool's handlers without keeping pointers to them.
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenDown, &manager->sigPenUp, &manager->sigPenDrag, &manager->sigPenMoveInAir})
            signal->disconnectInstance(this);
    }
    m_connected = connect;
}

void TpShapeTool::performInit()
{
    resetPoints();
    m_endPoint = Point(0, 0);
    connectPenSignals(true);
    setActive();
    sm_activeTool = this;
    if (PaintCore.InProxy(kCurrentStack))
        PaintCore.EndProxy(kCurrentStack);
    activeToolPaletteIcon(true);
}

void TpShapeTool::performExit()
{
    connectPenSignals(false);
    if (sm_activeTool == this)
        sm_activeTool = nullptr;
    // Forgets a shape left half drawn, so OnPenUp defers nothing until another performPenDown.
    m_executing = false;
    setInActive();
    activeToolPaletteIcon(false);
}

// The order of the tests matters: the brush pad gets the event even when the layer cannot be
// painted, while the colour pad is asked only once a stroke is possible.
void TpShapeTool::OnPenDown(const TpPenEvent& event)
{
    TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
    if (neighbours.brushPadHandleEvent(event))
        return;
    if (TpDevuroToolManager::instance()->isMomentaryToolActive(kBrushResizeTool))
        return;
    if (!canStroke())
        return;
    if (neighbours.colorPadHandleEvent(event))
        return;
    // OnPenDrag drops drags while the stack is in proxy, so an open proxy is ended before the
    // shape starts.
    if (PaintCore.InProxy(kCurrentStack))
        PaintCore.EndProxy(kCurrentStack);
    deferPenDown(event);
}

void TpShapeTool::OnPenDrag(const TpPenEvent& event)
{
    if (!layerRefusesPaint() && !stackInProxy())
        deferPenDrag(event);
}

void TpShapeTool::OnPenUp(const TpPenEvent& event)
{
    if (!layerRefusesPaint() && m_executing)
        deferPenUp(event);
}

void TpShapeTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    handleDeferPenDown(event);
}

TpBrushAction* TpShapeTool::brushAction()
{
    TpBrush* brush = brushTool();
    return brush ? brush->action() : nullptr;
}

bool TpShapeTool::readyToEdit()
{
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    if (document)
        document->GetReadyToEdit();
    return document != nullptr;
}

void TpShapeTool::handleDeferPenDown(const TpPenEvent& event)
{
    if (!readyToEdit())
        return;
    if (TpBrushAction* action = brushAction()) {
        // The mark is set before the down, so the stroke belongs to this shape from its first
        // event.
        action->setGuideType(this);
        const Point p = screenPoint(event);
        action->down(p.x, p.y, 0, 0, 0, 0, event.m_modifiers);
    }
}

// Measures from the last kept sample, not the last seen one, so slow movement still adds up: after
// 10, a sample at 10.6 is dropped but one at 11.2 is kept. Input from other devices passes and
// leaves m_lastDragPoint alone.
bool TpShapeTool::passesTabletFilter(const TpPenEvent& event, Point p)
{
    if (event.m_deviceType != TpPenEvent::kInputStylus)
        return true;
    if (std::fabs(p.x - m_lastDragPoint.x) < 1 && std::fabs(p.y - m_lastDragPoint.y) < 1)
        return false;
    m_lastDragPoint = p;
    return true;
}

void TpShapeTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    const Point p = screenPoint(event);
    if (passesTabletFilter(event, p))
        recordDrag(event, p);
}

void TpShapeTool::recordDrag(const TpPenEvent& event, Point p)
{
    // The shift value is 1 only when the modifiers equal kShift exactly, and 0 for any other
    // combination.
    if (TpBrushAction* action = brushAction())
        action->drag(p.x, p.y, event.m_modifiers == TpPenEvent::kShift ? 1.0f : 0.0f, event.m_rotation,
                     event.m_tiltAltitude, event.m_tiltDirection);
}

void TpShapeTool::recordStraightenedDrag(const TpPenEvent& event)
{
    // The filter sees the raw pen point, not the straightened one, so movement across the locked
    // axis still counts as movement.
    if (!passesTabletFilter(event, screenPoint(event)))
        return;
    Point p;
    getHorizontalOrVerticalPoint(event, m_startPoint, p);
    recordDrag(event, p);
}

void TpShapeTool::recordUp(const TpPenEvent& event, Point p)
{
    if (TpBrushAction* action = brushAction())
        action->up(p.x, p.y, event.m_pressure, event.m_rotation, event.m_tiltAltitude, event.m_tiltDirection);
}

void TpShapeTool::performPenDown(float x, float y, unsigned)
{
    // Starting all three points at the pen gives the first redraw box and the tablet filter a
    // valid origin.
    m_startPoint = m_currentPoint = m_lastDragPoint = Point(x, y);
    m_executing = true;
}

void TpShapeTool::performPenDrag(float x, float y, float)
{
    const Point previous = m_currentPoint;
    m_currentPoint = Point(x, y);
    // The box spans the start and the previous point, which is the area the old preview covered;
    // m_currentPoint is already new when the redraw is requested.
    redrawBox(m_startPoint, previous);
}

bool TpShapeTool::layerRefusesPaint()
{
    const int layer = PaintCore.GetCurrentLayer(kCurrentStack);
    // A negative layer index counts as a refusal and is tested first, so it never reaches the two
    // layer queries.
    return layer < 0 || PaintCore.isLayerLocked(layer, kCurrentStack) ||
           !PaintCore.isLayerActive(layer, kCurrentStack, nullptr);
}

bool TpShapeTool::stackInProxy()
{
    return PaintCore.InProxy(kCurrentStack);
}

void TpShapeTool::redrawBox(Point a, Point b)
{
    // Corners may come in any order: (300, 200) and (100, 250) give a tile at (100, 200), 200 wide
    // and 50 high.
    generateRedraw(ilTile(int(std::min(a.x, b.x)), int(std::min(a.y, b.y)), 0, int(std::fabs(b.x - a.x)),
                          int(std::fabs(b.y - a.y)), 1));
}

void TpShapeTool::resetPoints()
{
    m_startPoint = m_currentPoint = m_lastDragPoint = Point(0, 0);
}

bool TpShapeTool::setBrushParamColor()
{
    TpBrush* brush = brushTool();
    return brush && brush->setBrushParamColor();
}

void TpShapeTool::drawStroke(const std::vector<float>& xy, bool offscreen)
{
    // All early returns come before BeginOperation, so a refused stroke leaves no operation open.
    if (xy.size() < 2 || !setBrushParamColor())
        return;
    const qo::Reference<BrushPreset> preset = TpBrush::GetBrushPreset();
    if (!preset)
        return;
    // Changes a local copy, so everything but the interpolation reaches the sink as the engine had
    // it.
    StrokeParameters stroke = PaintCore.GetStrokeParameters();
    stroke.interpolationType = StrokeParameters::eInterpolateStraight;
    TpStrokeSink& sink = TpStrokeSink::theOne();
    sink.SetPaintApplication(0);
    sink.SetStrokeParameters(stroke);

    // One stamp serves the whole stroke; the loop below changes only its x and y, so width and
    // opacity stay constant along the shape.
    npc::DrawStampParams point;
    point.radius = preset->getRadius().maximum;
    point.flow = preset->getFlow().maximum;
    point.strokeOpacity = preset->getStrokeOpacity().maximum;
    point.rotation = preset->getAngle();
    point.squish = preset->getSquish();
    point.stretch = 1;

    // Being optional, the guard exists only for offscreen shapes, and its destructor still
    // restores the flags if drawing leaves early.
    std::optional<DisplayUpdateOff> off;
    if (offscreen)
        off.emplace();
    sink.BeginOperation();
    sink.BeginBrushStroke();
    // A maximum radius of 9 gives a pickup size of (9 + 1) * 2 + 2 = 22.
    if (preset->getStampBlendStyle() == StrokeParameters::eStampBlendSmudge) {
        // The smudge starts from the paint under the first point, which is
        // already a screen point as the pickup expects.
        const float size = (point.radius + 1) * 2 + 2;
        PaintCore.SetStampSourceImage(PaintCore.PickupImage(xy[0], xy[1], size, 0, 0, kCurrentStack), kCurrentStack);
    }
    // Steps by pairs and ignores an odd trailing value: five floats give two points.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        point.x = xy[i];
        point.y = xy[i + 1];
        sink.AddStrokePoint(point, true, false);
    }
    sink.EndBrushStroke();
    sink.EndOperation(true);
    // The display update has to be back on before the region is repainted below.
    off.reset();
    if (offscreen)
        updateScreenRegion(xy.data(), int(xy.size() / 2));
}
