/*
 * Records pen input as events and turns those events back into strokes, hover previews and guide
 * operations. The recording methods convert screen points to image-plane positions and pass an
 * event to inputEvent; executeEvent resolves it to an absolute sample, converts that back to the
 * screen and calls the current shape tool or else the brush. Drags and hovers are stored as
 * differences from m_lastSample, which executeEvent advances, so events have to execute in
 * recorded order. performAction replays a piece at its recorded pace, restoring the colour and
 * preset at pen downs.
 */
#include "TpBrushAction.h"

#include <cmath>

#include "BrushPreset.h"
#include "TpBrush.h"
#include "TpCoords.h"
#include "TpDevuroToolManager.h"
#include "TpGuidesToolBase.h"
#include "TpEventFactory.h"
#include "qoActionClock.h"
#include "qoActionStopWatch.h"
#include "qoPlaybackManager.h"

namespace {

TpActionEvent* makeDelta()
{
    return new TpStrokeDeltaEvent;
}
TpActionEvent* makePoint()
{
    return new TpStrokePointEvent;
}
TpActionEvent* makeDown()
{
    return new TpStrokeDownEvent;
}
TpActionEvent* makeUp()
{
    return new TpStrokeUpEvent;
}
TpActionEvent* makePreviewDelta()
{
    return new TpPreviewDeltaEvent;
}
TpActionEvent* makePreviewPoint()
{
    return new TpPreviewPointEvent;
}
TpActionEvent* makeGuide()
{
    return new TpGuidesToolEvent;
}

// Pen down events store the tool id itself (15 plus the index), so moving this range changes which
// receiver an already recorded stroke resolves to.
const unsigned kFirstShapeTool = 15, kLastShapeTool = 18;

// The comma chain runs the registrations during static initialisation, and its closing true is the
// value the constant takes.
const bool sRegistered = (TpEventFactory::registerEventType(TpStrokeDeltaEvent::kCode, &makeDelta),
                          TpEventFactory::registerEventType(TpStrokePointEvent::kCode, &makePoint),
                          TpEventFactory::registerEventType(TpStrokeDownEvent::kCode, &makeDown),
                          TpEventFactory::registerEventType(TpStrokeUpEvent::kCode, &makeUp),
                          TpEventFactory::registerEventType(TpPreviewDeltaEvent::kCode, &makePreviewDelta),
                          TpEventFactory::registerEventType(TpPreviewPointEvent::kCode, &makePreviewPoint),
                          TpEventFactory::registerEventType(TpGuidesToolEvent::kCode, &makeGuide), true);

// Screen to image plane.
void toImagePlane(float& x, float& y)
{
    TpCoords::convertToLayerStackCoords(x, y);
    TpCoords::convertLayerStackToImagePlaneCoords(x, y);
}

// Undoes toImagePlane step by step in reverse order. Events hold image-plane positions, so the
// screen point is worked out at execution with the conversion in force then.
void imagePlaneToScreen(float& x, float& y)
{
    TpCoords::convertImagePlaneToLayerStackCoords(x, y);
    TpCoords::convertToScreenCoords(x, y);
}

// A fixed-point position, or false when it does not fit 32 bits.
bool toFixed(float v, int32_t& out)
{
    // Positions are in 1/256 units, truncated toward zero: 10.3 gives 2636.8 and is stored as
    // 2636. The limit is therefore about 8.4 million units either way.
    const double f = std::trunc(double(v) * 256);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well; converting it to int32_t would be undefined.
    if (!(f >= -2147483648.0 && f <= 2147483647.0))
        return false;
    out = int32_t(f);
    return true;
}

// The replay preset, created on first use and kept for the process.
BrushPreset& replayPreset()
{
    static qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
    return *preset;
}

// Null when tool 0 is missing or is not a TpBrush, which executeEvent checks before use.
TpBrush* brushTool()
{
    return dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(0));
}

} // namespace

TpBrushAction::TpBrushAction(bool registered) : qoPersistentAction(registered)
{
    (void)sRegistered;
}

TpBrushAction::~TpBrushAction() = default;

qoAction* TpBrushAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    auto* action = new TpBrushAction(true);
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

qoString::CString TpBrushAction::stringName() const
{
    return "Brush";
}

qoPersistentAction* TpBrushAction::newInstance()
{
    return new TpBrushAction(false);
}

