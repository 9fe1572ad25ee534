/*
 * Turns the classic tools' commands into events and plays those events, along with the pen steps,
 * on whatever tool selectTool() returns. The public commands only pass a coded event to
 * inputEvent(); executeEvent() maps the code back to an execute method, and that method calls the
 * tool. A gesture raises the playback manager's in-progress flag at its begin and lowers it at its
 * finish, so the two steps must come as a pair.
 */
#include "TpSelectActionBase.h"

#include "TpSelectEvent.h"
#include "TpSelectToolLink.h"
#include "qoPlaybackManager.h"

TpSelectActionBase::TpSelectActionBase(bool registered) : TpPersistentLayerStackAction(registered) {}

void TpSelectActionBase::executeEvent(qoActionEvent* event)
{
    // An event of another class casts to null, and the -1 then matches no case, so it reaches the
    // base unchanged.
    TpSelectEvent* command = dynamic_cast<TpSelectEvent*>(event);
    switch (command ? command->type() : -1) {
    case kBakeDown: executeBakeDown(command); break;
    case kPaste: executePaste(); break;
    case kSelectAll: executeSelectAll(); break;
    case kCrop: executeCrop(); break;
    default: TpPersistentLayerStackAction::executeEvent(event); break;
    }
}

void TpSelectActionBase::executeBegin(TpSimpleFloatEvent*)
{
    selectTool().onStart();
    // Keeps a replay going past a stop request until the gesture ends.
    qoPlaybackManager::instance()->setGestureInProgress(true);
}

void TpSelectActionBase::executeFinish(TpSimpleFloatEvent*)
{
    selectTool().onEnd();
    // Lowered only after onEnd(), so the tool's closing work still counts as part of the gesture.
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

void TpSelectActionBase::executeDown(TpSimpleFloatEvent* event) { selectTool().onDown(event->x(), event->y()); }
void TpSelectActionBase::executeDrag(TpSimpleFloatEvent* event) { selectTool().onDrag(event->x(), event->y()); }
void TpSelectActionBase::executeUp(TpSimpleFloatEvent* event) { selectTool().onUp(event->x(), event->y()); }

void TpSelectActionBase::executeBakeDown(TpSimpleFloatEvent*)
{
    TpSelectToolLink& tool = selectTool();
    tool.newUndoOp("Commit");
    // Either branch runs between newUndoOp() and finishUndoOp(), so the steps it adds to the
    // tool's group undo together as one "Commit".
    if (tool.isTransformMode())
        tool.performBakeDown();
    else
        tool.performEndUpdation();
    tool.finishUndoOp();
}

void TpSelectActionBase::executePaste() { selectTool().performPaste(); }
void TpSelectActionBase::executeSelectAll() { selectTool().performSelectAll(); }
void TpSelectActionBase::executeCrop() { selectTool().performCrop(); }

void TpSelectActionBase::bakeDown() { inputEvent(new TpSelectEvent(kBakeDown, 0, 0)); }
void TpSelectActionBase::paste() { inputEvent(new TpSelectEvent(kPaste, 0, 0)); }
void TpSelectActionBase::selectAll() { inputEvent(new TpSelectEvent(kSelectAll, 0, 0)); }
void TpSelectActionBase::crop() { inputEvent(new TpSelectEvent(kCrop, 0, 0)); }
