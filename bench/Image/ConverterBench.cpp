// Tile transfers through the converter on a 2048 x 2048 four-channel image,
// against memcpy of the source bytes measured in the same run.  The counter
// "ratio_to_memcpy" is converter time over memcpy time (1.0 = as fast as memcpy).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ilConverter.h"

namespace {

constexpr int kSide = 2048;
constexpr int kChans = 4;
constexpr size_t kElems = size_t(kSide) * kSide * kChans;

// Best of several memcpy runs of bytes, in seconds.
double memcpySeconds(size_t bytes)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

template <class Src>
void runConversion(benchmark::State& state, ilType srcType)
{
    std::vector<Src> src(kElems);
    for (size_t i = 0; i < kElems; ++i)
        src[i] = Src(i * 7);
    std::vector<uint8_t> dst(kElems);
    const double reference = memcpySeconds(kElems * sizeof(Src));

    ilConverter from(src.data(), srcType, ilInterleaved, kChans, nullptr, kSide, kSide, 1, 0, 0, 0, 0);
    double total = 0;
    for (auto _ : state) {
        ilConverter to(dst.data(), ilUChar, ilInterleaved, kChans, nullptr, kSide, kSide, 1, 0, 0, 0, 0);
        auto t0 = std::chrono::steady_clock::now();
        to = from;
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ratio_to_memcpy"] = (total / double(state.iterations())) / reference;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kElems * sizeof(Src)));
}

void BM_ByteCopy(benchmark::State& state)
{
    runConversion<uint8_t>(state, ilUChar);
}

void BM_U16ToU8(benchmark::State& state)
{
    runConversion<uint16_t>(state, ilUShort);
}

} // namespace

BENCHMARK(BM_ByteCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U16ToU8)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
