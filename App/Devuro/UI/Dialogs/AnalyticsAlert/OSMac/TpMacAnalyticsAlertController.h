#pragma once

#include <memory>

#include "TpAnalyticsAlertController.h"

class TpCocoaAnalyticsAlertDialog;

// The opt-in alert's controller over its Qt dialog, which it owns for one
// showing: the controller outlives the application object, a window must not.
class TpMacAnalyticsAlertController : public TpAnalyticsAlertController
{
public:
    TpMacAnalyticsAlertController();
    ~TpMacAnalyticsAlertController() override;

    void doModal(TpDevuroWindowController* window) override;
    // Ends the modal loop with code 1.
    void exitModal() override;

    // The dialog while it is shown, else null (tests).
    TpCocoaAnalyticsAlertDialog* dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<TpCocoaAnalyticsAlertDialog> m_dialog;
};
