/*
 * Lends out one static controller, and builds the dialog on the stack for each showing, publishing
 * its pointer only meanwhile.
 */
#include "TpMacAnimationPresetsController.h"

#include "TpCocoaAnimationPresetsDialog.h"

TpAnimationPresetsController* TpAnimationPresetsController::create()
{
    static TpMacAnimationPresetsController sTheOne;
    return &sTheOne;
}

bool TpMacAnimationPresetsController::doModal()
{
    TpCocoaAnimationPresetsDialog dialog(this);
    m_dialog = &dialog;
    const bool ok = dialog.doModal();
    m_dialog = nullptr;
    return ok;
}
