#pragma once

#include "WarpCommandState.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

namespace qoUndo {
class Group;
}
class WarpCommand;

// How a tool supplies the undo commands and the empty states of its warps.
class WarpCommandCreator : public qo::ReferenceCount
{
public:
    WarpCommandCreator();
    ~WarpCommandCreator() override;

    // A new command made inside group, which owns it.
    virtual WarpCommand* createCommand(qoUndo::Group* group, char const* name,
                                       qo::Reference<WarpCommandState> oldState,
                                       qo::Reference<WarpCommandState> newState) = 0;
    // A new, empty state with no count taken.
    virtual WarpCommandState* createCommandState() = 0;
};
