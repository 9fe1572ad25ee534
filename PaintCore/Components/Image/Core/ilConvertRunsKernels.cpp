#include "ilConvertRuns.h"

namespace {

const ilConvertRunsKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return convertRunsSSE2Kernels();
#endif
    return convertRunsPortableKernels();
}

} // namespace

const ilConvertRunsKernels& convertRunsKernels()
{
    static const ilConvertRunsKernels& chosen = choose();
    return chosen;
}
