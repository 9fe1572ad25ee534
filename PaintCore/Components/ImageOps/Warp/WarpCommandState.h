#pragma once

#include "qoReferenceCount.h"

class WarpEngineBase;

// A snapshot of a warp engine, taken at the start and at the end of each warp
// step.  What it holds is the tool's choice: the warp tool keeps the boundary,
// the bias and copies of the layer images, the crop tool the boundary alone.
// Consecutive steps share the state between them, so states are counted.
class WarpCommandState : public qo::ReferenceCount
{
public:
    WarpCommandState();
    ~WarpCommandState() override;

    // Fills this state from the engine; false when the engine cannot give it.
    virtual bool cache(WarpEngineBase* engine) = 0;
    // Puts this state back into the engine.
    virtual bool restore(WarpEngineBase* engine) = 0;
};
