/*
 * Turns pen, key and tool-switch events into work on a warp manipulator, by way of a recorded
 * action. A pen event goes to the compressor, comes back through onHandleDeferPenDown, Drag or Up,
 * and is passed to m_action; hovering and the cursor skip the action. Arrow keys are recorded by
 * the subclass, and the action then runs doNudge or doNudgeEnd. BakeDown and terminateTool leave
 * their choice in m_applyOnFinish, which exit() reads before it finishes the action. The subclass
 * has to build m_manip before these handlers run.
 */
#include "TpFrameTool.h"

#include "TpDevuroToolManager.h"
#include "TpPersistentLayerStackAction.h"
#include "TpRazereVivaController.h"
#include "WarpManip.h"
#include "qoBusyCursor.h"
#include "qoPlaybackManager.h"
#include "qoTimer.h"

namespace {

constexpr int kShiftKey = 9001;
constexpr int kLeftKey = 9005;
constexpr int kRightKey = 9006;
constexpr int kUpKey = 9007;
constexpr int kDownKey = 9008;

// Relies on the four arrow codes being consecutive, 9005 to 9008: a new code placed between them
// would be taken for an arrow.
bool isArrow(int key) { return key >= kLeftKey && key <= kDownKey; }

} // namespace

// m_manip stays null here; the subclass's constructor creates it, because it draws through a view
// that the subclass owns.
TpFrameTool::TpFrameTool(TpDevuroToolManager* manager, bool compress) : TpTool(manager, compress) {}

// The manipulator's engine goes before the view the subclass owns.
TpFrameTool::~TpFrameTool() = default;

void TpFrameTool::connectSignals(bool connect)
{
    TpDevuroToolManager* manager = devuroToolManager();
    // Asking for the state already held does nothing, so a repeated connect cannot add the same
    // callbacks twice.
    if (!manager || connect == hookedUpSignals())
        return;
    qoRTB::SignalArg<const TpPenEvent&>* const signals[] = {&manager->sigPenDown, &manager->sigPenDrag,
                                                            &manager->sigPenUp, &manager->sigPenMoveInAir,
                                                            &manager->sigPenOverZavedu};
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpFrameTool>;
        manager->sigPenDown.addCallback(new Handler(this, &TpFrameTool::onPenDown), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpFrameTool::onPenDrag), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpFrameTool::onPenUp), m_signalClient);
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpFrameTool::onPenMoveInAir), m_signalClient);
        manager->sigPenOverZavedu.addCallback(new Handler(this, &TpFrameTool::onPenMoveOverZavedu), m_signalClient);
    } else {
        for (qoRTB::SignalArg<const TpPenEvent&>* signal : signals)
            signal->disconnectInstance(this);
    }
    setHookedUpSignals(connect);
}

bool TpFrameTool::exit()
{
    qoBusyCursor busy;
    // m_exited starts true and the subclass's init() clears it, so an exit without a start, or a
    // second exit, does nothing. It is set before the work below so that a nested call also
    // returns here.
    if (m_exited)
        return true;
    m_exited = true;
    connectSignals(false);
    if (m_action) {
        // The order matters: an open gesture gets its up first, then the cancel is recorded, and
        // finish() comes last because it ends the frame by the choice made so far.
        if (isActiveFlagSet())
            m_action->up(m_lastPen);
        if (!m_applyOnFinish)
            recordCancel();
        m_action->finish(0, 0);
        // release() empties m_action, so deferred pen events that arrive late are ignored and the
        // next init() starts a new action.
        qoPlaybackManager::instance()->addAction(m_action.release(), false);
    }
    if (isActiveFlagSet())
        setInActive();
    m_dragging = m_nudging = false;
    activeToolPaletteIcon(false);
    return true;
}

void TpFrameTool::pause()
{
    connectSignals(false);
    activeToolPaletteIcon(false);
    m_manip->pause();
}

void TpFrameTool::resume()
{
    connectSignals(true);
    activeToolPaletteIcon(true);
    m_manip->resume();
}

void TpFrameTool::BakeDown(bool apply)
{
    m_applyOnFinish = apply;
    if (m_manip->isReady())
        doExit(apply);
    const bool was = m_commitOnExit;
    // m_commitOnExit takes the caller's choice only for the length of the tool switch and then
    // gets its old value back.
    m_commitOnExit = apply;
    if (m_timer)
        m_timer->stop();
    devuroToolManager()->activateTool(TpDevuroToolManager::kBrushTool);
    m_commitOnExit = was;
}

void TpFrameTool::terminateTool(bool apply, bool deferred)
{
    m_applyOnFinish = apply;
    if (deferred) {
        // The timer lets the handler that asked for the end return first. A second request
        // replaces the timer of the first, and its apply value wins.
        m_timer = std::make_unique<qoTimer>(0, &TpFrameTool::onTimer, this, false);
        m_timer->start();
        return;
    }
    if (m_timer)
        m_timer->stop();
    devuroToolManager()->activateTool(TpDevuroToolManager::kBrushTool);
}

void TpFrameTool::onTimer(qoTimer*, void* tool) { static_cast<TpFrameTool*>(tool)->doTerminate(); }

