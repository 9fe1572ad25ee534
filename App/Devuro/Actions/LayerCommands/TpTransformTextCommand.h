#pragma once

#include "LayerTextObj.h"
#include "qoReference.h"
#include "qoUndoCommand.h"

// The text of the current text layer before and after the layer transform
// tool scaled or turned it, made by the tool in its own group.  Both
// directions render the layer from the text, redraw the whole canvas and
// leave the document with a change to save.
class TpTransformTextCommand : public qoUndo::Command
{
public:
    // The texts are held by the command.
    TpTransformTextCommand(qoUndo::Group* group, const char* name, LayerTextObj* oldText, LayerTextObj* newText);

    bool commandDoIt() override;
    bool commandUndoIt() override;

    // Each a new counted reference.
    qo::Reference<LayerTextObj> getOldTextObject() const { return m_oldText; }
    qo::Reference<LayerTextObj> getNewTextObject() const { return m_newText; }

private:
    void apply(LayerTextObj* text);

    qo::Reference<LayerTextObj> m_oldText;
    qo::Reference<LayerTextObj> m_newText;
};
