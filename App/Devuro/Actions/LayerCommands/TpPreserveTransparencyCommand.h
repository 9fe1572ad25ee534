#pragma once

#include "qoUndoCommand.h"
#include "qoVector.h"

// Keeps the transparent pixels of layers of the current stack transparent,
// or lets them be painted, undoably ("PreserveTransparency").
class TpPreserveTransparencyCommand : public qoUndo::Command
{
public:
    // False, making nothing, without an undo manager; else what the first
    // run answers.
    static bool performCommand(bool preserve, const qo::vector<int>& layers);

    // False for an empty list.
    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpPreserveTransparencyCommand(qoUndo::Group* group, bool preserve, const qo::vector<int>& layers);
    bool apply(bool preserve);

    bool m_preserve;
    qo::vector<int> m_layers;
};
