/*
 * Gives the install offer its platform half: create() builds this controller for the platform-free
 * showDialog(), and the modal calls go to a dialog made together with the controller.
 */
#include "TpMacAutoUpdateInstallNotifyController.h"

#include "TpCocoaAutoUpdateInstallNotifyDialog.h"
#include "TpModalResult.h"

std::unique_ptr<TpAutoUpdateInstallNotifyController> TpAutoUpdateInstallNotifyController::create(
    Engine* engine, const qoString::IString& prompt, const qoString::IString& releaseNotes)
{
    // The shared code calls create() without naming this class, so only this definition ties it to
    // the platform.
    return std::make_unique<TpMacAutoUpdateInstallNotifyController>(engine, prompt, releaseNotes);
}

TpMacAutoUpdateInstallNotifyController::TpMacAutoUpdateInstallNotifyController(Engine* engine,
                                                                           const qoString::IString& prompt,
                                                                           const qoString::IString& releaseNotes)
    : TpAutoUpdateInstallNotifyController(engine, prompt, releaseNotes),
      m_dialog(std::make_unique<TpCocoaAutoUpdateInstallNotifyDialog>())
{
}

// Deleting the dialog needs its full type, which only this source includes.
TpMacAutoUpdateInstallNotifyController::~TpMacAutoUpdateInstallNotifyController() = default;

void TpMacAutoUpdateInstallNotifyController::doModal(TpDevuroWindowController*)
{
    m_dialog->doModal(this);
}

void TpMacAutoUpdateInstallNotifyController::exitModal()
{
    m_dialog->done(TpModalResult::kAbort);
}
