#pragma once

#include <memory>

#include "TpActionsController.h"

class TpCocoaActionsDialog;

// The playback dialog's controller over its Qt dialog, which it owns.
class TpMacActionsController : public TpActionsController
{
public:
    TpMacActionsController();
    ~TpMacActionsController() override;

    bool doModal(TpDevuroWindowController* window, int loopCount, float playbackSpeed) override;
    // Ends the modal loop with code 1 for OK and 0 for Cancel.
    void exitModal(bool ok) override;

    // For the tests.
    TpCocoaActionsDialog& dialog() const { return *m_dialog; }

private:
    std::unique_ptr<TpCocoaActionsDialog> m_dialog;
};
