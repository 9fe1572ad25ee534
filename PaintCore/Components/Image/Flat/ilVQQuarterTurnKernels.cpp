#include "ilVQQuarterTurn.h"

namespace {

const ilVQQuarterTurnKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return ilVQQuarterTurnSSE2Kernels();
#endif
    return ilVQQuarterTurnPortableKernels();
}

} // namespace

const ilVQQuarterTurnKernels& ilVQQuarterTurnChosenKernels()
{
    static const ilVQQuarterTurnKernels& chosen = choose();
    return chosen;
}
