/*
 * Runs the perspective guides as a snapping tool on top of the brush. The current mode is kept in
 * the document's data, and currentMode looks up the matching mode object on each call, so a
 * different document can bring a different mode. Pen events either drag a vanishing point or
 * become a stroke, and a snapped stroke is held back until its direction is settled. Edits to the
 * guides are collected in one temporary undo group, which is deleted when ordinary drawing goes on
 * or the tool is left.
 */
#include "TpPerspGuides.h"

#include "PaintManager.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpDevuroToolManager.h"
#include "TpPGModeFishEye.h"
#include "TpPGModeOnePoint.h"
#include "TpPGOptionsController.h"
#include "TpPGModeThreePoints.h"
#include "TpPGModeTwoPoints.h"
#include "TpPerspGuidesCommands.h"
#include "TpRazereVivaController.h"
#include "TpSnapActions.h"
#include "qoPlaybackManager.h"
#include "qoRTBFunction.h"
#include "qoRTBSignal.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

constexpr unsigned int kShift = 1u;

// Null when there is no brush tool or it is of another type; callers have to check.
TpBrush* brushTool()
{
    return dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(TpDevuroToolManager::kBrushTool));
}

bool shiftHeld(const TpPenEvent& event) { return (event.m_modifiers & kShift) != 0; }

// Scales the event's position by the view scale: (100, 50) at scale 2 becomes (200, 100).
TpPerspGuidesLink::Point onScreen(const TpPenEvent& event)
{
    return TpPerspGuidesLink::Point(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
}

} // namespace

TpPerspectiveGuides::TpPerspectiveGuides(TpDevuroToolManager* manager) : TpSnapTool(manager)
{
    // The slots are indexed by mode value, which is how currentMode finds its object.
    m_modes[TpPerspectiveGuidesData::kOnePoint] = std::make_unique<TpPGModeOnePoint>(this);
    m_modes[TpPerspectiveGuidesData::kTwoPoints] = std::make_unique<TpPGModeTwoPoints>(this);
    m_modes[TpPerspectiveGuidesData::kThreePoints] = std::make_unique<TpPGModeThreePoints>(this);
    m_modes[TpPerspectiveGuidesData::kFishEye] = std::make_unique<TpPGModeFishEye>(this);
    m_optionsController = std::make_unique<TpPGOptionsController>(this);
    // Installed last, so that whoever comes in through the link finds the modes and the options
    // controller in place.
    TpPerspGuidesLink::install(this);
}

TpPerspectiveGuides::~TpPerspectiveGuides()
{
    // Withdraws just its own installation; another tool installed since then stays.
    if (&TpPerspGuidesLink::theOne() == this)
        TpPerspGuidesLink::install(nullptr);
    m_client.reset();
}

TpPerspectiveGuidesData::_mode TpPerspectiveGuides::getCurrentMode() const
{
    const TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument();
    // Without a document this still names a mode, while currentMode returns null, so a valid value
    // here does not mean there is a mode object.
    return data ? data->getCurrentMode() : TpPerspectiveGuidesData::kTwoPoints;
}

TpPerspectiveGuidesMode* TpPerspectiveGuides::currentMode() const
{
    const TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument();
    return data ? m_modes[size_t(data->getCurrentMode())].get() : nullptr;
}

bool TpPerspectiveGuides::isSnappingWithEvent(const TpPenEvent&) const
{
    // The diagonal constraint inverts the switch: with snapping on it suspends snapping, with
    // snapping off it turns it on.
    return m_snapping != TpBrush::m_DiagonalConstraint;
}

// ---- on and off -------------------------------------------------------------

void TpPerspectiveGuides::performInit()
{
    TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument();
    if (!data)
        return;
    data->initialize();
    // If the data could not be initialized, the tool stays off and nothing below has to be undone.
    if (!data->isInitialized())
        return;
    setActive();
    activate();
    activeToolPaletteIcon(true);
    m_optionsController->activateOptionsPanel();
    connectSignals();
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->activate();
}

void TpPerspectiveGuides::performExit()
{
    endSnap();
    // While the flag is set getVisualCurvesCount answers 0, so a redraw set off by the
    // deactivation shows no curves of a mode being taken down.
    m_switchingMode = true;
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->deactivate();
    m_switchingMode = false;
    disconnectSignals();
    setInActive();
    m_optionsController->deactivateOptionsPanel();
    deactivate();
    activeToolPaletteIcon(false);
    deleteUndoGroup();
}

void TpPerspectiveGuides::onBrushToolSuspended()
{
    // Less than performExit does: the options bar, the palette icon and the undo group stay as
    // they are, and onBrushToolResumed restores the rest.
    disconnectSignals();
    m_switchingMode = true;
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->deactivate();
    m_switchingMode = false;
    setInActive();
}

