#include "ColorAdjustRows.h"

namespace {

const ColorAdjustRowsKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return colorAdjustRowsSSE2Kernels();
#endif
    return colorAdjustRowsPortableKernels();
}

} // namespace

const ColorAdjustRowsKernels& colorAdjustRowsKernels()
{
    static const ColorAdjustRowsKernels& chosen = choose();
    return chosen;
}
