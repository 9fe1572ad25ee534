#pragma once

#include <memory>

#include "TpAutoUpdateProgressController.h"

class TpCocoaAutoUpdateProgressDialog;

// The update check's progress over its Qt dialog, which it owns.
class TpMacAutoUpdateProgressController : public TpAutoUpdateProgressController
{
public:
    explicit TpMacAutoUpdateProgressController(Engine* engine);
    ~TpMacAutoUpdateProgressController() override;

    void doModal(TpDevuroWindowController* window) override;
    // Ends the modal run as aborted.
    void exitModal() override;

    // For the tests.
    TpCocoaAutoUpdateProgressDialog& dialog() const { return *m_dialog; }

private:
    std::unique_ptr<TpCocoaAutoUpdateProgressDialog> m_dialog;
};
