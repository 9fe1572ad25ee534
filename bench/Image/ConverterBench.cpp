// Tile transfers through the converter on a 2048 x 2048 four-channel image,
// against memcpy of the source bytes measured in the same run.  The counter
// "ratio_to_memcpy" is converter time over memcpy time (1.0 = as fast as memcpy).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchSupport.h"
#include "ilConverter.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::memcpySeconds;
using BenchSupport::seconds;

constexpr int kSide = 2048;
constexpr int kChans = 4;
constexpr size_t kElems = size_t(kSide) * kSide * kChans;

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
        const auto t0 = Clock::now();
        to = from;
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        total += seconds(t0);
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
