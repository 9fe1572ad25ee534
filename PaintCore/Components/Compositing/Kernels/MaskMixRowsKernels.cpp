#include "MaskMixRows.h"

namespace {

const MaskMixRowsKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return maskMixRowsSSE2Kernels();
#endif
    return maskMixRowsPortableKernels();
}

} // namespace

const MaskMixRowsKernels& maskMixRowsKernels()
{
    static const MaskMixRowsKernels& chosen = choose();
    return chosen;
}
