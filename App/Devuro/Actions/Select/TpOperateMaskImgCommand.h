#pragma once

#include "qoUndoCommand.h"

// "OperateMaskImg": after a change of the selection mask is undone or
// redone, the mask-image manager takes the mask from the engine again.
class TpOperateMaskImgCommand : public qoUndo::Command
{
public:
    // Made in the group; nothing runs until undo or redo.
    static void performCommand(qoUndo::Group* group);

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    explicit TpOperateMaskImgCommand(qoUndo::Group* group);
};
