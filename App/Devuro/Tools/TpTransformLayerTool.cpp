/*
 * Moves, turns and scales the selected layers, a lifted selection, a pasted image or one text
 * layer by pen. Pen signals go to m_action, whose events arrive at onDown, onDrag and onUp; onDown
 * picks the mode from the puck's highlighted area. onStart first lifts a selection or waiting
 * paste into a temporary layer, then drags are shown through the engine's proxy and kept as
 * commands of a preview undo group, while a text layer is edited through its text object instead.
 * onFinish calls endProxy, which commits or drops all of it, and clearUp resets the rest. The
 * file-level images carry pixels from performPaste or cutSelection to liftIntoTempLayer, so these
 * must run in that order.
 */
#include "TpTransformLayerTool.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "BlenderFactory.h"
#include "HDImageUtil.h"
#include "LayerImages.h"
#include "LayerSelectionCoverage.h"
#include "LayerTextObj.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "ProxyParameters.h"
#include "TpCanvasNeighbours.h"
#include "TpCoords.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDrawImage.h"
#include "TpEditPucks.h"
#include "TpMacThreadedTasks.h"
#include "TpPaintCoreCommand.h"
#include "TpPanesLink.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpQuickTransformHost.h"
#include "TpSelectToolLink.h"
#include "TpSelectionMaskTransfer.h"
#include "TpTextRenderLink.h"
#include "TpToolNeighbours.h"
#include "TpToolOverlays.h"
#include "TpTransformLayerAction.h"
#include "TpTransformLayerCommand.h"
#include "TpTransformTextCommand.h"
#include "WarpEngine.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoAlertMessage.h"
#include "qoBusyCursor.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"
#include "qoStopWatch.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCursorRotate = 17, kCursorScale = 18, kCursorArrow = 25, kCursorNotAllowed = 33, kCursorMove = 42;
// Radius around the pivot, in layer stack units, inside which angleToPoint answers 0: so close to
// the centre a tiny pen movement would swing the direction wildly.
constexpr float kRotateDeadZone = 5;
// Growth per screen pixel of drag, raised to the power dx + dy in calcNewScale. A drag of 139
// pixels about doubles the size, and 139 pixels the other way about halves it.
constexpr float kScaleBase = 1.005f;
// Limits for the total scale, the committed one times the running drag's, and not for a single
// drag; clipScale applies them.
constexpr float kMinScale = 0.1f, kMaxScale = 4.0f;
// The engine's canvas limits.
constexpr float kMaxSide = 30000, kMaxArea = 67108864;
constexpr double kSlowProxySeconds = 0.2;
const char* const kUndoGroupName = "LayerTransform";
const wchar_t* const kPivotImageName = L"warp_center.png";

// A proxy update slower than this shows the busy cursor during the next.
bool sSlowProxy = false;
// The pasted image or the lifted pixels until the temporary layer holds
// them.
qo::Reference<ilSmartImage> sTempImage;
// The selection's coverage, seeded with the engine's mask, while the lift
// cuts through it.
qo::Reference<ilSmartImage> sSelectionCopy;
// The lifted layer's whole image before the cut, which a cancel puts back.
qo::Reference<ilSmartImage> sCutAwayImage;
const char* const kClearMaskGroupName = "ClearMask";
const wchar_t* const kPasteRefused = L"The image you are pasting from the clipboard does not have a compatible format.";

// A function-local static, so it is built at first use whatever order other static objects start
// in. An empty runner makes commitXForm fall back to runCommitTask.
TpTransformLayerTool::CommitRunner& commitRunner()
{
    static TpTransformLayerTool::CommitRunner runner;
    return runner;
}

// The commit task, failing as a whole: an allocation that fails inside it
// comes back as a failed status, with the allocator locks it took released.
class CommitTask : public TpMacThreadedTaskLayerTransform
{
public:
    using TpMacThreadedTaskLayerTransform::TpMacThreadedTaskLayerTransform;

    void run(qoUtil::AsyncTaskProgress* progress) override
    {
        // The reserve that beginProxy locks is still held while a commit runs, so this count need
        // not be zero. The handler below unwinds to it and no further, which leaves that outer
        // lock for endProxy to release.
        const int locks = PCoreMemMgr::fixedMemLockCount();
        try {
            TpMacThreadedTaskLayerTransform::run(progress);
            if (progress)
                progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
        } catch (const std::bad_alloc&) {
            while (PCoreMemMgr::fixedMemLockCount() > locks)
                PCoreMemMgr::unlockFixedAllocators();
            if (progress)
                progress->setStatus(qoUtil::AsyncTaskProgress::Failed);
        }
    }
};

// Failed and Cancelled both count as failure and make commitXForm put the layers back; any other
// status counts as a finished transform.
bool runCommitTask(int count, int* indices, const LayerStackTransform& transform)
{
    CommitTask task(-2, count, indices, transform);
    const auto status = task.start();
    return status != qoUtil::AsyncTaskProgress::Failed && status != qoUtil::AsyncTaskProgress::Cancelled;
}

bool isPlaying() { return qoPlaybackManager::instance()->isPlaying(); }

TpRazereVivaController* controller() { return TpRazereVivaController::currentRazereVivaController(); }

// Null while there is no controller, so callers test the result before using it.
TpDevuroDocument* document()
{
    TpRazereVivaController* c = controller();
    return c ? c->document() : nullptr;
}

void markDocumentDirty()
{
    if (TpDevuroDocument* d = document())
        d->setDirty(true);
}

TpTool::Point toLayerStack(TpTool::Point p)
{
    TpCoords::convertToLayerStackCoords(p.x, p.y);
    return p;
}

TpTool::Point toScreen(TpTool::Point p)
{
    TpCoords::convertToScreenCoords(p.x, p.y);
    return p;
}

// Exact, without a tolerance: even a fraction of a unit of translation counts as a transform when
// endManipulation, endProxy and isPending ask.
bool isZero(TpTool::Point p) { return p.x == 0 && p.y == 0; }

} // namespace

TpTransformLayerTool::TpTransformLayerTool(TpDevuroToolManager* manager) : TpTool(manager, true) {}

TpTransformLayerTool::~TpTransformLayerTool()
{
    // A tool that goes with an activation running (at shutdown) leaves no
    // reserve locked behind it.
    if (m_allocatorsLocked)
        PCoreMemMgr::unlockFixedAllocators();
    // The marker was handed over as a plain pointer, so it is taken off while m_pivotImage still
    // holds the image; the member itself is released after this body ends.
    if (m_pivotImage)
        TpToolOverlays::theOne().remove(m_pivotImage.get());
    // The callback is bound to this object, and a resolution change after destruction would call
    // into a dead tool.
    if (m_resolutionConnected)
        if (TpRazereVivaController* c = controller())
            c->resolutionChanged.disconnectInstance(this);
}

void TpTransformLayerTool::setCommitRunner(CommitRunner runner) { commitRunner() = std::move(runner); }

// ---- activation ----------------------------------------------------------------

bool TpTransformLayerTool::init()
{
    doInit();
    activeToolPaletteIcon(true);
    return true;
}

bool TpTransformLayerTool::exit()
{
    doExit();
    activeToolPaletteIcon(false);
    return true;
}

// Only the pen signals are unhooked. The action, the lifted layer and the preview stay as they
// are, so resume carries on from the same state.
void TpTransformLayerTool::pause() { connectSignals(false); }

void TpTransformLayerTool::resume() { connectSignals(true); }

// Does nothing when the signals already are in the wanted state. Without that test a second
// connect would add the callbacks again and each pen event would be handled twice.
void TpTransformLayerTool::connectSignals(bool connect)
{
    TpDevuroToolManager* manager = devuroToolManager();
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpTransformLayerTool>;
        manager->sigPenDown.addCallback(new Handler(this, &TpTransformLayerTool::onPenDown), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpTransformLayerTool::onPenDrag), m_signalClient);
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpTransformLayerTool::onPenMoveInAir),
                                             m_signalClient);
        manager->sigPenOverZavedu.addCallback(new Handler(this, &TpTransformLayerTool::onPenMoveOverZavedu),
                                              m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpTransformLayerTool::onPenUp), m_signalClient);
    } else {
        // The list has to name the same signals as the branch above; one connected there and left
        // out here would go on calling the tool after pause or exit.
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenDown, &manager->sigPenDrag, &manager->sigPenMoveInAir, &manager->sigPenOverZavedu,
                 &manager->sigPenUp})
            signal->disconnectInstance(this);
    }
    setHookedUpSignals(connect);
}

void TpTransformLayerTool::doInit()
{
    connectSignals(true);
    m_action = std::make_unique<TpTransformLayerAction>(true);
    m_action->onInit();
    // Cleared before begin, because onStart sets it at the end of its work. If the layer cannot be
    // transformed, or onStart gives up at the lift, it stays false and pen events are ignored.
    m_started = false;
    if (canTransformCurrentLayer())
        m_action->begin(0, 0);
    setCursor();
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    TpToolNeighbours::theOne().setCurrentToolIcon(
        resources->loadImage(L"modeIndicator_layer_transform.png", true).get(),
        resources->loadImage(L"modeIndicator_layer_transform@2x.png", true).get());
}

void TpTransformLayerTool::doExit()
{
    // Unhooked first, so that no pen event reaches the tool while the steps below take its state
    // apart.
    connectSignals(false);
    // A drag still running is ended like a pen up, so that endManipulation files its step before
    // the finish decides what is kept.
    if (isActiveFlagSet() && m_action)
        m_action->up(TpPenEvent());
    // Has to come before finish: it reads the undo group and the snapshot, which endProxy and
    // clearUp use up.
    mergeTextLayerForFlipbook();
    if (m_action) {
        m_action->finish(0, 0);
        // release leaves m_action null, which is how BakeDown and isPending see that no action is
        // running any more.
        qoPlaybackManager::instance()->addAction(m_action.release(), false);
    } else {
        clearUp();
    }
}

void TpTransformLayerTool::performInit()
{
    const TpDevuroDocument* d = document();
    // Decides what becomes of a paste: with the flag set it stays a layer of its own, otherwise
    // mergeTempLayerIfNecessary merges it down. Without a document it is false.
    m_intoNewLayer = d && d->needAddImageToNewLayer();
}

