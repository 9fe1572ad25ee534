#pragma once

#include "WarpCommandCreator.h"

// What the warp tool gives its manipulator to make the warp's undo steps:
// TpWarpCommand with the warp engine's states.
class TpWarpCommandCreator : public WarpCommandCreator
{
public:
    WarpCommand* createCommand(qoUndo::Group* group, char const* name, qo::Reference<WarpCommandState> oldState,
                               qo::Reference<WarpCommandState> newState) override;
    WarpCommandState* createCommandState() override;
};
