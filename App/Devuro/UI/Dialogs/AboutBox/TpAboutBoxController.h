#pragma once

#include <memory>

#include "qoIString.h"

class TpDevuroWindowController;

// The About box's rules, free of the platform: the product's title, version,
// build and copyright texts, and the user's consent to usage analytics, which
// takes effect as soon as the check box changes.
class TpAboutBoxController
{
public:
    // The consent, stored at once.
    virtual void setAnalyticsApprove(bool approve);
    // Hides the box (false) or brings it to the front (true).
    virtual void enableWindow(bool enable) = 0;
    virtual ~TpAboutBoxController();
    // Runs the modal loop; true unless it ended with code 0.
    virtual bool doModal() = 0;
    virtual void exitModal() = 0;

    // Shows the box until OK or its close box; the window controller may be
    // null, and the box needs none.
    static bool showDialog(TpDevuroWindowController* window);
    // The platform's controller with its dialog built.
    static std::unique_ptr<TpAboutBoxController> create(TpDevuroWindowController* window);
    // The controller being shown, else null.
    static TpAboutBoxController* sm_theOne;

    qoString::IString title() const;
    qoString::IString productId() const;
    qoString::IString buildId() const;
    qoString::IString detailedVersion() const;
    qoString::IString copyright() const;
    qoString::IString analyticsNotification() const;
    bool analyticsApprove() const;
    void onOk();

protected:
    TpAboutBoxController() = default;
};
