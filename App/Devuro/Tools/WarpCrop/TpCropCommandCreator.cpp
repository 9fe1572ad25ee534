/*
 * Builds the crop frame's undo commands and their states. The caller's references to the old and
 * new state are moved on into the command.
 */
#include "TpCropCommandCreator.h"

#include "TpCropCommandNew.h"

WarpCommand* TpCropCommandCreator::createCommand(qoUndo::Group* group, char const* name,
                                                 qo::Reference<WarpCommandState> oldState,
                                                 qo::Reference<WarpCommandState> newState)
{
    return new TpCropCommandNew(group, name, std::move(oldState), std::move(newState));
}

WarpCommandState* TpCropCommandCreator::createCommandState() { return new TpCropCommandState(); }
