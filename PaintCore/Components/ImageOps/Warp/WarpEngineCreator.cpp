/*
 * Each call allocates a separate WarpEngine, so warps share no engine state.
 */
#include "WarpEngineCreator.h"

#include "WarpEngine.h"

WarpEngineBase* WarpEngineCreator::createWarpEngine()
{
    return new WarpEngine();
}
