#pragma once

#include "TpNotificationCheckNewController.h"

// The check of this platform: the same request (the autorelease pool the
// worker thread needs elsewhere has no counterpart here).
class TpMacNotificationCheckNewController : public TpNotificationCheckNewController
{
public:
    using TpNotificationCheckNewController::TpNotificationCheckNewController;
};
