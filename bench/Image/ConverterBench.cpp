// Tile transfers through the converter on a 2048 x 2048 four-channel image, and
// each form of the conversion-run kernels over the same elements, against
// memcpy of the source bytes measured in the same run.  The counter
// "ratio_to_memcpy" is conversion time over memcpy time (1.0 = as fast as
// memcpy).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchSupport.h"
#include "ilConvertRuns.h"
#include "ilConverter.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::memcpySeconds;
using BenchSupport::seconds;

constexpr int kSide = 2048;
constexpr int kChans = 4;
// Counts channel values, not pixels: 2048 x 2048 x 4 = 16,777,216. The cast widens the first
// factor, so the whole product is computed as size_t.
constexpr size_t kElems = size_t(kSide) * kSide * kChans;

// Src must be the C++ type that srcType names: the buffer is sized and filled by Src, while the
// converter is told only srcType.
template <class Src>
void runConversion(benchmark::State& state, ilType srcType)
{
    std::vector<Src> src(kElems);
    // The cast wraps the pattern to the width of Src: as uint8_t, element 37 holds 259 - 256 = 3.
    for (size_t i = 0; i < kElems; ++i)
        src[i] = Src(i * 7);
    std::vector<uint8_t> dst(kElems);
    const double reference = memcpySeconds(kElems * sizeof(Src));

    ilConverter from(src.data(), srcType, ilInterleaved, kChans, nullptr, kSide, kSide, 1, 0, 0, 0, 0);
    double total = 0;
    for (auto _ : state) {
        // Built before the clock is read, so the ratio leaves its construction out; the time the
        // benchmark library itself reports includes it.
        ilConverter to(dst.data(), ilUChar, ilInterleaved, kChans, nullptr, kSide, kSide, 1, 0, 0, 0, 0);
        const auto t0 = Clock::now();
        to = from;
        // Nothing reads dst afterwards; these two calls keep the compiler from dropping the writes
        // as dead.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        total += seconds(t0);
    }
    // Mean seconds per iteration over one memcpy: 0.5 s over 100 iterations is 5 ms, which against
    // a 4 ms memcpy gives 1.25.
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

using RunEntry = void (*ilConvertRunsKernels::*)(uint8_t*, const uint8_t*, int64_t);

// One kernel of a table over every element of the image in a single run.
void convertRun(benchmark::State& state, const ilConvertRunsKernels& kernels, RunEntry entry, size_t srcSize,
                size_t dstSize)
{
    // The kernels take plain byte pointers, so srcSize and dstSize must equal the element widths
    // of the chosen entry; too small a value would let it run past a buffer.
    std::vector<uint8_t> src(kElems * srcSize);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i * 7);
    std::vector<uint8_t> dst(kElems * dstSize);
    const double reference = memcpySeconds(src.size());
    double total = 0;
    for (auto _ : state) {
        // The kernel's last argument is a number of elements, not bytes.
        const auto t0 = Clock::now();
        (kernels.*entry)(dst.data(), src.data(), int64_t(kElems));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        total += seconds(t0);
    }
    state.counters["ratio_to_memcpy"] = (total / double(state.iterations())) / reference;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

void BM_RunU16ToU8Portable(benchmark::State& state)
{
    convertRun(state, convertRunsPortableKernels(), &ilConvertRunsKernels::u16ToU8, 2, 1);
}

void BM_RunU16ToU8SSE2(benchmark::State& state)
{
    convertRun(state, convertRunsSSE2Kernels(), &ilConvertRunsKernels::u16ToU8, 2, 1);
}

void BM_RunU8ToU16Portable(benchmark::State& state)
{
    convertRun(state, convertRunsPortableKernels(), &ilConvertRunsKernels::u8ToU16, 1, 2);
}

void BM_RunU8ToU16SSE2(benchmark::State& state)
{
    convertRun(state, convertRunsSSE2Kernels(), &ilConvertRunsKernels::u8ToU16, 1, 2);
}

void BM_RunU8ToFloatPortable(benchmark::State& state)
{
    // The output is four times the source, 64 MiB against 16 MiB, yet the ratio and the byte rate
    // count source bytes only.
    convertRun(state, convertRunsPortableKernels(), &ilConvertRunsKernels::u8ToFloat, 1, 4);
}

void BM_RunU8ToFloatSSE2(benchmark::State& state)
{
    convertRun(state, convertRunsSSE2Kernels(), &ilConvertRunsKernels::u8ToFloat, 1, 4);
}

} // namespace

BENCHMARK(BM_ByteCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_U16ToU8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunU16ToU8Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunU16ToU8SSE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunU8ToU16Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunU8ToU16SSE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunU8ToFloatPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunU8ToFloatSSE2)->Unit(benchmark::kMillisecond);

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
