#pragma once

#include "qoUndoCommand.h"

// Marks the undo step of a flip of the canvas or of the current layer; the
// flip itself and the crops before it are engine records of the same step.
class TpFlipCommand : public qoUndo::Command
{
public:
    // A "FlipCommand" step (vertical false: a mirror left to right); false,
    // changing nothing, without an undo manager.
    static bool performCommand(bool vertical, bool layerOnly);

    bool commandDoIt() override { return true; }
    bool commandUndoIt() override { return true; }

private:
    TpFlipCommand(qoUndo::Group* group, bool vertical, bool layerOnly);

    bool m_vertical;
    bool m_layerOnly;
};
