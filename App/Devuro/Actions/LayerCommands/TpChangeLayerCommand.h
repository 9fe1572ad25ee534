#pragma once

#include "qoUndoCommand.h"

// Makes another layer (possibly of another stack) the current one, undoably.
class TpChangeLayerCommand : public qoUndo::Command
{
public:
    // In the group given, else in a new "ChangeLayerCommand" step; false,
    // making nothing, without an undo manager.  Else true.
    static bool performCommand(int oldStack, int oldIndex, int newStack, int newIndex, qoUndo::Group* group);

    // The layer pane shows the layer as the active one; in a flipbook, of
    // its stack, and the canvas is redrawn.  Undo also clears the pane's
    // multiple selection.
    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpChangeLayerCommand(qoUndo::Group* group, int oldStack, int oldIndex, int newStack, int newIndex);

    int m_oldStack;
    int m_newStack;
    int m_oldIndex;
    int m_newIndex;
};
