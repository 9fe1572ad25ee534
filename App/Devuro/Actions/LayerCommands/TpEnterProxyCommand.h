#pragma once

#include "qoUndoCommand.h"

// Enters the current stack's deferred transform (proxy) of its current
// layer, or leaves it, in one direction of an undo step and does the
// opposite in the other; nothing when the stack already is where that
// direction would take it.
class TpEnterProxyCommand : public qoUndo::Command
{
public:
    // In the group ("BeginProxy" when entering, "EndProxy" when leaving),
    // applied at once; false, making nothing, without a group.
    static bool performCommand(qoUndo::Group* group, bool enter);

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpEnterProxyCommand(qoUndo::Group* group, bool enter);
    static void apply(bool enter);

    bool m_enter;
};