void TpTransformLayerTool::onStart(TpTransformLayerAction* action)
{
    m_touched = false;
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    // The lift answers false in one case, a selection on a group or among text layers. Leaving
    // here keeps m_started false, so the pen does nothing and onFinish has no brush state to put
    // back.
    if (!liftIntoTempLayer())
        return;
    // The brush settings belong to the engine and not to this tool. They are saved after the last
    // early return, so that onFinish, which stops when m_started is false, restores exactly what
    // was saved.
    m_savedBlurBrush = PaintCore.IsBlurBrush();
    m_savedSharpenBrush = PaintCore.IsSharpenBrush();
    PaintCore.SetBlurBrush(false, true);
    PaintCore.SetSharpenBrush(false, true);
    if (!m_puck)
        m_puck = std::make_unique<TpTransformPuck>([this] { return m_penOverRing; });
    // The puck's offset travels in opposite directions. In a replay the action's stored offset is
    // put on the puck; live, the puck's own offset is written into the action, so that a later
    // replay can place it the same way.
    if (isPlaying()) {
        m_puck->setCloseTabEnabled(false);
        if (action)
            m_puck->setOffset(action->puckOffsetX(), action->puckOffsetY());
    } else {
        TpDevuroToolManager* manager = devuroToolManager();
        m_puck->setCloseTabEnabled(!(manager && manager->isMomentaryToolActive(kToolId)));
        if (action)
            action->setPuckOffset(m_puck->offsetX(), m_puck->offsetY());
    }
    // Connected once and kept across activations. BakeDown or the destructor takes it off again,
    // and the flag keeps a second start from adding another callback.
    if (!m_resolutionConnected)
        if (TpRazereVivaController* c = controller()) {
            c->resolutionChanged.addCallback(
                new qoRTB::FunctionVoidMember<TpTransformLayerTool>(this, &TpTransformLayerTool::onResolutionChanged),
                m_signalClient);
            m_resolutionConnected = true;
        }
    m_penOverRing = false;
    m_proxyActive = false;
    m_penDown = m_lastPosition = {};
    // An undo or redo that reached the tool between activations left the
    // state it stepped to: this activation starts from it and shows it.
    const bool pending = m_historyPending;
    // Copied out before resetTransform, which sets both members back to identity and zero; onUndo
    // and onRedo wrote them while no activation was running.
    const TpXFormMatrix pendingMatrix = m_committedMatrix;
    const Point pendingTranslation = m_accumulatedTranslation;
    resetTransform();
    m_historyPending = false;
    // A paste is one undo step from its start: its drags are steps of the
    // preview group until then.
    if (m_snapshot >= 0 && !m_undoGroup)
        openUndoGroup();
    m_started = true;
    // A pending step that leads back to identity without translation has nothing to show.
    // Otherwise setXForm opens the proxy itself, since m_proxyActive was cleared above, and the
    // pivot is taken afterwards.
    if (pending && (!pendingMatrix.isIdentity() || !isZero(pendingTranslation))) {
        prepareSelectedLayers();
        setXForm(pendingMatrix, pendingTranslation);
        setPivot();
    }
}

void TpTransformLayerTool::onFinish()
{
    if (!m_started)
        return;
    if (m_puck)
        m_puck->deactivate();
    // A paste is kept without a drag, and given up by a cancel.
    endProxy(m_commitOnExit && (m_touched || m_pasteFromArgument || m_pasting));
    PaintCore.SetBlurBrush(m_savedBlurBrush, true);
    PaintCore.SetSharpenBrush(m_savedSharpenBrush, true);
    m_touched = false;
    // endProxy has settled the temporary layer by now, kept or given up, so the discarding merge
    // inside clearUp finds none and cannot throw kept pixels away.
    clearUp();
}

// Runs after a finish and also from doExit when there is no action, so each step copes with having
// nothing to release.
void TpTransformLayerTool::clearUp()
{
    mergeTempLayerIfNecessary(false);
    m_oldText = m_newText = nullptr;
    m_pasteFromArgument = m_pasting = false;
    m_undoGroup = nullptr;
    m_manipulating = false;
    m_selectionTile = ilTile(0, 0, 0, 0, 0, 1);
    m_selectedLayers.clear();
    m_boundary.clear();
    clearCurrentBoundaryPoints();
    // Giving up or merging the temporary layer normally uses up the snapshot. One that is still
    // held here puts the layer stack back before its number is forgotten.
    if (m_snapshot >= 0) {
        PaintCore.RestoreLayerStackSnapshot(m_snapshot, -2);
        m_snapshot = -1;
    }
    m_historyPending = false;
    m_started = false;
}

void TpTransformLayerTool::BakeDown(bool keep)
{
    if (m_action) {
        // The flag is overridden for this one exit, because onFinish and mergeTextLayerForFlipbook
        // both read it, and then gets its old value back for later activations.
        const bool saved = m_commitOnExit;
        m_commitOnExit = keep;
        exit();
        m_commitOnExit = saved;
        // The exit has released m_action, so the switch to another tool happens after this one has
        // finished its work.
        leaveTool();
    }
    if (m_resolutionConnected) {
        if (TpRazereVivaController* c = controller())
            c->resolutionChanged.disconnectInstance(this);
        m_resolutionConnected = false;
    }
}

// A paste is kept here even when m_commitOnExit is false: BakeDown sets the flag to the value
// worked out here, and onFinish then reads that one.
void TpTransformLayerTool::commit() { BakeDown((m_commitOnExit && m_touched) || m_pasteFromArgument || m_pasting); }

// ---- pen routing -----------------------------------------------------------------

void TpTransformLayerTool::onPenDown(const TpPenEvent& event)
{
    // The press is deferred and comes back through onHandleDeferPenDown; one that begins over the
    // ring is dropped at once.
    if (m_started && !m_penOverRing)
        deferPenDown(event);
}

void TpTransformLayerTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    // Tested again, because the pen may have moved over the ring, or the activation may have
    // ended, between the deferral and this call.
    if (m_penOverRing || !m_started || !m_puck)
        return;
    // The close tab is part of the puck but starts no drag; a press on it leaves the tool before
    // the action hears of it.
    if (m_puck->highlightArea() == TpPuck::kCloseTabArea) {
        leaveTool();
        return;
    }
    if (m_action)
        m_action->down(event);
    setCursor();
}

void TpTransformLayerTool::leaveTool()
{
    TpDevuroToolManager* manager = devuroToolManager();
    if (!manager)
        return;
    // Only a transform the selection handed over goes back to selecting; a
    // paste, an added image, a text layer or the transform command ends in
    // the brush, so the pen paints again.
    auto* quick = dynamic_cast<ITpQuickTransformHost*>(manager->activeTool());
    // A momentary activation is tested first, however the transform was started, since it ends by
    // being deactivated and not by choosing another tool.
    if (manager->isMomentaryToolActive(kToolId)) {
        manager->deactivateMomentaryTool();
    } else if (m_startedFromSelection && quick) {
        // Used up by this return: a later leave goes to the brush unless the flag has been set
        // again.
        m_startedFromSelection = false;
        quick->returnToSelectPhase();
    } else {
        manager->activateBrushTool();
    }
}

void TpTransformLayerTool::onPenDrag(const TpPenEvent& event)
{
    if (m_started)
        deferPenDrag(event);
}

void TpTransformLayerTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (!m_started)
        return;
    if (TpRazereVivaController* c = controller())
        c->cullDragMessages();
    // The position is multiplied by the view scale here, and doDrag wraps the result in a fresh
    // event. A position of 100 at a view scale of 2 goes on as 200.
    doDrag(Point{event.m_x * event.m_viewScale, event.m_y * event.m_viewScale});
    setCursor();
}

void TpTransformLayerTool::onPenMoveInAir(const TpPenEvent& event)
{
    if (!m_started)
        return;
    // This handler and onPenMoveOverZavedu keep the flag current. While it is set, onPenDown and
    // onDown ignore presses, and the puck reads it through the function it was given in onStart.
    m_penOverRing = false;
    doDrag(Point{event.m_x * event.m_viewScale, event.m_y * event.m_viewScale});
    setCursor();
}

void TpTransformLayerTool::onPenMoveOverZavedu(const TpPenEvent& event)
{
    if (!m_started)
        return;
    m_penOverRing = true;
    doDrag(Point{event.m_x * event.m_viewScale, event.m_y * event.m_viewScale});
    setCursor();
}

void TpTransformLayerTool::onPenUp(const TpPenEvent& event)
{
    if (m_started)
        deferPenUp(event);
}

void TpTransformLayerTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    // Passed on even with the pen over the ring, so that a drag begun outside it and released on
    // top of it still gets its end.
    if (m_started && m_action)
        m_action->up(event);
    setCursor();
}

void TpTransformLayerTool::doDrag(Point screen)
{
    if (m_action)
        m_action->drag(TpPenEvent(screen.x, screen.y, 0, 0, 0, 0, 0, TpPenEvent::kInputNone, 1));
}

void TpTransformLayerTool::DoCursor(float, float) { setCursor(); }

void TpTransformLayerTool::setCursor()
{
    TpRazereVivaController* c = controller();
    if (!c)
        return;
    // The value that stays when nothing below applies: no drag on a layer that cannot be
    // transformed, or a drag whose mode onDown set to kNone.
    int cursor = kCursorNotAllowed;
    if (isActiveFlagSet()) {
        switch (m_mode) {
        case kMove: cursor = kCursorMove; break;
        case kRotate: cursor = kCursorRotate; break;
        case kScale:
        case kOneAxisScale: cursor = kCursorScale; break;
        default: break;
        }
    } else if (canTransformCurrentLayer()) {
        cursor = kCursorArrow;
    }
    c->setCurrentCursor(cursor);
}

// ---- the action's events -----------------------------------------------------------

void TpTransformLayerTool::onDown(float x, float y)
{
    if (m_penOverRing || !m_started)
        return;
    setActive();
    // Set for each press that gets this far, before the mode is known. onFinish and commit read it
    // to tell a used transform from one that was opened and left alone.
    m_touched = true;
    if (!m_puck)
        return;
    switch (m_puck->highlightArea()) {
    case TpTransformPuck::kScaleArea: m_mode = kScale; break;
    case TpTransformPuck::kRotateArea: m_mode = kRotate; break;
    case TpTransformPuck::kMoveArea: m_mode = kMove; break;
    case TpTransformPuck::kOneAxisScaleArea:
        m_mode = kOneAxisScale;
        // Zero means that no axis is chosen yet. The first drag picks one in calcNewScale, and it
        // then holds until the next press.
        m_scaleAxis = 0;
        break;
    default: return;
    }
    // Hidden for the length of the drag; onUp brings it back through updatePuck once the tool is
    // inactive again.
    m_puck->deactivate();
    if (!canTransformCurrentLayer())
        m_mode = kNone;
    // The list is a cache that the lift and the merge empty on purpose, so an empty one means it
    // has to be read again.
    if (m_selectedLayers.empty())
        prepareSelectedLayers();
    m_penDown = m_lastPosition = {x, y};
    const Point p{x, y};
    switch (m_mode) {
    case kScale:
    case kOneAxisScale: doScaleDown(p); break;
    case kRotate: doRotateDown(p); break;
    case kMove: doMoveDown(p); break;
    default: break;
    }
}

void TpTransformLayerTool::onDrag(float x, float y)
{
    // Without a press the same event is a hover, which moves the puck and changes no layer.
    if (!isActiveFlagSet()) {
        updatePuck(x, y);
        return;
    }
    // Movements below one pixel on both axes are skipped without updating m_lastPosition, so slow
    // movement adds up. From 10, a pen at 10.6 is ignored, and at 11.2 it counts, because the
    // difference is still taken from 10.
    if (std::fabs(x - m_lastPosition.x) < 1 && std::fabs(y - m_lastPosition.y) < 1)
        return;
    const Point p{x, y};
    switch (m_mode) {
    case kScale:
    case kOneAxisScale: doScaleDrag(p); break;
    case kRotate: doRotateDrag(p); break;
    case kMove: doMoveDrag(p); break;
    default: break;
    }
    m_lastPosition = p;
}

void TpTransformLayerTool::onUp(float x, float y)
{
    if (isActiveFlagSet()) {
        const Point p{x, y};
        switch (m_mode) {
        case kScale:
        case kOneAxisScale: doScaleUp(p); break;
        case kRotate: doRotateUp(p); break;
        case kMove: doMoveUp(p); break;
        default: break;
        }
        m_penDown = m_lastPosition = {};
    }
    // Inactive before updatePuck, so that the puck returns at the release point and the next move
    // without a press counts as a hover.
    setInActive();
    m_mode = kNone;
    updatePuck(x, y);
}

