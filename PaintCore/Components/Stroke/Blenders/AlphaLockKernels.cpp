/*
 * Picks the alpha-lock table once, by whether the processor has SSE2, and sends
 * GenericBlender::replaceAlpha through the chosen table.
 */
#include "AlphaLock.h"
#include "CPUFeatures.h"
#include "GenericBlender.h"

namespace npc {

const AlphaLockKernels& alphaLockKernels()
{
    static const AlphaLockKernels& chosen =
        CPUFeatures::inst().sse2 ? alphaLockSSE2Kernels() : alphaLockPortableKernels();
    return chosen;
}

void GenericBlender::replaceAlpha(unsigned int* words, const unsigned char* saved, unsigned long count)
{
    alphaLockKernels().replaceAlpha(words, saved, count);
}

} // namespace npc
