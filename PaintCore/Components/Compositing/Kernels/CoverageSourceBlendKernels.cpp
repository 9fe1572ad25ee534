#include "CoverageSourceBlend.h"

namespace {

const CoverageSourceBlendKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return coverageSourceBlendSSE2Kernels();
#endif
    return coverageSourceBlendPortableKernels();
}

} // namespace

const CoverageSourceBlendKernels& coverageSourceBlendKernels()
{
    static const CoverageSourceBlendKernels& chosen = choose();
    return chosen;
}
