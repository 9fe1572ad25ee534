#pragma once

#include <cstddef>
#include <cstdint>

// The byte-run kernels of the swap file, one kernel family laid out as
// ScaleTileBilinearRows.h describes: this table, filled by
// SwapPageRunsPortable.cpp, overridden by SwapPageRunsSSE2.cpp, chosen in
// SwapPageRunsKernels.cpp.
struct SwapPageRunsKernels
{
    // Big pages are stored planar: plane k (k = 0 ... 3, count bytes from
    // count * k on) holds byte k of each of the count 4-byte pixels.
    void (*toPlanes)(const unsigned char* pixels, int count, unsigned char* planes);
    void (*fromPlanes)(const unsigned char* planes, int count, unsigned char* pixels);
    // The run-length encoder's scans.  equalPair: the first i of from ... end - 1
    // with in[i] equal to in[i - 1] (from at least 1), else end.  runEnd: the
    // first i of from ... end - 1 with in[i] other than value, else end.
    int (*equalPair)(const unsigned char* in, int from, int end);
    int (*runEnd)(const unsigned char* in, int from, int end, unsigned char value);
    // The record check's sums over n bytes: the bytes are 32-bit words in the
    // processor's byte order, in blocks of eight (a last, partial block padded
    // with zeros), word k of a block going to lane k.  Per lane a running sum of its words and a
    // running sum of those sums, both modulo 2^32: sums[0 .. 7] the first,
    // sums[8 .. 15] the second.
    void (*checksumSums)(const unsigned char* data, std::size_t n, std::uint32_t sums[16]);
    // The sums of checksumSums and, in the same pass, the number of pairs: of i
    // of distance ... n - 1 (distance 1 ... 16) with data[i] equal to
    // data[i - distance].  The pairs are counted kPairsStep bytes at a time,
    // and the count stops after the first step that takes it above limit: the
    // result is then above limit and the sums are of no use.
    int (*sumsAndPairs)(const unsigned char* data, std::size_t n, int distance, int limit, std::uint32_t sums[16]);
};

constexpr std::size_t kPairsStep = 1024;

// The table callers use.
const SwapPageRunsKernels& swapPageRunsKernels();
// Each form's table, for tests and benchmarks.
const SwapPageRunsKernels& swapPageRunsPortableKernels();
const SwapPageRunsKernels& swapPageRunsSSE2Kernels();

// The 32-bit check a swap record carries: the sums above and the length,
// mixed.  A change confined to one 32-bit word, or to words of different
// lanes, always changes the sums; any other damage goes unseen about once in
// 2^32.
std::uint32_t SwapRecordChecksum(const unsigned char* data, std::size_t n,
                                 const SwapPageRunsKernels& kernels = swapPageRunsKernels());
// The same check from the sums of the n bytes.
std::uint32_t SwapRecordChecksumOfSums(const std::uint32_t sums[16], std::size_t n);
