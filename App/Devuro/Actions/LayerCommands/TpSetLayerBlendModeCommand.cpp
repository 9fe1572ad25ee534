/*
 * Writes one blend mode to the listed layers and puts each layer's own earlier mode back on undo.
 * Old modes and layers are parallel lists supplied by the caller, matched by position. Both
 * directions write the modes first and then refresh the canvas once.
 */
#include "TpSetLayerBlendModeCommand.h"

#include "PaintManager.h"
#include "TpLayerCommandSupport.h"

namespace support = TpLayerCommandSupport;

TpSetLayerBlendModeCommand::TpSetLayerBlendModeCommand(qoUndo::Group* group, PSDBlendMode mode,
                                                       const qo::vector<PSDBlendMode>& oldModes,
                                                       const qo::vector<int>& layers)
    : qoUndo::Command(group, nullptr), m_mode(mode), m_oldModes(oldModes), m_layers(layers)
{
}

bool TpSetLayerBlendModeCommand::performCommand(PSDBlendMode mode, const qo::vector<PSDBlendMode>& oldModes,
                                                const qo::vector<int>& layers)
{
    qoUndo::Group* group = support::newGroup("SetBlendMode");
    return group && (new TpSetLayerBlendModeCommand(group, mode, oldModes, layers))->commandDoIt();
}

void TpSetLayerBlendModeCommand::showChange()
{
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    PaintCore.ForceUpdate();
    support::markDocumentDirty();
}

bool TpSetLayerBlendModeCommand::commandDoIt()
{
    if (m_layers.empty())
        return false;
    for (int layer : m_layers) {
        void* handle = PaintCore.GetLayerHandle(layer, -2, true);
        // With layers 1 (plain) and 4 (a group) and mode 0xffff, only 4 is written; any other mode
        // passes the first test and reaches both.
        if (m_mode != kPassThrough || PaintCore.IsLayerGroup(handle, -2))
            PaintCore.SetLayerBlendMode(m_mode, handle, -2);
    }
    showChange();
    return true;
}

bool TpSetLayerBlendModeCommand::commandUndoIt()
{
    // Checked before the first write, so a mismatch changes no layer, and the loop below can index
    // both lists with the same i.
    if (m_layers.empty() || m_oldModes.size() != m_layers.size())
        return false;
    for (int i = 0; i < m_layers.size(); ++i)
        PaintCore.SetLayerBlendMode(m_oldModes[i], PaintCore.GetLayerHandle(m_layers[i], -2, true), -2);
    showChange();
    return true;
}
