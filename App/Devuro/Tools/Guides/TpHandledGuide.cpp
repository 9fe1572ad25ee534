/*
 * Splits pen input over a row of handles into two routes. A press whose first hit is the close
 * handle drags that handle directly, while any other press goes to the snap tool's pen functions
 * and is acted on in OnDragAction and OnUpAction. Both routes share m_activeManip, which is -1
 * when no handle is held. Slots in the row may be empty, so every walk over them tests for null
 * first.
 */
#include "TpHandledGuide.h"

#include "PaintManager.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "qoRTBFunction.h"

// A negative closeHandle picks the last slot: with 5 handles and -1, m_close is 4. The slots start
// out null and are filled later through setHandle, whose index must be below handleCount because
// it is not checked.
TpHandledGuide::TpHandledGuide(TpDevuroToolManager* manager, int handleCount, int closeHandle)
    : TpSnapTool(manager), m_manipulators(size_t(handleCount)), m_close(closeHandle < 0 ? handleCount - 1 : closeHandle)
{
}

void TpHandledGuide::setHandle(int index, std::unique_ptr<TpManipulator> handle)
{
    m_manipulators[size_t(index)] = std::move(handle);
}

// Empties the slots but keeps the row's length, so handleAt stays valid for the same indices and
// returns null. Dropping the active index keeps later drag and release calls from looking for a
// handle that is gone.
void TpHandledGuide::deleteHandles()
{
    for (auto& handle : m_manipulators)
        handle.reset();
    m_activeManip = -1;
}

void TpHandledGuide::setHandlesVisible(bool visible)
{
    for (auto& handle : m_manipulators)
        if (handle)
            handle->setVisibility(visible);
}

bool TpHandledGuide::IsOnManip(const TpPenEvent& event) const
{
    for (const auto& handle : m_manipulators)
        if (handle && handle->hitTest(event))
            return true;
    return false;
}

void TpHandledGuide::switchedOn()
{
    connectPen(true);
    setActive();
    activate();
    refresh();
}

// The order matters: the snap is ended and the drag's display override and text are taken down
// while the handles still exist, and the pen handlers are unhooked before the handles are deleted.
void TpHandledGuide::switchOff()
{
    endSnap();
    if (m_manipulating) {
        m_manipulating = false;
        if (PaintCore.IsDisplayFilterOverridden())
            PaintCore.OverrideDisplayFilter(false);
        showHUD(false);
    }
    connectPen(false);
    deleteHandles();
    setInActive();
    deactivate();
}

void TpHandledGuide::connectPen(bool connect)
{
    TpDevuroToolManager* manager = devuroToolManager();
    // Asking for the state already in force does nothing, so repeated calls neither add a handler
    // twice nor disconnect what was not connected.
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpHandledGuide>;
        manager->sigPenUp.addCallback(new Handler(this, &TpHandledGuide::OnPenUp), m_signalClient);
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpHandledGuide::OnPenMoveInAir), m_signalClient);
        manager->sigViewResized.addCallback(
            new qoRTB::FunctionVoidMember<TpHandledGuide>(this, &TpHandledGuide::onResizeSignal), m_signalClient);
    } else {
        manager->sigPenUp.disconnectInstance(this);
        manager->sigPenMoveInAir.disconnectInstance(this);
        manager->sigViewResized.disconnectInstance(this);
    }
    setHookedUpSignals(connect);
}

void TpHandledGuide::OnPenDown(const TpPenEvent& event)
{
    if (!isPanZoomToolActive())
        onHandleDeferPenDown(event);
}

void TpHandledGuide::OnPenDrag(const TpPenEvent& event)
{
    onHandleDeferPenDrag(event);
}

void TpHandledGuide::OnPenUp(const TpPenEvent& event)
{
    onHandleDeferPenUp(event);
}

// Only the first hit in slot order counts. If slot 1 and a close handle in slot 4 overlap under
// the pen, slot 1 wins and the press takes the recorded route.
void TpHandledGuide::onHandleDeferPenDown(const TpPenEvent& event)
{
    for (size_t i = 0; i < m_manipulators.size(); ++i) {
        TpManipulator* handle = m_manipulators[i].get();
        if (handle && handle->hitTest(event)) {
            if (int(i) == m_close) {
                m_activeManip = m_close;
                handle->updateState(TpManipulator::kPressed);
                handle->beginDrag(event);
                return;
            }
            break;
        }
    }
    OnSnapPenDown(event);
}

