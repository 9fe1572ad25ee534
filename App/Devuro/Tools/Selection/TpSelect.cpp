/*
 * Carries a selection from the first pen point to its commit. Pen events are queued and handed to
 * the recorded action, while onDown(), onDrag() and onUp() move the state from drawing to a
 * marquee or to floating pixels, with gestures in between. Floating pixels live on a temporary
 * layer shown through the engine's proxy, until performBakeDown() merges them or restores the
 * saved layer. Edits run between newUndoOp() and finishUndoOp(), and the steps made in between
 * join that group.
 */
#include "TpSelect.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "ProxyParameters.h"
#include "MaskImage.h"
#include "MaskImageManager.h"
#include "TpBlockLayerEditorUpdateCommand.h"
#include "TpBlockRedrawCommand.h"
#include "TpClipboard.h"
#include "TpCoords.h"
#include "TpCopiedImageInfoManager.h"
#include "TpCropCommand.h"
#include "TpDevuroToolManager.h"
#include "TpEditPucks.h"
#include "TpEngineTimers.h"
#include "TpEnterProxyCommand.h"
#include "TpLassoSelect.h"
#include "TpLayerTransparencyCommand.h"
#include "TpLSVBase.h"
#include "TpOperateMaskImgCommand.h"
#include "TpPaintCoreCommand.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpRectCrop.h"
#include "TpRectSelect.h"
#include "TpRenderer.h"
#include "TpSelectActionBase.h"
#include "TpSelectCommand.h"
#include "TpSelectImageCommands.h"
#include "TpSelectionSupport.h"
#include "TpToolNeighbours.h"
#include "TpTransformLayerTool.h"
#include "TpXFormSelection.h"
#include "TpXFormSelectionCommand.h"
#include "ilPixel.h"
#include "ilVQMemoryImg.h"
#include "qoBusyCursor.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

using namespace TpSelectionSupport;

namespace {

TpRazereVivaController* controller() { return view(); }

constexpr int kArrowCursor = 25;
constexpr int kLockedCursor = 33;
// insertImage() marks its layer with this flag and performBakeDown() looks for it, so an ordinary
// current layer is neither merged nor deleted.
constexpr std::uint32_t kTempLayerFlag = 0x200;
// A selection whose screen box holds no more pixels than this is dropped.
constexpr float kSmallestArea = 64;

void stackOffset(float& x, float& y)
{
    int ox = 0, oy = 0;
    PaintCore.GetLayerStackOffset(ox, oy, -2);
    x = float(ox);
    y = float(oy);
}

float zoom()
{
    const LayerStackTransform* view = PaintCore.GetLayerStackTransform(-2);
    return view ? view->m_scaleX : 1.0f;
}

void apply(const TpXFormMatrix& m, float& x, float& y)
{
    // Both results are computed before x is overwritten, as the second needs the old x. With a and
    // d 2, b and c 0, tx 5 and ty 0, the point (3, 4) becomes (11, 8).
    const float mx = m.a * x + m.b * y + m.tx, my = m.c * x + m.d * y + m.ty;
    x = mx;
    y = my;
}

// The opacity of one layer of the current stack as a step of the group.
void setOpacity(qoUndo::Group* group, int layer, float opacity)
{
    qo::vector<float> old;
    old.push_back(PaintCore.GetLayerOpacity(layer, -2));
    qo::vector<int> layers;
    layers.push_back(layer);
    // Without a group, or when the command is refused, the opacity is set directly, so the caller
    // gets the change either way.
    if (!group || !TpLayerTransparencyCommand::performCommand(opacity, old, layers, group, false))
        PaintCore.SetLayerOpacity(opacity, layer, -2);
}

// The index of the layer of the current stack with the handle; -1 none.
int layerIndex(void* handle)
{
    const int count = PaintCore.GetLayerCount(-2, true);
    for (int i = 0; i <= count; ++i)
        if (PaintCore.GetLayerHandle(i, -2, true) == handle)
            return i;
    return -1;
}

void blockRedrawStep(qoUndo::Group* group, bool block)
{
    // The two flags are opposite, so a pair of steps, true first and false last, also encloses the
    // steps between them when an undo runs them backwards.
    if (group)
        (new TpBlockRedrawCommand(group, block ? "blockRedrawOnRedo" : "blockRedrawOnUndo", block, !block))
            ->commandDoIt();
}

} // namespace

// The pucks get a function that reads the flag through this object when called, so they see its
// current value; as members they go with the tool.
TpSelect::TpSelect(TpDevuroToolManager* manager)
    : TpTool(manager, true),
      m_transformPuck(std::make_unique<TpTransformPuck>([this] { return m_overToolRing; })),
      m_selectionPuck(std::make_unique<TpSelectionPuck>([this] { return m_overToolRing; }))
{
}

TpSelect::~TpSelect()
{
    // The timer holds a raw pointer to this object, so it must be stopped before the object goes.
    stopAnts();
}

// ---- lifecycle ----------------------------------------------------------------------

void TpSelect::connectSignals(bool connect)
{
    TpDevuroToolManager* manager = devuroToolManager();
    // Asking for the state already in force does nothing, so init() followed by resume() does not
    // connect the handlers twice.
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpSelect>;
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpSelect::onPenMoveInAir), m_signalClient);
        manager->sigPenOverZavedu.addCallback(new Handler(this, &TpSelect::onPenOverZavedu), m_signalClient);
        manager->sigPenDown.addCallback(new Handler(this, &TpSelect::onPenDown), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpSelect::onPenDrag), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpSelect::onPenUp), m_signalClient);
    } else {
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenMoveInAir, &manager->sigPenOverZavedu, &manager->sigPenDown, &manager->sigPenDrag,
                 &manager->sigPenUp})
            signal->disconnectInstance(this);
    }
    setHookedUpSignals(connect);
    connectEventCompressHelperSignals(connect);
}

bool TpSelect::init()
{
    connectSignals(true);
    m_undoGroup = nullptr;
    // An action left from before is kept and continued; exit() empties the pointer, so the next
    // start after it makes a new one.
    if (!m_action) {
        m_action.reset(createAction());
        m_action->begin(0, 0);
    }
    setToolIndicator();
    activeToolPaletteIcon(true);
    DoCursor(0, 0);
    m_pivotSet = false;
    // Derived tools that want a finished outline to stay a marquee must turn this off after
    // calling this method.
    m_liftMode = true;
    return true;
}

bool TpSelect::exit()
{
    connectSignals(false);
    if (m_action) {
        m_action->finish(0, 0);
        // Ownership passes to the playback manager here, after finish() has closed the action.
        qoPlaybackManager::instance()->addAction(m_action.release(), false);
    }
    // Cleared first, because reset() returns without doing anything while the flag is set.
    m_keepSelection = false;
    reset();
    if (isActiveFlagSet())
        setInActive();
    activeToolPaletteIcon(false);
    return true;
}

void TpSelect::pause()
{
    // Signals, palette icon and puck are all that change here: state, outline and floating pixels
    // stay, so resume() can carry on with them.
    connectSignals(false);
    activeToolPaletteIcon(false);
    if (m_state == kMarquee && m_selectionPuck->isActive())
        m_selectionPuck->deactivate();
    if (m_state == kFloating && m_transformPuck->isActive())
        m_transformPuck->deactivate();
}

