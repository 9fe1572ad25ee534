#pragma once

#include "WarpCommandState.h"
#include "qoReference.h"
#include "qoUndoCommand.h"

// The undo command of one warp step: the engine's state before the step and
// after it.  The tool's subclass says what doing and undoing mean, typically
// handing one of the states back to the warp manipulator.
class WarpCommand : public qoUndo::Command
{
public:
    // Made inside group, which then owns the command; either state may be null.
    WarpCommand(qoUndo::Group* group, char const* name, qo::Reference<WarpCommandState> oldState,
                qo::Reference<WarpCommandState> newState);
    ~WarpCommand() override;

    WarpCommandState* getOldState() const { return m_oldState.get(); }
    WarpCommandState* getNewState() const { return m_newState.get(); }

protected:
    qo::Reference<WarpCommandState> m_oldState;
    qo::Reference<WarpCommandState> m_newState;
};
