/*
 * Gives the download offer its platform half: the base's create() builds this controller, and
 * doModal() and exitModal() are passed on to one dialog that lives as long as the controller does.
 */
#include "TpMacAutoUpdateDownloadNotifyController.h"

#include "TpCocoaAutoUpdateDownloadNotifyDialog.h"
#include "TpModalResult.h"

std::unique_ptr<TpAutoUpdateDownloadNotifyController> TpAutoUpdateDownloadNotifyController::create(
    Engine* engine, const qoString::IString& prompt, const qoString::IString& releaseNotes)
{
    return std::make_unique<TpMacAutoUpdateDownloadNotifyController>(engine, prompt, releaseNotes);
}

TpMacAutoUpdateDownloadNotifyController::TpMacAutoUpdateDownloadNotifyController(Engine* engine,
                                                                           const qoString::IString& prompt,
                                                                           const qoString::IString& releaseNotes)
    : TpAutoUpdateDownloadNotifyController(engine, prompt, releaseNotes),
      m_dialog(std::make_unique<TpCocoaAutoUpdateDownloadNotifyDialog>())
{
}

// Defined here because the header only forward-declares the dialog, and unique_ptr needs its full
// type to delete it.
TpMacAutoUpdateDownloadNotifyController::~TpMacAutoUpdateDownloadNotifyController() = default;

void TpMacAutoUpdateDownloadNotifyController::doModal(TpDevuroWindowController*)
{
    m_dialog->doModal(this);
}

void TpMacAutoUpdateDownloadNotifyController::exitModal()
{
    m_dialog->done(TpModalResult::kStop);
}