void TpTransformLayerTool::updatePuck(float x, float y)
{
    if (!m_started || !m_puck)
        return;
    const bool can = canTransformCurrentLayer();
    const int px = int(x + 0.5f), py = int(y + 0.5f);
    if (m_puck->isActive()) {
        // A puck already shown is hidden again as soon as the layers stop being transformable, for
        // example after another layer was selected.
        if (can)
            m_puck->move(px, py);
        else
            m_puck->deactivate();
    } else if (can) {
        m_puck->activate(px, py);
    }
}

// ---- what can be transformed ---------------------------------------------------------

void TpTransformLayerTool::prepareSelectedLayers()
{
    m_selectedLayers.clear();
    // Once pixels have been lifted or pasted, the temporary layer is the current one and the
    // transform concerns it alone, whatever the layer pane has selected.
    if (m_tempLayer && m_tempLayerIndex >= 0) {
        m_selectedLayers.push_back(PaintCore.GetCurrentLayer(-2));
        return;
    }
    qo::vector<int> selected;
    TpToolNeighbours::theOne().selectedLayers(selected);
    PaintCore.GetLeafLayers(selected, m_selectedLayers, -2);
}

bool TpTransformLayerTool::canTransformCurrentLayer()
{
    // A paste that gets a layer of its own does not depend on the layers that happen to be
    // selected, so they are not looked at.
    if (m_intoNewLayer && m_pasteFromArgument)
        return true;
    if (m_selectedLayers.empty())
        prepareSelectedLayers();
    // A single text layer can be transformed as a whole but not in part, hence the demand for an
    // empty selection tile.
    if (singleTextLayer() >= 0)
        return canXform() && m_selectionTile.isEmpty();
    // A text layer among several would be resampled behind its text
    // object, which would then no longer describe its pixels.
    for (int layer : m_selectedLayers)
        if (PaintCore.isTextLayer(layer, -2))
            return false;
    if (!TpToolNeighbours::theOne().canUseTransformTool())
        return false;
    // Without a lifted selection, any non-empty set of layers will do. With one, the current layer
    // must not be a group, because pixels are cut from one layer's image.
    if (m_selectionTile.isEmpty())
        return !m_selectedLayers.empty();
    bool group = false, text = false, active = false, locked = false, channelLocked = false;
    PSDBlendMode mode{};
    PaintCore.GetLayerProperties(PaintCore.GetCurrentLayer(-2), group, text, active, locked, channelLocked, mode, -2,
                                 true);
    return !group;
}

// Gives the layer's index, or -1 for no layer, several layers or a layer without text. Index 0 is
// a valid answer, so callers compare with >= 0; the result chooses between the text object and the
// proxy throughout the tool.
int TpTransformLayerTool::singleTextLayer() const
{
    return m_selectedLayers.size() == 1 && PaintCore.isTextLayer(m_selectedLayers[0], -2) ? m_selectedLayers[0] : -1;
}

// ---- the mode operations ---------------------------------------------------------------

void TpTransformLayerTool::doMoveDown(Point p)
{
    // Kept in layer stack coordinates, so that the offset to the current point does not depend on
    // the zoom of the view.
    m_dragStart = toLayerStack(p);
    beginManipulation(true);
}

void TpTransformLayerTool::doMoveDrag(Point p)
{
    // The offset is measured from the start of the drag and replaces the previous one; adding up
    // small steps would collect rounding errors.
    calcNewOffset(toLayerStack(p));
    if (singleTextLayer() >= 0)
        updateText();
    else
        moveLayer();
}

void TpTransformLayerTool::doMoveUp(Point) { endManipulation(); }

void TpTransformLayerTool::doRotateDown(Point p)
{
    m_dragStart = toLayerStack(p);
    // A text layer has this cleared in beginManipulation, which also reads the rotation it already
    // has; for other layers nothing else clears it at the start of a drag.
    if (singleTextLayer() < 0)
        m_currentRotation = 0;
    beginManipulation(true);
    showTextBox(true);
    // Comes after beginManipulation, which has set the pivot that the marker is drawn at.
    showPivotPoint(true);
}

void TpTransformLayerTool::doRotateDrag(Point p)
{
    calcNewAngle(toLayerStack(p));
    if (singleTextLayer() >= 0)
        updateText();
    else
        rotateLayer();
    showTextBox(true);
}

void TpTransformLayerTool::doRotateUp(Point)
{
    endManipulation();
    // Folds the finished drag into the total and wraps it to 0 up to, but not including, 360. A
    // total of 350 and a drag of 30 give 380 and become 20; 10 with a drag of -40 gives -30 and
    // becomes 330.
    m_accumulatedRotation += m_currentRotation;
    while (m_accumulatedRotation >= 360)
        m_accumulatedRotation -= 360;
    while (m_accumulatedRotation < 0)
        m_accumulatedRotation += 360;
    showPivotPoint(false);
    showTextBox(false);
}

void TpTransformLayerTool::doScaleDown(Point p)
{
    m_currentScale = {1, 1};
    m_dragStart = toLayerStack(p);
    beginManipulation(true);
    showTextBox(true);
    showPivotPoint(true);
}

void TpTransformLayerTool::doScaleDrag(Point p)
{
    calcNewScale(toLayerStack(p));
    if (singleTextLayer() >= 0)
        updateText();
    else
        scaleLayer();
    showTextBox(true);
}

void TpTransformLayerTool::doScaleUp(Point)
{
    endManipulation();
    // Scales multiply: 1.5 from earlier drags and 1.2 from this one make 1.8. The next drag starts
    // again at 1 in doScaleDown.
    m_accumulatedScale.x *= m_currentScale.x;
    m_accumulatedScale.y *= m_currentScale.y;
    showPivotPoint(false);
    showTextBox(false);
}

// A text layer moves through its pivot, so its offset goes to m_textMove and the translation stays
// zero; other layers get theirs added to the matrix in updateProxy.
void TpTransformLayerTool::calcNewOffset(Point q)
{
    if (singleTextLayer() >= 0)
        m_textMove = {q.x - m_dragStart.x, q.y - m_dragStart.y};
    else
        m_currentTranslation = {q.x - m_dragStart.x, q.y - m_dragStart.y};
}

// Degrees measured from the y axis towards the x axis, around the pivot moved by the translation
// so far. A point straight along +y gives 0, one along +x gives 90, and equal dx and dy give 45.
float TpTransformLayerTool::angleToPoint(Point q) const
{
    const double dx = double(q.x) - (double(m_pivot.x) + double(m_accumulatedTranslation.x));
    const double dy = double(q.y) - (double(m_pivot.y) + double(m_accumulatedTranslation.y));
    if (std::sqrt(dx * dx + dy * dy) < kRotateDeadZone)
        return 0;
    return float(std::atan2(dx, dy) * 180.0 / kPi);
}

void TpTransformLayerTool::calcNewAngle(Point q)
{
    // Start minus current, so a pen going from direction 0 to direction 90 yields -90. Both angles
    // are taken around the same centre, which leaves the distance from the pivot without
    // influence.
    m_currentRotation = angleToPoint(m_dragStart) - angleToPoint(q);
    while (m_currentRotation >= 360)
        m_currentRotation -= 360;
    while (m_currentRotation <= -360)
        m_currentRotation += 360;
    clipAngle();
}

// Holds the total between -360 and 360 by shifting the drag's share and leaving the accumulated
// angle alone. With 350 accumulated and a drag of 30, the total of 380 becomes 20 and the drag
// becomes -330.
void TpTransformLayerTool::clipAngle()
{
    float total = m_accumulatedRotation + m_currentRotation;
    while (total < -360) {
        total += 360;
        m_currentRotation += 360;
    }
    while (total > 360) {
        total -= 360;
        m_currentRotation -= 360;
    }
}

// The running drag's angle as a value above zero: -90 is reported as 270, and no rotation as 360,
// not as 0.
float TpTransformLayerTool::getAngle() const
{
    return m_currentRotation > 0 ? m_currentRotation : m_currentRotation + 360;
}

void TpTransformLayerTool::calcNewScale(Point q)
{
    // Measured on the screen, so that the same movement of the hand scales by the same factor at
    // any zoom.
    const Point start = toScreen(m_dragStart), end = toScreen(q);
    const float dx = end.x - start.x, dy = end.y - start.y;
    // The two differences are added before the power is taken, so opposite ones cancel: 100 and 39
    // give about 2, while 50 and -50 give 1.
    const float factor = float(std::pow(double(kScaleBase), double(dx + dy)));
    if (m_mode == kOneAxisScale) {
        // The longer of the two distances decides on the first drag and a tie picks the second
        // axis. With dx 8 and dy 3 the width scales, and it goes on doing so even if the pen then
        // turns the other way.
        if (m_scaleAxis == 0)
            m_scaleAxis = std::fabs(dx) > std::fabs(dy) ? 1 : 2;
        m_currentScale = m_scaleAxis == 1 ? Point{factor, 1} : Point{1, factor};
    } else {
        m_currentScale = {factor, factor};
    }
    clipScale();
}

void TpTransformLayerTool::clipScale()
{
    const LayerStackTransform m = m_committedMatrix.asLayerStackTransform();
    const float width = m_boundsSize.x, height = m_boundsSize.y;
    // Total scales, the committed one times the drag's, since the limits concern the size the
    // layers would end up with.
    float a = m.m_scaleX * m_currentScale.x, b = m.m_scaleY * m_currentScale.y;
    bool limited = false;
    // Width 10000 at a scale of 4 would make 40000, so the scale is cut to 3, and in uniform mode
    // the other one shrinks by 3/4 to hold the proportions. Empty bounds of width 0 cannot pass
    // the test, which keeps the division away from zero.
    if (a * width > kMaxSide) {
        const float clipped = kMaxSide / width;
        if (m_mode == kScale)
            b *= clipped / a;
        a = clipped;
        limited = true;
    }
    if (b * height > kMaxSide) {
        const float clipped = kMaxSide / height;
        if (m_mode == kScale)
            a *= clipped / b;
        b = clipped;
        limited = true;
    }
    // The excess is spread over both sides through a square root. A 10000 by 10000 layer at scale
    // 1 has an area of 100000000, so both scales shrink to about 0.819, which gives 8192 by 8192.
    const float area = (width * a) * (height * b);
    if (area > kMaxArea) {
        const float shrink = std::sqrt(kMaxArea / area);
        a *= shrink;
        b *= shrink;
        limited = true;
    }
    // The drag's factor is rewritten when a limit was hit and left as it is otherwise. Dividing by
    // the committed scale turns the total back into the drag's share: committed 2 and drag 3 make
    // 6, the total is held at 4, and the drag becomes 2.
    if (limited || a < kMinScale || b < kMinScale || a > kMaxScale || b > kMaxScale) {
        m_currentScale.x = std::min(kMaxScale, std::max(kMinScale, a)) / m.m_scaleX;
        m_currentScale.y = std::min(kMaxScale, std::max(kMinScale, b)) / m.m_scaleY;
    }
    m_currentScale.x = std::max(0.0f, m_currentScale.x);
    m_currentScale.y = std::max(0.0f, m_currentScale.y);
    // Uniform scaling needs one factor for both axes; the smaller one keeps either side from
    // growing past its limit.
    if (m_mode == kScale)
        m_currentScale.x = m_currentScale.y = std::min(m_currentScale.x, m_currentScale.y);
}

