#pragma once

#include "qoUndoCommand.h"
#include "qoVector.h"

// Locks or unlocks layers of the current stack, undoably ("LockLayer").
class TpLockLayerCommand : public qoUndo::Command
{
public:
    // False, making nothing, without an undo manager; else what the first
    // run answers.
    static bool performCommand(bool lock, const qo::vector<int>& layers);

    // False for an empty list.
    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpLockLayerCommand(qoUndo::Group* group, bool lock, const qo::vector<int>& layers);
    bool apply(bool lock);

    bool m_lock;
    qo::vector<int> m_layers;
};
