/*
 * Allocates the warp tool's undo command and its state objects, moving both state references into
 * the command so that it takes them over without extra counting.
 */
#include "TpWarpCommandCreator.h"

#include "TpWarpCommand.h"
#include "TpWarpCommandState.h"

WarpCommand* TpWarpCommandCreator::createCommand(qoUndo::Group* group, char const* name,
                                                 qo::Reference<WarpCommandState> oldState,
                                                 qo::Reference<WarpCommandState> newState)
{
    return new TpWarpCommand(group, name, std::move(oldState), std::move(newState));
}

WarpCommandState* TpWarpCommandCreator::createCommandState() { return new TpWarpCommandState(); }