void TpPerspectiveGuides::onBrushToolResumed()
{
    if (!TpPerspectiveGuidesData::fromCurrentDocument())
        return;
    setActive();
    connectSignals();
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->activate();
}

void TpPerspectiveGuides::connectSignals()
{
    // The callbacks live as long as this client. Replacing it drops earlier connections, so
    // connecting twice does not deliver an event twice.
    m_client = std::make_unique<qoRTB::SignalClient>();
    using Pen = qoRTB::FunctionArgMember<const TpPenEvent&, TpPerspectiveGuides>;
    if (TpDevuroToolManager* manager = devuroToolManager()) {
        manager->sigPenUp.addCallback(new Pen(this, &TpPerspectiveGuides::OnPenUp), *m_client);
        manager->sigPenMoveInAir.addCallback(new Pen(this, &TpPerspectiveGuides::OnPenMoveInAir), *m_client);
    }
    // Connects to the view that is current now; a view that becomes current later needs another
    // connectSignals.
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        view->viewChanged.addCallback(
            new qoRTB::FunctionVoidMember<TpPerspectiveGuides>(this, &TpPerspectiveGuides::OnViewChanged), *m_client);
}

void TpPerspectiveGuides::disconnectSignals() { m_client.reset(); }

void TpPerspectiveGuides::OnPenUp(const TpPenEvent& event) { OnSnapPenUp(event); }

void TpPerspectiveGuides::OnPenMoveInAir(const TpPenEvent& event)
{
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->onPenMoveInAir(event);
}

void TpPerspectiveGuides::OnViewChanged()
{
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->onViewChanged();
}

// ---- modes ------------------------------------------------------------------

void TpPerspectiveGuides::switchModes(TpPerspectiveGuidesMode* old)
{
    // The old mode is passed in because the document's data already names the new one, which is
    // what currentMode returns below.
    if (old) {
        m_switchingMode = true;
        old->deactivate();
        m_switchingMode = false;
    }
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->activate();
}

void TpPerspectiveGuides::performChangeMode(int mode)
{
    TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument();
    if (!data || mode < 0 || mode >= int(m_modes.size()))
        return;
    const TpPerspectiveGuidesData::_mode old = data->getCurrentMode();
    // Choosing the mode already shown must not leave an empty undo step.
    if (mode == int(old))
        return;
    // Fetched before setCurrentMode, after which currentMode would return the new mode and the old
    // one would never be deactivated.
    TpPerspectiveGuidesMode* shown = currentMode();
    data->setCurrentMode(TpPerspectiveGuidesData::_mode(mode));
    switchModes(shown);
    if (qoUndo::Group* group = ensureUndoGroup())
        new TpChangePerspectiveGuidesModeCommand(group, int(old), mode);
}

// The path for undo and redo: it records no command, since that would add history while history is
// being replayed. The options bar is synchronized here because no click has set its buttons.
void TpPerspectiveGuides::onCommandChangeMode(int mode)
{
    TpPerspectiveGuidesData* data = TpPerspectiveGuidesData::fromCurrentDocument();
    if (!data || mode < 0 || mode >= int(m_modes.size()))
        return;
    TpPerspectiveGuidesMode* shown = currentMode();
    data->setCurrentMode(TpPerspectiveGuidesData::_mode(mode));
    switchModes(shown);
    m_optionsController->syncMode();
}

void TpPerspectiveGuides::onChangeMode(TpPerspectiveGuidesData::_mode mode)
{
    // The change is handed to the brush's action instead of being made here; without a brush or an
    // action the click has no effect.
    TpBrush* brush = brushTool();
    if (TpBrushAction* action = brush ? brush->action() : nullptr)
        action->changeMode(this, int(mode));
}

void TpPerspectiveGuides::onToggleSnap()
{
    // The action carries the wanted state, not a request to flip, and m_snapping is left untouched
    // here.
    qoPlaybackManager::instance()->addAction(new TpSnapSwitchAction(!m_snapping), true);
}

void TpPerspectiveGuides::onToggleVanishPointsLock()
{
    // Unlike the snap switch this takes effect at once, without a playback action.
    m_vanishPointsLocked = !m_vanishPointsLocked;
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->setLocked(m_vanishPointsLocked);
}

void TpPerspectiveGuides::onToggleHorizonLinesVisibility()
{
    m_horizonLinesVisible = !m_horizonLinesVisible;
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->setHorizonLinesVisible(m_horizonLinesVisible);
}

// ---- strokes ------------------------------------------------------------------