// Makes the next drag and the next hover absolute again. A piece that opened with a delta would
// have nothing to measure it from, and performAction skips such deltas.
qoAction* TpBrushAction::interruptAction()
{
    m_nextDragIsPoint = true;
    m_firstPreview = true;
    return qoPersistentAction::interruptAction();
}

// The position stays in floats here; executeEvent converts it to fixed point and ignores the event
// if it does not fit. tiltX and tiltY reach TpBrush::OnDown as its elevation and azimuth.
void TpBrushAction::down(float x, float y, float pressure, float rotation, float tiltX, float tiltY, unsigned flags)
{
    toImagePlane(x, y);
    auto* event = new TpStrokeDownEvent;
    event->m_x = x;
    event->m_y = y;
    event->m_flags = flags;
    // Stores the receiver with the stroke as a tool id: index 2 is written as 17, and -1 stands
    // for the brush.
    event->m_shapeTool = m_guideIndex >= 0 ? int32_t(kFirstShapeTool) + m_guideIndex : -1;
    event->m_pressure = tpPressureToFixed(pressure);
    event->m_rotation = rotation;
    event->m_tiltX = tiltX;
    event->m_tiltY = tiltY;
    m_nextDragIsPoint = true;
    m_firstPreview = true;
    inputEvent(event);
}

// Writes a compact delta when the step from m_lastSample is small enough, otherwise an absolute
// point. A position too large for fixed point is dropped before the flag is touched, so the next
// usable sample still becomes the absolute one.
void TpBrushAction::drag(float x, float y, float pressure, float rotation, float tiltX, float tiltY)
{
    toImagePlane(x, y);
    int32_t fx = 0, fy = 0;
    if (!toFixed(x, fx) || !toFixed(y, fy))
        return;
    const uint16_t q = tpPressureToFixed(pressure);
    const double seconds = m_events.empty() ? 0 : m_eventClock.check();
    const int64_t ms = std::llround(seconds * 1000);
    // Measured against the accumulated milliseconds rather than the previous clock reading, so
    // rounding to whole milliseconds does not add up over a long stroke. The position differences
    // below work the same way with truncation.
    const int64_t dt = ms - int64_t(m_lastSample.m_milliseconds);
    const int64_t dx = int64_t(fx) - m_lastSample.m_x, dy = int64_t(fy) - m_lastSample.m_y;
    // The differences must fit 16 bits: just under 128 units of movement per axis and about 65.5
    // seconds. A jump from x = 100 to x = 250 is 150 * 256 = 38400, beyond 32767, so it is
    // recorded as a point.
    const bool fits = dx >= -32768 && dx <= 32767 && dy >= -32768 && dy <= 32767 && dt >= 0 && dt <= 65535;
    if (fits && !m_nextDragIsPoint) {
        auto* delta = new TpStrokeDeltaEvent;
        delta->m_dx = int16_t(dx);
        delta->m_dy = int16_t(dy);
        // Pressure, rotation and tilt are stored whole; position and time are the differences.
        delta->m_pressure = q;
        delta->m_rotation = rotation;
        delta->m_tiltX = tiltX;
        delta->m_tiltY = tiltY;
        delta->m_dt = uint16_t(dt);
        inputEvent(delta);
        return;
    }
    m_nextDragIsPoint = false;
    auto* point = new TpStrokePointEvent;
    point->initFixed(fx, fy, q, rotation, tiltX, tiltY, 0);
    inputEvent(point);
}

void TpBrushAction::up(float x, float y, float pressure, float rotation, float tiltX, float tiltY)
{
    toImagePlane(x, y);
    auto* event = new TpStrokeUpEvent;
    event->m_x = x;
    event->m_y = y;
    event->m_pressure = tpPressureToFixed(pressure);
    event->m_rotation = rotation;
    event->m_tiltX = tiltX;
    event->m_tiltY = tiltY;
    inputEvent(event);
}