void TpFrameTool::doTerminate()
{
    // The timer is stopped but not destroyed, since this runs inside its own callback.
    if (m_timer)
        m_timer->stop();
    devuroToolManager()->activateTool(TpDevuroToolManager::kBrushTool);
}

void TpFrameTool::cancel()
{
    if (m_manip->isReady())
        terminateTool(false, true);
}

void TpFrameTool::onUndo()
{
    // m_undoSeen tells whether the undo was one of the frame's own steps. Once it is set, further
    // undos leave the tool open.
    if (!m_undoSeen && m_manip->isReady())
        terminateTool(false, true);
}

bool TpFrameTool::isReady() const { return m_manip->isReady(); }

bool TpFrameTool::manipulating() const { return m_manip->hasHandles() && m_manip->isReady(); }

void TpFrameTool::redrawView()
{
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        view->redrawAllNoDamage();
}

void TpFrameTool::hover(const TpPenEvent& event)
{
    if (!manipulating())
        return;
    int hit = -1;
    // hitTest can leave a part in hit even when it returns false, so the update after this one
    // uses whatever hit holds by then.
    if (!m_manip->hitTest(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale, hit))
        m_manip->updateManip(-1, WarpManip::kStateNormal);
    m_manip->updateManip(hit, WarpManip::kStateHovered);
}

void TpFrameTool::onPenDown(const TpPenEvent& event)
{
    compressDown(event);
    m_overToolRing = false;
    hover(event);
    cursorAt(event);
}

void TpFrameTool::onPenMoveInAir(const TpPenEvent& event)
{
    m_overToolRing = false;
    // During a drag the current part must stay the one that was grabbed, whatever the pen passes
    // over.
    if (!m_dragging)
        hover(event);
    cursorAt(event);
}

void TpFrameTool::onPenMoveOverZavedu(const TpPenEvent& event)
{
    m_overToolRing = true;
    if (manipulating())
        m_manip->updateManip(Warp::kManipNone, WarpManip::kStateNormal);
    cursorAt(event);
}

bool TpFrameTool::constrainsDrag(const TpPenEvent& event) const { return event.m_modifiers == TpPenEvent::kShift; }

void TpFrameTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    if (m_overToolRing || !m_action)
        return;
    // The active flag marks a gesture the action has seen begin. A press refused above never sets
    // it, so its drag and up are dropped too.
    setActive();
    m_lastPen = event;
    m_action->down(event);
    cursorAt(event);
}

void TpFrameTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (!isActiveFlagSet() || !m_action)
        return;
    TpPenEvent moved = event;
    if (manipulating()) {
        // The manipulator works in view-scaled units and may change x and y to fit the constraint;
        // the result is scaled back for the action. At a scale of 2, an event at 10 becomes 20,
        // and if the constraint makes that 18, the action gets 9. The recorded point is thus the
        // constrained one.
        float x = event.m_x * event.m_viewScale, y = event.m_y * event.m_viewScale;
        m_manip->updateMousePosition(constrainsDrag(event), x, y);
        moved.m_x = x / event.m_viewScale;
        moved.m_y = y / event.m_viewScale;
    }
    m_lastPen = moved;
    m_action->drag(moved);
    cursorAt(event);
}

void TpFrameTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (!isActiveFlagSet() || !m_action)
        return;
    setInActive();
    m_action->up(event);
    cursorAt(event);
}

bool TpFrameTool::onStateKeyDown(int command)
{
    if (command == kShiftKey) {
        if (m_manip->isReady() && m_manip->currentHandle() == Warp::kManipMove)
            m_manip->syncMoveConstraintStartPos();
        return true;
    }
    if (!isArrow(command))
        return false;
    // An arrow counts as handled even when it moves nothing, as in mid-drag, so it is not passed
    // on as an unknown key.
    if (manipulating() && !m_dragging) {
        const float dx = command == kLeftKey ? -1.0f : (command == kRightKey ? 1.0f : 0.0f);
        const float dy = command == kUpKey ? 1.0f : (command == kDownKey ? -1.0f : 0.0f);
        recordNudge(dx, dy);
    }
    return true;
}

void TpFrameTool::doNudge(float dx, float dy)
{
    if (!manipulating() || m_dragging)
        return;
    // The first nudge opens a transaction and later ones join it: three repeats of the right arrow
    // call translate(1, 0) three times inside one step, which doNudgeEnd closes.
    if (!m_nudging) {
        m_manip->beginTxn();
        m_nudging = true;
    }
    m_manip->translate(dx, dy);
    onNudged();
}

void TpFrameTool::doNudgeEnd()
{
    // Without an open nudge there is no transaction to end, so m_nudging keeps beginTxn and endTxn
    // paired.
    if (!manipulating() || m_dragging || !m_nudging)
        return;
    m_manip->endTxn(false);
    m_nudging = false;
    onNudgeEnded();
}

bool TpFrameTool::onStateKeyUp(int command)
{
    if (command == kShiftKey) {
        if (m_manip->isReady())
            m_manip->syncMoveConstraintStartPos();
        return true;
    }
    if (!isArrow(command))
        return false;
    if (manipulating() && !m_dragging && m_nudging)
        recordNudgeEnd();
    return true;
}