int TpPerspectiveGuides::getInterpType() const
{
    TpPerspectiveGuidesMode* mode = currentMode();
    // A horizon stroke uses the mode's type even when it does not snap; 1 is the answer for a free
    // stroke or without a mode.
    return (m_snapThisStroke || m_horizonConstraint) && mode ? mode->getInterpType() : 1;
}

qo::Reference<AgSplineRef> TpPerspectiveGuides::getInterpCurve() const
{
    TpPerspectiveGuidesMode* mode = currentMode();
    // Depends on snapping alone: a horizon stroke without it has the mode's type but no curve.
    return m_snapThisStroke && mode ? mode->getInterpCurve() : nullptr;
}

void TpPerspectiveGuides::snapTo(float& x, float& y, AgSplineRef* curve)
{
    TpPerspectiveGuidesMode* mode = currentMode();
    // Otherwise x and y are left as they came.
    if (isActiveFlagSet() && mode && (m_snapThisStroke || m_horizonConstraint))
        mode->snapTo(x, y, curve);
}

void TpPerspectiveGuides::OnPenDown(const TpPenEvent& event)
{
    if (!isActiveFlagSet() || !currentMode())
        return;
    // A stroke that neither snaps nor grabs a point ends the edits' undo steps.
    if (!currentMode()->isOnManip(event) && !shiftHeld(event) && !isSnappingWithEvent(event))
        deleteUndoGroup();
    OnSnapPenDown(event);
}

void TpPerspectiveGuides::OnPenDrag(const TpPenEvent& event)
{
    if (isActiveFlagSet())
        OnSnapPenDrag(event);
}

bool TpPerspectiveGuides::doCursor(float, float, int& cursor)
{
    TpPerspectiveGuidesMode* mode = currentMode();
    if (!mode || !canStroke() || PaintCore.InBrushStroke())
        return false;
    return mode->doCursor(cursor);
}

bool TpPerspectiveGuides::IsOnManip(const TpPenEvent& event) const
{
    TpPerspectiveGuidesMode* mode = currentMode();
    return mode && mode->isOnManip(event);
}

void TpPerspectiveGuides::OnDownAction(const TpPenEvent& event)
{
    // Events left over from an earlier press must not be replayed into this stroke.
    m_bufferedEvents.clear();
    TpPerspectiveGuidesMode* mode = currentMode();
    if (!mode)
        return;
    // The mode has first claim on the press: if it takes a vanishing point, no stroke starts and
    // the brush preview is cleared away.
    if (mode->onPenDown(event)) {
        PaintCore.ClearBrushPreview(true, false);
        beginDraggingManip();
        return;
    }
    m_horizonConstraint = shiftHeld(event);
    // With Shift the stroke keeps the previous stroke's snapping.
    if (!m_horizonConstraint)
        m_snapThisStroke = isSnappingWithEvent(event);
    m_buffering = false;
    if (m_horizonConstraint || m_snapThisStroke) {
        // One position gives no direction, so the stroke waits, and its first event is kept as the
        // start.
        m_buffering = true;
        m_bufferedEvents.push_back(event);
    } else {
        beginSnapStroke(event);
    }
}

void TpPerspectiveGuides::OnDragAction(const TpPenEvent& event)
{
    TpPerspectiveGuidesMode* mode = currentMode();
    if (!mode)
        return;
    // The order matters: a vanishing point drag and a running stroke each take the event for
    // themselves, and only a stroke still waiting reaches the direction test.
    if (isDraggingManip()) {
        mode->onPenDrag(event);
        return;
    }
    if (brushTool() && isSnapStroking()) {
        snapStrokeDrag(event);
        return;
    }
    if (!m_buffering || m_bufferedEvents.empty())
        return;
    const Point current = onScreen(event);
    // Measured from the first held event, not the latest, so slow movement adds up until the mode
    // can decide.
    if (!mode->determineSnapDirection(m_horizonConstraint, onScreen(m_bufferedEvents.front()), current)) {
        m_bufferedEvents.push_back(event);
        return;
    }
    // From here on the pen is drawing, so the guide edits' undo steps end as they do for a free
    // stroke.
    deleteUndoGroup();
    m_buffering = false;
    TpBrush* brush = brushTool();
    // With buffering already off, a refused stroke stays refused: later drag events return early
    // until the next press.
    if (!brush || !brush->canDraw(current.x, current.y))
        return;
    // Replays what was held back so the stroke begins where the pen came down: with A, B and C
    // held, it starts at A and is dragged through B and C.
    beginSnapStroke(m_bufferedEvents.front());
    for (size_t i = 1; i < m_bufferedEvents.size(); ++i)
        snapStrokeDrag(m_bufferedEvents[i]);
}

