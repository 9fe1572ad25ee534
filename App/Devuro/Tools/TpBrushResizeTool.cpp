/*
 * Turns pen movement into new values for the brush editor's parameters. Live input passes through
 * the deferred handlers into the recorded action, whose events come back to OnDown, OnDrag and
 * OnUp; these choose the axis and call resize(), which applies one step, redraws the outline and
 * shows the text. The live side owns m_penDown and the saved culling state, the event side the
 * mode flags and the eraser swap. init() has to create the action before a press counts.
 * resizeBrush() goes straight to the editor, with no action.
 */
#include "TpBrushResizeTool.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "TpBrush.h"
#include "TpBrushActions.h"
#include "TpBrushEditorParams.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpLSVBase.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpToolNeighbours.h"
#include "qoPlaybackManager.h"
#include "qoUITimer.h"
#include "qoUserPreferenceTypes.h"

namespace {

constexpr int kEraserBrush = 10;
constexpr int kChangeBrushOpacity = 2083, kAdjustBrushSlant = 2084;
constexpr int kBrushCursor = 1;
// The largest radius of brush presets: a size step moves in its units.
constexpr float kRadiusRange = 511;
constexpr float kMostDegrees = 360;

TpRazereVivaController* controller() { return TpRazereVivaController::currentRazereVivaController(); }

TpBrushEditorParams* editor() { return TpBrushEditorParams::current(); }

TpBrush* brushTool()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpBrush*>(manager->getTool(TpDevuroToolManager::kBrushTool)) : nullptr;
}

float viewScale()
{
    TpRazereVivaController* c = controller();
    TpDevuroDocument* d = c ? c->document() : nullptr;
    return d ? d->GetLayerStackTransform().m_scaleX : 1.0f;
}

bool* enableResizeOpacity()
{
    static bool* enabled = qoUserPreferenceBool::sCreate(L"Enable Brush Resize Opacity", true, 0);
    return enabled;
}

qoString::IString labelled(const qoString::IString& label, const qoString::IString& value)
{
    qoString::IString text = label;
    text.append(TpBrushEditorParams::kLabelValueSeparator);
    text.append(value);
    return text;
}

} // namespace

TpBrushResizeTool::TpBrushResizeTool(TpDevuroToolManager* manager) : TpTool(manager, true) {}

TpBrushResizeTool::~TpBrushResizeTool()
{
    connectPenHandlers(false);
    if (m_hideTimer)
        m_hideTimer->sigFired.disconnectInstance(this);
}

void TpBrushResizeTool::connectPenHandlers(bool connect)
{
    // Asking for the state already held does nothing, so a second init() cannot connect the
    // handlers twice and double each step.
    TpDevuroToolManager* manager = devuroToolManager();
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpBrushResizeTool>;
        manager->sigPenDown.addCallback(new Handler(this, &TpBrushResizeTool::OnPenDown), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpBrushResizeTool::OnPenUp), m_signalClient);
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpBrushResizeTool::OnPenMoveInAir), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpBrushResizeTool::OnPenDrag), m_signalClient);
        manager->sigPenOverZavedu.addCallback(new Handler(this, &TpBrushResizeTool::OnPenMoveOverZavedu),
                                              m_signalClient);
    } else {
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenDown, &manager->sigPenUp, &manager->sigPenMoveInAir, &manager->sigPenDrag,
                 &manager->sigPenOverZavedu})
            signal->disconnectInstance(this);
    }
    setHookedUpSignals(connect);
}

bool TpBrushResizeTool::init()
{
    connectPenHandlers(true);
    float x = 0, y = 0;
    if (TpRazereVivaController* c = controller())
        c->getCursorLocation(x, y);
    if (!m_resizeAction) {
        m_resizeAction = std::make_unique<TpBrushResizeAction>(true);
        m_resizeAction->begin(x, y);
    }
    setActive();
    return true;
}

