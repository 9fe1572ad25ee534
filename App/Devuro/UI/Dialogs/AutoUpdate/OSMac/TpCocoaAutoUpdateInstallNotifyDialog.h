#pragma once

#include "TpCocoaAutoUpdateNoticeDialog.h"

class QCloseEvent;
class TpMacAutoUpdateInstallNotifyController;

// The offer to install: Skip This Version, Remind Me Later and Install Now.
// Escape and the close box answer Remind Me Later, which decides nothing.
class TpCocoaAutoUpdateInstallNotifyDialog : public TpCocoaAutoUpdateNoticeDialog
{
public:
    TpCocoaAutoUpdateInstallNotifyDialog();

    void doModal(TpMacAutoUpdateInstallNotifyController* controller);
    void onSkipThisVersion();
    void onRemindMeLater();
    void onInstallNow();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TpMacAutoUpdateInstallNotifyController* m_controller = nullptr; // borrowed
};
