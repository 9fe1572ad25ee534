#pragma once

#include "qoUndoCommand.h"

// Holds the layer pane's updates, or lets them go, in either direction of an
// undo step: a group that begins with a "BlockUpdate" command and ends with an
// "UnBlockUpdate" one keeps the pane still while its commands run and
// refreshes it once at the end.
class TpBlockLayerEditorUpdateCommand : public qoUndo::Command
{
public:
    // The command in the group, applied at once; false, making nothing,
    // without a group.
    static bool performCommand(qoUndo::Group* group, bool block);

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpBlockLayerEditorUpdateCommand(qoUndo::Group* group, bool block);

    bool m_block;
};
