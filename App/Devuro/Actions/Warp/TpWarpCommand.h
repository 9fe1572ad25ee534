#pragma once

#include "WarpCommand.h"

// One step of a warp (a drag that changed the mesh): the warp engine's
// states before and after, which the warp tool puts back on undo and redo.
// The steps of one warp live in its preview group until it is committed or
// cancelled.
class TpWarpCommand : public WarpCommand
{
public:
    // Made by the warp tool's command creator; marks the document changed.
    TpWarpCommand(qoUndo::Group* group, const char* name, qo::Reference<WarpCommandState> before,
                  qo::Reference<WarpCommandState> after);

    // The warp tool shows the state after (do) or before (undo); both mark
    // the document changed.
    bool commandDoIt() override;
    bool commandUndoIt() override;
};
