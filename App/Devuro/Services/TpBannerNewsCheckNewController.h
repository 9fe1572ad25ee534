#pragma once

#include "TpNotificationCheckNewController.h"

// The check of the application's news channel: the notification request
// with the channel's own id (a setting).
class TpBannerNewsCheckNewController : public TpNotificationCheckNewController
{
public:
    using TpNotificationCheckNewController::TpNotificationCheckNewController;

    qoString::IString getAppID() override;
};
