#include "SwapPageRuns.h"

namespace {

const SwapPageRunsKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return swapPageRunsSSE2Kernels();
#endif
    return swapPageRunsPortableKernels();
}

} // namespace

const SwapPageRunsKernels& swapPageRunsKernels()
{
    static const SwapPageRunsKernels& chosen = choose();
    return chosen;
}

std::uint32_t SwapRecordChecksum(const unsigned char* data, std::size_t n, const SwapPageRunsKernels& kernels)
{
    std::uint32_t sums[16];
    kernels.checksumSums(data, n, sums);
    return SwapRecordChecksumOfSums(sums, n);
}

std::uint32_t SwapRecordChecksumOfSums(const std::uint32_t sums[16], std::size_t n)
{
    // A multiply and xorshift per sum, so that every bit of every sum reaches
    // every bit of the result.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (int k = 0; k < 16; ++k) {
        h = (h ^ sums[k]) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}
