/*
 * Provides the process's one alert controller and gives it a fresh dialog for each showing.
 */
#include "TpMacAnalyticsAlertController.h"

#include "TpCocoaAnalyticsAlertDialog.h"

TpAnalyticsAlertController* TpAnalyticsAlertController::instance()
{
    static TpMacAnalyticsAlertController sTheOne;
    return &sTheOne;
}

TpMacAnalyticsAlertController::TpMacAnalyticsAlertController() = default;

TpMacAnalyticsAlertController::~TpMacAnalyticsAlertController() = default;

void TpMacAnalyticsAlertController::doModal(TpDevuroWindowController*)
{
    m_dialog = std::make_unique<TpCocoaAnalyticsAlertDialog>();
    m_dialog->doModal(this);
    m_dialog.reset();
}

void TpMacAnalyticsAlertController::exitModal()
{
    // Only ends the loop: this runs inside a handler of the dialog, so doModal deletes it after
    // exec has returned.
    if (m_dialog)
        m_dialog->done(1);
}
