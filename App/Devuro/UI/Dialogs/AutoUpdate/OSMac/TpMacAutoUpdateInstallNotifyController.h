#pragma once

#include <memory>

#include "TpAutoUpdateInstallNotifyController.h"

class TpCocoaAutoUpdateInstallNotifyDialog;

// The offer to install over its Qt dialog, which it owns.
class TpMacAutoUpdateInstallNotifyController : public TpAutoUpdateInstallNotifyController
{
public:
    TpMacAutoUpdateInstallNotifyController(Engine* engine, const qoString::IString& prompt,
                                         const qoString::IString& releaseNotes);
    ~TpMacAutoUpdateInstallNotifyController() override;

    void doModal(TpDevuroWindowController* window) override;
    // Ends the modal run as aborted.
    void exitModal() override;

    // For the tests.
    TpCocoaAutoUpdateInstallNotifyDialog& dialog() const { return *m_dialog; }

private:
    std::unique_ptr<TpCocoaAutoUpdateInstallNotifyDialog> m_dialog;
};
