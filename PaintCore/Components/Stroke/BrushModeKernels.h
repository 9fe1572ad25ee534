#pragma once

#include "BlendMode.h"
#include "GenericBlender.h"

// The kernels of the brush blend modes (24 to 32), one set of eight per mode,
// laid out like every kernel family (see LayerModeKernels.h): the portable
// form (BrushModeKernelsPortable.cpp) fills every entry, the SSE2 form
// (BrushModeKernelsSSE2.cpp) starts as a copy of it and overrides what it
// has, and BrushModeKernels.cpp picks the table callers use, once.  Entries a
// mode has no kernel for are the generic blender's defaults; entry 31 is
// all defaults and no blender uses it.
namespace npc {

constexpr int kFirstBrushMode = eBlendReplace;
constexpr int kBrushModeCount = eBlendSolidColorPaint - eBlendReplace + 1;

struct BrushModeKernels
{
    BlendKernelSet modes[kBrushModeCount];

    const BlendKernelSet& of(BlendMode mode) const { return modes[mode - kFirstBrushMode]; }
};

// The table callers use: the SSE2 form where the processor has it.
const BrushModeKernels& brushModeKernels();
// Each form's table, for tests and benchmarks.
const BrushModeKernels& brushModePortableKernels();
const BrushModeKernels& brushModeSSE2Kernels();

} // namespace npc
