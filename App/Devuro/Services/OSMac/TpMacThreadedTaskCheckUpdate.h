#pragma once

#include "TpThreadedTaskCheckUpdate.h"

// The check task of this platform: the same work (the autorelease pool
// around it has no counterpart here).
class TpMacThreadedTaskCheckUpdate : public TpThreadedTaskCheckUpdate
{
public:
    using TpThreadedTaskCheckUpdate::TpThreadedTaskCheckUpdate;
};
