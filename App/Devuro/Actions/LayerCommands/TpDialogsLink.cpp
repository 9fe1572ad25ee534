/*
 * Passes text and layer-name dialog requests to the installed dialogs, with defaults that act like
 * a user who cancels.
 */
#include "TpDialogsLink.h"

#include <climits>

#include "LayerTextObj.h"

namespace {

TpDialogsLink* sm_installed = nullptr;

} // namespace

// The lowest int cannot be mistaken for a real position, while ordinary negative coordinates
// remain usable.
const int TpDialogsLink::kNoPlace = INT_MIN;

TpDialogsLink::~TpDialogsLink() = default;

void TpDialogsLink::setText(LayerTextObj*) {}

// The caller's reference is left as it was, so a cancelled edit keeps its text.
bool TpDialogsLink::showTextLayerDialog(qo::Reference<LayerTextObj>&) { return false; }

void TpDialogsLink::getDialogPosition(float& x, float& y) { x = y = 0; }

qoString::IString TpDialogsLink::GetRTFStringFromTextObject(LayerTextObj*) { return {}; }

qo::Reference<LayerTextObj> TpDialogsLink::GetTextObjectFromRTFString(const qoString::IString&) { return nullptr; }

bool TpDialogsLink::showLayerNameDialog(bool&, bool&, qoString::IString&, ilZUZImage*, int, int) { return false; }

TpDialogsLink& TpDialogsLink::theOne()
{
    static TpDialogsLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpDialogsLink::install(TpDialogsLink* dialogs)
{
    sm_installed = dialogs;
}
