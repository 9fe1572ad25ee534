#pragma once

#include "qoIString.h"
#include "qoMixpanel.h"

class TpDevuroWindowController;

// The first-run question whether usage data may be collected, free of the
// platform.  Shown at most once a run, when both the start-up has finished
// and the canvas window has become key; the answer is the user's consent.
// Closing the alert answers nothing: analytics stays as it was and nothing is
// reported, so no usage event goes out before the user approved.
class TpAnalyticsAlertController
{
public:
    // The consent, stored at once.
    virtual void setAnalyticsApprove(bool approve);
    virtual ~TpAnalyticsAlertController();
    // Runs the alert modally.
    virtual void doModal(TpDevuroWindowController* window) = 0;
    virtual void exitModal() = 0;

    // The process's one alert, made on first use and kept.
    static TpAnalyticsAlertController* instance();

    // The first of the two showing conditions has been met.
    bool enablePopup() const { return m_enablePopup; }
    void setEnablePopup(bool enable) { m_enablePopup = enable; }
    // The alert is still to be shown in this run.
    bool needPopup() const { return m_needPopup; }
    void setNeedPopup(bool need) { m_needPopup = need; }
    // Shows the alert when it is still needed, and never again this run.
    void showDialog(TpDevuroWindowController* window);

    void onOk();
    void onNoThanks();
    // Closes the alert and opens the About box, where the choice is made.
    void onLearnMore();

    static qoString::IString analyticsCaption();
    static qoString::IString analyticsAlert();
    static qoString::IString ok();
    static qoString::IString noThanks();
    static qoString::IString learnMore();

protected:
    TpAnalyticsAlertController() = default;
    // The click reported to usage analytics, which sends it only with the
    // user's consent.
    virtual void report(qoMixpanel::DataCollectEventType click);

private:
    bool m_enablePopup = false;
    bool m_needPopup = false;
};
