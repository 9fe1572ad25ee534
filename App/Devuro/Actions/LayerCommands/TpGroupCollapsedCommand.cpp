/*
 * Sets a group's collapsed state and makes that group current, with undo applying the opposite
 * state through the same code. The command keeps the layer's index and stack and finds the handle
 * anew at each run.
 */
#include "TpGroupCollapsedCommand.h"

#include "PaintManager.h"
#include "TpLayerCommandSupport.h"
#include "TpPanesLink.h"

namespace support = TpLayerCommandSupport;

TpGroupCollapsedCommand::TpGroupCollapsedCommand(qoUndo::Group* group, bool collapse, const qo::vector<int>& layers,
                                                 int stack)
    : qoUndo::Command(group, "GroupCollapsed"), m_collapse(collapse), m_layers(layers), m_stack(stack)
{
}

bool TpGroupCollapsedCommand::performCommand(bool collapse, const qo::vector<int>& layers, int stack)
{
    qoUndo::Group* group = support::newGroup("GroupCollapsed");
    return group && (new TpGroupCollapsedCommand(group, collapse, layers, stack))->commandDoIt();
}

bool TpGroupCollapsedCommand::apply(bool collapse)
{
    // A list of none or of several layers is refused before the engine is touched.
    if (m_layers.size() != 1)
        return false;
    const int index = m_layers[0];
    void* handle = PaintCore.GetLayerHandle(index, m_stack, true);
    // An ordinary layer has nothing to collapse, so the current layer and the pane's selection
    // stay as they are.
    if (!PaintCore.IsLayerGroup(handle, m_stack))
        return false;
    PaintCore.SetGroupCollapsed(handle, collapse, m_stack);
    PaintCore.SetCurrentLayer(index, m_stack, true, false, true);
    // Undo clears the multiple selection too, since both directions pass here.
    TpPanesLink::theOne().needClearMultiSelectedStatus(true);
    return true;
}

bool TpGroupCollapsedCommand::commandDoIt() { return apply(m_collapse); }
bool TpGroupCollapsedCommand::commandUndoIt() { return apply(!m_collapse); }
