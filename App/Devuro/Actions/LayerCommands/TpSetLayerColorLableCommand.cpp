/*
 * Writes one colour label to the listed layers, or each layer's own earlier label on undo, then
 * refreshes the layer pane. Old labels and layers are parallel lists from the caller, matched by
 * position.
 */
#include "TpSetLayerColorLableCommand.h"

#include "PaintManager.h"
#include "TpLayerCommandSupport.h"
#include "TpPanesLink.h"

namespace support = TpLayerCommandSupport;

TpSetLayerColorLableCommand::TpSetLayerColorLableCommand(qoUndo::Group* group, LayerColorLabel label,
                                                         const qo::vector<LayerColorLabel>& oldLabels,
                                                         const qo::vector<int>& layers)
    : qoUndo::Command(group, nullptr), m_label(label), m_oldLabels(oldLabels), m_layers(layers)
{
}

bool TpSetLayerColorLableCommand::performCommand(LayerColorLabel label, const qo::vector<LayerColorLabel>& oldLabels,
                                                 const qo::vector<int>& layers)
{
    qoUndo::Group* group = support::newGroup("SetColorLable");
    return group && (new TpSetLayerColorLableCommand(group, label, oldLabels, layers))->commandDoIt();
}

void TpSetLayerColorLableCommand::setLabel(int layer, LayerColorLabel label)
{
    // A layer that already has the label is not written, which makes a repeated label harmless to
    // the canvas while showChange still runs.
    if (PaintCore.GetLayerColorLabel(layer, -2) != label)
        PaintCore.SetLayerColorLabel(label, layer, -2);
}

void TpSetLayerColorLableCommand::showChange()
{
    support::markDocumentDirty();
    TpPanesLink& panes = TpPanesLink::theOne();
    // The pane is optional, so it is asked for before the refresh; without one the labels are
    // still set.
    if (panes.hasLayerPane())
        panes.updateLayerPane(false);
    support::markDocumentDirty();
}

bool TpSetLayerColorLableCommand::commandDoIt()
{
    if (m_layers.empty())
        return false;
    for (int layer : m_layers)
        setLabel(layer, m_label);
    showChange();
    return true;
}

bool TpSetLayerColorLableCommand::commandUndoIt()
{
    // The sizes are compared before the first write: two old labels for one layer end here with
    // false and no label touched.
    if (m_layers.empty() || m_oldLabels.size() != m_layers.size())
        return false;
    for (int i = 0; i < m_layers.size(); ++i)
        setLabel(m_layers[i], m_oldLabels[i]);
    showChange();
    return true;
}
