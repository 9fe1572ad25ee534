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

// The 8-bit masked kernel of a mode that has only a 16-bit one: the 16-bit
// kernel over scratch low-order rows that start at 0 and are dropped, so that
// a stroke without low-order bits still paints (at 8-bit precision).
template <Blend16MaskedFunction* Kernel>
void eightBitThrough16(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                       unsigned long count)
{
    constexpr unsigned long kRun = 256;
    unsigned int outLow[kRun], inLow[kRun];
    for (unsigned long start = 0; start < count; start += kRun) {
        const unsigned long n = count - start < kRun ? count - start : kRun;
        for (unsigned long i = 0; i < n; ++i)
            outLow[i] = inLow[i] = 0;
        Kernel(b, out + start, outLow, in + start * unsigned(b->inputStep()), inLow,
               mask + start * unsigned(b->maskStep()), n);
    }
}

// The table callers use: the SSE2 form where the processor has it.
const BrushModeKernels& brushModeKernels();
// Each form's table, for tests and benchmarks.
const BrushModeKernels& brushModePortableKernels();
const BrushModeKernels& brushModeSSE2Kernels();

} // namespace npc
