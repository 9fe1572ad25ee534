/*
 * Sets the visibility of a list of layers in one stack through the document, and undoes it by
 * applying the opposite flag.
 */
#include "TpHideLayerCommand.h"

#include "TpDevuroDocument.h"
#include "TpLayerCommandSupport.h"

namespace support = TpLayerCommandSupport;

TpHideLayerCommand::TpHideLayerCommand(qoUndo::Group* group, bool hide, const qo::vector<int>& layers, int stack)
    : qoUndo::Command(group, nullptr), m_hide(hide), m_stack(stack), m_layers(layers)
{
}

bool TpHideLayerCommand::performCommand(bool hide, const qo::vector<int>& layers, int stack)
{
    qoUndo::Group* group = support::newGroup("HideLayer");
    return group && (new TpHideLayerCommand(group, hide, layers, stack))->commandDoIt();
}

bool TpHideLayerCommand::apply(bool hide)
{
    if (m_layers.empty())
        return false;
    for (int layer : m_layers) {
        if (TpDevuroDocument* document = support::document()) {
            // The document takes visible, not hidden, hence the negation: hiding passes false.
            document->SetLayerVisibility(m_stack, layer, !hide);
            if (document->isAnimDocument())
                setRefreshScreen(true);
        }
    }
    support::markDocumentDirty();
    return true;
}

bool TpHideLayerCommand::commandDoIt() { return apply(m_hide); }
// Undo gives each listed layer the opposite state, not a remembered one, so the list should hold
// only layers that this step really changes.
bool TpHideLayerCommand::commandUndoIt() { return apply(!m_hide); }
