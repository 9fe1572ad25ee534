#pragma once

#include <memory>

#include "TpProgressController.h"

class TpCocoaProgressDialog;

// The progress controller over its Qt dialog, which it owns.
class TpMacProgressController : public TpProgressController
{
public:
    TpMacProgressController();
    ~TpMacProgressController() override;

    bool doModal(TpDevuroWindowController* window) override;
    void exitModal() override;
    void enableCancelButton(bool enable) override;
    void setPosition(float position) override;

    // For the tests, which drive the dialog's poll themselves.
    TpCocoaProgressDialog& dialog() const { return *m_dialog; }

private:
    std::unique_ptr<TpCocoaProgressDialog> m_dialog;
};
