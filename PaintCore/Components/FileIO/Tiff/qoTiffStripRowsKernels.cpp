#include "qoTiffStripRows.h"

namespace {

const qoTiffStripRowsKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return qoTiffStripRowsSSE2Kernels();
#endif
    return qoTiffStripRowsPortableKernels();
}

} // namespace

const qoTiffStripRowsKernels& qoTiffStripRowsKernelsChosen()
{
    static const qoTiffStripRowsKernels& chosen = choose();
    return chosen;
}
