#pragma once

#include "TpThreadedTaskDownload.h"

// The generic download of this platform: the same work (the autorelease pool
// around it has no counterpart here).
class TpMacThreadedTaskDownload : public TpThreadedTaskDownload
{
public:
    using TpThreadedTaskDownload::TpThreadedTaskDownload;
};
