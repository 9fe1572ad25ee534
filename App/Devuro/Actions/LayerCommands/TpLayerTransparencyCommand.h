#pragma once

#include "qoUndoCommand.h"
#include "qoVector.h"

// Gives layers of the current stack one opacity, and their own old opacities
// back on undo.
class TpLayerTransparencyCommand : public qoUndo::Command
{
public:
    // In the group given (so that a user operation of several commands is one
    // step), else in a new "LayerTransparency" step; false, making nothing,
    // without an undo manager.  Else what the first run answers.
    static bool performCommand(float opacity, qo::vector<float>& oldOpacities, qo::vector<int>& layers,
                               qoUndo::Group* group, bool flag);

    bool commandDoIt() override;
    // False when the old opacities and the layers differ in number.
    bool commandUndoIt() override;

    // The caller's flag, kept with the command.
    bool flag() const { return m_flag; }

private:
    TpLayerTransparencyCommand(qoUndo::Group* group, float opacity, const qo::vector<float>& oldOpacities,
                               const qo::vector<int>& layers, bool flag);

    float m_opacity;
    qo::vector<float> m_oldOpacities;
    qo::vector<int> m_layers;
    bool m_flag;
};