// Works like drag but with its own flag, so the first hover after a pen down or an interruption is
// absolute whatever the drags did. Hovers share m_lastSample with the stroke and carry no
// pressure.
void TpBrushAction::preview(float x, float y, float rotation, float tiltX, float tiltY)
{
    toImagePlane(x, y);
    int32_t fx = 0, fy = 0;
    if (!toFixed(x, fx) || !toFixed(y, fy))
        return;
    const double seconds = m_events.empty() ? 0 : m_eventClock.check();
    const int64_t dt = std::llround(seconds * 1000) - int64_t(m_lastSample.m_milliseconds);
    const int64_t dx = int64_t(fx) - m_lastSample.m_x, dy = int64_t(fy) - m_lastSample.m_y;
    const bool fits = dx >= -32768 && dx <= 32767 && dy >= -32768 && dy <= 32767 && dt >= 0 && dt <= 65535;
    if (fits && !m_firstPreview) {
        auto* delta = new TpPreviewDeltaEvent;
        delta->m_dx = int16_t(dx);
        delta->m_dy = int16_t(dy);
        delta->m_dt = uint16_t(dt);
        delta->m_rotation = rotation;
        delta->m_tiltX = tiltX;
        delta->m_tiltY = tiltY;
        inputEvent(delta);
        return;
    }
    m_firstPreview = false;
    auto* point = new TpPreviewPointEvent;
    point->initFixed(fx, fy, 0, rotation, tiltX, tiltY, 0);
    inputEvent(point);
}

// Stores the tool's id, not its pointer, so that execution can look the tool up again. Operations
// are 0 start, 1 stop, 2 commit and 3 change mode; mode is -1 except for the last. A null tool
// records nothing.
void TpBrushAction::guideEvent(qoTool* tool, int operation, int mode)
{
    if (!tool)
        return;
    auto* event = new TpGuidesToolEvent;
    event->m_toolType = int32_t(tool->getToolName());
    event->m_operationType = operation;
    event->m_mode = mode;
    inputEvent(event);
}

void TpBrushAction::startGuides(qoTool* tool)
{
    guideEvent(tool, 0, -1);
}

void TpBrushAction::stopGuides(qoTool* tool)
{
    guideEvent(tool, 1, -1);
}

void TpBrushAction::commitTool(TpGuidesToolBase* tool)
{
    guideEvent(tool, 2, -1);
}

void TpBrushAction::changeMode(TpGuidesToolBase* tool, int mode)
{
    guideEvent(tool, 3, mode);
}

namespace {

// 0 to 3 for the shape tools 15 to 18, -1 for another shape tool.
int guideIndexOf(unsigned id)
{
    return id >= kFirstShapeTool && id <= kLastShapeTool ? int(id - kFirstShapeTool) : -1;
}

} // namespace

// Sets the receiver directly, without recording an event; later pen downs carry it. Null and tools
// that are not shape tools leave it alone, while a shape tool outside 15 to 18 resets it to the
// brush.
void TpBrushAction::setGuideType(TpGuidesToolBase* tool)
{
    if (tool && tool->isShapeTool())
        m_guideIndex = guideIndexOf(tool->getToolName());
}

// The tool that receives the pen instead of the brush, or null when the brush should.
TpGuidesToolBase* TpBrushAction::shapeTool() const
{
    if (m_guideIndex < 0)
        return nullptr;
    return dynamic_cast<TpGuidesToolBase*>(
        TpDevuroToolManager::instance()->getTool(kFirstShapeTool + unsigned(m_guideIndex)));
}