bool TpBrushResizeTool::exit()
{
    connectPenHandlers(false);
    TpRazereVivaController* c = controller();
    if (m_resizeAction) {
        // A gesture cut short ends as its release would, and the release is
        // recorded, so that a replay ends it too.
        if (m_penDown) {
            // Culling goes back here as in onHandleDeferPenUp(), because OnUp() does not restore
            // it.
            if (c)
                c->setCullingEnabled(m_savedCulling);
            m_resizeAction->up(TpPenEvent());
        }
        m_resizeAction->finish(0, 0);
        // release() passes ownership on and leaves m_resizeAction null, which makes the next
        // init() start a new recording.
        qoPlaybackManager::instance()->addAction(m_resizeAction.release(), false);
    }
    if (c) {
        c->setCurrentCursor(kBrushCursor);
        c->redrawAllNoDamage();
    }
    // Cleared after the up event, since OnUp() needs m_eraserSwapped to bring the earlier brush
    // back.
    clearGesture();
    m_resizeStart = m_resizePrevious = m_lastDrag = Point{};
    setInActive();
    return true;
}

void TpBrushResizeTool::pause()
{
    // exit() comes first: its disconnect works by instance and covers sigPenUp, so a pause
    // callback connected before it would be removed too.
    exit();
    TpDevuroToolManager* manager = devuroToolManager();
    if (!manager)
        return;
    m_pauseUp = manager->sigPenUp.addCallback(
        new qoRTB::FunctionArgMember<const TpPenEvent&, TpBrushResizeTool>(this, &TpBrushResizeTool::endMomentaryTool),
        m_pauseClient);
}

void TpBrushResizeTool::disconnectPauseHandler()
{
    TpDevuroToolManager* manager = devuroToolManager();
    if (manager && m_pauseUp)
        manager->sigPenUp.disconnect(m_pauseUp);
    m_pauseUp = nullptr;
}

void TpBrushResizeTool::resume()
{
    disconnectPauseHandler();
    init();
}

void TpBrushResizeTool::endMomentaryTool(const TpPenEvent&)
{
    disconnectPauseHandler();
    if (TpDevuroToolManager* manager = devuroToolManager())
        manager->deactivateMomentaryTool();
}

bool TpBrushResizeTool::doNotActivate()
{
    TpDevuroToolManager* manager = devuroToolManager();
    return !manager || !manager->isToolActive(TpDevuroToolManager::kBrushTool);
}

// ---- pen input ------------------------------------------------------------------

void TpBrushResizeTool::OnPenDown(const TpPenEvent& event)
{
    if (!m_penDown)
        deferPenDown(event);
}

void TpBrushResizeTool::OnPenDrag(const TpPenEvent& event) { deferPenDrag(event); }

void TpBrushResizeTool::OnPenUp(const TpPenEvent& event) { deferPenUp(event); }

void TpBrushResizeTool::OnPenMoveInAir(const TpPenEvent& event) { onHandleDeferPenDrag(event); }

void TpBrushResizeTool::OnPenMoveOverZavedu(const TpPenEvent& event) { onHandleDeferPenDrag(event); }

void TpBrushResizeTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    // m_penDown is set here and not in OnPenDown(), so of two presses deferred before either is
    // handled, the second stops here.
    if (!m_resizeAction || m_penDown)
        return;
    m_penDown = true;
    if (TpRazereVivaController* c = controller()) {
        // Saved at the press because the gesture forces culling on; the release or exit() puts
        // this value back.
        m_savedCulling = c->isCullingEnabled();
        c->setCullingEnabled(true);
    }
    m_resizeAction->down(event);
}

void TpBrushResizeTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (!isActiveFlagSet() || !m_resizeAction)
        return;
    // Only the position is taken from the pen, scaled to screen pixels: x 100 at a view scale of 2
    // is sent as 200. The other arguments are fixed.
    const TpPenEvent moved(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale, 0, 0, 0, 0, 0,
                           TpPenEvent::kInputMouse, 1);
    m_resizeAction->drag(moved);
    if (TpRazereVivaController* c = controller())
        c->cullDragMessages();
}

void TpBrushResizeTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (m_resizeAction && m_penDown) {
        if (TpRazereVivaController* c = controller())
            c->setCullingEnabled(m_savedCulling);
        m_resizeAction->up(event);
    }
    // Dropped before the tool is deactivated: should that run exit(), it would otherwise see an
    // open gesture and send a second up event. The deactivation happens even when no press was
    // seen.
    m_penDown = false;
    if (TpDevuroToolManager* manager = devuroToolManager())
        manager->deactivateMomentaryTool();
}

// ---- the action's events -----------------------------------------------------------

void TpBrushResizeTool::OnStart(float, float) {}

void TpBrushResizeTool::OnDown(float x, float y)
{
    m_resizeStart = m_resizePrevious = m_lastDrag = Point{x, y};
    TpRazereVivaController* c = controller();
    if (c)
        c->setCullingEnabled(true);
    if (TpBrush* brush = brushTool())
        brush->forceOutlineOn(true);
    // A replay holds the brush changes of the recorded gesture already.
    m_eraserSwapped = c && c->isPenFlipped() && !qoPlaybackManager::instance()->isPlaying();
    if (m_eraserSwapped)
        qoPlaybackManager::instance()->addAction(new TpChangeBrushAction(kEraserBrush, 1), true);
    // The bracket opens after the eraser swap and OnUp() closes it before swapping back, so
    // neither brush change falls inside it.
    if (TpBrushEditorParams* e = editor())
        e->beginPadResize();
    m_axisDecided = m_sizeMode = m_opacityMode = false;
}

void TpBrushResizeTool::OnDrag(float x, float y)
{
    // Moves under a pixel on both axes are skipped, but m_lastDrag stays put, so slow movement
    // adds up until it counts.
    if (std::fabs(x - m_lastDrag.x) < 1 && std::fabs(y - m_lastDrag.y) < 1)
        return;
    // With the preference off a drag starts out as a size drag; the flags are set anew each time
    // because a held key in updateBrush() clears m_sizeMode.
    if (!*enableResizeOpacity()) {
        m_axisDecided = true;
        m_sizeMode = true;
        m_opacityMode = false;
    } else if (!m_axisDecided) {
        // From a press at (100, 100), (112, 108) is still undecided; (116, 108) gives 16 against 8
        // and picks size. Equal distances pick opacity. The first step after the choice covers the
        // whole way from the press, as m_resizePrevious has not moved.
        const float dx = std::fabs(x - m_resizeStart.x), dy = std::fabs(y - m_resizeStart.y);
        if (dx < kAxisDistance && dy < kAxisDistance)
            return;
        m_axisDecided = true;
        m_sizeMode = dx > dy;
        m_opacityMode = !m_sizeMode;
    }
    resize(x, y);
    if (TpRazereVivaController* c = controller())
        c->cullDragMessages();
    m_lastDrag = {x, y};
}

void TpBrushResizeTool::OnUp(float, float)
{
    if (TpBrushEditorParams* e = editor())
        e->endPadResize();
    TpCanvasNeighbours::theOne().hideHUDText();
    if (TpBrush* brush = brushTool())
        brush->forceOutlineOn(false);
    TpToolNeighbours& pad = TpToolNeighbours::theOne();
    // resize() fades the pad step by step, so its full opacity is put back here.
    pad.enableBrushPad(true);
    pad.setBrushPadOpacity(1);
    if (m_eraserSwapped) {
        qoPlaybackManager::instance()->addAction(new TpLastBrushAction(true), true);
        m_eraserSwapped = false;
    }
    m_axisDecided = m_sizeMode = m_opacityMode = false;
}

void TpBrushResizeTool::clearGesture()
{
    m_penDown = false;
    m_eraserSwapped = false;
    m_axisDecided = m_sizeMode = m_opacityMode = false;
}

// ---- one step ------------------------------------------------------------------------