void TpTransformLayerTool::setPivot()
{
    // The centre comes from the first source that applies: the text object's own pivot, the lifted
    // selection's tile, the paste's rectangle, or the common bounds of the selected layers.
    const int text = singleTextLayer();
    if (text >= 0) {
        if (const LayerTextObj* object = PaintCore.GetLayerTextObject(PaintCore.GetLayerHandle(text, -2, true), -2)) {
            m_pivot = object->getPivot();
            return;
        }
    }
    int x = 0, y = 0, width = 0, height = 0;
    if (!m_selectionTile.isEmpty() && !m_pasting) {
        x = m_selectionTile.x;
        y = m_selectionTile.y;
        width = m_selectionTile.nx;
        height = m_selectionTile.ny;
    } else if (m_pasting) {
        x = int(m_tempOffset.x);
        y = int(m_tempOffset.y);
        width = int(m_tempSize.x);
        height = int(m_tempSize.y);
    } else {
        PaintCore.GetLayersBounds(x, y, width, height, m_selectedLayers, true, -2, false);
    }
    // Half the size is an integer division, so the centre falls on a whole unit: x 10 with width 5
    // gives 12.
    m_pivot = {float(x + width / 2), float(y + height / 2)};
}

// The matrix stays the committed one; the drag's translation is added to it inside updateProxy.
void TpTransformLayerTool::moveLayer() { updateProxy(m_committedMatrix, true); }

void TpTransformLayerTool::rotateLayer()
{
    int ox = 0, oy = 0;
    PaintCore.GetLayerStackOffset(ox, oy, -2);
    const float cx = float(ox) + m_pivot.x, cy = float(oy) + m_pivot.y;
    // Built anew from the total angle on each drag, not multiplied onto the last preview, so
    // errors do not build up. The centre is the pivot shifted by the layer stack's offset.
    m_rotationMatrix = TpXFormMatrix::rotateMatrix(cx, cy, m_accumulatedRotation + m_currentRotation);
    TpXFormMatrix m = m_rotationMatrix * m_scaleMatrix;
    // After setXForm both partial matrices are identity and an earlier scale survives in
    // m_accumulatedScale alone. It is rebuilt here, since a rotation following an undo or redo
    // would otherwise lose it.
    if (m_scaleMatrix.isIdentity() && (m_accumulatedScale.x != 1 || m_accumulatedScale.y != 1))
        m = m * TpXFormMatrix::scaleMatrix(cx, cy, m_accumulatedScale.x, m_accumulatedScale.y);
    updateProxy(m, true);
}

void TpTransformLayerTool::scaleLayer()
{
    int ox = 0, oy = 0;
    PaintCore.GetLayerStackOffset(ox, oy, -2);
    const float cx = float(ox) + m_pivot.x, cy = float(oy) + m_pivot.y;
    m_scaleMatrix = TpXFormMatrix::scaleMatrix(cx, cy, m_currentScale.x * m_accumulatedScale.x,
                                               m_currentScale.y * m_accumulatedScale.y);
    // Rotation stands to the left of scale, as in rotateLayer, so that changing between the two
    // modes composes the same transform from the same totals.
    TpXFormMatrix m = m_rotationMatrix * m_scaleMatrix;
    // The counterpart of the test in rotateLayer: an angle that setXForm left in the accumulator,
    // but not in the matrix, is put back in front of the scale.
    if (m_rotationMatrix.isIdentity() && std::fabs(m_accumulatedRotation) > 1e-6f)
        m = TpXFormMatrix::rotateMatrix(cx, cy, m_accumulatedRotation) * m;
    updateProxy(m, true);
}

// ---- heads-up text and pivot marker --------------------------------------------------

qoString::IString TpTransformLayerTool::headsUpText() const
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    qoString::IString text;
    qoString::IString number;
    if (m_mode == kRotate) {
        // Shown with the sign reversed and within -180 to 180: a total of 90 gives 270 and is
        // shown as -90, and a total of 330 is shown as 30.
        const int k = int(m_currentRotation + m_accumulatedRotation + 0.5f);
        int v = 360 - k;
        while (v > 180)
            v -= 360;
        while (v < -180)
            v += 360;
        text = resources->localizedString(L"Rotation");
        number.format(L"%d\u00b0", v);
    } else {
        const LayerStackTransform m = m_committedMatrix.asLayerStackTransform();
        // One figure stands for both axes, their mean. With the width at 2 and the height at 1 the
        // text says 150%.
        const float mean = (m.m_scaleY * m_currentScale.y + m.m_scaleX * m_currentScale.x) * 0.5f;
        text = resources->localizedString(L"Scale");
        number.format(L"%d%%", int(mean * 100 + 0.5f));
    }
    text.append(L": ");
    text.append(number);
    return text;
}

void TpTransformLayerTool::showTextBox(bool show)
{
    if (show)
        TpCanvasNeighbours::theOne().showHUDText(headsUpText());
    else
        TpCanvasNeighbours::theOne().hideHUDText();
}

void TpTransformLayerTool::showPivotPoint(bool show)
{
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (!show) {
        if (m_pivotImage)
            overlays.remove(m_pivotImage.get());
        // The image is let go and not merely hidden, so the next show loads it again;
        // onResolutionChanged relies on this to get the marker for the new resolution.
        m_pivotImage = nullptr;
        return;
    }
    // Tells the end of the method whether the image is new and has to be added to the overlays, or
    // is already there and has to be moved.
    const bool loaded = !m_pivotImage;
    if (loaded) {
        qoResourceManager* resources = qoResourceManager::makeMeTheOne();
        // The resource manager is shared, so its mode is switched for this one load and put back
        // right after it, also when the load fails.
        const EHDMode saved = resources->mode();
        resources->setHDMode(HDImageUtil::currentRazereVivaMode());
        m_pivotImage = resources->loadImage(kPivotImageName, false);
        resources->setHDMode(saved);
        if (!m_pivotImage)
            return;
    }
    // The marker follows the layers: pivot plus all translation, converted to the screen and then
    // shifted by half the image. For a 32 pixel wide image at x 200 the left edge is 183.
    float x = m_accumulatedTranslation.x + m_currentTranslation.x + m_pivot.x;
    float y = m_accumulatedTranslation.y + m_currentTranslation.y + m_pivot.y;
    PaintCore.LayerStackToScreenCoords(x, y, -2);
    const ilSize size = m_pivotImage->getSize();
    const int left = int(x - 1) - size.x / 2, bottom = int(y - 1) - size.y / 2;
    if (loaded)
        overlays.add(m_pivotImage.get(), left, bottom);
    else
        overlays.move(m_pivotImage.get(), left, bottom, true);
}

void TpTransformLayerTool::onResolutionChanged()
{
    if (!m_pivotImage)
        return;
    showPivotPoint(false);
    showPivotPoint(true);
}

// ---- preview, undo steps and commit ----------------------------------------------------

void TpTransformLayerTool::beginManipulation(bool startProxy)
{
    // Read again at the start of each drag, since the pane's selection may have changed since the
    // last one.
    prepareSelectedLayers();
    const int text = singleTextLayer();
    if (text >= 0) {
        getCurrentLayerOffset();
        PaintCore.OverrideDisplayFilter(true);
        m_currentRotation = 0;
        m_accumulatedTranslation = m_currentTranslation = m_textMove = {};
        m_currentScale = {1, 1};
        m_newText = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        PaintCore.GetLayerBounds(x, y, width, height, true, text, -2, false);
        m_boundsSize = {float(std::max(1, width)), float(std::max(1, height))};
        if (LayerTextObj* object = PaintCore.GetLayerTextObject(PaintCore.GetLayerHandle(text, -2, true), -2)) {
            // A copy from before the drag, because updateText replaces the layer's object with
            // each movement. addUndoItem gives it to the command as the old text.
            m_oldText = new LayerTextObj(*object);
            float sx = 1, sy = 1;
            object->getScales(sx, sy);
            // The text object keeps its absolute scale and rotation, so the totals are read from
            // it at each press and not carried over from earlier drags. The angle is converted
            // from radians to the degrees used here.
            m_accumulatedScale = {sx, sy};
            m_accumulatedRotation = float(double(object->getRotation()) * 180.0 / kPi);
            m_textPivotAtStart = object->getPivot();
            float w = 0, h = 0;
            object->getSize(w, h);
            // A width of zero means the text has not been measured. The size is filled in now
            // because updateTextLayerOffset places the layer by half of it.
            if (w == 0) {
                TpTextRenderLink::theOne().GetTextSize(object, w, h);
                object->setSize(w, h);
            }
        }
        setPivot();
        m_manipulating = true;
        return;
    }
    // Bounds and pivot are taken before the first proxy starts and hold for later drags in it.
    // Measuring again would count an earlier scale twice, as clipScale multiplies the bounds by
    // the total scale.
    if (startProxy && !m_proxyActive) {
        int x = 0, y = 0, width = 0, height = 0;
        PaintCore.GetLayersBounds(x, y, width, height, m_selectedLayers, true, -2, false);
        m_boundsSize = {float(std::max(0, width)), float(std::max(0, height))};
        setPivot();
        beginProxy();
    }
    PaintCore.OverrideDisplayFilter(true);
    m_currentTranslation = {};
    m_manipulating = true;
    // With apply false nothing is drawn: the matrix is taken over as the current one and the
    // outline is marked for mapping, so a press without movement leaves the preview as it was.
    updateProxy(m_committedMatrix, false);
}

void TpTransformLayerTool::endManipulation()
{
    m_manipulating = false;
    if (singleTextLayer() >= 0) {
        // m_newText is set by updateText, so a press without a drag has none and files no step.
        if (m_oldText && m_newText) {
            addUndoItem();
            m_oldText = m_newText = nullptr;
        }
        PaintCore.OverrideDisplayFilter(false);
        redrawCanvas();
        return;
    }
    PaintCore.OverrideDisplayFilter(false);
    redrawCanvas();
    // A drag that ended where it began, with the same matrix and no offset, adds no step.
    if (isZero(m_currentTranslation) && m_committedMatrix.equals(m_currentMatrix))
        return;
    // Has to run before the lines below: the command takes the committed state as its before and
    // the current one as its after, and those lines make the two equal.
    addUndoItem();
    m_committedMatrix = m_currentMatrix;
    m_accumulatedTranslation.x += m_currentTranslation.x;
    m_accumulatedTranslation.y += m_currentTranslation.y;
    m_currentTranslation = {};
}

void TpTransformLayerTool::openUndoGroup()
{
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    m_undoGroup = manager ? manager->newGroup(kUndoGroupName, false, false) : nullptr;
    if (!m_undoGroup)
        return;
    m_undoGroup->setCommandUndoRedoStep(1);
    m_undoGroup->setAsPreview(true);
    // Layer pane updates stay blocked as long as the group lives. Whoever ends the group lifts the
    // block again: endProxy, or mergeTextLayerForFlipbook when it deletes the group itself.
    TpToolNeighbours::theOne().setLayerPaneUpdatesBlocked(true, true);
}

void TpTransformLayerTool::addUndoItem()
{
    if (!m_undoGroup)
        openUndoGroup();
    if (!m_undoGroup)
        return;
    if (singleTextLayer() >= 0) {
        // The pointer is not kept here; the command is filed in the group it is given, where
        // endProxy later finds it by its index.
        new TpTransformTextCommand(m_undoGroup, nullptr, m_oldText.get(), m_newText.get());
        return;
    }
    const Point after{m_accumulatedTranslation.x + m_currentTranslation.x,
                      m_accumulatedTranslation.y + m_currentTranslation.y};
    new TpTransformLayerCommand(m_undoGroup, nullptr, m_committedMatrix, m_accumulatedTranslation, m_currentMatrix,
                                after);
}

