#pragma once

namespace npc {

// What the processor offers, probed once.  Only the SSE2 flag decides
// anything: between the portable and the vector kernels.
struct CPUFeatures
{
    bool mmx = false;
    bool sse = false;
    bool sse2 = false;
    bool sse3 = false;
    bool sse41 = false;
    bool sse42 = false;
    bool avx = false;
    bool avx2 = false;

    // Probes on the first call; the record lives until the process ends.
    static const CPUFeatures& inst();
};

} // namespace npc