void TpHandledGuide::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (m_activeManip == m_close && handleAt(m_close)) {
        handleAt(m_close)->doDrag(event);
        return;
    }
    OnSnapPenDrag(event);
}

void TpHandledGuide::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (m_activeManip == m_close && handleAt(m_close)) {
        // The index is cleared before endDrag, so whatever endDrag sets off already finds no
        // handle held.
        m_activeManip = -1;
        handleAt(m_close)->endDrag(event);
        return;
    }
    // A double click's up is handed over too, so that its reset is replayed.
    OnSnapPenUp(event);
}

// Each handle is tested on its own, so overlapping handles can all show the hover state although a
// press takes just the first.
void TpHandledGuide::OnPenMoveInAir(const TpPenEvent& event)
{
    if (isPanZoomToolActive())
        return;
    for (auto& handle : m_manipulators)
        if (handle)
            handle->updateState(handle->hitTest(event) ? TpManipulator::kOver : TpManipulator::kNormal);
}

bool TpHandledGuide::pressHandle(const TpPenEvent& event)
{
    for (size_t i = 0; i < m_manipulators.size(); ++i) {
        TpManipulator* handle = m_manipulators[i].get();
        if (!handle || !handle->hitTest(event))
            continue;
        m_activeManip = int(i);
        // A double click starts no drag: the index is dropped at once, so drag steps before the
        // pen up find nothing to move.
        if (checkDoubleClick(true)) {
            handle->doubleClick();
            m_activeManip = -1;
            return true;
        }
        handle->beginDrag(event);
        beginDraggingManip();
        handle->updateState(TpManipulator::kPressed);
        return true;
    }
    m_activeManip = -1;
    // A press that misses the handles clears the flag, or the pen up ending this stroke would be
    // taken for the end of a double click and skip strokeEnded.
    m_isDoubleClick = false;
    return false;
}

void TpHandledGuide::dragHandle(const TpPenEvent& event)
{
    if (isDraggingManip() && m_activeManip >= 0 && handleAt(m_activeManip))
        handleAt(m_activeManip)->doDrag(event);
}

bool TpHandledGuide::releaseHandle(const TpPenEvent& event)
{
    if (!isDraggingManip() || m_activeManip < 0 || !handleAt(m_activeManip))
        return false;
    TpManipulator* handle = handleAt(m_activeManip);
    // The state is set before endDrag, and the handle is not used after it. A pen lifted off the
    // handle leaves it normal rather than hovered.
    handle->updateState(handle->hitTest(event) ? TpManipulator::kOver : TpManipulator::kNormal);
    handle->endDrag(event);
    m_activeManip = -1;
    return true;
}

void TpHandledGuide::OnDragAction(const TpPenEvent& event)
{
    if (isSnapStroking())
        snapStrokeDrag(event);
    else
        dragHandle(event);
}

// Exactly one ending applies, tested in this order: double click, held handle, stroke.
// releasingHandle has to run before releaseHandle because that call resets m_activeManip to -1,
// after which the index is lost.
void TpHandledGuide::OnUpAction(const TpPenEvent& event)
{
    if (m_isDoubleClick) {
        endSnap();
        return;
    }
    if (isDraggingManip() && m_activeManip >= 0)
        releasingHandle(m_activeManip);
    if (releaseHandle(event)) {
        handleReleased();
        endSnap();
        return;
    }
    if (isSnapStroking()) {
        endSnap();
        strokeEnded();
    }
}

void TpHandledGuide::setHUDText(const std::string& text)
{
    // The text is kept even when no drag is under way, so a later showHUD(true) shows the latest
    // one.
    m_hudText = text;
    if (m_manipulating)
        showHUD(true);
}

void TpHandledGuide::showHUD(bool on)
{
    if (on)
        TpCanvasNeighbours::theOne().showHUDText(qoString::IString(m_hudText.c_str(), qoString::UTF8));
    else
        TpCanvasNeighbours::theOne().hideHUDText();
}

void TpHandledGuide::refresh()
{
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    if (TpRazereVivaController* c = TpRazereVivaController::currentRazereVivaController())
        c->redrawAllNoDamage();
}