void TpTransformLayerTool::beginProxy()
{
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    // With a recorded offset the layers are first put back where they were before the first
    // transform. The matrix describes the whole way from there, so starting from a moved layer
    // would apply the movement twice.
    if (m_offsetRecorded) {
        PaintCore.SetCurrentLayerOffset(LayerStackTransform(), m_initialOffset.x, m_initialOffset.y, -2, -2, false,
                                        false);
        setPivot();
    }
    prepareSelectedLayers();
    ProxyParameters parameters;
    parameters.scope = ProxyParameters::kScopeTransform;
    parameters.images = ProxyParameters::kImagesColour;
    parameters.proxyEnded = new ProxyParameters::EndedSignal;
    parameters.proxyEndQuery = new ProxyParameters::EndQuerySignal;
    std::vector<int> indices(m_selectedLayers.begin(), m_selectedLayers.end());
    PaintCore.BeginProxy(parameters, int(indices.size()), indices.data(), -2);
    if (!m_allocatorsLocked) {
        int x = 0, y = 0, width = 0, height = 0;
        PaintCore.GetCanvasBounds(x, y, width, height, -2);
        // Two and a half times the canvas at four bytes per pixel, so 2000 by 1000 gives 20000000
        // bytes. The product is taken in 64 bits, because 30000 by 30000 by 4 would overflow an
        // int.
        PCoreMemMgr::lockFixedAllocators(std::uint64_t(double(std::int64_t(width) * height * 4) * 2.5));
        m_allocatorsLocked = true;
    }
    m_proxyActive = true;
}

void TpTransformLayerTool::updateProxy(const TpXFormMatrix& matrix, bool apply)
{
    LayerStackTransform t = matrix.asLayerStackTransform();
    // The pivot is set to the origin because the matrix already turns and scales about the tool's
    // own pivot; a second one would shift the result.
    PaintCore.SetCurrentLayerPivot(LayerPivot{0, 0, true}, -2, -2);
    t.m_offsetX += m_accumulatedTranslation.x + m_currentTranslation.x;
    t.m_offsetY += m_accumulatedTranslation.y + m_currentTranslation.y;
    if (apply) {
        qoOS::StopWatch watch;
        watch.start();
        if (sSlowProxy) {
            qoBusyCursor busy;
            PaintCore.ProxyXFormLayers(t, 0, 0, -2);
        } else {
            PaintCore.ProxyXFormLayers(t, 0, 0, -2);
        }
        // Measured on this update and used on the next one, so the first slow update still runs
        // without the busy cursor.
        sSlowProxy = watch.stop() > kSlowProxySeconds;
    }
    m_currentMatrix = matrix;
    // Outlines are not mapped here; getBoundaryPoints does it on the next request, so several
    // updates in a row cost one mapping.
    m_boundaryDirty = true;
    MaskImageManager::instance()->clearTempMaskingImage();
}

