/*
 * Hands undo and redo of a warp step to the warp tool through its link, and marks the document
 * dirty when the step is made, undone or redone.
 */
#include "TpWarpCommand.h"

#include "TpLayerCommandSupport.h"
#include "TpWarpToolLink.h"

TpWarpCommand::TpWarpCommand(qoUndo::Group* group, const char* name, qo::Reference<WarpCommandState> before,
                             qo::Reference<WarpCommandState> after)
    : WarpCommand(group, name, before, after)
{
    TpLayerCommandSupport::markDocumentDirty();
}

bool TpWarpCommand::commandDoIt()
{
    TpWarpToolLink& tool = TpWarpToolLink::theOne();
    // Without a warp tool nothing is shown, but the step still succeeds.
    if (tool.hasWarpTool())
        tool.onRedo(*this);
    TpLayerCommandSupport::markDocumentDirty();
    return true;
}

bool TpWarpCommand::commandUndoIt()
{
    TpWarpToolLink& tool = TpWarpToolLink::theOne();
    if (tool.hasWarpTool())
        tool.onUndo(*this);
    TpLayerCommandSupport::markDocumentDirty();
    return true;
}
