/*
 * Provides the one download-progress controller of the process, whose dialog exists only inside
 * doModal().
 */
#include "TpMacAutoUpdateDownloadProgressController.h"

#include "TpCocoaAutoUpdateDownloadProgressDialog.h"
#include "TpModalResult.h"

TpAutoUpdateDownloadProgressController* TpAutoUpdateDownloadProgressController::theOne()
{
    // Built on the first call and kept until the process exits.
    static TpMacAutoUpdateDownloadProgressController sTheOne;
    return &sTheOne;
}

TpMacAutoUpdateDownloadProgressController::TpMacAutoUpdateDownloadProgressController() = default;

TpMacAutoUpdateDownloadProgressController::~TpMacAutoUpdateDownloadProgressController() = default;

void TpMacAutoUpdateDownloadProgressController::doModal(TpDevuroWindowController*)
{
    m_dialog = std::make_unique<TpCocoaAutoUpdateDownloadProgressDialog>();
    m_dialog->doModal(this);
    // Dropped once the run returns, so a later exitModal() finds null and does nothing.
    m_dialog.reset();
}

void TpMacAutoUpdateDownloadProgressController::exitModal()
{
    if (!m_dialog)
        return;
    m_dialog->onWindowClose();
    m_dialog->done(TpModalResult::kAbort);
}
