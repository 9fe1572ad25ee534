/*
 * Picks the SSE2 or portable kernel table by the CPU's flag once, at the first call.
 */
#include "MaskMixNormalRows.h"

#include "CPUFeatures.h"

namespace npc {

const MaskMixNormalRowsKernels& maskMixNormalRowsKernels()
{
    static const MaskMixNormalRowsKernels& chosen =
        CPUFeatures::inst().sse2 ? maskMixNormalRowsSSE2Kernels() : maskMixNormalRowsPortableKernels();
    return chosen;
}

} // namespace npc
