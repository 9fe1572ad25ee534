#pragma once

#include "qoUndoCommand.h"
#include "qoVector.h"

// Collapses or expands one layer group in the layer pane, making it the
// current layer ("GroupCollapsed").  The document's content does not change,
// so it counts as no change to save.
class TpGroupCollapsedCommand : public qoUndo::Command
{
public:
    // False, making nothing, without an undo manager; else what the first
    // run answers.
    static bool performCommand(bool collapse, const qo::vector<int>& layers, int stack);

    // False unless the list holds exactly one layer and it is a group.
    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpGroupCollapsedCommand(qoUndo::Group* group, bool collapse, const qo::vector<int>& layers, int stack);
    bool apply(bool collapse);

    bool m_collapse;
    qo::vector<int> m_layers;
    int m_stack;
};
