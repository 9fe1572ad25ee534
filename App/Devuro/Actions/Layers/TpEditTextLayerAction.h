#pragma once

#include "LayerTextObj.h"
#include "qoAction.h"
#include "qoReference.h"

// "EditTextLayer": the current text layer's text replaced ("newText"), with
// the text before ("oldText") for undo; one undo step.  Recordings keep both
// texts as RTF.
class TpEditTextLayerAction : public qoAction
{
public:
    TpEditTextLayerAction() = default;
    // The texts are held by the action.
    TpEditTextLayerAction(LayerTextObj* oldText, LayerTextObj* newText);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // False, changing nothing, without a new text, when the current layer is
    // not a text layer, or without an undo manager.  Without the text before,
    // undo goes back to the layer's present text.
    bool performAction() override;
    qoString::CString stringName() const override { return "EditTextLayer"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    qo::Reference<LayerTextObj> m_oldText;
    qo::Reference<LayerTextObj> m_newText;
};
