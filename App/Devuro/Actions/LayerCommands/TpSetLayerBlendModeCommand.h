#pragma once

#include "PSDBlendMode.h"
#include "qoUndoCommand.h"
#include "qoVector.h"

// Gives layers of the current stack one blend mode, and their own old modes
// back on undo ("SetBlendMode").  Pass-through (0xffff) is a mode of groups
// only: the plain layers of the list keep theirs.
class TpSetLayerBlendModeCommand : public qoUndo::Command
{
public:
    static const int kPassThrough = 0xffff;

    // False, making nothing, without an undo manager; else what the first
    // run answers.
    static bool performCommand(PSDBlendMode mode, const qo::vector<PSDBlendMode>& oldModes,
                               const qo::vector<int>& layers);

    // Both recomposite the canvas and show it.  False for an empty list;
    // undo also when the old modes and the layers differ in number.
    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpSetLayerBlendModeCommand(qoUndo::Group* group, PSDBlendMode mode, const qo::vector<PSDBlendMode>& oldModes,
                               const qo::vector<int>& layers);
    void showChange();

    PSDBlendMode m_mode;
    qo::vector<PSDBlendMode> m_oldModes;
    qo::vector<int> m_layers;
};
