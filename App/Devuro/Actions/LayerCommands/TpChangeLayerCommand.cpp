/*
 * Switches the current layer in the document first and then tells the layer pane, from the pair of
 * stack and layer indices kept for each direction. The document is not marked as changed, since
 * only the selection moves.
 */
#include "TpChangeLayerCommand.h"

#include "TpDevuroDocument.h"
#include "TpLayerCommandSupport.h"
#include "TpPanesLink.h"

namespace support = TpLayerCommandSupport;

TpChangeLayerCommand::TpChangeLayerCommand(qoUndo::Group* group, int oldStack, int oldIndex, int newStack,
                                           int newIndex)
    : qoUndo::Command(group, nullptr), m_oldStack(oldStack), m_newStack(newStack), m_oldIndex(oldIndex),
      m_newIndex(newIndex)
{
}

bool TpChangeLayerCommand::performCommand(int oldStack, int oldIndex, int newStack, int newIndex,
                                          qoUndo::Group* group)
{
    // A caller that passes its own group makes the switch part of a larger undo step.
    if (!group)
        group = support::newGroup("ChangeLayerCommand");
    return group && (new TpChangeLayerCommand(group, oldStack, oldIndex, newStack, newIndex))->commandDoIt();
}

bool TpChangeLayerCommand::commandDoIt()
{
    if (TpDevuroDocument* document = support::document())
        document->SetCurrentLayer(m_newStack, m_newIndex);
    TpPanesLink& panes = TpPanesLink::theOne();
    // Without a pane the document's switch is the whole job, and the step still counts as done.
    if (!panes.hasLayerPane())
        return true;
    if (support::isFlipbook()) {
        // A flipbook has to name the stack too, because a layer index alone does not tell which
        // stack it belongs to.
        panes.onActiveLayerChanged(m_newStack, m_newIndex);
        setRefreshScreen(true);
    } else {
        panes.onActiveLayerChanged(m_newIndex);
    }
    return true;
}

bool TpChangeLayerCommand::commandUndoIt()
{
    if (TpDevuroDocument* document = support::document())
        document->SetCurrentLayer(m_oldStack, m_oldIndex);
    TpPanesLink& panes = TpPanesLink::theOne();
    if (!panes.hasLayerPane())
        return true;
    // The multiple selection is dropped before the pane hears of the restored layer.
    panes.needClearMultiSelectedStatus(true);
    if (support::isFlipbook()) {
        panes.onActiveLayerChanged(m_oldStack, m_oldIndex);
        setRefreshScreen(true);
    } else {
        panes.onActiveLayerChanged(m_oldIndex);
    }
    return true;
}
