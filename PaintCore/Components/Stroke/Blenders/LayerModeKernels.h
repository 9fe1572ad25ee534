#pragma once

#include "BlendMode.h"
#include "GenericBlender.h"

// The kernels of the layer blend modes (0 to 23), one set of eight per mode.
//
// Family layout: this header declares the table and its accessors; the
// portable form (LayerModeKernelsPortable*.cpp) fills every entry, the SSE2
// form (LayerModeKernelsSSE2*.cpp) starts as a copy of it and overrides what
// it has, and LayerModeKernels.cpp picks the table callers use, once.  Where
// a mode has no kernel of a kind the entry is the generic blender's default
// (the 16-bit ones blend the main bytes only), or for a block entry the
// mode's per-pixel kernel, so no entry is ever null.
//
// Every kernel keeps a zero input word from changing anything, never lets a
// colour byte exceed its alpha, and over an opaque output gives an opaque
// result.
namespace npc {

constexpr int kLayerModeCount = 24;

struct LayerModeKernels
{
    BlendKernelSet modes[kLayerModeCount];
};

// The table callers use: the SSE2 form where the processor has it.
const LayerModeKernels& layerModeKernels();
// Each form's table, for tests and benchmarks.
const LayerModeKernels& layerModePortableKernels();
const LayerModeKernels& layerModeSSE2Kernels();

} // namespace npc