void TpTransformLayerTool::endProxy(bool keep)
{
    // Remembered because the branches below clear m_undoGroup, while the layer pane must still be
    // unblocked at the end.
    const bool hadGroup = m_undoGroup != nullptr;
    if (m_proxyActive && PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    const auto dropGroup = [&] {
        if (!m_undoGroup)
            return;
        // The preview's steps go without being run, and the group with them
        // (the history takes a dying group out wherever it stands).
        m_undoGroup->removeCommands(0, m_undoGroup->getNumCommands());
        delete m_undoGroup;
        m_undoGroup = nullptr;
    };
    // Worked out now, since commitXForm resets the matrix and the translation whether it succeeds
    // or not.
    const bool transformed = !isZero(m_accumulatedTranslation) || !m_committedMatrix.isIdentity();
    const int text = singleTextLayer();
    // Null for an index outside the group or a command of another kind, so a group whose steps
    // were all undone is handled without a special case.
    const auto textCommand = [this](int index) -> TpTransformTextCommand* {
        return index >= 0 && index < m_undoGroup->getNumCommands()
                   ? dynamic_cast<TpTransformTextCommand*>(m_undoGroup->getCommand(index))
                   : nullptr;
    };
    if (keep && hadGroup && text >= 0) {
        // The drags become one step from the text before the first to the
        // text after the last.
        qo::Reference<LayerTextObj> oldText, newText;
        const int n = m_undoGroup->getNumCommands();
        if (TpTransformTextCommand* first = textCommand(0))
            oldText = first->getOldTextObject();
        // The current command and not the last one: steps the user has undone lie behind it and
        // must not come back in the merged step.
        if (TpTransformTextCommand* current = textCommand(m_undoGroup->getCurrentCommandIndex()))
            newText = current->getNewTextObject();
        m_undoGroup->removeCommands(0, n);
        if (oldText && newText) {
            new TpTransformTextCommand(m_undoGroup, nullptr, oldText.get(), newText.get());
            // The group stops being a preview and stays in the history as an ordinary step, so the
            // pointer is cleared without deleting the group.
            m_undoGroup->setAsPreview(false);
            markDocumentDirty();
            m_undoGroup = nullptr;
        } else {
            dropGroup();
        }
        m_oldText = nullptr;
    } else if (keep && hadGroup) {
        // The preview's steps go first, because the commit makes its own undo entry, either the
        // record of the changed images or the stack snapshot.
        dropGroup();
        // A temporary layer is committed even without any transform; otherwise a paste kept where
        // it landed would be thrown away below.
        if ((transformed || m_tempLayer) && commitXForm())
            redrawCanvas();
    } else if (hadGroup && text >= 0) {
        // A cancelled text goes back to the object from before the first drag. The offset is
        // worked out from the object on the layer, so it follows the exchange, and the rendering
        // comes last.
        if (TpTransformTextCommand* first = textCommand(0)) {
            void* handle = PaintCore.GetLayerHandle(text, -2, true);
            PaintCore.SetLayerTextObject(first->getOldTextObject().get(), handle, -2);
            updateTextLayerOffset(text);
            TpTextRenderLink::theOne().RenderText(handle);
        }
        dropGroup();
    } else {
        if (hadGroup && transformed)
            redrawCanvas();
        dropGroup();
    }
    // After a successful commit there is no temporary layer left and this does nothing. After a
    // cancel or a failed commit it removes the layer and puts the cut pixels back.
    mergeTempLayerIfNecessary(false);
    resetTransform();
    // Released after the commit, so that the reserve is still there while the full-size images are
    // computed.
    if (m_allocatorsLocked) {
        PCoreMemMgr::unlockFixedAllocators();
        m_allocatorsLocked = false;
    }
    if (hadGroup)
        TpToolNeighbours::theOne().setLayerPaneUpdatesBlocked(false, true);
    m_proxyActive = false;
}

bool TpTransformLayerTool::commitXForm()
{
    qoBusyCursor busy;
    LayerStackTransform t = m_committedMatrix.asLayerStackTransform();
    prepareSelectedLayers();
    bool applied = false;
    // Identity without translation needs no work on ordinary layers, but a temporary layer still
    // has to be merged or turned into a layer of its own.
    if (t.m_angle != 0 || t.m_scaleX != 1 || t.m_scaleY != 1 || !isZero(m_accumulatedTranslation) || m_tempLayer) {
        t.m_offsetX += m_accumulatedTranslation.x + m_currentTranslation.x;
        t.m_offsetY += m_accumulatedTranslation.y + m_currentTranslation.y;
        std::vector<int> indices(m_selectedLayers.begin(), m_selectedLayers.end());
        const int count = int(indices.size());
        int slot = -2;
        LayerStack* stack = PaintCore.LayerStackFromHandle(slot);
        qo::Reference<PntUndoLayersImageChange> record;
        // Made before the transform runs, as it has to hold the images from before. A temporary
        // layer gets no record, because its snapshot already covers the whole change.
        if (stack && !m_tempLayer && PaintCore.UndoEnable() && PntUndoDB())
            record = new PntUndoLayersImageChange(&PaintCore, slot, stack, count, indices.data(), "ZuzLayerTrans");
        const CommitRunner& runner = commitRunner();
        const bool succeeded = runner ? runner(count, indices.data(), t) : runCommitTask(count, indices.data(), t);
        if (succeeded) {
            // The flag tells the merge to keep the pixels. It also ends the undo suspension and
            // files the snapshot as the step.
            mergeTempLayerIfNecessary(true);
            markDocumentDirty();
            // Filed after success, so a failed transform leaves no step in the history that would
            // undo nothing.
            if (record && PaintCore.UndoEnable() && PntUndoDB())
                PntUndoDB()->AddUndoOperation(qo::Reference<PntUndoOper>(record.get()));
            applied = true;
        } else if (record) {
            // The layers go back to the images the record kept, and nothing
            // is recorded.
            bool deferRedraw = false;
            record->UndoOper(&deferRedraw);
            redrawCanvas();
        }
    }
    resetTransform();
    return applied;
}

void TpTransformLayerTool::resetTransform()
{
    m_currentScale = m_accumulatedScale = {1, 1};
    m_currentRotation = m_accumulatedRotation = 0;
    m_currentTranslation = m_accumulatedTranslation = {};
    m_committedMatrix.identity();
    m_currentMatrix.identity();
    m_rotationMatrix.identity();
    m_scaleMatrix.identity();
    // Without a recorded offset the next beginProxy leaves the layers where they are; a stale one
    // would move them back to an older place.
    m_offsetRecorded = false;
}

// Decides whether a step of the history is applied at once or stored for the next start. The tool
// counts as transforming as soon as it is active, even before onStart has set m_started.
bool TpTransformLayerTool::isTransforming() const
{
    if (m_started)
        return true;
    TpDevuroToolManager* manager = devuroToolManager();
    qoTool* active = manager ? manager->activeTool() : nullptr;
    return active && (active->getToolName() == kToolId ||
                      active->getToolName() == TpDevuroToolManager::kQuickTransformLayerTool);
}

void TpTransformLayerTool::onRedo(const TpTransformLayerCommand& command)
{
    if (!isTransforming()) {
        // Stored for onStart, which reads these members before its reset and shows the state
        // through setXForm.
        m_historyPending = true;
        m_committedMatrix = command.after();
        m_accumulatedTranslation = command.pivotAfter();
        return;
    }
    if (!m_proxyActive)
        TpToolNeighbours::theOne().updateLayerPane(false);
    // This is the first step being redone. Its undo cleared the recorded offset, so the layer's
    // offset and centre are taken again while it is still unmoved.
    if (command.before().isIdentity() && isZero(command.pivotBefore()))
        getCurrentLayerOffset();
    setXForm(command.after(), command.pivotAfter());
    setPivot();
}

void TpTransformLayerTool::onUndo(const TpTransformLayerCommand& command)
{
    if (!isTransforming()) {
        m_historyPending = true;
        m_committedMatrix = command.before();
        m_accumulatedTranslation = command.pivotBefore();
        return;
    }
    if (!m_proxyActive)
        TpToolNeighbours::theOne().updateLayerPane(false);
    setXForm(command.before(), command.pivotBefore());
    // Back at the start the recorded offset has served its purpose. It is cleared after setXForm,
    // because the proxy started there may need it and setXForm may record one itself.
    if (command.before().isIdentity() && isZero(command.pivotBefore()))
        m_offsetRecorded = false;
    else
        setPivot();
}

// Takes over a state from the history as if it had been reached by drags. The matrix is split into
// angle and scale for the totals, while the partial matrices stay identity, which rotateLayer and
// scaleLayer recognise and make up for.
void TpTransformLayerTool::setXForm(const TpXFormMatrix& matrix, Point translation)
{
    m_committedMatrix = matrix;
    m_accumulatedTranslation = translation;
    m_currentRotation = m_accumulatedRotation = 0;
    m_currentScale = m_accumulatedScale = {1, 1};
    m_currentTranslation = {};
    m_currentMatrix.identity();
    m_rotationMatrix.identity();
    m_scaleMatrix.identity();
    if (m_selectedLayers.empty())
        prepareSelectedLayers();
    if (!m_proxyActive)
        beginProxy();
    if (!m_committedMatrix.isIdentity()) {
        const LayerStackTransform t = m_committedMatrix.asLayerStackTransform();
        m_accumulatedRotation = t.m_angle;
        m_accumulatedScale = {t.m_scaleX, t.m_scaleY};
    } else if (!m_offsetRecorded) {
        float ox = 0, oy = 0;
        PaintCore.GetCurrentLayerOffset(ox, oy, -2, -2);
        int x = 0, y = 0, w = 0, h = 0;
        PaintCore.GetLayerBounds(x, y, w, h, true, -2, -2, false);
        // The offset that brings the layer's centre back to where it was recorded: the present
        // offset plus the old centre minus the present one. With offset 10, old centre 50 and
        // bounds from 20 with width 100, so centre 70, it is -10.
        m_initialOffset = {ox + m_layerCentre.x - (float(w) * 0.5f + float(x)),
                           oy + m_layerCentre.y - (float(h) * 0.5f + float(y))};
        m_offsetRecorded = true;
    }
    updateProxy(m_committedMatrix, true);
    redrawCanvas();
}

// Records where the layer stands before its first transform, both offset and centre. beginProxy
// puts the layer back there, and setXForm works out a new offset from the centre.
void TpTransformLayerTool::getCurrentLayerOffset()
{
    const int text = singleTextLayer();
    const int layer = text >= 0 ? text : -2;
    float ox = 0, oy = 0;
    PaintCore.GetCurrentLayerOffset(ox, oy, layer, -2);
    m_initialOffset = {ox, oy};
    m_offsetRecorded = true;
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetLayerBounds(x, y, w, h, true, layer, -2, false);
    m_layerCentre = {float(x) + float(w) * 0.5f, float(y) + float(h) * 0.5f};
}

bool TpTransformLayerTool::isPending()
{
    if (m_selectedLayers.empty())
        prepareSelectedLayers();
    // Text changes go straight into the layer, so there is no matrix to look at and a running
    // action is enough to count as pending.
    if (singleTextLayer() >= 0)
        return m_action != nullptr;
    // Both count even without an action: a stored history step waits for the next start, and a
    // temporary layer holds pixels that still have to land.
    if (m_historyPending || m_tempLayer)
        return true;
    if (!m_action)
        return false;
    return !isZero(m_accumulatedTranslation) || !m_committedMatrix.isIdentity();
}

bool TpTransformLayerTool::isReadyToXform() { return isPending(); }

void TpTransformLayerTool::redrawCanvas()
{
    PaintCore.DamageScreenRegion(PaintCore.GetCanvasScrnBounds(-2), false, -2);
    PaintCore.ForceUpdate();
}

// ---- pastes ------------------------------------------------------------------------------

bool TpTransformLayerTool::performPaste(ilVQMemoryImg* image)
{
    qoBusyCursor busy;
    // Checked against the same limits as scaling. A side of exactly 30000 and an area of exactly
    // 67108864, such as 8192 by 8192, still pass.
    const ilSize size = image ? image->getSize() : ilSize();
    // No image, or one beyond the engine's canvas limits, checked before
    // anything is copied.
    if (size.x <= 0 || size.y <= 0 || float(size.x) > kMaxSide || float(size.y) > kMaxSide ||
        double(size.x) * double(size.y) > double(kMaxArea)) {
        // A replay refuses without the dialog; the return value still tells the caller that
        // nothing was pasted.
        if (!isPlaying())
            qoAlertMessage::showMessageDialog(
                qoString::IString(), qoResourceManager::makeMeTheOne()->localizedString(kPasteRefused),
                qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK,
                qoString::IString());
        return false;
    }
    int x = 0, y = 0;
    getInsertedImageOffsets(image, x, y, true);
    sTempImage = new ilSmartImage(ilPixel(ilUChar, 4));
    sTempImage->copyTile3D(0, 0, 0, size.x, size.y, 1, image, 0, 0, 0, nullptr, 1);
    m_tempOffset = {float(x), float(y)};
    m_tempSize = {float(size.x), float(size.y)};
    // A set flag with index -1 means that the pixels wait in sTempImage and no layer exists yet.
    // liftIntoTempLayer gives the index its value, and switchToMyself gives up a paste still in
    // this state.
    m_tempLayer = true;
    m_tempLayerIndex = -1;
    m_pasteFromArgument = m_pasting = true;
    // The action that pasted returns first.  Without a main loop there is
    // no next turn: the caller switches.
    // A replay has the activation that followed recorded.
    if (QCoreApplication::instance() && !isPlaying())
        QTimer::singleShot(0, &TpTransformLayerTool::switchToMyself);
    return true;
}

void TpTransformLayerTool::onPaste(ilVQMemoryImg* image)
{
    // A replay pastes through its recorded action, so a second paste must not start from here.
    if (isPlaying())
        return;
    if (TpDevuroDocument* d = document())
        d->GetReadyToEdit();
    if (m_action) {
        m_action->paste(image);
    } else {
        // With no activation running, an action is made just for the paste and handed to the
        // playback manager, so that the paste is recorded like one made during a transform.
        auto action = std::make_unique<TpTransformLayerAction>(true);
        action->paste(image);
        qoPlaybackManager::instance()->addAction(action.release(), false);
    }
    // The pasted layer is the pane's one selected layer.
    TpPanesLink::theOne().needClearMultiSelectedStatus(true);
    TpToolNeighbours::theOne().updateLayerPane(false);
}

void TpTransformLayerTool::switchToMyself()
{
    // Runs a turn after the paste, so the manager and the tool are looked up afresh; either may
    // have gone in between.
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    if (!manager)
        return;
    manager->activateTool(kToolId);
    // A paste that no activation took up is given up: kept, it would land
    // in whatever the next activation transforms, another picture or frame.
    auto* tool = dynamic_cast<TpTransformLayerTool*>(manager->getTool(kToolId));
    if (tool && tool->m_tempLayer && tool->m_tempLayerIndex < 0 && !tool->m_started) {
        tool->mergeTempLayerIfNecessary(false);
        tool->m_pasteFromArgument = tool->m_pasting = false;
    }
}

// Returns false when the selection cannot be cut from the current layers, a group or text. Having
// nothing to lift is a success, and the tool then transforms whole layers.
bool TpTransformLayerTool::liftIntoTempLayer()
{
    m_selectionTile = ilTile(0, 0, 0, 0, 0, 1);
    if (m_tempLayer && m_tempLayerIndex >= 0)
        return true;
    MaskImageManager& keeper = *MaskImageManager::instance();
    // Brought up to date before hasSelection is asked, which would otherwise answer for a mask the
    // engine no longer has.
    syncSelectionMask(keeper);
    float opacity = 1;
    if (!m_tempLayer) {
        if (!keeper.hasSelection())
            return true;
        prepareSelectedLayers();
        bool group = false, text = false, active = false, locked = false, channelLocked = false;
        PSDBlendMode mode{};
        PaintCore.GetLayerProperties(PaintCore.GetCurrentLayer(-2), group, text, active, locked, channelLocked, mode,
                                     -2, true);
        bool anyText = false;
        for (int layer : m_selectedLayers)
            anyText = anyText || PaintCore.isTextLayer(layer, -2);
        m_selectedLayers.clear();
        if (group || anyText)
            return false;
        // The engine's mask is tried first. If it holds nothing, the temporary selection is
        // written into the engine and the cut is tried once more; if that fails too, the layer is
        // transformed whole.
        if (!cutSelection() && !(pushTemporarySelection(keeper) && cutSelection()))
            return true;
        // The lifted pixels take over the opacity of their layer, so they look the same while they
        // float; a paste keeps the full opacity of 1.
        opacity = PaintCore.GetLayerOpacity(PaintCore.GetCurrentLayer(-2), -2);
    }
    if (!sTempImage) {
        m_tempLayer = false;
        return true;
    }
    // Taken before the outline step lets the temporary mask go: a temporary
    // selection was never recorded, so its clearing is not either.
    const bool temporarySelection = keeper.isUsingTempMask();

    // The outline of what is lifted: the kept temporary selection's, a
    // rectangle around a paste, or the selection's own.
    m_boundary.clear();
    // Each outline owns its point array, so the points are copied value by value; clearing the
    // keeper's lists later leaves these untouched. A negative count is treated as an empty array.
    const auto copyOutlines = [this](const MaskImageManager::Outlines& from) {
        for (const MaskImageManager::Points2D& outline : from) {
            MaskImageManager::Points2D copy;
            copy.count = outline.count;
            copy.points.reset(new float[size_t(2 * std::max(0, outline.count))]);
            std::copy(outline.points.get(), outline.points.get() + 2 * copy.count, copy.points.get());
            m_boundary.push_back(std::move(copy));
        }
    };
    if (keeper.needKeepTempMask() && keeper.isUsingTempMask()) {
        copyOutlines(keeper.getTempMaskingBoundaryPoints());
    } else {
        clearCurrentBoundaryPoints();
        const auto copyBox = [this](float left, float bottom, float width, float height) {
            const float right = left + width, top = bottom + height;
            MaskImageManager::Points2D box;
            box.count = 4;
            // Four corners as x and y pairs, running around the box. Left 10, bottom 20, width 100
            // and height 50 give (10, 70), (110, 70), (110, 20) and (10, 20).
            box.points.reset(new float[8]{left, top, right, top, right, bottom, left, bottom});
            m_boundary.push_back(std::move(box));
        };
        if (m_selectionTile.isEmpty() || m_pasting)
            copyBox(m_tempOffset.x, m_tempOffset.y, m_tempSize.x, m_tempSize.y);
        else if (keeper.getMaskingBoundaryPoints().empty())
            // A selection lifted before the canvas traced its outline: its
            // box stands in, so that it still shows and can be copied.
            copyBox(float(m_selectionTile.x), float(m_selectionTile.y), float(m_selectionTile.nx),
                    float(m_selectionTile.ny));
        else
            copyOutlines(keeper.getMaskingBoundaryPoints());
    }
    // Cleared after the outline and the mask have been copied, and before the snapshot is taken,
    // so the clearing of a recorded selection is a step of its own ahead of the lift.
    if (!m_selectionTile.isEmpty())
        clearSelection(keeper, temporarySelection);

    // From here the whole lift is one whole-stack undo step.
    if (TpDevuroDocument* d = document())
        m_snapshot = d->MakeLayerStackSnapshot(-2);
    // Engine records stay off from here until mergeTempLayerIfNecessary restores the saved
    // setting. The cut, the insertion and the merge would otherwise add steps of their own beside
    // the snapshot's.
    if (PaintCore.UndoEnable()) {
        m_savedUndoSuspension = PaintCore.SuspendUndo(true);
        m_undoSuspended = true;
    }
    m_liftedLayer = nullptr;
    if (sSelectionCopy) {
        // The handle is taken while the source layer is still the current one; after the insertion
        // the temporary layer takes that place. A cancel uses it to put sCutAwayImage back.
        m_liftedLayer = PaintCore.GetLayerHandle(-2, -2, true);
        int x = 0, y = 0;
        WarpEngine::clearLayerImageByMask(sSelectionCopy, sCutAwayImage, x, y);
    }
    m_tempLayerIndex = -1;
    void* handle = WarpEngine::insertTempLayer(sTempImage.get(), int(m_tempOffset.x), int(m_tempOffset.y), opacity,
                                               m_tempLayerIndex);
    sTempImage = nullptr;
    sSelectionCopy = nullptr;
    if (handle && m_pasting && m_intoNewLayer) {
        // From now on an ordinary layer of its own.
        PaintCore.SetLayerBlendMode(PSDBlendMode(0), handle, -2);
        // Without the flag the layer is no longer a temporary one. mergeTempLayerIfNecessary tests
        // the same two members and leaves such a paste unmerged.
        PaintCore.SetLayerFlags(PaintCore.GetLayerFlags(handle, -2) & ~WarpEngine::kTempLayerFlag, handle, -2);
        TpPanesLink::theOne().nameNewLayer(m_tempLayerIndex);
    }
    // The outline is the selection's while the pixels float: Copy and Cut
    // see it from the lift on, not only once the canvas has drawn it.
    m_boundaryDirty = true;
    getBoundaryPoints();
    // No layer came out of the insertion, so the temporary state and the undo suspension set above
    // are given back at once.
    if (!handle)
        mergeTempLayerIfNecessary(false);
    // Emptied because the insertion changed the stack; the next read then finds the temporary
    // layer.
    m_selectedLayers.clear();
    return true;
}

void TpTransformLayerTool::syncSelectionMask(MaskImageManager& keeper)
{
    // The keeper follows the engine's mask, which an undo step or a
    // selection edit changed.
    TpSelectionMaskTransfer::pullIfNeeded(keeper);
}

bool TpTransformLayerTool::cutSelection()
{
    ilImage* engineMask = PaintCore.GetSelMaskImage(-2);
    int x = 0, y = 0;
    ilSmartImage* layerImage = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2);
    // A mask without stored content is no selection, as for the engine.
    if (!engineMask || !layerImage || LayerImages::bounds(engineMask).isEmpty())
        return false;
    // The engine stores what is protected; the selected pixels are its
    // complement, over the canvas.
    int maskX = 0, maskY = 0, cx = 0, cy = 0, cw = 0, ch = 0;
    PaintCore.GetSelMaskOffset(maskX, maskY, -2);
    PaintCore.GetCanvasBounds(cx, cy, cw, ch, -2);
    // The canvas in the mask's own coordinates: with the mask's origin at 100, a canvas starting
    // at 0 starts at -100 here. The tile found in these coordinates is shifted back before it is
    // used on the layer.
    const ilTile canvas(cx - maskX, cy - maskY, 0, cw, ch, 1);
    const qo::Reference<ilSmartImage> coverage = LayerSelectionCoverage::coverageImage(engineMask, canvas);
    if (!coverage)
        return false;
    const ilPixel& fill = coverage->getFill();
    // A fill other than zero means that the area without stored content is selected too, so the
    // selection reaches over the whole canvas. Otherwise the stored bounds within the canvas are
    // enough.
    const bool beyondStored = !fill.isEmpty() && fill.getData()[0] != 0;
    ilTile tile = beyondStored ? canvas : ilTile(coverage->getBounds(), canvas);
    if (tile.isEmpty())
        return false;
    tile.x += maskX;
    tile.y += maskY;
    // Set after the last way out that fails, because a tile that is not empty tells the rest of
    // the tool that a selection was lifted.
    m_selectionTile = tile;
    // The engine's own form, which the cut puts in place of its mask.
    sSelectionCopy = new ilSmartImage(engineMask, 0, 0, 0, -1);
    // The layer's pixels over the selection's bounds, then one masked
    // Replace blend that empties what the mask protects, its soft edges
    // weighted.  Blending the pixels in through the coverage instead would
    // lose a step of every channel where the coverage is full.
    sTempImage = new ilSmartImage(ilPixel(ilUChar, 4));
    // The layer's image has its own origin, so the source position is the tile less that origin;
    // the target keeps layer stack coordinates.
    sTempImage->copyTile3D(tile.x, tile.y, 0, tile.nx, tile.ny, 1, layerImage, tile.x - x, tile.y - y, 0, nullptr, 1);
    const std::shared_ptr<npc::GenericBlender> blender = npc::createGenericBlender(npc::eBlendReplace);
    blender->setOutputImage(qo::Reference<ilImage>(sTempImage.get()), 0, 0);
    blender->setInputImage(qo::Reference<ilImage>(new ilSmartImage(ilPixel(ilUChar, 4))), 0, 0, false);
    blender->setMaskImage(qo::Reference<ilImage>(engineMask), maskX, maskY, false);
    blender->blend(m_selectionTile);
    sTempImage->SetBounds_(m_selectionTile, 1);
    m_tempSize = {float(m_selectionTile.nx), float(m_selectionTile.ny)};
    // Zero, because the pixels already sit at their layer stack position inside the image. A paste
    // starts at 0, 0 instead and needs its offset.
    m_tempOffset = {};
    m_tempLayer = true;
    return true;
}

