#pragma once

#include "qoUndoCommand.h"
#include "qoVector.h"

// Hides or shows layers of a stack, undoably ("HideLayer").
class TpHideLayerCommand : public qoUndo::Command
{
public:
    // False, making nothing, without an undo manager; else what the first
    // run answers.
    static bool performCommand(bool hide, const qo::vector<int>& layers, int stack);

    // False for an empty list.  In a flipbook the whole canvas is redrawn.
    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpHideLayerCommand(qoUndo::Group* group, bool hide, const qo::vector<int>& layers, int stack);
    bool apply(bool hide);

    bool m_hide;
    int m_stack;
    qo::vector<int> m_layers;
};