void TpSelect::resume()
{
    connectSignals(true);
    activeToolPaletteIcon(true);
    setToolIndicator();
}

void TpSelect::onStart()
{
    m_pivotSet = false;
    m_overToolRing = false;
    PaintCore.ResetPointSmoother();
}

void TpSelect::onEnd()
{
    m_pivotSet = false;
    if (m_state == kFloating || m_state == kFloatingGesture) {
        // Ending the tool commits in a step of its own, so that the undo
        // takes back the commit and the selection's state together.
        const bool own = !m_undoGroup;
        if (own)
            newUndoOp("Commit");
        performBakeDown();
        if (own)
            finishUndoOp();
    }
    if (m_state == kMarquee || m_state == kMarqueeGesture)
        performEndUpdation();
    reset();
}

void TpSelect::BakeDown(bool commit)
{
    // performBakeDown() reads this flag to choose between merging and restoring. The old value
    // comes back afterwards, so the choice holds for this one call.
    const bool was = m_commitOnExit;
    m_commitOnExit = commit;
    m_pivotSet = false;
    {
        qoBusyCursor busy;
        if (m_action)
            m_action->bakeDown();
    }
    m_commitOnExit = was;
}

void TpSelect::reset()
{
    // changeMode() sets this flag to run the usual ending code and still keep the outline and
    // region for the next mode.
    if (m_keepSelection)
        return;
    stopAnts();
    m_region = ilTile(0, 0, 0, 0, 0, 1);
    m_originX = m_originY = 0;
    // The matrices and the saved mask and layer images are not touched here; finishBakeDown()
    // clears those. performBakeDown() depends on this, as it still reads them after calling
    // reset().
    m_state = kNone;
    m_count = 0;
    m_pivotSet = false;
}

// ---- pen input ----------------------------------------------------------------------

void TpSelect::onPenDown(const TpPenEvent& event)
{
    // A second down while the pen is active is dropped, and onPenUp() drops an up without a down,
    // so the two stay paired.
    if (!isActiveFlagSet())
        deferPenDown(event);
}

void TpSelect::onPenUp(const TpPenEvent& event)
{
    if (isActiveFlagSet())
        deferPenUp(event);
}

void TpSelect::onPenDrag(const TpPenEvent& event) { deferPenDrag(event); }

void TpSelect::onPenMoveInAir(const TpPenEvent& event)
{
    m_overToolRing = false;
    if (m_action)
        m_action->drag(event);
    DoCursor(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
}

void TpSelect::onPenOverZavedu(const TpPenEvent& event)
{
    m_overToolRing = true;
    if (m_action)
        m_action->drag(event);
    setCursor(kArrowCursor);
}

void TpSelect::onHandleDeferPenDown(const TpPenEvent& event)
{
    // Tested again because the flag may have changed between the queuing in onPenDown() and this
    // call.
    if (isActiveFlagSet())
        return;
    setActive();
    if (m_action)
        m_action->down(event);
}

void TpSelect::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (TpRazereVivaController* view = controller())
        view->cullDragMessages();
    if (isActiveFlagSet() && m_action)
        m_action->drag(event);
    DoCursor(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
}

void TpSelect::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (!isActiveFlagSet())
        return;
    // The action gets the up while the tool still counts as active; the flag is cleared after it.
    if (m_action)
        m_action->up(event);
    setInActive();
}

bool TpSelect::acceptPoint() const
{
    bool* ancestors = nullptr;
    // Drawing, gestures and onClear() all depend on this test: the current layer must be active,
    // unlocked and not a text layer.
    return PaintCore.isLayerActive(-2, -2, ancestors) && !PaintCore.isLayerLocked(-2, -2) &&
           !PaintCore.isTextLayer(-2, -2);
}

void TpSelect::onDown(float x, float y)
{
    // A recording is outside input: a point that is not a number is no step.
    if (!std::isfinite(x) || !std::isfinite(y) || !acceptPoint())
        return;
    // Comes before newUndoOp(), since changeMode() opens a group of its own when there is a
    // selection.
    if (pointInButton(x, y)) {
        changeMode(x, y);
        return;
    }
    float lx = x, ly = y;
    TpCoords::convertToLayerStackCoords(lx, ly);
    // The group stays open when this method returns. onUp() closes it in whichever state the pen
    // comes up.
    newUndoOp("Drag");
    if (m_state == kMarquee || m_state == kFloating) {
        TpPuck& puck = statePuck();
        const bool shown = puck.isActive();
        // Without a visible puck the pen down counts as the close area: the selection is ended
        // and, further down, a new outline begins at the same point.
        const int area = shown ? puck.highlightArea() : TpPuck::kCloseTabArea;
        if (shown) {
            puck.deactivate();
            m_gesture.reset();
        }
        // Area 0 (the pen over the tool ring) makes no gesture and keeps the
        // selection as it is.
        if (shown && area == TpPuck::kNoArea)
            return;
        if (area == TpPuck::kCloseTabArea) {
            endSelectionForEdit();
        } else if (m_state == kMarquee) {
            m_gesture = marqueeGesture(area);
            m_state = kMarqueeGesture;
        } else {
            m_gesture = floatingGesture(area);
            m_state = kFloatingGesture;
        }
    }
    if (m_gesture) {
        // The pivot is set before OnDown(), so the gesture starts with it in place.
        m_gesture->setPivot();
        DoCursor(x, y);
        m_gesture->OnDown(x, y);
        m_lastDragX = x;
        m_lastDragY = y;
        return;
    }
    if (m_state != kDrawing) {
        beginSelection(lx, ly, x, y);
        return;
    }
    // A second pen down while drawing: the up of the first was lost.
    reset();
    redrawAll();
}

std::unique_ptr<TpXFormSelection> TpSelect::marqueeGesture(int area)
{
    switch (area) {
    case TpSelectionPuck::kScaleArea:
        // After a resize, a uniform scale starts from fresh matrices rather than from those the
        // earlier gestures left behind.
        if (m_lastWasResize) {
            m_xform.identity();
            m_xformInverse.identity();
        }
        return std::make_unique<TpXFormScaleSelection>(this, TpXFormSelection::kUniformScale);
    case TpSelectionPuck::kMoveArea: return std::make_unique<TpXFormMoveSelection>(this);
    // Top and bottom cross between the puck's areas and the gesture's kinds, while left and right
    // match. Keep the pairs as they are when adding an area.
    case TpSelectionPuck::kResizeTopArea:
        return std::make_unique<TpXFormResizeSelection>(this, TpXFormSelection::kResizeBottom);
    case TpSelectionPuck::kResizeRightArea:
        return std::make_unique<TpXFormResizeSelection>(this, TpXFormSelection::kResizeRight);
    case TpSelectionPuck::kResizeBottomArea:
        return std::make_unique<TpXFormResizeSelection>(this, TpXFormSelection::kResizeTop);
    default: return std::make_unique<TpXFormResizeSelection>(this, TpXFormSelection::kResizeLeft);
    }
}

std::unique_ptr<TpXFormSelection> TpSelect::floatingGesture(int area)
{
    switch (area) {
    case TpTransformPuck::kScaleArea:
        return std::make_unique<TpXFormScaleSelection>(this, TpXFormSelection::kUniformScale);
    case TpTransformPuck::kRotateArea: return std::make_unique<TpXFormRotateSelection>(this);
    case TpTransformPuck::kMoveArea: return std::make_unique<TpXFormMoveSelection>(this);
    default: return std::make_unique<TpXFormScaleSelection>(this, TpXFormSelection::kAxisScale);
    }
}

