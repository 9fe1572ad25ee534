#pragma once

#include "qoUndoCommand.h"

// Keeps the canvas from redrawing, or lets it redraw, in either direction of
// an undo step: a group with a block command near its start and an unblock
// command near its end redraws the canvas once, after all its commands ran.
class TpBlockRedrawCommand : public qoUndo::Command
{
public:
    // Only made in the group; the creator calls commandDoIt when the block is
    // to take effect at once.  With redrawOnUnblock the unblocking direction
    // redraws the whole canvas.
    TpBlockRedrawCommand(qoUndo::Group* group, const char* name, bool block, bool redrawOnUnblock);

    bool commandDoIt() override;
    bool commandUndoIt() override;

    // Skips the next redraw an unblock would make; the layer transform tool
    // sets it when it undoes a transform, which it redraws itself.
    static bool sm_disableNextRedrawOnUnblock;

private:
    void apply(bool block);

    bool m_block;
    bool m_redrawOnUnblock;
};
