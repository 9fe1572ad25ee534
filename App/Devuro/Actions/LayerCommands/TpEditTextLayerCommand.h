#pragma once

#include "LayerTextObj.h"
#include "qoReference.h"
#include "qoUndoCommand.h"

// Gives the current text layer another text, undoably
// ("EditTextLayerCommand"): the text-layer editor shows it, the layer's
// pixels are rendered from it, and the document has a change to save.
class TpEditTextLayerCommand : public qoUndo::Command
{
public:
    // False, making nothing, without an undo manager; else true.  The busy
    // cursor shows meanwhile.  The texts are held by the command.
    static bool performCommand(LayerTextObj* oldText, LayerTextObj* newText);

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpEditTextLayerCommand(qoUndo::Group* group, LayerTextObj* oldText, LayerTextObj* newText);
    void apply(LayerTextObj* text);

    qo::Reference<LayerTextObj> m_oldText;
    qo::Reference<LayerTextObj> m_newText;
};
