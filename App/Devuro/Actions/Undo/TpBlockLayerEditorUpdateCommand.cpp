/*
 * Passes the block flag to the panes link when done and the opposite flag when undone, so a
 * bracketing pair works in both directions.
 */
#include "TpBlockLayerEditorUpdateCommand.h"

#include "TpPanesLink.h"

TpBlockLayerEditorUpdateCommand::TpBlockLayerEditorUpdateCommand(qoUndo::Group* group, bool block)
    : qoUndo::Command(group, block ? "BlockUpdate" : "UnBlockUpdate"), m_block(block)
{
}

bool TpBlockLayerEditorUpdateCommand::performCommand(qoUndo::Group* group, bool block)
{
    if (!group)
        return false;
    return (new TpBlockLayerEditorUpdateCommand(group, block))->commandDoIt();
}

bool TpBlockLayerEditorUpdateCommand::commandDoIt()
{
    TpPanesLink::theOne().setUpdatesBlocked(m_block, true);
    return true;
}

bool TpBlockLayerEditorUpdateCommand::commandUndoIt()
{
    // For an "UnBlockUpdate" command m_block is false, so undoing it passes true and starts the
    // hold.
    TpPanesLink::theOne().setUpdatesBlocked(!m_block, true);
    return true;
}