bool TpTransformLayerTool::pushTemporarySelection(MaskImageManager& keeper)
{
    const qo::Reference<ilSmartImage> temporary = keeper.getTempMaskingImage();
    if (!temporary)
        return false;
    int cx = 0, cy = 0, cw = 0, ch = 0, maskX = 0, maskY = 0;
    PaintCore.GetCanvasBounds(cx, cy, cw, ch, -2);
    if (cw <= 0 || ch <= 0)
        return false;
    // The engine's form protects what the outline leaves out.
    std::vector<std::uint8_t> bytes(size_t(cw) * size_t(ch), 0);
    temporary->getSubTile3D(cx, cy, 0, cw, ch, 1, bytes.data(), cx, cy, 0, cw, ch, 1, nullptr);
    // Turns coverage into protection: a fully selected 255 becomes 0, and a soft edge of 64
    // becomes 191.
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(255 - b);
    const bool suspended = PaintCore.SuspendUndo(true);
    PaintCore.LassoSelection(nullptr, 0, -2);
    PaintCore.GetSelMaskOffset(maskX, maskY, -2);
    // The fill for all that is not stored, so that the area outside the canvas rectangle counts as
    // protected and not as selected.
    const std::uint8_t protectedValue = 255;
    const qo::Reference<ilSmartImage> engineForm(new ilSmartImage(ilPixel(ilUChar, 1, &protectedValue)));
    engineForm->setSubTile3D(cx - maskX, cy - maskY, 0, cw, ch, 1, bytes.data(), cx - maskX, cy - maskY, 0, cw, ch, 1,
                             nullptr);
    PaintCore.ReplaceLayerImage(engineForm.get(), PaintCore.GetSelectionMaskHandle(-2), -2, false, false);
    PaintCore.MakeMaskComposite(-2);
    // Back to the setting found on entry and not simply on, since the caller may have had undo
    // suspended already.
    PaintCore.SuspendUndo(suspended);
    // liftIntoTempLayer reads this flag next and clears the pushed selection without a record,
    // just as it was made.
    keeper.setUsingTempMask(true);
    return true;
}

void TpTransformLayerTool::clearSelection(MaskImageManager& keeper, bool temporary)
{
    qoUndo::Group* group = nullptr;
    if (!temporary) {
        if (qoUndo::Manager* manager = qoUndo::getInstalledManager())
            group = manager->newGroup(kClearMaskGroupName, false, false);
        // Paint commands made during the clearing are collected in this group. The end of the
        // method sets it back to null, so that later commands do not land in it.
        TpPaintCoreCommand::setUndoGroupNoUpdate(group);
    }
    TpSelectToolLink& select = TpSelectToolLink::forTool(TpSelectToolLink::kSelectNew);
    if (select.hasSelectTool()) {
        // A temporary selection was pushed unrecorded and goes unrecorded.
        std::optional<TpSelectionMaskTransfer::EngineUndoSuspended> quiet;
        // The guard lives to the end of this block and so covers clearMaskImg; for a recorded
        // selection it stays empty and suspends nothing.
        if (temporary)
            quiet.emplace();
        select.clearMaskImg(group);
    } else {
        // Stand-in until the mask-based selection tool exists (the
        // selection tools' issue removes it): the engine's mask is emptied
        // here, as that tool's clear does; a temporary selection, pushed
        // unrecorded, goes unrecorded.
        const bool suspended = temporary ? PaintCore.SuspendUndo(true) : false;
        PaintCore.ClearSelectionMask(-2);
        if (temporary)
            PaintCore.SuspendUndo(suspended);
        // The engine's mask was changed directly, so the keeper is told to fetch it again before
        // it answers for a selection.
        keeper.setNeedSyncMaskImageFromPaintCore(true);
    }
    if (!temporary)
        TpPaintCoreCommand::setUndoGroupNoUpdate(nullptr);
}

void TpTransformLayerTool::mergeTempLayerIfNecessary(bool keep)
{
    if (!m_tempLayer)
        return;
    const bool inserted = m_tempLayerIndex >= 0;
    if (inserted) {
        if (!keep) {
            // Relies on the temporary layer being the current one, as prepareSelectedLayers does.
            PaintCore.DeleteCurrentLayer(-2);
            // The cut pixels go back: the layer is exactly as before.
            if (!m_pasting && m_liftedLayer && sCutAwayImage)
                PaintCore.ReplaceLayerImage(sCutAwayImage.get(), m_liftedLayer, -2, false, false);
        } else if (!(m_pasting && m_intoNewLayer)) {
            WarpEngine::mergeTempLayer(true);
        }
    }
    sTempImage = nullptr;
    sSelectionCopy = nullptr;
    sCutAwayImage = nullptr;
    m_liftedLayer = nullptr;
    // Ended before the snapshot is filed, so that the step is recorded under the setting the lift
    // found.
    if (m_undoSuspended) {
        PaintCore.SuspendUndo(m_savedUndoSuspension);
        m_undoSuspended = false;
    }
    if (m_snapshot >= 0) {
        // A lifted selection is one step, kept or not.  A paste given up
        // changed nothing and leaves none: the stack the snapshot holds comes
        // back, for the records made before it name that stack, not its copy.
        const bool record = inserted && (keep || !m_pasting);
        if (!record)
            PaintCore.RestoreLayerStackSnapshot(m_snapshot, -2);
        else if (!PaintCore.AddLayerStackUndo(m_snapshot))
            PaintCore.DeleteLayerStack(m_snapshot);
        // Restored, filed or deleted, the snapshot has been used up in each case; clearing the
        // number keeps clearUp from touching it again.
        m_snapshot = -1;
    }
    m_tempLayer = false;
    m_tempLayerIndex = -1;
    // A layer has gone or become part of another, so the stored indices may name other layers now.
    m_selectedLayers.clear();
    redrawCanvas();
}

