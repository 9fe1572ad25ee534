/*
 * Scalar kernels gathered into one table. The SSE2 table starts as a copy of it, and its functions
 * hand short ranges and leftover pixels back here, so both forms must give identical results.
 */
#include "SwapPageRuns.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 32;

void checksumSums(const unsigned char* data, std::size_t n, std::uint32_t sums[16])
{
    std::uint32_t a[8] = {}, b[8] = {};
    for (std::size_t at = 0; at < n; at += kBlock) {
        unsigned char block[kBlock] = {};
        // A short last block keeps zeros behind its data: n = 40 makes two blocks, the second with
        // 8 bytes and 24 zeros.
        std::memcpy(block, data + at, n - at < kBlock ? n - at : kBlock);
        for (int lane = 0; lane < 8; ++lane) {
            std::uint32_t word;
            std::memcpy(&word, block + 4 * lane, 4);
            a[lane] += word;
            // Summing the running sums makes word order count: 1 then 2 in a lane gives b = 4, 2
            // then 1 gives 5, while a is 3 both times.
            b[lane] += a[lane];
        }
    }
    std::memcpy(sums, a, sizeof a);
    std::memcpy(sums + 8, b, sizeof b);
}

// __restrict requires that the two buffers do not overlap, so a page cannot be converted in place.
void toPlanes(const unsigned char* __restrict pixels, int count, unsigned char* __restrict planes)
{
    for (int p = 0; p < count; ++p) {
        planes[p] = pixels[4 * p];
        planes[count + p] = pixels[4 * p + 1];
        planes[2 * count + p] = pixels[4 * p + 2];
        planes[3 * count + p] = pixels[4 * p + 3];
    }
}

void fromPlanes(const unsigned char* __restrict planes, int count, unsigned char* __restrict pixels)
{
    for (int p = 0; p < count; ++p) {
        pixels[4 * p] = planes[p];
        pixels[4 * p + 1] = planes[count + p];
        pixels[4 * p + 2] = planes[2 * count + p];
        pixels[4 * p + 3] = planes[3 * count + p];
    }
}

int equalPair(const unsigned char* in, int from, int end)
{
    int i = from;
    while (i < end && in[i] != in[i - 1])
        ++i;
    return i;
}

int runEnd(const unsigned char* in, int from, int end, unsigned char value)
{
    int i = from;
    while (i < end && in[i] == value)
        ++i;
    return i;
}

int sumsAndPairs(const unsigned char* data, std::size_t n, int distance, int limit, std::uint32_t sums[16])
{
    int pairs = 0;
    for (std::size_t step = 0; step < n; step += kPairsStep) {
        const std::size_t end = n - step < kPairsStep ? n : step + kPairsStep;
        // The first distance bytes have no partner; later steps look back across their own start.
        for (std::size_t i = std::max(step, std::size_t(distance)); i < end; ++i)
            pairs += data[i] == data[i - distance];
        // Returns with sums unwritten.
        if (pairs > limit)
            return pairs;
    }
    checksumSums(data, n, sums);
    return pairs;
}

} // namespace

const SwapPageRunsKernels& swapPageRunsPortableKernels()
{
    static const SwapPageRunsKernels table = {toPlanes, fromPlanes, equalPair, runEnd, checksumSums, sumsAndPairs};
    return table;
}
