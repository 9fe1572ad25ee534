/*
 * Keeps both the old and the new background, so that undo and redo are the same operation with
 * different values. The first run goes through commandDoIt as well, which leaves one path for
 * changing the document, marking it unsaved and updating the pane.
 */
#include "TpChangeBackgroundCommand.h"

#include "TpDevuroDocument.h"
#include "TpLayerCommandSupport.h"
#include "TpPanesLink.h"

namespace support = TpLayerCommandSupport;

TpChangeBackgroundCommand::TpChangeBackgroundCommand(qoUndo::Group* group, bool newState, const PaintColor& newColor,
                                                     bool oldState, const PaintColor& oldColor)
    : qoUndo::Command(group, nullptr), m_newState(newState), m_oldState(oldState), m_newColor(newColor),
      m_oldColor(oldColor)
{
}

bool TpChangeBackgroundCommand::performCommand(bool newState, const PaintColor& newColor, bool oldState,
                                               const PaintColor& oldColor)
{
    // The step is opened before the command is built, so a missing undo manager leaves the
    // document untouched.
    qoUndo::Group* group = support::newGroup("ChangeBackgroundLayer");
    if (!group)
        return false;
    (new TpChangeBackgroundCommand(group, newState, newColor, oldState, oldColor))->commandDoIt();
    return true;
}

void TpChangeBackgroundCommand::apply(bool on, const PaintColor& colour)
{
    TpDevuroDocument* document = support::document();
    if (!document)
        return;
    document->SetBackgroundColor(colour, on);
    document->setDirty(true);
    // The pane is told only after the document holds the new colour and visibility.
    TpPanesLink::theOne().updateBackgroundLayer();
    if (document->isAnimDocument())
        setRefreshScreen(true);
}

bool TpChangeBackgroundCommand::commandDoIt()
{
    apply(m_newState, m_newColor);
    // Success is reported even when there was no document to change.
    return true;
}

bool TpChangeBackgroundCommand::commandUndoIt()
{
    apply(m_oldState, m_oldColor);
    return true;
}
