#include "ScaleTileBilinearRows.h"

namespace {

const ScaleTileBilinearRowsKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return scaleTileBilinearRowsSSE2Kernels();
#endif
    return scaleTileBilinearRowsPortableKernels();
}

} // namespace

const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsKernels()
{
    static const ScaleTileBilinearRowsKernels& chosen = choose();
    return chosen;
}