void TpPerspectiveGuides::OnUpAction(const TpPenEvent& event)
{
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->onPenUp(event);
    // A press whose direction was never settled ends here without a stroke, and its held events
    // are dropped.
    m_buffering = false;
    m_bufferedEvents.clear();
    endSnap();
}

bool TpPerspectiveGuides::onStateKeyDown(int command)
{
    if (command != kPreviousSnapDirection && command != kNextSnapDirection)
        return false;
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->cycleSnapDirection(command == kNextSnapDirection);
    // The two keys count as handled even when there is no mode to cycle.
    return true;
}

bool TpPerspectiveGuides::onStateKeyUp(int command)
{
    return command == kPreviousSnapDirection || command == kNextSnapDirection;
}

// ---- overlay ------------------------------------------------------------------

unsigned int TpPerspectiveGuides::getVisualCurvesCount() const
{
    TpPerspectiveGuidesMode* mode = currentMode();
    // The guides' curves are hidden during a brush stroke as well as during a mode switch.
    if (!isActiveFlagSet() || m_switchingMode || !mode || PaintCore.InBrushStroke())
        return 0;
    return mode->getVisualCurvesCount();
}

void TpPerspectiveGuides::getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour,
                                         bool& dashed, bool& closed)
{
    *points = nullptr;
    count = 0;
    TpPerspectiveGuidesMode* mode = currentMode();
    if (!mode)
        return;
    float* own = nullptr;
    mode->getVisualCurve(index, &own, count, colour, dashed, closed);
    if (!own || count <= 0) {
        count = 0;
        return;
    }
    // Two floats a point, so 3 points copy 6 values. The caller gets a pointer into this buffer,
    // which holds until the next call refills it.
    m_visualCurveBuffer.assign(own, own + 2 * count);
    *points = m_visualCurveBuffer.data();
}

// ---- undo -------------------------------------------------------------------------

qoUndo::Group* TpPerspectiveGuides::openUndoGroup()
{
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    // The group may already have been deleted, so its pointer is only compared, never followed,
    // until the manager confirms it under the stored id. A null manager does not reach the lookup:
    // m_undoManager is set whenever a group is held, so the first comparison already differs.
    if (m_undoGroup && (manager != m_undoManager || manager->findGroupWithID(m_undoGroupId) != m_undoGroup)) {
        // Deleted by its manager, or of another document's history.
        m_undoGroup = nullptr;
        m_undoManager = nullptr;
    }
    return m_undoGroup;
}

qoUndo::Group* TpPerspectiveGuides::ensureUndoGroup()
{
    // Successive edits share one group until deleteUndoGroup ends it.
    if (openUndoGroup())
        return m_undoGroup;
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    m_undoGroup = manager ? manager->newGroup("PerspectiveGuides", false, false) : nullptr;
    if (!m_undoGroup)
        return nullptr;
    m_undoManager = manager;
    // Stored now because openUndoGroup cannot ask a group that may be gone for its id.
    m_undoGroupId = m_undoGroup->getID();
    m_undoGroup->setCommandUndoRedoStep(1);
    m_undoGroup->setAsPreview(true);
    return m_undoGroup;
}

void TpPerspectiveGuides::deleteUndoGroup()
{
    // Going through openUndoGroup turns a stale pointer into null, and deleting null does nothing,
    // so a group its manager has removed is not deleted twice.
    delete openUndoGroup();
    m_undoGroup = nullptr;
    m_undoManager = nullptr;
}

void TpPerspectiveGuides::pushMoveVPCommand(unsigned int index, const Point& from, const Point& to)
{
    if (qoUndo::Group* group = ensureUndoGroup())
        new TpMovePerspectiveGuidesPointCommand(group, index, from, to);
}

void TpPerspectiveGuides::pushMoveVPCommand(float oldRadius, float newRadius)
{
    // The radius counterpart of the point command; both go into the same group, so their steps
    // keep the order in which they were made.
    if (qoUndo::Group* group = ensureUndoGroup())
        new TpMovePerspectiveGuidesPointCommand(group, oldRadius, newRadius);
}

void TpPerspectiveGuides::onCommandMoveVP(unsigned int index, const Point& point)
{
    // The point goes to whichever mode is current, so a command relies on mode changes being
    // undone and redone in sequence with it.
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->moveVanishPoint(index, point);
}

void TpPerspectiveGuides::onCommandChangeRadius(float radius)
{
    // Without a document there is no mode, and the radius is left alone.
    if (TpPerspectiveGuidesMode* mode = currentMode())
        mode->setRadius(radius);
}
