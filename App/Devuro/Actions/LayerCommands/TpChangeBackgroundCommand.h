#pragma once

#include "PaintColor.h"
#include "qoUndoCommand.h"

// The current document's background colour and whether it is shown, changed
// undoably ("ChangeBackgroundLayer").
class TpChangeBackgroundCommand : public qoUndo::Command
{
public:
    // Applies the new background at once; false, changing nothing, without
    // an undo manager, else true.
    static bool performCommand(bool newState, const PaintColor& newColor, bool oldState, const PaintColor& oldColor);

    // In a flipbook the whole canvas is redrawn.
    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpChangeBackgroundCommand(qoUndo::Group* group, bool newState, const PaintColor& newColor, bool oldState,
                              const PaintColor& oldColor);
    void apply(bool on, const PaintColor& colour);

    bool m_newState;
    bool m_oldState;
    PaintColor m_newColor;
    PaintColor m_oldColor;
};
