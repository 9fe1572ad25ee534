#pragma once

#include "TpCocoaAutoUpdateNoticeDialog.h"

class QCloseEvent;
class TpMacAutoUpdateDownloadNotifyController;

// The offer to download: Not Now, Download and Learn More.  Escape and the
// close box answer Not Now.
class TpCocoaAutoUpdateDownloadNotifyDialog : public TpCocoaAutoUpdateNoticeDialog
{
public:
    TpCocoaAutoUpdateDownloadNotifyDialog();

    void doModal(TpMacAutoUpdateDownloadNotifyController* controller);
    void onNotNow();
    void onDownload();
    void onLearnMore();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TpMacAutoUpdateDownloadNotifyController* m_controller = nullptr; // borrowed
};
