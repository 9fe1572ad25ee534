#include "SwapPageRuns.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Two vectors of four lanes per block; the portable form's padding of a last
// partial block is copied into a zeroed block.
void checksumSums(const unsigned char* data, std::size_t n, std::uint32_t sums[16])
{
    __m128i a0 = _mm_setzero_si128(), a1 = a0, b0 = a0, b1 = a0;
    std::size_t at = 0;
    auto step = [&](const unsigned char* block) {
        a0 = _mm_add_epi32(a0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(block)));
        a1 = _mm_add_epi32(a1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16)));
        b0 = _mm_add_epi32(b0, a0);
        b1 = _mm_add_epi32(b1, a1);
    };
    for (; at + 32 <= n; at += 32)
        step(data + at);
    if (at < n) {
        unsigned char last[32] = {};
        std::memcpy(last, data + at, n - at);
        step(last);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), a0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4), a1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 8), b0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 12), b1);
}

#endif

SwapPageRunsKernels makeTable()
{
    SwapPageRunsKernels table = swapPageRunsPortableKernels();
#if defined(__SSE2__)
    table.checksumSums = checksumSums;
#endif
    return table;
}

} // namespace

const SwapPageRunsKernels& swapPageRunsSSE2Kernels()
{
    static const SwapPageRunsKernels table = makeTable();
    return table;
}
