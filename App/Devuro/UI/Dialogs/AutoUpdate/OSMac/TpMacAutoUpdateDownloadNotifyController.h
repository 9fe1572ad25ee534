#pragma once

#include <memory>

#include "TpAutoUpdateDownloadNotifyController.h"

class TpCocoaAutoUpdateDownloadNotifyDialog;

// The offer to download over its Qt dialog, which it owns.
class TpMacAutoUpdateDownloadNotifyController : public TpAutoUpdateDownloadNotifyController
{
public:
    TpMacAutoUpdateDownloadNotifyController(Engine* engine, const qoString::IString& prompt,
                                         const qoString::IString& releaseNotes);
    ~TpMacAutoUpdateDownloadNotifyController() override;

    void doModal(TpDevuroWindowController* window) override;
    // Ends the modal run as stopped.
    void exitModal() override;

    // For the tests.
    TpCocoaAutoUpdateDownloadNotifyDialog& dialog() const { return *m_dialog; }

private:
    std::unique_ptr<TpCocoaAutoUpdateDownloadNotifyDialog> m_dialog;
};
