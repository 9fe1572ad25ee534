#pragma once

#include "TpBannerNewsCheckNewController.h"

// The news check of this platform: the same request (the autorelease pool
// the worker thread needs elsewhere has no counterpart here).
class TpMacBannerNewsCheckNewController : public TpBannerNewsCheckNewController
{
public:
    using TpBannerNewsCheckNewController::TpBannerNewsCheckNewController;
};
