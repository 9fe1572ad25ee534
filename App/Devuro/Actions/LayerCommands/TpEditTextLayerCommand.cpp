/*
 * Swaps the text of the current text layer by handing the old or new text object to the editor and
 * then rendering the layer again.
 */
#include "TpEditTextLayerCommand.h"

#include "PaintManager.h"
#include "TpDialogsLink.h"
#include "TpLayerCommandSupport.h"
#include "TpTextRenderLink.h"
#include "qoBusyCursor.h"

TpEditTextLayerCommand::TpEditTextLayerCommand(qoUndo::Group* group, LayerTextObj* oldText, LayerTextObj* newText)
    : qoUndo::Command(group, nullptr), m_oldText(oldText), m_newText(newText)
{
}

bool TpEditTextLayerCommand::performCommand(LayerTextObj* oldText, LayerTextObj* newText)
{
    // Lives to the end of the function, so it also covers the first rendering.
    const qoBusyCursor busy;
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("EditTextLayerCommand");
    return group && (new TpEditTextLayerCommand(group, oldText, newText))->commandDoIt();
}

void TpEditTextLayerCommand::apply(LayerTextObj* text)
{
    TpDialogsLink::theOne().setText(text);
    // The layer is looked up at each run and not remembered, so the right text layer must be
    // current when undo or redo comes here.
    TpTextRenderLink::theOne().RenderText(PaintCore.GetLayerHandle(-2, -2, true));
    // The layer's text and pixels changed: a change to save.
    TpLayerCommandSupport::markDocumentDirty();
}

bool TpEditTextLayerCommand::commandDoIt()
{
    apply(m_newText.get());
    return true;
}

bool TpEditTextLayerCommand::commandUndoIt()
{
    apply(m_oldText.get());
    return true;
}