// Guide events act on their tool and return early. The others first bring m_lastSample up to date,
// then call the receiver with a screen point made from the event's position.
void TpBrushAction::executeEvent(qoActionEvent* event)
{
    if (!event)
        return;
    if (event->name() == TpGuidesToolEvent::kCode) {
        auto* guide = static_cast<TpGuidesToolEvent*>(event);
        auto* tool = guide->m_toolType >= 0
                         ? dynamic_cast<TpGuidesToolBase*>(
                               TpDevuroToolManager::instance()->getTool(unsigned(guide->m_toolType)))
                         : nullptr;
        if (!tool)
            return;
        const bool shape = tool->isShapeTool();
        switch (guide->m_operationType) {
        case 0:
            tool->performInit();
            if (shape)
                m_guideIndex = guideIndexOf(tool->getToolName());
            break;
        case 1:
            tool->performExit();
            // Stopping any shape tool clears the receiver, so when switching, the old tool's stop
            // must come before the new tool's start.
            if (shape)
                m_guideIndex = -1;
            break;
        case 2:
            tool->performCommit();
            break;
        case 3:
            tool->performChangeMode(guide->m_mode);
            break;
        default:
            break;
        }
        return;
    }
    if (event->name() == TpStrokeDownEvent::kCode) {
        // A recorded receiver holds for the stroke, also in a piece that
        // begins with it.
        const int32_t recorded = static_cast<TpStrokeDownEvent*>(event)->m_shapeTool;
        // performAction starts with no receiver, so a piece that lacks the guide's start event
        // gets it from here: a recorded 16 gives index 1. A recorded -1 leaves the receiver as it
        // is.
        if (recorded >= 0)
            m_guideIndex = guideIndexOf(unsigned(recorded));
    }
    TpBrush* brush = brushTool();
    // Looked up only after the guide index may have changed above, since the index decides the
    // result. A shape tool takes precedence over the brush.
    TpGuidesToolBase* shape = shapeTool();
    if (!brush && !shape)
        return;
    // Maps the 16-bit pressure back to 0 to 1, with 65535 giving full pressure.
    const float toPressure = 1.0f / 65535;
    TpStrokePointEvent& s = m_lastSample;
    // Turns the fixed-point sample into a screen point, half an image-plane unit further along
    // each axis: a stored 2624 is 10.25 and becomes 10.75 before conversion.
    auto target = [&s](float& x, float& y) {
        x = float(s.m_x) / 256 + 0.5f;
        y = float(s.m_y) / 256 + 0.5f;
        imagePlaneToScreen(x, y);
    };
    float x = 0, y = 0;
    switch (event->name()) {
    case TpStrokeDownEvent::kCode: {
        auto* down = static_cast<TpStrokeDownEvent*>(event);
        int32_t fx = 0, fy = 0;
        // Refused before m_lastSample is written, so an unusable position leaves the previous
        // sample intact.
        if (!toFixed(down->m_x, fx) || !toFixed(down->m_y, fy))
            return;
        s.initFixed(fx, fy, down->m_pressure, down->m_rotation, down->m_tiltX, down->m_tiltY, down->timeStamp());
        target(x, y);
        if (shape)
            shape->performPenDown(x, y, down->m_flags);
        else
            brush->OnDown(x, y, float(s.m_pressure) * toPressure, s.m_rotation, s.m_tiltX, s.m_tiltY, down->m_flags);
        break;
    }
    case TpStrokePointEvent::kCode: {
        auto* point = static_cast<TpStrokePointEvent*>(event);
        s.initFixed(point->m_x, point->m_y, point->m_pressure, point->m_rotation, point->m_tiltX, point->m_tiltY,
                    point->timeStamp());
        target(x, y);
        if (shape)
            shape->performPenDrag(x, y, float(s.m_pressure) * toPressure);
        else
            brush->OnDrag(x, y, float(s.m_pressure) * toPressure, s.m_rotation, s.m_tiltX, s.m_tiltY);
        break;
    }
    case TpStrokeDeltaEvent::kCode:
        // Advances the running sample; skipping or repeating one delta would shift the ones after
        // it until the next absolute sample.
        s.increment(*static_cast<TpStrokeDeltaEvent*>(event));
        target(x, y);
        if (shape)
            shape->performPenDrag(x, y, float(s.m_pressure) * toPressure);
        else
            brush->OnDrag(x, y, float(s.m_pressure) * toPressure, s.m_rotation, s.m_tiltX, s.m_tiltY);
        break;
    case TpPreviewPointEvent::kCode: {
        auto* point = static_cast<TpPreviewPointEvent*>(event);
        s.initFixed(point->m_x, point->m_y, point->m_pressure, point->m_rotation, point->m_tiltX, point->m_tiltY,
                    point->timeStamp());
        target(x, y);
        if (shape)
            shape->performMoveInAir(x, y);
        else
            brush->OnMoveInAir(x, y, point->m_rotation, point->m_tiltX, point->m_tiltY);
        break;
    }
    case TpPreviewDeltaEvent::kCode: {
        auto* delta = static_cast<TpPreviewDeltaEvent*>(event);
        // Only position and time move in the shared sample. The hover's rotation and tilt go to
        // the brush straight from the event.
        s.m_x += delta->m_dx;
        s.m_y += delta->m_dy;
        s.m_milliseconds += delta->m_dt;
        target(x, y);
        if (shape)
            shape->performMoveInAir(x, y);
        else
            brush->OnMoveInAir(x, y, delta->m_rotation, delta->m_tiltX, delta->m_tiltY);
        break;
    }
    case TpStrokeUpEvent::kCode: {
        auto* up = static_cast<TpStrokeUpEvent*>(event);
        int32_t fx = 0, fy = 0;
        if (!toFixed(up->m_x, fx) || !toFixed(up->m_y, fy))
            return;
        s.initFixed(fx, fy, up->m_pressure, up->m_rotation, up->m_tiltX, up->m_tiltY, up->timeStamp());
        x = up->m_x;
        y = up->m_y;
        imagePlaneToScreen(x, y);
        if (shape)
            shape->performPenUp(x, y);
        else
            brush->OnUp(x, y, float(up->m_pressure) * toPressure, up->m_rotation, up->m_tiltX, up->m_tiltY);
        break;
    }
    default:
        break;
    }
}

