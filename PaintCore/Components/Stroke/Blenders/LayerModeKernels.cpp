/*
 * Picks the kernel table on the first call and keeps it for later ones.
 */
#include "LayerModeKernels.h"

#include "CPUFeatures.h"

namespace npc {

const LayerModeKernels& layerModeKernels()
{
    static const LayerModeKernels& chosen =
        CPUFeatures::inst().sse2 ? layerModeSSE2Kernels() : layerModePortableKernels();
    return chosen;
}

} // namespace npc
