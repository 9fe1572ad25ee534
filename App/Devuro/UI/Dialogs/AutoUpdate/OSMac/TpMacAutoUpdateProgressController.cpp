/*
 * Gives the update check's progress its platform half, passing the modal calls to a dialog that is
 * built with the controller.
 */
#include "TpMacAutoUpdateProgressController.h"

#include "TpCocoaAutoUpdateProgressDialog.h"
#include "TpModalResult.h"

std::unique_ptr<TpAutoUpdateProgressController> TpAutoUpdateProgressController::create(Engine* engine)
{
    return std::make_unique<TpMacAutoUpdateProgressController>(engine);
}

TpMacAutoUpdateProgressController::TpMacAutoUpdateProgressController(Engine* engine)
    : TpAutoUpdateProgressController(engine), m_dialog(std::make_unique<TpCocoaAutoUpdateProgressDialog>())
{
}

TpMacAutoUpdateProgressController::~TpMacAutoUpdateProgressController() = default;

void TpMacAutoUpdateProgressController::doModal(TpDevuroWindowController*)
{
    // The dialog gets the controller itself, the object that holds the rules for ending the run.
    m_dialog->doModal(this);
}

void TpMacAutoUpdateProgressController::exitModal()
{
    m_dialog->done(TpModalResult::kAbort);
}
