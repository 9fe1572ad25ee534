#include "ilVQBicubicRows.h"

namespace {

const ilVQBicubicRowsKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return ilVQBicubicRowsSSE2Kernels();
#endif
    return ilVQBicubicRowsPortableKernels();
}

} // namespace

const ilVQBicubicRowsKernels& ilVQBicubicRowsChosenKernels()
{
    static const ilVQBicubicRowsKernels& chosen = choose();
    return chosen;
}