void TpTransformLayerTool::getInsertedImageOffsets(ilVQMemoryImg* image, int& x, int& y, bool centreInView)
{
    // A copy of pixels copied here lands where they came from.
    if (TpToolNeighbours::theOne().copiedImageOffset(image, x, y))
        return;
    getCentredImageOffsets(image, x, y, centreInView);
}

void TpTransformLayerTool::getCentredImageOffsets(ilVQMemoryImg* image, int& x, int& y, bool centreInView)
{
    const ilSize size = image->getSize();
    const int w = size.x, h = size.y;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    PaintCore.GetCanvasBounds(cx, cy, cw, ch, -2);
    LayerStackTransform view;
    if (const LayerStackTransform* t = PaintCore.GetLayerStackTransform(-2))
        view = *t;
    int vw = 0, vh = 0;
    if (TpRazereVivaController* c = controller()) {
        vw = c->widthInPixel();
        vh = c->heightInPixel();
    }
    int lx = 0, ly = 0;
    PaintCore.GetLayerStackOffset(lx, ly, -2);
    const float tx = view.m_offsetX, ty = view.m_offsetY;
    const int scw = int(std::ceil(float(cw) * view.m_scaleX)), sch = int(std::ceil(float(ch) * view.m_scaleY));
    const int siw = int(std::ceil(float(w) * view.m_scaleX)), sih = int(std::ceil(float(h) * view.m_scaleY));
    // How far the canvas starts outside the view, in view pixels: an offset of -50 gives 50, and a
    // positive one gives 0.
    const int ox = int(tx) < 0 ? -int(tx) : 0, oy = int(ty) < 0 ? -int(ty) : 0;
    // Length of the canvas side to centre in, in view pixels. At an offset of 100, a side of 500
    // in a view of 1000 leaves 400; at -50, a side of 2000 leaves 950.
    const auto span = [](float t, int scaled, int viewSide, int o) {
        if (t >= 0)
            return int(std::min(float(viewSide), float(scaled) - t));
        return scaled + o <= viewSide ? scaled : viewSide - o;
    };
    const int spanW = span(tx, scw, vw, ox), spanH = span(ty, sch, vh, oy);
    const bool centred = vw >= ox && vh >= oy && centreInView;
    // Centring in the view is for images smaller than the canvas as it is shown. Each axis decides
    // for itself, so a wide, low image can be centred in the canvas across and in the view along
    // the height.
    if (centred && siw < scw) {
        float sx = std::max(0.0f, float(spanW - siw) * 0.5f + float(ox)), sy = 0;
        PaintCore.ScreenToLayerStackCoords(sx, sy, -2);
        x = int(std::floor(sx));
        // Keeps the image inside the canvas: with a width of 300, a canvas of 1000 and no stack
        // offset, a position of 800 becomes 700.
        if (x < -lx)
            x = -lx;
        else if (x + w + lx > cw)
            x = cw - w - lx;
    } else {
        // Centred on the canvas itself. An image of 1400 on a canvas of 1000 gets -200 and
        // overhangs both sides equally.
        x = (cw - w) / 2 - lx;
    }
    if (centred && sih < sch) {
        float sx = 0, sy = std::max(0.0f, float(spanH - sih) * 0.5f + float(oy));
        PaintCore.ScreenToLayerStackCoords(sx, sy, -2);
        y = int(std::floor(sy));
        if (y < -ly)
            y = -ly;
        else if (y + h + ly > ch)
            y = ch - h - ly;
    } else {
        y = (ch - h) / 2 - ly;
    }
}

// ---- clear, outline and text layers ------------------------------------------------------

void TpTransformLayerTool::onClear()
{
    // The lift suspended the engine's undo: the whole change is the lift's
    // one step.
    PaintCore.ClearCurrentLayer(-2);
    // Marks the emptied layer as a change worth keeping; otherwise commit could treat the
    // activation as unused and bring the pixels back.
    m_touched = true;
    commit();
    MaskImageManager::instance()->clearTempMaskingImage();
}

void TpTransformLayerTool::clearCurrentBoundaryPoints()
{
    MaskImageManager& keeper = *MaskImageManager::instance();
    // A temporary selection that has to outlive the tool keeps both its outline and its flag.
    if (keeper.needKeepTempMask())
        return;
    keeper.clearTempMaskingBoundaryPoints();
    keeper.setUsingTempMask(false);
}

MaskImageManager::Outlines& TpTransformLayerTool::getBoundaryPoints()
{
    MaskImageManager::Outlines& outlines = MaskImageManager::instance()->getTempMaskingBoundaryPoints();
    // The mapped outlines stay valid until updateProxy or a lift marks them dirty, so repeated
    // calls return the same list without any work.
    if (!m_boundaryDirty)
        return outlines;
    m_boundaryDirty = false;
    outlines.clear();
    const LayerStackTransform t = m_currentMatrix.asLayerStackTransform();
    const Point move{m_accumulatedTranslation.x + m_currentTranslation.x,
                     m_accumulatedTranslation.y + m_currentTranslation.y};
    const bool scaled = std::fabs(t.m_scaleX - 1) > 1e-6f || std::fabs(t.m_scaleY - 1) > 1e-6f;
    const double theta = double(t.m_angle) * kPi / 180.0;
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    for (const MaskImageManager::Points2D& outline : m_boundary) {
        MaskImageManager::Points2D mapped;
        mapped.count = outline.count;
        mapped.points.reset(new float[size_t(2 * std::max(0, outline.count))]);
        for (int i = 0; i < outline.count; ++i) {
            // Each point is taken relative to the pivot, scaled, turned and moved back. With the
            // pivot at (100, 100), scale 2 and 90 degrees, the point (150, 100) becomes (50, 0),
            // then (100, 0), then (0, 100) and ends at (100, 200). m_boundary itself is not
            // changed, so mappings do not add up.
            float u = outline.points[2 * i] - m_pivot.x, v = outline.points[2 * i + 1] - m_pivot.y;
            if (scaled) {
                u *= t.m_scaleX;
                v *= t.m_scaleY;
            }
            if (theta != 0) {
                const float ru = c * u - s * v, rv = c * v + s * u;
                u = ru;
                v = rv;
            }
            mapped.points[2 * i] = move.x + m_pivot.x + u;
            mapped.points[2 * i + 1] = move.y + m_pivot.y + v;
        }
        outlines.push_back(std::move(mapped));
    }
    return outlines;
}

qo::Reference<ilImage> TpTransformLayerTool::getTempLayerImage(int* x, int* y)
{
    LayerStackTransform t = m_committedMatrix.asLayerStackTransform();
    t.m_offsetX += m_accumulatedTranslation.x + m_currentTranslation.x;
    t.m_offsetY += m_accumulatedTranslation.y + m_currentTranslation.y;
    // Chosen from the horizontal scale alone: 0.4 takes the minify value 3, 2.0 the magnify value
    // 2, and scales from 0.5 up to just below 2 leave both at 1.
    const FilterMethod minify = t.m_scaleX < 0.5f ? 3 : 1, magnify = t.m_scaleX >= 2.0f ? 2 : 1;
    return PaintCore.GetLayerXformImage(PaintCore.GetCurrentLayer(-2), t, minify, magnify, -2, true, x, y);
}

void TpTransformLayerTool::updateText()
{
    const int layer = singleTextLayer();
    void* handle = PaintCore.GetLayerHandle(layer, -2, true);
    const LayerTextObj* object = PaintCore.GetLayerTextObject(handle, -2);
    if (!object)
        return;
    m_newText = new LayerTextObj(*object);
    // Scale, rotation and pivot are set as totals from the start of the drag. The object on the
    // layer already carries the previous movement, so multiplying onto its own values would
    // compound them.
    m_newText->setScales(m_currentScale.x * m_accumulatedScale.x, m_currentScale.y * m_accumulatedScale.y);
    m_newText->setRotation(float(double(m_currentRotation + m_accumulatedRotation) * kPi / 180.0));
    m_newText->setPivot(Point{m_textPivotAtStart.x + m_textMove.x, m_textPivotAtStart.y + m_textMove.y});
    PaintCore.SetLayerTextObject(m_newText.get(), handle, -2);
    // Reads the text object from the layer, so it must come after the new one is set; the
    // rendering then uses both.
    updateTextLayerOffset(layer);
    TpTextRenderLink::theOne().RenderText(handle);
}

void TpTransformLayerTool::updateTextLayerOffset(int layerIndex)
{
    const LayerTextObj* object = PaintCore.GetLayerTextObject(PaintCore.GetLayerHandle(layerIndex, -2, true), -2);
    if (!object)
        return;
    const Point pivot = object->getPivot();
    float w = 0, h = 0, sx = 1, sy = 1;
    object->getSize(w, h);
    object->getScales(sx, sy);
    Point corner{}, extent{};
    TpDrawImage::getTargetSizeAndOffset(Point{0, 0}, Point{w, h}, Point{sx, sy}, object->getRotation(),
                                        Point{w / 2, h / 2}, corner, extent);
    // The pivot is the centre of the text, so the layer starts half a size before it, corrected by
    // the corner of the turned and scaled box. Pivot 200, width 100 and corner -10 give 140.
    PaintCore.SetCurrentLayerOffset(LayerStackTransform(), pivot.x - w / 2 + corner.x, pivot.y - h / 2 + corner.y,
                                    layerIndex, -2, false, true);
}

void TpTransformLayerTool::mergeTextLayerForFlipbook()
{
    const TpDevuroDocument* d = document();
    if (!d || !d->isAnimDocument())
        return;
    if (m_selectedLayers.empty())
        prepareSelectedLayers();
    const int text = singleTextLayer();
    if (text < 0)
        return;
    void* handle = PaintCore.GetLayerHandle(text, -2, true);
    // The same condition as in commit. It is worked out here because the merge happens before
    // onFinish takes its own decision.
    const bool kept = (m_commitOnExit && m_touched) || m_pasteFromArgument || m_pasting;
    // A cancelled edit has to be put back before the merge: afterwards the text is pixels in the
    // layer below and its object can no longer be restored.
    if (!kept && m_undoGroup && m_undoGroup->getNumCommands() > 0)
        if (auto* first = dynamic_cast<TpTransformTextCommand*>(m_undoGroup->getCommand(0))) {
            PaintCore.SetLayerTextObject(first->getOldTextObject().get(), handle, -2);
            updateTextLayerOffset(text);
            TpTextRenderLink::theOne().RenderText(handle);
        }
    if (m_snapshot < 0) {
        TpToolNeighbours::theOne().removeTextLayerAndMergeBelow();
    } else {
        // The group goes here, and the pane with it is unblocked, because endProxy will find no
        // group afterwards and skip that step.
        if (m_undoGroup) {
            m_undoGroup->removeCommands(0, m_undoGroup->getNumCommands());
            delete m_undoGroup;
            m_undoGroup = nullptr;
            TpToolNeighbours::theOne().setLayerPaneUpdatesBlocked(false, true);
        }
        // The merge is made unrecorded, since the snapshot filed below already covers it as one
        // step.
        const bool suspended = PaintCore.SuspendUndo(true);
        PaintCore.MergeLayerWithBelow(handle);
        PaintCore.SuspendUndo(suspended);
        if (!PaintCore.AddLayerStackUndo(m_snapshot))
            PaintCore.DeleteLayerStack(m_snapshot);
        m_snapshot = -1;
        TpToolNeighbours::theOne().updateLayerPane(false);
    }
    // The text layer no longer exists, so the list is emptied and later steps read the selection
    // anew.
    m_selectedLayers.clear();
}