TpPuck& TpSelect::statePuck()
{
    if (m_state == kFloating || m_state == kFloatingGesture)
        return *m_transformPuck;
    return *m_selectionPuck;
}

void TpSelect::beginSelection(float lx, float ly, float x, float y)
{
    clipCoords(lx, ly);
    m_originX = lx;
    m_originY = ly;
    // The corner is rounded to the nearest pixel for positive values, so 12.6 becomes 13. The
    // region starts with no width or height and grows through AddPoint().
    m_region = ilTile(int(lx + 0.5f), int(ly + 0.5f), 0, 0, 0, 1);
    m_state = kDrawing;
    m_pivotSet = false;
    // The count must be zero before AddPoint(), because the rectangle takes a point at count zero
    // as its fixed corner.
    m_count = 0;
    PaintCore.ResetPointSmoother();
    // AddPoint() takes view coordinates and converts them itself, so it gets x and y, not the
    // clipped canvas pair.
    AddPoint(x, y);
    m_lastDragX = x;
    m_lastDragY = y;
}

void TpSelect::onDrag(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !acceptPoint())
        return;
    if (m_state == kDrawing) {
        AddPoint(x, y);
        redrawAll();
    } else if (m_state != kNone) {
        // Moves under one pixel on both axes are skipped without updating the last position, so
        // slow moves add up: two steps of 0.6 count as one move of 1.2.
        if (std::fabs(x - m_lastDragX) < 1 && std::fabs(y - m_lastDragY) < 1)
            return;
        if ((m_state == kMarqueeGesture || m_state == kFloatingGesture) && m_gesture) {
            if (m_gesture->OnDrag(x, y))
                redrawAll();
        } else if (m_state == kMarquee || m_state == kFloating) {
            dragPuck(x, y);
        }
    }
    m_lastDragX = x;
    m_lastDragY = y;
}

void TpSelect::endGesture(float x, float y)
{
    if (m_gesture) {
        m_gesture->OnUp(x, y);
        // The gesture must have seen OnUp() and must still exist here, and the group must still be
        // open, for its change to become part of the step.
        m_gesture->generateUndoCommand(m_undoGroup);
        m_gesture.reset();
    }
    // onUp() has already set the resting state, which decides whether the transform or the
    // selection puck comes back.
    TpPuck& puck = statePuck();
    float lx = x, ly = y;
    TpCoords::convertToLayerStackCoords(lx, ly);
    // Near or inside the selection the puck stays active at the pen; farther away it shows briefly
    // at its offset and fades.
    if (inSelection(lx, ly))
        puck.activate(int(x + 0.5f), int(y + 0.5f));
    else
        puck.PopAndFade(int(x + 0.5f) + puck.offsetX(), int(y + 0.5f) + puck.offsetY());
    DoCursor(x, y);
    finishUndoOp();
}

void TpSelect::onUp(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    qoBusyCursor busy;
    if (!acceptPoint())
        return;
    switch (m_state) {
    case kFloatingGesture:
        // Tells performBakeDown() that a gesture took place. The pixels are merged only if the
        // matrix is also no longer the identity, or if no layer image was saved.
        m_transformed = true;
        m_state = kFloating;
        endGesture(x, y);
        return;
    case kMarqueeGesture:
        // Worked out before endGesture(), which destroys the gesture. marqueeGesture() uses it at
        // the next pen down.
        m_lastWasResize = m_gesture && m_gesture->getCurrentAction() >= TpXFormSelection::kResizeBottom;
        m_state = kMarquee;
        endGesture(x, y);
        return;
    case kDrawing: {
        float lx = x, ly = y;
        TpCoords::convertToLayerStackCoords(lx, ly);
        // A click or a tiny outline leaves nothing selected, but its group still has to be closed.
        if (selectionIsTooSmall()) {
            reset();
            finishUndoOp();
            redrawAll();
            return;
        }
        if (m_liftMode) {
            // The puck appears at the last drag position, while the point where the pen came up
            // decides whether it is needed.
            readyXFormSelection(m_lastDragX, m_lastDragY, lx, ly, true);
        } else {
            // An outline less than a pixel wide or high gives no marquee, though it passed the
            // size test on screen.
            m_state = m_region.nx < 1 || m_region.ny < 1 ? kNone : kMarquee;
            m_xform.identity();
            m_xformInverse.identity();
            if (m_state == kMarquee && !pointInSelection(lx, ly))
                m_selectionPuck->PopAndFade(int(m_lastDragX + 0.5f), int(m_lastDragY + 0.5f));
            startAnts();
        }
        finishUndoOp();
        redrawAll();
        return;
    }
    default:
        // An up whose down opened a group (a bake-down or a dropped marquee).
        if (m_undoGroup)
            finishUndoOp();
        return;
    }
}

bool TpSelect::selectionIsTooSmall() const
{
    // Works on a copy, so the real region stays as it is while the bounds are computed from the
    // points.
    TpSelectState copy;
    copy.setPts(m_points, m_count);
    copy.setRegion(m_region);
    if (m_count > 2)
        copy.calculateBoundingRegion();
    ilTile box = copy.region();
    // The size is measured on screen, so the limit depends on the zoom: a box of 8 by 8 view
    // pixels is dropped and one of 9 by 8 is kept.
    TpCoords::convertToScreenCoords(box);
    return float(box.nx) * float(box.ny) <= kSmallestArea;
}

// ---- lifting and committing ---------------------------------------------------------

void TpSelect::readyXFormSelection(float x, float y, float testX, float testY, bool popPuck)
{
    m_state = kFloating;
    startAnts();
    // An empty region ends here with no temporary layer, no proxy and no change to the current
    // layer.
    if (m_region.nx < 1 || m_region.ny < 1) {
        m_state = kNone;
        return;
    }
    {
        RedrawBlock block;
        TpBlockLayerEditorUpdateCommand::performCommand(m_undoGroup, true);
        const int layer = PaintCore.GetCurrentLayer(-2);
        const float opacity = PaintCore.GetLayerOpacity(layer, -2);
        // The layer stands at full opacity while its pixels are taken and gets its own value back
        // before the new layer is added. All of these changes are steps of the open group.
        if (opacity != 1)
            setOpacity(m_undoGroup, layer, 1);
        qo::Reference<ilSmartImage> image;
        int ix = 0, iy = 0;
        getMoveSelectionImage(image, ix, iy);
        if (opacity != 1)
            setOpacity(m_undoGroup, layer, opacity);
        insertImage(image.get(), ix, iy);
        // The floating pixels show as the layer they came from did.
        if (opacity != 1)
            setOpacity(m_undoGroup, PaintCore.GetCurrentLayer(-2), opacity);
        // The temporary layer must be the current one by now, because the layer cleared is the one
        // at the index below the current.
        clearLayerBelow();
    }
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    TpEnterProxyCommand::performCommand(m_undoGroup, true);
    // Without a group the command may have left the preview off, so it is begun directly for the
    // floating layer.
    if (!m_undoGroup && !PaintCore.InProxy(-2)) {
        ProxyParameters parameters;
        int current = PaintCore.GetCurrentLayer(-2);
        PaintCore.BeginProxy(parameters, 1, &current, -2);
    }
    m_xform.identity();
    m_xformInverse.identity();
    // The preview shows the floating pixels only once it has a transform.
    updateProxyImage(m_xform);
    if (TpRazereVivaController* view = controller())
        view->redrawAll();
    // Nothing has moved yet, so an immediate bake-down puts the saved layer back instead of
    // merging.
    m_transformed = false;
    if (popPuck && !pointInSelection(testX, testY))
        m_transformPuck->PopAndFade(int(x + 0.5f), int(y + 0.5f));
    m_pivotSet = false;
}

