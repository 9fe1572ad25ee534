/*
 * Records the mask-based tool's commands and settings as events and plays them, with the pen
 * steps, on the tool from selectTool(). An event has just a type code and two floats, so a shape
 * or mode is folded into the code, while a flag, tolerance or offset travels in x and y. The
 * public methods encode and call inputEvent(); executeEvent() decodes with the same constants, so
 * the two sides must change together.
 */
#include "TpSelectActionBaseNew.h"

#include <cmath>

#include "TpSelectEvent.h"
#include "TpSelectToolLink.h"
#include "qoPlaybackManager.h"

namespace {

// A recorded whole number (a tolerance, an offset) as an int; 0 for one
// that is not a number or out of range.
int toleranceOf(float value)
{
    // The range is tested before the cast because converting a float beyond int's range is
    // undefined. The limit rounds to 2147483648 as a float, so the test must be a strict "less
    // than". The cast drops the fraction toward zero: 12.7 gives 12, -3.9 gives -3, while 3e9 and
    // NaN give 0.
    return std::isfinite(value) && std::fabs(value) < 2147483647.0f ? int(value) : 0;
}

} // namespace

TpSelectActionBaseNew::TpSelectActionBaseNew(bool registered) : TpPersistentLayerStackAction(registered) {}

void TpSelectActionBaseNew::executeEvent(qoActionEvent* event)
{
    // For an event of another class command is null and type is -1. That fails every test below,
    // so the branches that read command->x() run only with a real select event.
    TpSelectEvent* command = dynamic_cast<TpSelectEvent*>(event);
    const int type = command ? command->type() : -1;
    // The offset from the first code is the value: 14 is shape 2 (14 - 12), and 18 is operation
    // mode 1 (18 - 17). The two ranges touch at 16 and 17, so another shape would need new codes.
    if (type >= kFirstShapeType && type < kFirstShapeType + 5)
        executeChangeShapeType(type - kFirstShapeType);
    else if (type >= kFirstOperationMode && type < kFirstOperationMode + 3)
        executeChangeOperationMode(type - kFirstOperationMode);
    else if (type == kBakeDown)
        executeBakeDown(command);
    else if (type == kSelectAll)
        executeSelectAll();
    else if (type == kDeselect)
        executeDeselect();
    else if (type == kInvertSelection)
        executeInvertSelection();
    else if (type == kCrop)
        executeCrop();
    else if (type == kMagicWandUseAllLayers)
        executeChangeMagicWandUseAllLayers(command->x() > 0);
    else if (type == kMagicWandTolerance)
        executeChangeMagicWandTolerance(toleranceOf(command->x()));
    else if (type == kMoveSelection)
        executeMoveSelection(toleranceOf(command->x()), toleranceOf(command->y()));
    else
        TpPersistentLayerStackAction::executeEvent(event);
}

void TpSelectActionBaseNew::executeBegin(TpSimpleFloatEvent*)
{
    selectTool().onStart();
    // Keeps a replay going past a stop request until the gesture ends.
    qoPlaybackManager::instance()->setGestureInProgress(true);
}

void TpSelectActionBaseNew::executeFinish(TpSimpleFloatEvent*)
{
    selectTool().onEnd();
    // Follows onEnd(), so the flag still covers the tool's last work of the gesture.
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

void TpSelectActionBaseNew::executeDown(TpSimpleFloatEvent* event) { selectTool().onDown(event->x(), event->y()); }
void TpSelectActionBaseNew::executeDrag(TpSimpleFloatEvent* event) { selectTool().onDrag(event->x(), event->y()); }
void TpSelectActionBaseNew::executeUp(TpSimpleFloatEvent* event) { selectTool().onUp(event->x(), event->y()); }

void TpSelectActionBaseNew::executeBakeDown(TpSimpleFloatEvent*)
{
    // Unlike the classic base, this neither asks for the transform mode nor calls a pixel
    // operation; it only opens and closes a "Commit" group on the tool.
    TpSelectToolLink& tool = selectTool();
    tool.newUndoOp("Commit");
    tool.finishUndoOp();
}

void TpSelectActionBaseNew::executeSelectAll() { selectTool().performSelectAll(); }
void TpSelectActionBaseNew::executeDeselect() { selectTool().performDeselect(); }
void TpSelectActionBaseNew::executeInvertSelection() { selectTool().performInvertSelection(); }
void TpSelectActionBaseNew::executeCrop() { selectTool().performCrop(); }
void TpSelectActionBaseNew::executeChangeShapeType(int shape) { selectTool().performChangeShapeType(shape); }
void TpSelectActionBaseNew::executeChangeOperationMode(int mode) { selectTool().performChangeOperationMode(mode); }

void TpSelectActionBaseNew::executeChangeMagicWandUseAllLayers(bool all)
{
    selectTool().performChangeMagicWandUseAllLayers(all);
}

void TpSelectActionBaseNew::executeChangeMagicWandTolerance(int tolerance)
{
    selectTool().performChangeMagicWandTolerance(tolerance);
}

void TpSelectActionBaseNew::executeMoveSelection(int dx, int dy) { selectTool().performMoveSelection(dx, dy); }

void TpSelectActionBaseNew::selectAll() { inputEvent(new TpSelectEvent(kSelectAll, 0, 0)); }
void TpSelectActionBaseNew::deselect() { inputEvent(new TpSelectEvent(kDeselect, 0, 0)); }
void TpSelectActionBaseNew::invertSelection() { inputEvent(new TpSelectEvent(kInvertSelection, 0, 0)); }
void TpSelectActionBaseNew::crop() { inputEvent(new TpSelectEvent(kCrop, 0, 0)); }

void TpSelectActionBaseNew::setShapeType(int shape)
{
    // Without the check a wrong shape would turn into another command: shape 5 would give code 17,
    // which executeEvent() takes as operation mode 0.
    if (shape >= 0 && shape <= 4)
        inputEvent(new TpSelectEvent(char(kFirstShapeType + shape), 0, 0));
}

void TpSelectActionBaseNew::setOperationMode(int mode)
{
    // Mode 3 would likewise give 20, the code for using all layers.
    if (mode >= 0 && mode <= 2)
        inputEvent(new TpSelectEvent(char(kFirstOperationMode + mode), 0, 0));
}

void TpSelectActionBaseNew::setMagicWandUseAllLayers(bool all)
{
    // The flag travels in x, and executeEvent() reads it back as x > 0.
    inputEvent(new TpSelectEvent(kMagicWandUseAllLayers, all ? 1.0f : 0.0f, 0));
}

void TpSelectActionBaseNew::setMagicWandTolerance(int tolerance)
{
    // A float keeps whole numbers exact up to 16777216; beyond that a tolerance can come back
    // rounded, 16777217 as 16777216.
    inputEvent(new TpSelectEvent(kMagicWandTolerance, float(tolerance), 0));
}

void TpSelectActionBaseNew::moveSelection(int dx, int dy)
{
    // Both offsets share one event, so a replay makes a single move. An offset of (-3, 5) is
    // stored as -3.0 and 5.0, and toleranceOf() restores both.
    inputEvent(new TpSelectEvent(kMoveSelection, float(dx), float(dy)));
}
