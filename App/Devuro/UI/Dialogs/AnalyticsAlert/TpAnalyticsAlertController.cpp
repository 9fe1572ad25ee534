/*
 * Holds the alert's rules apart from its window: whether it still has to be shown, what each
 * answer reports, and the localized texts. The platform's subclass supplies doModal and exitModal,
 * and the dialog calls back into the answer methods while doModal is running.
 */
#include "TpAnalyticsAlertController.h"

#include "TpAboutBoxController.h"
#include "TpMixpanel.h"
#include "qoResourceManager.h"

namespace {

qoString::IString localized(const wchar_t* english)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english));
}

} // namespace

TpAnalyticsAlertController::~TpAnalyticsAlertController() = default;

void TpAnalyticsAlertController::setAnalyticsApprove(bool approve)
{
    TpMixpanel::makeMeTheOne()->enable(approve);
}

void TpAnalyticsAlertController::report(qoMixpanel::DataCollectEventType click)
{
    TpMixpanel::makeMeTheOne()->dataCollectEvent(click);
}

void TpAnalyticsAlertController::showDialog(TpDevuroWindowController* window)
{
    if (!m_needPopup)
        return;
    // Cleared before the modal loop starts, so a request arriving during the loop cannot open a
    // second alert.
    m_needPopup = false;
    doModal(window);
}

void TpAnalyticsAlertController::onOk()
{
    report(qoMixpanel::kAlertOk);
    exitModal();
}

void TpAnalyticsAlertController::onNoThanks()
{
    report(qoMixpanel::kAlertNoThanks);
    exitModal();
}

void TpAnalyticsAlertController::onLearnMore()
{
    report(qoMixpanel::kAlertLearnMore);
    // The alert is closed and both clicks are reported before the About box opens, because that
    // call may not return until the box is closed.
    exitModal();
    report(qoMixpanel::kAboutLearnMore);
    TpAboutBoxController::showDialog(nullptr);
}

qoString::IString TpAnalyticsAlertController::analyticsCaption()
{
    // Translated on the first call and then kept, as are the other texts, so the resource manager
    // has to be ready by then.
    static const qoString::IString sText = localized(L"Analytics");
    return sText;
}

qoString::IString TpAnalyticsAlertController::analyticsAlert()
{
    static const qoString::IString sText = localized(
        L"We would like to collect product usage data to improve our products and personalize your experience. If "
        L"you click OK, this data will be non-personal, until you create an account. You can turn off data-tracking "
        L"at any time through the About page.");
    return sText;
}

qoString::IString TpAnalyticsAlertController::ok()
{
    static const qoString::IString sText = localized(L"OK");
    return sText;
}

qoString::IString TpAnalyticsAlertController::noThanks()
{
    static const qoString::IString sText = localized(L"No Thanks");
    return sText;
}

qoString::IString TpAnalyticsAlertController::learnMore()
{
    static const qoString::IString sText = localized(L"Learn More");
    return sText;
}