void TpSelect::insertImage(ilSmartImage* image, int x, int y)
{
    void* below = PaintCore.GetLayerHandle(-2, -2, true);
    // The blend mode is read before the new layer is added, so that it comes from the layer the
    // pixels belong to.
    const PSDBlendMode mode = PaintCore.GetLayerBlendMode(below, -2);
    void* handle = PaintCore.AddLayer(image, nullptr, false, false, true, -2, false, x, y,
                                      PaintCore.GetCurrentLayer(-2) + 1, true, false, false, nullptr, true);
    // Both null and -1 mean that no layer was added. The name, flag and blend mode are then
    // skipped, and performBakeDown() finds no marked layer.
    if (!handle || handle == reinterpret_cast<void*>(-1))
        return;
    PaintCore.SetLayerName(qoString::IString(L"tempSelectionLayerName"), handle, -2);
    PaintCore.SetLayerFlags(PaintCore.GetLayerFlags(handle, -2) | kTempLayerFlag, handle, -2);
    PaintCore.SetLayerBlendMode(mode, handle, -2);
}

void TpSelect::initSelMaskImg()
{
    // The points go to the engine as x and y in turn, in view coordinates: point 2 fills entries 4
    // and 5.
    std::vector<float> screen(size_t(2 * m_count));
    for (int i = 0; i < m_count; ++i) {
        float x = m_points[i].x, y = m_points[i].y;
        TpCoords::convertToScreenCoords(x, y);
        screen[size_t(2 * i)] = x;
        screen[size_t(2 * i + 1)] = y;
    }
    PaintCore.SetSelectionMaskActive(-2, true);
    PaintCore.SetSelectionDefaultDisplayOpacity(0, -2);
    // The mask is filled before the outline is applied. In the result low values mean selected,
    // which is how pointInSelection() reads it.
    PaintCore.FillSelectionMask(-2);
    PaintCore.LassoSelection(screen.data(), m_count, -2);
    if (ilImage* mask = PaintCore.GetSelMaskImage(-2)) {
        // A copy is kept because the engine's mask is cleared once the pixels are lifted, while
        // hit tests go on needing it.
        const qo::Reference<ilSmartImage> copy(new ilSmartImage(ilPixel(ilUChar, 1)));
        const ilSize size = mask->getSize();
        int mx = 0, my = 0;
        PaintCore.GetSelMaskOffset(mx, my, -2);
        copy->copyTile3D(0, 0, 0, size.x, size.y, 1, mask, 0, 0, 0, nullptr, 1);
        TpSetSelectMaskImgCommand::performCommand(m_undoGroup, true, copy.get(), this);
        // With a group the command sets the member through the tool pointer; without one it is set
        // here.
        if (!m_undoGroup)
            m_maskImage = copy;
    } else if (m_maskImage) {
        TpSetSelectMaskImgCommand::performCommand(m_undoGroup, false, m_maskImage.get(), this);
        if (!m_undoGroup)
            m_maskImage = nullptr;
    }
}

void TpSelect::initOrigLayerImg()
{
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetLayerBounds(x, y, w, h, false, -2, -2, false);
    // An empty layer has nothing to save. The null image makes a committing bake-down merge rather
    // than restore.
    if (w <= 0 || h <= 0) {
        m_origLayerImage = nullptr;
        return;
    }
    int ox = 0, oy = 0;
    ilSmartImage* layer = PaintCore.GetRawLayerImage(ox, oy, PaintCore.GetLayerHandle(-2, -2, true), -2);
    if (!layer) {
        m_origLayerImage = nullptr;
        return;
    }
    const qo::Reference<ilSmartImage> copy(new ilSmartImage(ilPixel(ilUChar, 4)));
    // The copy keeps the pixels at the layer's own coordinates: canvas x 50 with a layer offset of
    // 20 is read and written at 30.
    const int lx = x - ox, ly = y - oy;
    copy->copyTile3D(lx, ly, 0, w, h, 1, layer, lx, ly, 0, nullptr, 1);
    TpSetSelectOrigLayerImgCommand::performCommand(m_undoGroup, true, copy.get(), this);
    if (!m_undoGroup)
        m_origLayerImage = copy;
}

int TpSelect::setCurrentLayerToBelow()
{
    qoBusyCursor busy;
    const int index = PaintCore.GetCurrentLayer(-2);
    PaintCore.SetCurrentLayer(index - 1, -2, false, true, true);
    // Returns the index that was current, so that the caller can go back to it.
    return index;
}

void TpSelect::clearLayerBelow()
{
    qoBusyCursor busy;
    RedrawBlock block;
    const int temp = setCurrentLayerToBelow();
    // The layer has to be cleared while the selection mask is still active, as the mask limits the
    // clearing to the lifted pixels. Dropping the mask first would empty the whole layer.
    PaintCore.ClearCurrentLayer(-2);
    PaintCore.ClearSelectionMask(-2);
    PaintCore.SetSelectionMaskActive(-2, false);
    PaintCore.SetCurrentLayer(temp, -2, false, true, true);
}

void TpSelect::performBakeDown()
{
    if (m_transformPuck->isActive())
        m_transformPuck->deactivate();
    m_gesture.reset();
    // The handle is taken before the proxy ends and the layers merge, and the merge is asked for
    // with it.
    void* temp = PaintCore.GetLayerHandle(-2, -2, true);
    const bool isTemp = temp && (PaintCore.GetLayerFlags(temp, -2) & kTempLayerFlag) != 0;
    reset();
    if (isTemp) {
        // Either no gesture ended since the lift or the gestures cancelled out, so the matrix is
        // the identity again.
        const bool untransformed = !m_transformed || m_xform.isIdentity();
        // A lifted selection that was not moved gets its saved layer back, without any resampling.
        // A paste has no saved layer and is merged even with an identity matrix, unless the
        // bake-down cancels.
        if ((untransformed && m_origLayerImage) || !m_commitOnExit) {
            // The layer exactly as before the lift; also when the bake-down
            // cancels, rather than leaving the lifted pixels on a layer of
            // their own.
            RedrawBlock block;
            deleteFloatingLayer();
            if (m_origLayerImage)
                PaintCore.CopyImageToLayer(m_origLayerImage.get());
        } else {
            // Recorded while the matrices still hold the transform; finishBakeDown() sets them
            // back to the identity.
            addCommitStep();
            blockRedrawStep(m_undoGroup, true);
            // Both layers merge at full strength, so that the pixels keep
            // their values; the layer they came from (found by its handle, as
            // the merge renumbers the layers) then takes its own opacity back.
            const int index = PaintCore.GetCurrentLayer(-2);
            void* below = PaintCore.GetLayerHandle(index - 1, -2, true);
            const float belowOpacity = PaintCore.GetLayerOpacity(index - 1, -2);
            if (PaintCore.GetLayerOpacity(index, -2) != 1)
                setOpacity(m_undoGroup, index, 1);
            if (belowOpacity != 1)
                setOpacity(m_undoGroup, index - 1, 1);
            // The transform must be applied to the temporary layer before the merge, since
            // afterwards its pixels can no longer be told from those below.
            commitXForm();
            PaintCore.MergeLayerWithBelow(temp);
            if (belowOpacity != 1)
                setOpacity(m_undoGroup, layerIndex(below), belowOpacity);
            blockRedrawStep(m_undoGroup, false);
        }
    }
    finishBakeDown();
}

