/*
 * Chooses the brush-mode table on the first call, by the processor's SSE2 flag.
 */
#include "BrushModeKernels.h"

#include "CPUFeatures.h"

namespace npc {

const BrushModeKernels& brushModeKernels()
{
    static const BrushModeKernels& chosen =
        CPUFeatures::inst().sse2 ? brushModeSSE2Kernels() : brushModePortableKernels();
    return chosen;
}

} // namespace npc
