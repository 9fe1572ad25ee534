#pragma once

#include "LayerTypes.h"
#include "qoUndoCommand.h"
#include "qoVector.h"

// Gives layers of the current stack one colour label (0 to 7, 0 none), and
// their own old labels back on undo ("SetColorLable").
class TpSetLayerColorLableCommand : public qoUndo::Command
{
public:
    // False, making nothing, without an undo manager; else what the first
    // run answers.
    static bool performCommand(LayerColorLabel label, const qo::vector<LayerColorLabel>& oldLabels,
                               const qo::vector<int>& layers);

    // Only labels that differ are set, but the document counts as changed
    // and the layer pane is refreshed either way.  False for an empty list;
    // undo also when the old labels and the layers differ in number.
    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpSetLayerColorLableCommand(qoUndo::Group* group, LayerColorLabel label,
                                const qo::vector<LayerColorLabel>& oldLabels, const qo::vector<int>& layers);
    void setLabel(int layer, LayerColorLabel label);
    void showChange();

    LayerColorLabel m_label;
    qo::vector<LayerColorLabel> m_oldLabels;
    qo::vector<int> m_layers;
};
