#pragma once

#include <memory>

#include "TpAutoUpdateDownloadProgressController.h"

class TpCocoaAutoUpdateDownloadProgressDialog;

// The download's progress over its Qt dialog, made for each showing: the
// controller lasts the process, a window may not outlive the application.
class TpMacAutoUpdateDownloadProgressController : public TpAutoUpdateDownloadProgressController
{
public:
    TpMacAutoUpdateDownloadProgressController();
    ~TpMacAutoUpdateDownloadProgressController() override;

    void doModal(TpDevuroWindowController* window) override;
    // Closes the window and ends the modal run as aborted; nothing when it
    // is not shown.
    void exitModal() override;

    // The dialog while it is shown, else null (tests).
    TpCocoaAutoUpdateDownloadProgressDialog* dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<TpCocoaAutoUpdateDownloadProgressDialog> m_dialog;
};
