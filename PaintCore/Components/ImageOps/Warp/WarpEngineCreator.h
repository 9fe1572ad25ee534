#pragma once

#include "WarpEngineCreatorBase.h"

// Makes the mesh engine of the warp tool.
class WarpEngineCreator : public WarpEngineCreatorBase
{
public:
    // A fresh WarpEngine: no command creator, no bias, empty mesh and tiles.
    WarpEngineBase* createWarpEngine() override;
};
