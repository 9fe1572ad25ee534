#include "ByteTargetBlend.h"

namespace {

const ByteTargetBlendKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return byteTargetBlendSSE2Kernels();
#endif
    return byteTargetBlendPortableKernels();
}

} // namespace

const ByteTargetBlendKernels& byteTargetBlendKernels()
{
    static const ByteTargetBlendKernels& chosen = choose();
    return chosen;
}
