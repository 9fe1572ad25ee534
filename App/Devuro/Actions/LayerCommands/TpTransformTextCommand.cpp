/*
 * Swaps the current text layer between two held text objects, with do and undo sharing one
 * routine.
 */
#include "TpTransformTextCommand.h"

#include "PaintManager.h"
#include "TpDialogsLink.h"
#include "TpLayerCommandSupport.h"
#include "TpTextRenderLink.h"
#include "TpToolsLink.h"

TpTransformTextCommand::TpTransformTextCommand(qoUndo::Group* group, const char* name, LayerTextObj* oldText,
                                               LayerTextObj* newText)
    : qoUndo::Command(group, name), m_oldText(oldText), m_newText(newText)
{
}

void TpTransformTextCommand::apply(LayerTextObj* text)
{
    // The text goes in first, because the frame offset and the rendering after it work from the
    // layer's text; rendering earlier would draw the previous one.
    TpDialogsLink::theOne().setText(text);
    TpToolsLink::theOne().updateTextLayerOffset(-2);
    TpTextRenderLink::theOne().RenderText(PaintCore.GetLayerHandle(-2, -2, true));
    setRefreshScreen(true);
    TpLayerCommandSupport::markDocumentDirty();
}

bool TpTransformTextCommand::commandDoIt()
{
    apply(m_newText.get());
    return true;
}

bool TpTransformTextCommand::commandUndoIt()
{
    apply(m_oldText.get());
    return true;
}
