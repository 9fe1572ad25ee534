#include "SwapPageRuns.h"

#include <cstring>

namespace {

constexpr std::size_t kBlock = 32;

void checksumSums(const unsigned char* data, std::size_t n, std::uint32_t sums[16])
{
    std::uint32_t a[8] = {}, b[8] = {};
    for (std::size_t at = 0; at < n; at += kBlock) {
        unsigned char block[kBlock] = {};
        std::memcpy(block, data + at, n - at < kBlock ? n - at : kBlock);
        for (int lane = 0; lane < 8; ++lane) {
            std::uint32_t word;
            std::memcpy(&word, block + 4 * lane, 4);
            a[lane] += word;
            b[lane] += a[lane];
        }
    }
    std::memcpy(sums, a, sizeof a);
    std::memcpy(sums + 8, b, sizeof b);
}

} // namespace

const SwapPageRunsKernels& swapPageRunsPortableKernels()
{
    static const SwapPageRunsKernels table = {checksumSums};
    return table;
}