void TpSelect::finishBakeDown()
{
    m_pivotSet = false;
    PaintCore.ClearSelectionMask(-2);
    PaintCore.SetSelectionMaskActive(-2, false);
    TpBlockLayerEditorUpdateCommand::performCommand(m_undoGroup, false);
    // The command receives the image before the member is emptied, so the group has it for an
    // undo. The saved layer image is treated the same way.
    if (m_maskImage) {
        TpSetSelectMaskImgCommand::performCommand(m_undoGroup, false, m_maskImage.get(), this);
        m_maskImage = nullptr;
    }
    if (m_origLayerImage) {
        TpSetSelectOrigLayerImgCommand::performCommand(m_undoGroup, false, m_origLayerImage.get(), this);
        m_origLayerImage = nullptr;
    }
    m_xform.identity();
    m_xformInverse.identity();
    redrawAll();
}

void TpSelect::endProxy()
{
    TpEnterProxyCommand::performCommand(m_undoGroup, false);
    // If the proxy still runs after the command, for instance when there is no group, it is ended
    // directly.
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
}

void TpSelect::deleteFloatingLayer()
{
    // The preview ends before the layer it shows is deleted. The floating layer must be current,
    // as the current index is what gets deleted.
    endProxy();
    qo::vector<int> layers;
    layers.push_back(PaintCore.GetCurrentLayer(-2));
    PaintCore.DeleteLayers(layers, -2, false, true);
}

void TpSelect::addCommitStep()
{
    if (m_undoGroup)
        (new TpXFormSelectionCommand(m_undoGroup, "XFormSelectionCommit", m_xform, m_xformInverse, m_xform,
                                     m_xformInverse, this, true))
            ->commandDoIt();
}

void TpSelect::commitXForm()
{
    qoBusyCursor busy;
    endProxy();
    LayerStackTransform t = m_xform.asLayerStackTransform();
    // The translation is split off and applied as a layer offset at the end, so a plain move does
    // not resample the pixels.
    const float ox = t.m_offsetX, oy = t.m_offsetY;
    t.m_offsetX = t.m_offsetY = 0;
    // The fields were changed directly, so the matrix has to be rebuilt before the transform is
    // used.
    t.RegenMatrix();
    int layer = PaintCore.GetCurrentLayer(-2);
    // With scale 1, angle 0 and an offset of 30, this is skipped and a layer at x 100 simply moves
    // to 130.
    if (t.m_angle != 0 || t.m_scaleX != 1 || t.m_scaleY != 1)
        PaintCore.XFormImageLayers(t, 1, &layer, FilterMethod(1), FilterMethod(2), -2, true);
    float lx = 0, ly = 0;
    // Read after the transform, which may itself have changed the layer's offset.
    PaintCore.GetCurrentLayerOffset(lx, ly, -2, -2);
    PaintCore.SetCurrentLayerOffset(LayerStackTransform(), lx + ox, ly + oy, -2, -2, true, false);
}

void TpSelect::performEndUpdation()
{
    if (m_selectionPuck->isActive())
        m_selectionPuck->deactivate();
    reset();
    // Derived tools redo their overlays here: after the reset the crop tool finds no region and
    // hides its button.
    updateOverlayPosition();
}

void TpSelect::changeMode(float x, float y)
{
    // With nothing selected only the mode for the next outline flips, and no undo group is opened.
    if (m_state == kNone) {
        m_liftMode = !m_liftMode;
        return;
    }
    if (m_state != kMarquee && m_state != kFloating)
        return;
    newUndoOp("changeMode");
    // Turns the reset() inside the ending code into a no-op, so outline and region survive. Each
    // branch clears the flag again before the new state is set up.
    m_keepSelection = true;
    if (m_state == kMarquee) {
        performEndUpdation();
        m_liftMode = true;
        m_keepSelection = false;
        // The test point lies outside any selection: the puck pops up at the
        // pen and fades.
        readyXFormSelection(x, y, -32000, -32000, true);
    } else {
        // The pixels are settled first, then the kept outline becomes a marquee again with fresh
        // matrices.
        performBakeDown();
        m_keepSelection = false;
        m_liftMode = false;
        m_state = m_region.nx < 1 || m_region.ny < 1 ? kNone : kMarquee;
        if (m_state == kMarquee) {
            m_xform.identity();
            m_xformInverse.identity();
            m_selectionPuck->PopAndFade(int(x + 0.5f), int(y + 0.5f));
            startAnts();
        }
    }
    finishUndoOp();
    updateOverlayPosition();
    redrawAll();
}

// ---- the undo group -----------------------------------------------------------------

void TpSelect::newUndoOp(const char* name)
{
    // The state is captured before anything changes, because it is what an undo returns to.
    m_savedState = getSelectState();
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    // Without an undo manager the group stays null, and the editing steps then act directly on the
    // engine and the members.
    m_undoGroup = manager ? manager->newGroup(name, false, false) : nullptr;
    TpPaintCoreCommand::setUndoGroupNoUpdate(m_undoGroup);
}

void TpSelect::finishUndoOp()
{
    // The command is not run here, since the change has already been made. It takes over the saved
    // state and is filed in the group it is created with.
    if (m_savedState && m_undoGroup)
        new TpSelectCommand(m_undoGroup, "Select", std::move(m_savedState), this);
    m_savedState.reset();
    // The shared group is cleared so that later engine commands do not end up in a finished step.
    TpPaintCoreCommand::setUndoGroupNoUpdate(nullptr);
    m_undoGroup = nullptr;
}

// ---- the selection's state ----------------------------------------------------------

std::unique_ptr<TpSelectState> TpSelect::getSelectState()
{
    // Holds outline, region, state and lift mode. The matrices and the two saved images are not
    // part of it, as steps of their own cover them.
    auto saved = std::make_unique<TpSelectState>();
    saved->setPts(m_points, m_count);
    saved->setRegion(m_region);
    saved->setState(m_state);
    saved->setLiftMode(m_liftMode);
    return saved;
}

void TpSelect::setSelectState(const TpSelectState& saved)
{
    int count = 0;
    const LassoPt* points = saved.getPts(count);
    // The count is held between 0 and the size of the point array, so the copy below cannot run
    // past its end.
    m_count = std::min(std::max(count, 0), kMaxPoints);
    std::copy(points, points + m_count, m_points);
    m_region = saved.region();
    m_state = saved.state();
    m_originX = float(m_region.x);
    m_originY = float(m_region.y);
    m_liftMode = saved.liftMode();
    // During a floating gesture the transform puck is left alone, and during a marquee gesture the
    // selection puck is. In the other states both are hidden, since the pen may no longer be where
    // they were.
    if (m_state == kFloatingGesture) {
        m_selectionPuck->deactivate();
    } else {
        m_transformPuck->deactivate();
        if (m_state != kMarqueeGesture)
            m_selectionPuck->deactivate();
    }
    updateOverlayPosition();
    redrawAll();
}

