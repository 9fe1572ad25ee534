#pragma once

#include "TpServiceRegistry.h"

// The engine calls of the shell whose answers its tests vary; everything else
// of the engine the shell calls directly.  The shell's own adapter answers
// over PaintCore.
class EnginePort : public TpPort
{
public:
    // PaintCore.UpdateImagePlaneBits(below, above, stack, whole): brings the
    // image plane of a layer stack (-2: the current one) up to date.
    virtual void UpdateImagePlaneBits(bool below, bool above, int stack, bool whole);
};