void TpBrushResizeTool::resize(float x, float y)
{
    TpBrushEditorParams* e = editor();
    if (!e)
        return;
    // Read again at each step, because the step is added to the value the list holds.
    e->preparePrimaryParams();
    // Emptied so that showHud() hides the text when this step changes no parameter.
    m_hudText = qoString::IString();
    TpToolNeighbours& pad = TpToolNeighbours::theOne();
    const float a = pad.brushPadOpacity();
    // Each step takes 0.5 off the pad's opacity until nothing is left: 1, 0.5, 0.
    pad.setBrushPadOpacity(a > 0.5f ? a - 0.5f : 0);
    const float dx = x - m_resizePrevious.x, dy = y - m_resizePrevious.y;
    updateBrush(dx / kAxisDistance, dy / kAxisDistance);
    // The outline stays at the press while the pen moves away, so the size is seen changing in
    // place.
    previewAt(m_resizeStart.x, m_resizeStart.y);
    // A shrinking outline leaves the larger one behind: the square that
    // holds the largest outline about the start is redrawn.
    if ((dx < 0 || dy < 0) && e->primaryParamCount() > 0) {
        const float s = viewScale(), m = e->primaryParam(0).maximum;
        TpRazereVivaController* c = controller();
        if (auto* viewer = c ? static_cast<TpLSVBase*>(c->getLayerStackViewer()) : nullptr) {
            const int side = int(2 * m * s);
            viewer->invalidateTile(
                ilTile(int(m_resizeStart.x - s * m), int(m_resizeStart.y - s * m), 0, side, side, 1), true);
        }
    }
    showHud();
    m_resizePrevious = {x, y};
    if (TpRazereVivaController* c = controller())
        c->cullDragMessages();
}

void TpBrushResizeTool::showHud()
{
    TpCanvasNeighbours& n = TpCanvasNeighbours::theOne();
    if (m_hudText.isEmpty())
        n.hideHUDText();
    else
        n.showHUDText(m_hudText);
}

void TpBrushResizeTool::previewAt(float x, float y)
{
    if (TpBrush* brush = brushTool())
        brush->OnMoveInAir(x, y, 0, 90, 0);
}

void TpBrushResizeTool::updateBrush(float a, float b)
{
    // The larger movement counts, with its sign, and a tie goes to the horizontal one: -0.4 and
    // 0.2 give -0.4.
    const float v = std::fabs(b) > std::fabs(a) ? b : a;
    TpBrushEditorParams* e = editor();
    // A held key outranks the axis choice, though with the preference on OnDrag() still waits for
    // the 15 pixels first. Its effect on the flags outlasts it: once the opacity key has changed
    // opacity the drag goes on with opacity, and after the slant key it changes nothing more until
    // the next press. With the preference off, size returns at the next drag.
    const int held = TpCanvasNeighbours::theOne().heldCommand();
    TpBrushEditorParams::Param angle;
    if (held == kChangeBrushOpacity) {
        if (e && e->primaryParamCount() >= 2)
            updateBrushOpacity(v);
        m_sizeMode = false;
    } else if (held == kAdjustBrushSlant) {
        if (e && e->getAngleParam(angle))
            updateBrushSlant(v);
        m_sizeMode = m_opacityMode = false;
    } else if (m_sizeMode) {
        updateBrushSize(v);
    } else if (m_opacityMode && e && e->primaryParamCount() >= 2) {
        updateBrushOpacity(v);
    }
}

// Makes small brushes change slowly and large ones fast. For a maximum of 100, sizes up to 3 give
// 0.2, size 10 gives 2 * (1.4 * 0.35 + 0.1) = 1.18, and 20 or more gives 3. Ranges up to 20 use
// one factor throughout.
float TpBrushResizeTool::sizeFactor(float value, float maximum)
{
    if (maximum <= 20)
        return 2.6f;
    if (value <= 3)
        return 0.2f;
    if (value >= 0.2f * maximum)
        return 3.0f;
    const float e = (value - 3) / (0.2f * maximum);
    if (e < 0)
        return 0.2f;
    if (e > 1)
        return 3.0f;
    return 2 * (1.4f * e + 0.1f);
}

