#include "TpEditTextLayerAction.h"

#include "PaintManager.h"
#include "TpActionSupport.h"
#include "TpDialogsLink.h"
#include "TpEditTextLayerCommand.h"
#include "qoStringValue.h"

namespace {

using TpActionSupport::baseProperties;
using TpActionSupport::create;

} // namespace

TpEditTextLayerAction::TpEditTextLayerAction(LayerTextObj* oldText, LayerTextObj* newText)
    : m_oldText(oldText), m_newText(newText)
{
}

qoAction* TpEditTextLayerAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpEditTextLayerAction>(properties, events);
}

void TpEditTextLayerAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    TpDialogsLink& dialogs = TpDialogsLink::theOne();
    m_oldText = dialogs.GetTextObjectFromRTFString(properties->stringValueForKey(L"oldText"));
    m_newText = dialogs.GetTextObjectFromRTFString(properties->stringValueForKey(L"newText"));
}

qoDictionary* TpEditTextLayerAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    TpDialogsLink& dialogs = TpDialogsLink::theOne();
    values->setValueForKey(L"oldText", new qoStringValue(m_oldText ? dialogs.GetRTFStringFromTextObject(m_oldText.get())
                                                                   : qoString::IString()));
    values->setValueForKey(L"newText", new qoStringValue(m_newText ? dialogs.GetRTFStringFromTextObject(m_newText.get())
                                                                   : qoString::IString()));
    return values;
}

bool TpEditTextLayerAction::performAction()
{
    // Text rendered into a layer that is not a text layer would replace its
    // pixels, and a missing text would render the layer empty.
    if (!m_newText || !PaintCore.isTextLayer(PaintCore.GetCurrentLayer(-2), -2))
        return false;
    // Undo goes back to the layer's present text, placement and all: a
    // recorded text before the edit comes back from RTF, which keeps no
    // pivot or size, so restoring it would move the text.
    LayerTextObj* present = PaintCore.GetLayerTextObject(PaintCore.GetLayerHandle(-2, -2, true), -2);
    if (!present)
        return false;
    qo::Reference<LayerTextObj> oldText = new LayerTextObj(*present);
    return TpEditTextLayerCommand::performCommand(oldText.get(), m_newText.get());
}
