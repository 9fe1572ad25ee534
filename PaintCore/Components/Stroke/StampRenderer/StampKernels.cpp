/*
 * Picks the fastest kernel table the processor supports on first use and returns that same table
 * from then on.
 */
#include "StampKernels.h"

#include "CPUFeatures.h"

namespace npc {

const StampKernels& stampKernels()
{
    static const StampKernels& chosen = CPUFeatures::inst().sse2 ? stampSSE2Kernels() : stampPortableKernels();
    return chosen;
}

} // namespace npc