void TpBrushResizeTool::updateBrushSize(float d)
{
    TpBrushEditorParams* e = editor();
    if (!e || e->primaryParamCount() < 1)
        return;
    m_sizeMode = true;
    const TpBrushEditorParams::Param p = e->primaryParam(0);
    // At size 200 of a maximum of 511 the factor is 3, so one unit of 15 pixels adds 3; the result
    // stays inside the parameter's own range.
    const float value =
        std::clamp(p.value + sizeFactor(p.value, p.maximum) * p.maximum / kRadiusRange * d, p.minimum, p.maximum);
    e->updatePrimaryParam(0, value, true);
    m_hudText = labelled(p.label, e->formatPrimaryParam(0, value));
}

// The caller has checked that there is an editor with a second parameter. With a parameter step of
// 0.01, 30 pixels make d 2 and add 0.04.
void TpBrushResizeTool::updateBrushOpacity(float d)
{
    TpBrushEditorParams* e = editor();
    m_opacityMode = true;
    const TpBrushEditorParams::Param p = e->primaryParam(1);
    const float value = std::clamp(p.value + 2 * p.step * d, p.minimum, p.maximum);
    e->updatePrimaryParam(1, value, true);
    m_hudText = labelled(p.label, e->formatPrimaryParam(1, value));
}

void TpBrushResizeTool::updateBrushSlant(float d)
{
    TpBrushEditorParams* e = editor();
    TpBrushEditorParams::Param p;
    if (!e->getAngleParam(p))
        return;
    // Two degrees per unit, stopping at the ends and not wrapping: 359 with d 2 gives 360.
    const float degrees = std::clamp(p.value + 2 * d, 0.0f, kMostDegrees);
    e->updateAngleParam(degrees, true);
    m_hudText = labelled(p.label, e->formatAngleParam(degrees));
}

// ---- the step commands ------------------------------------------------------------------

float TpBrushResizeTool::sizeStep(float value, bool increase)
{
    // On a boundary an increase takes the larger step and a decrease the
    // smaller one.
    const float b = increase ? 0 : 0.001f;
    // The limits rise, so the first match is the one that applies. At size 10 an increase passes
    // the 10 row and adds 5, giving 15; a decrease still falls under 10.001 and takes 1, giving 9.
    static const struct { float below, step; } kSteps[] = {
        {1, 0.1f}, {10, 1}, {50, 5}, {100, 10}, {200, 25}, {300, 50}, {400, 80}, {500, 120},
    };
    for (const auto& s : kSteps)
        if (value < s.below + b)
            return s.step;
    return 150;
}

void TpBrushResizeTool::resizeBrush(bool increase)
{
    TpBrushEditorParams* e = editor();
    if (!e)
        return;
    e->preparePrimaryParams();
    if (e->primaryParamCount() < 1)
        return;
    m_axisDecided = false;
    m_sizeMode = true;
    const TpBrushEditorParams::Param p = e->primaryParam(0);
    const float step = sizeStep(p.value, increase);
    float value = increase ? p.value + step : p.value - step;
    // The limits are those of the step commands and not the parameter's minimum and maximum; from
    // 0.1 a decrease would reach 0 and is held at 0.1.
    value = std::clamp(value, TpBrushEditorParams::kSizeRangeMin, e->brushSizeRangMax());
    e->beginPadResize();
    e->updatePrimaryParam(0, value, true);
    m_hudText = labelled(p.label, e->formatPrimaryParam(0, value));
    showHud();
    float x = 0, y = 0;
    TpRazereVivaController* c = controller();
    if (c) {
        c->getCursorLocation(x, y);
        const float s = c->viewScale();
        previewAt(x * s, y * s);
    }
    e->endPadResize();
    if (!m_hideTimer) {
        m_hideTimer = std::make_unique<qoUI::Timer>(kHideSeconds);
        m_hideTimer->sigFired.addCallback(
            new qoRTB::FunctionArgMember<qoUI::Timer*, TpBrushResizeTool>(this, &TpBrushResizeTool::onHideTimer),
            m_timerClient);
    }
    m_hideTimer->start();
}

void TpBrushResizeTool::onHideTimer(qoUI::Timer* timer)
{
    TpCanvasNeighbours::theOne().hideHUDText();
    // Stopped in its own callback, so the text is hidden once per start.
    timer->stop();
}
