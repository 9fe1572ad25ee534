#include "CPUFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace npc {

namespace {

CPUFeatures probe()
{
    CPUFeatures f;
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    if (maxLeaf >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        f.mmx = edx & (1u << 23);
        f.sse = edx & (1u << 25);
        f.sse2 = edx & (1u << 26);
        f.sse3 = ecx & (1u << 0);
        f.sse41 = ecx & (1u << 19);
        f.sse42 = ecx & (1u << 20);
        f.avx = ecx & (1u << 28);
    }
    if (maxLeaf >= 7 && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        f.avx2 = ebx & (1u << 5);
#endif
#if !defined(__SSE2__)
    // Vector kernels exist only where the build has SSE2.
    f.sse2 = false;
#endif
    return f;
}

} // namespace

const CPUFeatures& CPUFeatures::inst()
{
    // A function-local static is built once even if two threads ask at once.
    static const CPUFeatures features = probe();
    return features;
}

} // namespace npc
