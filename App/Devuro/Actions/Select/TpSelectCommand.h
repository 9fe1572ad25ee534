#pragma once

#include <memory>

#include "TpSelectState.h"
#include "qoUndoCommand.h"

class TpSelectToolLink;

// A change of a classic tool's selection as an undo step: the selection from
// before the change and from after it, put back on undo and on redo.  The
// tool builds it after it has made the change, as the last step of the
// change's group, so the engine's records of the same change (pixels, the
// selection mask) are undone and redone with it.
class TpSelectCommand : public qoUndo::Command
{
public:
    // The state after is the tool's own now; nothing else runs until undo
    // or redo.  With no tool (or no state) the step does nothing.
    TpSelectCommand(qoUndo::Group* group, const char* name, std::unique_ptr<TpSelectState> before,
                    TpSelectToolLink* tool);

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    void give(const TpSelectState* state);

    std::unique_ptr<TpSelectState> m_before;
    std::unique_ptr<TpSelectState> m_after;
    TpSelectToolLink* m_tool; // borrowed: the tools live as long as the program
};