void TpSelect::setXForm(const TpXFormMatrix& current, const TpXFormMatrix& inverse)
{
    m_xform = current;
    m_xformInverse = inverse;
}

void TpSelect::getXForm(TpXFormMatrix& current, TpXFormMatrix& inverse) const
{
    current = m_xform;
    inverse = m_xformInverse;
}

void TpSelect::updateProxyImage(const TpXFormMatrix& matrix)
{
    const LayerStackTransform t = matrix.asLayerStackTransform();
    // The preview is started on demand, so callers such as performPaste() and copyWithAlert() need
    // not check for it.
    if (!PaintCore.InProxy(-2)) {
        ProxyParameters parameters;
        int current = PaintCore.GetCurrentLayer(-2);
        PaintCore.BeginProxy(parameters, 1, &current, -2);
    }
    // The pivot is put at the origin, so the matrix alone says where the pixels go.
    PaintCore.SetCurrentLayerPivot(LayerPivot{0, 0, true}, -2, -2);
    PaintCore.ProxyXFormLayers(t, FilterMethod(0), FilterMethod(0), -2);
}

bool TpSelect::isRegionSelected() const
{
    // Drawing and gesture states do not count, so copy and crop do nothing in the middle of a pen
    // stroke.
    return (m_state == kMarquee || m_state == kFloating) && m_region.nx > 0 && m_region.ny > 0;
}

bool TpSelect::getRegion(ilTile& region) const
{
    // The region is written even when the result is false, so callers must test the result before
    // they use it.
    region = m_region;
    return isRegionSelected();
}

const LassoPt* TpSelect::points(int& count) const
{
    count = m_count;
    return m_points;
}

std::vector<float> TpSelect::screenSelectPoints() const
{
    std::vector<float> out;
    if (m_count < 2)
        return out;
    out.reserve(size_t(2 * m_count));
    for (int i = 0; i < m_count; ++i) {
        float x = m_points[i].x, y = m_points[i].y;
        TpCoords::convertToScreenCoords(x, y);
        out.push_back(x);
        out.push_back(y);
    }
    return out;
}

bool TpSelect::pivot(float& x, float& y) const
{
    // The coordinates are handed out in any case; the result tells whether they were set for the
    // present selection.
    x = m_pivotX;
    y = m_pivotY;
    return m_pivotSet;
}

void TpSelect::setPivot(float x, float y)
{
    m_pivotX = x;
    m_pivotY = y;
    m_pivotSet = true;
}

void TpSelect::OffsetSelectionPoints(float dx, float dy)
{
    for (int i = 0; i < m_count; ++i) {
        m_points[i].x += dx;
        m_points[i].y += dy;
    }
    m_originX += dx;
    m_originY += dy;
    m_pivotX += dx;
    m_pivotY += dy;
    // The region is taken from the float origin, so small moves are not lost: three moves of 0.4
    // from 10 give 10.4, 10.8 and 11.2, and the region goes 10, 10, 11.
    m_region.x = int(m_originX);
    m_region.y = int(m_originY);
}

void TpSelect::clipCoords(float& x, float& y)
{
    int cx = 0, cy = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(cx, cy, w, h, -2);
    // The far edge is included: on a canvas from 0 to 100, an x of 130 becomes 100 and -5 becomes
    // 0.
    x = std::min(std::max(x, float(cx)), float(cx + w));
    y = std::min(std::max(y, float(cy)), float(cy + h));
}

// ---- hit tests and the puck ---------------------------------------------------------

bool TpSelect::pointInSelection(float x, float y)
{
    // Without a mask the region's box decides, last pixel included: x 5 with width 10 accepts 5 to
    // 14.
    if (!m_maskImage)
        return x >= float(m_region.x) && x <= float(m_region.x + m_region.nx - 1) && y >= float(m_region.y) &&
               y <= float(m_region.y + m_region.ny - 1);
    float ox = 0, oy = 0;
    stackOffset(ox, oy);
    float mx = x + ox, my = y + oy;
    // The inverse matrix takes the pen back to where the pixels lay before the transform, as the
    // mask still has the shape of the original outline. The stack offset is added before and
    // removed after, because the matrix works with it included.
    apply(m_xformInverse, mx, my);
    mx -= ox;
    my -= oy;
    int sx = 0, sy = 0;
    PaintCore.GetSelMaskOffset(sx, sy, -2);
    mx += float(sx);
    my += float(sy);
    const ilSize size = m_maskImage->getSize();
    const int px = int(mx), py = int(my);
    // The lower bounds are tested on the floats, since -0.5 would be cut to pixel 0 and pass as
    // inside.
    if (mx < 0 || my < 0 || px >= size.x || py >= size.y)
        return false;
    unsigned char value = 255;
    m_maskImage->getSubTile3D(px, py, 0, 1, 1, 1, &value, px, py, 0, 1, 1, 1, nullptr);
    return value < 128;
}

bool TpSelect::inSelection(float x, float y)
{
    const float z = zoom();
    // The margin is fixed on screen, so it is divided by the zoom: at zoom 2 it is 32 canvas units
    // with steps of 1. The diagonals use 46 because 46 along both axes is about 65 away, close to
    // the 64 of the straight lines.
    const float r = 64 / z, step = 2 / z, r2 = 46 / z;
    if (pointInSelection(x, y))
        return true;
    // Samples points along a cross, and below along its diagonals, so very small parts of a
    // selection between these lines can be missed.
    for (float d = -r; d < r; d += step)
        if (pointInSelection(x + d, y) || pointInSelection(x, y + d))
            return true;
    for (float d = -r2; d < r2; d += step)
        if (pointInSelection(x + d, y + d) || pointInSelection(x + d, y - d))
            return true;
    return false;
}

void TpSelect::dragPuck(float x, float y)
{
    if (!acceptPoint() || (m_state != kMarquee && m_state != kFloating))
        return;
    TpPuck& puck = statePuck();
    float lx = x, ly = y;
    TpCoords::convertToLayerStackCoords(lx, ly);
    const int px = int(x + 0.5f), py = int(y + 0.5f);
    // The puck appears once the pen is inside the selection but leaves only beyond the wider
    // margin of inSelection(), so it does not flicker along the edge.
    if (!puck.isActive() && pointInSelection(lx, ly)) {
        puck.activate(px, py);
        puck.invalidateArea(true);
    } else if (puck.isActive() && (!inSelection(lx, ly) || pointInButton(x, y))) {
        puck.deactivate();
        puck.PopAndFade(px + puck.offsetX(), py + puck.offsetY());
        puck.invalidateArea(true);
    }
    if (puck.isActive())
        puck.move(px, py);
}

// ---- the look -----------------------------------------------------------------------

