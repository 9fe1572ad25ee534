#pragma once

#include "qoReferenceCount.h"

class WarpEngineBase;

// How a tool supplies the engine its warp manipulator drives.
class WarpEngineCreatorBase : public qo::ReferenceCount
{
public:
    WarpEngineCreatorBase();
    ~WarpEngineCreatorBase() override;

    // A new engine, owned by the caller; null when none can be made.
    virtual WarpEngineBase* createWarpEngine() = 0;
};
