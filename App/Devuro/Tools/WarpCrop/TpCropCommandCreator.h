#pragma once

#include "WarpCommandCreator.h"

// What the crop tool gives its manipulator to make the frame's undo steps:
// TpCropCommandNew with the crop engine's states.
class TpCropCommandCreator : public WarpCommandCreator
{
public:
    WarpCommand* createCommand(qoUndo::Group* group, char const* name, qo::Reference<WarpCommandState> oldState,
                               qo::Reference<WarpCommandState> newState) override;
    WarpCommandState* createCommandState() override;
};