void TpSelect::DoCursor(float x, float y)
{
    // The order sets the priority: a layer that cannot be edited wins over the button and the
    // puck, and these win over a running gesture.
    if (!acceptPoint()) {
        setCursor(kLockedCursor);
        return;
    }
    if (pointInButton(x, y) ||
        (m_state == kMarquee && m_selectionPuck->isActive()) ||
        (m_state == kFloating && m_transformPuck->isActive())) {
        setCursor(kArrowCursor);
        return;
    }
    if ((m_state == kMarqueeGesture || m_state == kFloatingGesture) && m_gesture) {
        switch (m_gesture->getCurrentAction()) {
        case TpXFormSelection::kNone: setCursor(kLockedCursor); return;
        case TpXFormSelection::kMove: setCursor(15); return;
        case TpXFormSelection::kRotate: setCursor(17); return;
        case TpXFormSelection::kUniformScale: setCursor(18); return;
        // Axis scaling has no cursor of its own and falls through to the tool's plain one.
        case TpXFormSelection::kAxisScale: break;
        default: setCursor(20); return;
        }
    }
    setCursor(plainCursor());
}

void TpSelect::setToolIndicator()
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    std::wstring highDensity(indicatorName());
    highDensity.insert(highDensity.size() - 4, L"@2x");
    TpToolNeighbours::theOne().setCurrentToolIcon(resources->loadImage(indicatorName(), true).get(),
                                                  resources->loadImage(highDensity.c_str(), true).get());
}

void TpSelect::redrawAll()
{
    if (TpRazereVivaController* view = controller())
        view->redrawAllNoDamage();
}

// ---- marching ants -------------------------------------------------------------------

namespace {

constexpr int kAntsMilliseconds = 60;

} // namespace

void TpSelect::startAnts()
{
    if (m_antsTimer > 0)
        return;
    // A negative result from a failed start is stored as 0, so the next call tries again.
    m_antsTimer = std::max(0, ZUZ_TP_StartTimer(kAntsMilliseconds, &TpSelect::antsTick, this));
}

void TpSelect::stopAnts()
{
    if (m_antsTimer <= 0)
        return;
    ZUZ_TP_StopTimer(m_antsTimer);
    m_antsTimer = 0;
}

void TpSelect::antsTick(void* data)
{
    auto* tool = static_cast<TpSelect*>(data);
    // While an outline is drawn or dragged the pen's own redraws update the view, so the tick does
    // nothing.
    if (tool->m_state == kDrawing || tool->m_state == kMarqueeGesture || tool->m_state == kFloatingGesture)
        return;
    TpDevuroToolManager* manager = tool->devuroToolManager();
    // The timer keeps running when another tool takes over; the ants move only while the
    // rectangle, lasso or crop tool is active.
    if (!manager || !(manager->isToolActive(TpRectSelect::kToolId) || manager->isToolActive(TpLassoSelect::kToolId) ||
                      manager->isToolActive(TpRectCrop::kToolId)))
        return;
    // Only the tile derived from the region is invalidated, not the whole view.
    const ilTile tile = TpRenderer::antsStepTile(tool->m_region);
    TpRenderer::marchAntsTrigger();
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        if (auto* viewer = static_cast<TpLSVBase*>(view->getLayerStackViewer()))
            viewer->invalidateTile(tile, true);
}

// ---- edit commands ------------------------------------------------------------------

namespace {

const wchar_t* const kPasteRefused = L"The image you are pasting from the clipboard does not have a compatible format.";
constexpr int kMaxPasteSide = 30000;
constexpr double kMaxPastePixels = 67108864;

bool isPlaying() { return qoPlaybackManager::instance()->isPlaying(); }

// Four 8-bit channels within the canvas limits.
bool pasteable(ilVQMemoryImg* image)
{
    if (!image)
        return false;
    const ilSize size = image->getSize();
    // Both sides and the area are limited: 30000 by 2000 has 60,000,000 pixels and passes, while
    // 30000 by 3000 has 90,000,000 and is refused.
    return size.c == 4 && size.x > 0 && size.y > 0 && size.x <= kMaxPasteSide && size.y <= kMaxPasteSide &&
           double(size.x) * double(size.y) <= kMaxPastePixels;
}

} // namespace

void TpSelect::onPaste()
{
    // Commands are ignored while a recording plays; otherwise they go through the action, as pen
    // input does.
    if (!isPlaying() && m_action)
        m_action->paste();
}

void TpSelect::onSelectAll()
{
    if (!isPlaying() && m_action)
        m_action->selectAll();
}

void TpSelect::onCrop()
{
    if (!isPlaying() && m_action)
        m_action->crop();
}

void TpSelect::endSelectionForEdit()
{
    // A marquee's pixels are where they were: resampling the layer into the
    // one below as if they floated would damage both.
    if (m_state == kFloating)
        performBakeDown();
    else if (isRegionSelected())
        performEndUpdation();
}

void TpSelect::setBoxOutline(int x, int y, int w, int h)
{
    PaintCore.ResetPointSmoother();
    m_originX = float(x);
    m_originY = float(y);
    m_region = ilTile(x, y, 0, w, h, 1);
    const float l = float(x), t = float(y), r = float(x + w), b = float(y + h);
    // The corners go round the box in order, so joining neighbours gives its outline without
    // crossing lines.
    m_points[0] = {l, b};
    m_points[1] = {r, b};
    m_points[2] = {r, t};
    m_points[3] = {l, t};
    m_count = 4;
}

void TpSelect::performSelectAll()
{
    qoBusyCursor busy;
    // Opened before the old selection ends, so that ending it and lifting the canvas are undone
    // together.
    newUndoOp("SelectAll");
    endSelectionForEdit();
    const ilTile canvas = canvasBounds();
    setBoxOutline(canvas.x, canvas.y, canvas.nx, canvas.ny);
    float cx = float(canvas.x + canvas.nx / 2), cy = float(canvas.y + canvas.ny / 2);
    TpCoords::convertToScreenCoords(cx, cy);
    // The test point lies 100 units outside the canvas corner, so it misses the selection and the
    // puck pops up at the centre.
    readyXFormSelection(cx, cy, float(canvas.x - 100), float(canvas.y - 100), true);
    finishUndoOp();
    redrawAll();
}

void TpSelect::performPaste(ilVQMemoryImg* given)
{
    qoBusyCursor busy;
    // An image passed in takes the place of the clipboard's.
    const qo::Reference<ilVQMemoryImg> image = given ? qo::Reference<ilVQMemoryImg>(given) : TpClipboard::theOne().getImage();
    // Checked before the group is opened and the old selection ended, so a refused paste leaves
    // everything as it was.
    if (!pasteable(image.get())) {
        showAlert(kPasteRefused);
        return;
    }
    const ilSize size = image->getSize();
    {
        RedrawBlock block;
        newUndoOp("Paste");
        int ox = 0, oy = 0;
        TpTransformLayerTool::getCentredImageOffsets(image.get(), ox, oy, true);
        endSelectionForEdit();
        setBoxOutline(ox, oy, size.x, size.y);
        // The step holds the old matrices beside the identity for an undo. The members are then
        // reset directly as well, which covers the case without a group.
        if (m_undoGroup)
            (new TpXFormSelectionCommand(m_undoGroup, "SelectionClearMatrix", m_xform, m_xformInverse,
                                         TpXFormMatrix(), TpXFormMatrix(), this, false))
                ->commandDoIt();
        m_xform.identity();
        m_xformInverse.identity();
        const qo::Reference<ilSmartImage> copy(new ilSmartImage(ilPixel(ilUChar, 4)));
        copy->copyTile3D(0, 0, 0, size.x, size.y, 1, image.get(), 0, 0, 0, nullptr, 1);
        TpBlockLayerEditorUpdateCommand::performCommand(m_undoGroup, true);
        insertImage(copy.get(), ox, oy);
        TpEnterProxyCommand::performCommand(m_undoGroup, true);
        updateProxyImage(m_xform);
        m_state = kFloating;
        // Needs the outline set above. The mask it makes lets pointInSelection() test the pen
        // against the pasted box.
        initSelMaskImg();
        finishUndoOp();
        // Nothing was saved of the layer: the commit merges the pixels.
        m_transformed = true;
    }
    if (TpRazereVivaController* view = controller())
        view->redrawAll();
}

