/*
 * Lends the engine to the dialog for one modal run: onCancel() tells the engine before closing,
 * while onClose() only closes, as the engine already knows.
 */
#include "TpAutoUpdateDownloadProgressController.h"

TpAutoUpdateDownloadProgressController::~TpAutoUpdateDownloadProgressController() = default;

void TpAutoUpdateDownloadProgressController::showDialog(TpDevuroWindowController* window, Engine* engine)
{
    m_engine = engine;
    doModal(window);
    m_engine = nullptr;
}

void TpAutoUpdateDownloadProgressController::onClose()
{
    exitModal();
}

void TpAutoUpdateDownloadProgressController::onCancel()
{
    if (m_engine)
        m_engine->cancelDownload();
    exitModal();
}