// Copies into the shared replay preset, so the recorded one is not handed to the brush. Passing
// true takes the texture from the brush manager's library by texture id.
void TpBrushAction::setBrushPreset(const BrushPreset& preset)
{
    replayPreset().copyFrom(&preset, true, true, BrushPreset::kResetAll);
    TpBrush::SetEffectiveBrushPreset(&replayPreset(), true);
}

// A pen down without a preset keeps the brush that is already in effect.
void TpBrushAction::setBrushPreset(const TpStrokeDownEvent* down)
{
    if (down && down->preset())
        setBrushPreset(*down->preset());
}

bool TpBrushAction::performAction()
{
    // Every non-empty piece replays: a piece of one event may be the pen up
    // that ends a stroke.
    if (m_events.empty())
        return true;
    qoPlaybackManager* manager = qoPlaybackManager::instance();
    // Drops a receiver left from earlier use; guide events and pen downs in this piece set it
    // anew.
    m_guideIndex = -1;
    // Serves the pacing below through its time stamp; the positions that get painted come from
    // m_lastSample in executeEvent.
    TpStrokePointEvent sample;
    // A delta with no absolute sample before it in this piece has nothing to
    // be relative to.
    bool anchored = false;
    qoActionStopWatch watch;
    watch.start();
    double elapsed = 0, last = 0;
    for (qoActionEvent* event : m_events) {
        switch (event->name()) {
        case TpStrokeDownEvent::kCode: {
            auto* down = static_cast<TpStrokeDownEvent*>(event);
            // Colour and preset must be in place before executeEvent starts the stroke with them.
            TpBrush::m_color = down->m_colour;
            setBrushPreset(down);
            sample.setTimeStamp(down->timeStamp());
            anchored = true;
            break;
        }
        case TpStrokeUpEvent::kCode:
            sample.setTimeStamp(event->timeStamp());
            break;
        case TpStrokePointEvent::kCode:
            sample = *static_cast<TpStrokePointEvent*>(event);
            anchored = true;
            break;
        case TpStrokeDeltaEvent::kCode:
            // Skips execution as well as timing, because m_lastSample would still hold a position
            // from outside this piece. Anchoring comes from a pen down, a point or a preview
            // point.
            if (!anchored)
                continue;
            sample.increment(*static_cast<TpStrokeDeltaEvent*>(event));
            break;
        case TpPreviewPointEvent::kCode:
            sample.setTimeStamp(event->timeStamp());
            anchored = true;
            break;
        case TpPreviewDeltaEvent::kCode:
            if (!anchored)
                continue;
            sample.m_milliseconds += static_cast<TpPreviewDeltaEvent*>(event)->m_dt;
            break;
        // Guide events leave the sample's time unchanged, so one that follows another event runs
        // right after it without a wait.
        default:
            break;
        }
        // Waits until playback time reaches the event. An event already due runs at once, without
        // pumping messages.
        while (sample.timeStamp() > elapsed) {
            manager->pumpMessages();
            const double now = watch.check();
            // Scales each slice of real time by the speed at that moment: at speed 2, 10 ms of
            // waiting advances playback by 20 ms, and a change of speed affects later slices only.
            // Since last moves only here, time spent executing events is counted at the next wait,
            // and playback catches up.
            elapsed += (now - last) * manager->playbackSpeed();
            last = now;
            if (sample.timeStamp() > elapsed)
                qoActionClock::theOne().sleep(1);
        }
        executeEvent(event);
    }
    return true;
}
