/*
 * Applies one opacity to several layers but remembers an old value for each, so undo can restore
 * layers that differed. The two lists are matched by position.
 */
#include "TpLayerTransparencyCommand.h"

#include "PaintManager.h"
#include "TpLayerCommandSupport.h"

namespace support = TpLayerCommandSupport;

TpLayerTransparencyCommand::TpLayerTransparencyCommand(qoUndo::Group* group, float opacity,
                                                       const qo::vector<float>& oldOpacities,
                                                       const qo::vector<int>& layers, bool flag)
    : qoUndo::Command(group, nullptr), m_opacity(opacity), m_oldOpacities(oldOpacities), m_layers(layers),
      m_flag(flag)
{
}

bool TpLayerTransparencyCommand::performCommand(float opacity, qo::vector<float>& oldOpacities,
                                                qo::vector<int>& layers, qoUndo::Group* group, bool flag)
{
    // A new step is opened only when the caller has none to share.
    if (!group)
        group = support::newGroup("LayerTransparency");
    return group && (new TpLayerTransparencyCommand(group, opacity, oldOpacities, layers, flag))->commandDoIt();
}

bool TpLayerTransparencyCommand::commandDoIt()
{
    for (int layer : m_layers)
        PaintCore.SetLayerOpacity(m_opacity, layer, -2);
    support::markDocumentDirty();
    return true;
}

bool TpLayerTransparencyCommand::commandUndoIt()
{
    // Checked before the loop, so a mismatch changes no layer at all.
    if (m_oldOpacities.size() != m_layers.size())
        return false;
    // With layers 2 and 5 and old opacities 0.3 and 0.8, layer 2 gets 0.3 back and layer 5 gets
    // 0.8.
    for (int i = 0; i < m_layers.size(); ++i)
        PaintCore.SetLayerOpacity(m_oldOpacities[i], m_layers[i], -2);
    support::markDocumentDirty();
    return true;
}
