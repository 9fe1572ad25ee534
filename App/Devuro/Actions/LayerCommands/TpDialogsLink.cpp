#include "TpDialogsLink.h"

#include "LayerTextObj.h"

namespace {

TpDialogsLink* sm_installed = nullptr;

} // namespace

TpDialogsLink::~TpDialogsLink() = default;

void TpDialogsLink::setText(LayerTextObj*) {}

void TpDialogsLink::getDialogPosition(float& x, float& y) { x = y = 0; }

qoString::IString TpDialogsLink::GetRTFStringFromTextObject(LayerTextObj*) { return {}; }

qo::Reference<LayerTextObj> TpDialogsLink::GetTextObjectFromRTFString(const qoString::IString&) { return nullptr; }

TpDialogsLink& TpDialogsLink::theOne()
{
    static TpDialogsLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpDialogsLink::install(TpDialogsLink* dialogs)
{
    sm_installed = dialogs;
}
