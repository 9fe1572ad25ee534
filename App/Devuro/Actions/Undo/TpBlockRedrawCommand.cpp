/*
 * Blocks or unblocks canvas redraw through one shared apply(), which undo calls with the flag
 * inverted; without a view controller it does nothing.
 */
#include "TpBlockRedrawCommand.h"

#include "TpCanvasViewLink.h"

bool TpBlockRedrawCommand::sm_disableNextRedrawOnUnblock = false;

TpBlockRedrawCommand::TpBlockRedrawCommand(qoUndo::Group* group, const char* name, bool block,
                                           bool redrawOnUnblock)
    : qoUndo::Command(group, name), m_block(block), m_redrawOnUnblock(redrawOnUnblock)
{
}

void TpBlockRedrawCommand::apply(bool block)
{
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    if (!view.hasController())
        return;
    view.blockRedraw(block);
    if (block || !m_redrawOnUnblock)
        return;
    // The skip flag is used up by one unblock that would have redrawn; an unblock without
    // m_redrawOnUnblock leaves it set.
    if (sm_disableNextRedrawOnUnblock)
        sm_disableNextRedrawOnUnblock = false;
    else
        view.redrawAll();
}

bool TpBlockRedrawCommand::commandDoIt()
{
    apply(m_block);
    return true;
}

bool TpBlockRedrawCommand::commandUndoIt()
{
    apply(!m_block);
    return true;
}
