/*
 * Runs one history step for both undo and redo through a shared step(), which differs between them
 * only in the availability check and the document call. Around that call the layer pane and the
 * canvas are held still, and any rebuild the step asks for comes after the canvas block is
 * restored.
 */
#include "TpUndoRedoActions.h"

#include "PaintManager.h"
#include "TpCanvasViewLink.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpPanesLink.h"
#include "TpSelectToolLink.h"
#include "qoBusyCursor.h"

namespace {

void step(bool undo)
{
    const qoBusyCursor busy;
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    // Checked before the polyline is ended or anything is blocked, so an empty history returns
    // with those untouched.
    if (!document || !(undo ? document->undoAvailable() : document->doAvailable()))
        return;
    // A polyline being drawn has a step open that the history is about to
    // pass over.
    TpSelectToolLink::forTool(TpSelectToolLink::kSelectNew).endPolylineIfNecessary(true);
    TpPanesLink& panes = TpPanesLink::theOne();
    panes.setUpdatesBlocked(true, true);
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    const bool controller = view.hasController();
    const bool wasBlocked = controller && view.isRedrawBlocked();
    if (controller)
        view.blockRedraw(true);
    bool refresh = false;
    if (undo)
        document->undo(refresh);
    else
        document->redo(refresh);
    // Restores the earlier state instead of simply unblocking, so a redraw block set by a caller
    // outlives the step.
    if (controller)
        view.blockRedraw(wasBlocked);
    if (refresh) {
        PaintCore.UpdateImagePlaneBits(true, true, -2, true);
        // The host may have installed no redraw callback, so the pointer is tested before the
        // call.
        if (PntHostNoticeFunction redrawAll = PaintCore.HostCallBacks().m_redrawAll)
            redrawAll();
    }
    panes.needClearMultiSelectedStatus(true);
    panes.setUpdatesBlocked(false, true);
}

} // namespace

qoAction* TpUndoAction::createInstance(qoDictionary*, const qo::vector<qoActionEvent*>& events)
{
    // The dictionary is ignored because an undo has no settings; events are attached only when
    // there are some.
    TpUndoAction* action = new TpUndoAction();
    if (!events.empty())
        action->setEvents(events);
    return action;
}

bool TpUndoAction::performAction()
{
    // Reports true even when step() returned early, so a replay with nothing to undo is not
    // reported as a failure.
    OnUndo();
    return true;
}

qoString::CString TpUndoAction::stringName() const
{
    return "Undo";
}

void TpUndoAction::OnUndo()
{
    step(true);
}

qoAction* TpRedoAction::createInstance(qoDictionary*, const qo::vector<qoActionEvent*>& events)
{
    TpRedoAction* action = new TpRedoAction();
    if (!events.empty())
        action->setEvents(events);
    return action;
}

bool TpRedoAction::performAction()
{
    OnRedo();
    return true;
}

qoString::CString TpRedoAction::stringName() const
{
    return "Redo";
}

void TpRedoAction::OnRedo()
{
    step(false);
}
