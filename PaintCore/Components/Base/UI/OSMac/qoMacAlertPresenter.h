#pragma once

#include "qoAlertMessage.h"

// Alerts as the platform's modal message box.  Its help button opens the
// anchor in the help book and leaves the alert up.
class qoMacAlertPresenter : public qoAlertMessage::Presenter
{
public:
    static qoMacAlertPresenter& theOne();

    int present(const qoAlertMessage::Alert& alert) override;
};