void TpSelect::performCrop()
{
    qoBusyCursor busy;
    if (!isRegionSelected())
        return;
    // Copied first, because ending the selection empties the region.
    const ilTile crop(m_region.x, m_region.y, 0, m_region.nx, m_region.ny, 1);
    m_keepSelection = false;
    newUndoOp("Crop");
    // Floating pixels are merged into their layer before the canvas changes, so they are cropped
    // along with it.
    endSelectionForEdit();
    reset();
    const ilTile canvas = canvasBounds();
    TpOperateMaskImgCommand::performCommand(m_undoGroup);
    MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
    TpCropCommand::performCommand(canvas, crop, true, m_undoGroup);
    // The canvas the copied pixels' origins referred to is gone.
    TpCopiedImageInfoManager::instance()->clear();
    finishUndoOp();
    redrawAll();
}

bool TpSelect::copySelectionShallow(qoString::IString& message)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    int layer = PaintCore.GetCurrentLayer(-2);
    // Floating: the temporary layer as the preview shows it (untransformed:
    // its pixels as they are); a marquee: the region's box of the layer (the
    // engine holds no selection for it).
    qo::Reference<ilImage> source;
    ilTile box;
    if (m_state == kFloating && !m_xform.isIdentity()) {
        LayerStackTransform t = m_xform.asLayerStackTransform();
        const bool plain = t.m_scaleX == 1 && t.m_scaleY == 1 && t.m_angle == 0;
        const bool far = t.m_scaleX > 2 || t.m_scaleY > 2 || t.m_scaleX < 0.5f || t.m_scaleY < 0.5f;
        // A plain move gets filter 0, a moderate scale such as 1.5 or any rotation within those
        // limits gets 1, and a scale above 2 or below one half gets 2.
        const FilterMethod filter = FilterMethod(plain ? 0 : far ? 2 : 1);
        source = PaintCore.GetLayerXformImage(layer, t, filter, filter, -2, false);
        // A smart image reports its own bounds, which need not start at 0; for other images the
        // box is their full size from the origin.
        if (auto* smart = dynamic_cast<ilSmartImage*>(source.get()))
            box = smart->getBounds();
        else if (source)
            box = ilTile(0, 0, 0, source->getSize().x, source->getSize().y, 1);
    } else {
        int ox = 0, oy = 0;
        if (ilSmartImage* raw = PaintCore.GetRawLayerImage(ox, oy, PaintCore.GetLayerHandle(layer, -2, true), -2)) {
            source = raw;
            ilTile bounds = raw->getBounds();
            // The bounds move to canvas coordinates for the intersection with the region and back
            // afterwards: with an offset of 20, a region starting at 50 is read from layer pixel
            // 30.
            bounds.x += ox;
            bounds.y += oy;
            box = m_state == kFloating ? bounds
                                       : ilTileIntersection(ilTileIntersection(m_region, canvasBounds()), bounds);
            box.x -= ox;
            box.y -= oy;
        }
    }
    // Covers a missing image as well as a region that does not touch the layer's pixels.
    if (!source || box.nx <= 0 || box.ny <= 0) {
        message = resources->localizedString(kEmptyCopy);
        return false;
    }
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, 4), ilUChar, ilInterleaved));
    // A picture without data means the memory was not available, and nothing may be written to it.
    if (!image->getData()) {
        message = resources->localizedString(kCopyFailed);
        return false;
    }
    source->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image->getData(), box.x, box.y, 0, box.nx, box.ny, 1,
                         nullptr);
    if (!toClipboard(*image)) {
        message = resources->localizedString(kCopyFailed);
        return false;
    }
    return true;
}

bool TpSelect::copySelectionDeep(const ilTile& region)
{
    qoBusyCursor busy;
    // The canvas's own composite, not the view's scaled picture, and only
    // the part of the region on the canvas.
    const ilTile box = ilTileIntersection(ilTile(region.x, region.y, 0, region.nx, region.ny, 1), canvasBounds());
    if (box.nx <= 0 || box.ny <= 0) {
        showAlert(kEmptyCopy);
        return false;
    }
    const qo::Reference<ilSmartImage> composite = PaintCore.CompositeAllLayers(-2, ~0x8000u);
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, 4), ilUChar, ilInterleaved));
    // Either the composite or the target's memory can be missing, and both are needed for the copy
    // below.
    if (!composite || !image->getData()) {
        showAlert(kCopyFailed);
        return false;
    }
    composite->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image->getData(), box.x, box.y, 0, box.nx, box.ny, 1,
                            nullptr);
    if (!toClipboard(*image)) {
        showAlert(kCopyFailed);
        return false;
    }
    return true;
}

bool TpSelect::copyWithAlert()
{
    qoBusyCursor busy;
    if (!isRegionSelected())
        return false;
    qoString::IString message;
    bool copied = false;
    {
        RedrawBlock block;
        const bool proxy = PaintCore.InProxy(-2);
        // The preview is ended so that the layer itself can be read, then shown again with the
        // same matrix. The redraw block covers this and is over before an alert can appear.
        if (proxy)
            PaintCore.EndProxy(-2);
        copied = copySelectionShallow(message);
        if (proxy)
            updateProxyImage(m_xform);
    }
    if (!copied)
        showAlert(message.asWChar());
    return copied;
}

void TpSelect::onCopy() { copyWithAlert(); }

void TpSelect::onDeepCopy()
{
    // No message comes up when nothing is selected, in line with copyWithAlert().
    if (isRegionSelected())
        copySelectionDeep(m_region);
}

void TpSelect::onCut()
{
    // What did not reach the clipboard stays on the layer.
    if (copyWithAlert())
        onClear();
}

void TpSelect::onClear()
{
    qoBusyCursor busy;
    if (!acceptPoint())
        return;
    newUndoOp("Clear");
    if (m_state == kFloating) {
        addCommitStep();
        blockRedrawStep(m_undoGroup, true);
        // The floating pixels go with their layer; the layer they came from
        // was cleared when they were lifted.
        deleteFloatingLayer();
        blockRedrawStep(m_undoGroup, false);
        // Drops the saved images and the matrices. The saved layer is not put back, so the place
        // the pixels were lifted from stays empty.
        finishBakeDown();
        reset();
        TpBlockLayerEditorUpdateCommand::performCommand(m_undoGroup, false);
    } else if (m_state == kMarquee && isRegionSelected()) {
        // A marquee's pixels are cleared where its outline runs; the layer stays.
        initSelMaskImg();
        PaintCore.ClearCurrentLayer(-2);
        finishBakeDown();
        reset();
    } else {
        // With no finished selection the current layer is cleared without setting up an outline
        // mask.
        PaintCore.ClearCurrentLayer(-2);
    }
    if (m_transformPuck->isActive())
        m_transformPuck->deactivate();
    finishUndoOp();
    redrawAll();
}
