// Page allocation and release through the memory manager (production ladder),
// against malloc/free of the same sizes measured in the same run.  Each round
// takes a batch of pages and gives them back; "pages_per_second" counts pages
// allocated and released, "ratio_to_malloc" is manager time over malloc time
// (below 1.0 = faster than malloc).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "PCoreMemMgr.h"

namespace {

constexpr int kBatch = 512;

using BenchSupport::Clock;
using BenchSupport::seconds;

// Best of several malloc/free rounds of the batch, in seconds.
double mallocSeconds(size_t pageBytes)
{
    std::vector<void*> pages(kBatch);
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        const auto t0 = Clock::now();
        for (void*& p : pages) {
            p = std::malloc(pageBytes);
            benchmark::DoNotOptimize(p);
        }
        for (void* p : pages)
            std::free(p);
        best = std::min(best, seconds(t0));
    }
    return best;
}

void runPages(benchmark::State& state, bool big)
{
    PCoreMemMgr::startup(true);
    const size_t pageBytes = big ? 65536 : 16384;
    const double reference = mallocSeconds(pageBytes);
    std::vector<void*> pages(kBatch);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (void*& p : pages) {
            p = big ? PCoreMemMgr::allocBigPage(true, false) : PCoreMemMgr::allocSmallPage(true, false);
            benchmark::DoNotOptimize(p);
        }
        for (void* p : pages) {
            if (big)
                PCoreMemMgr::freeBigPage(p, false);
            else
                PCoreMemMgr::freeSmallPage(p);
        }
        total += seconds(t0);
    }
    state.counters["pages_per_second"] =
        benchmark::Counter(double(state.iterations()) * kBatch, benchmark::Counter::kIsRate);
    state.counters["ratio_to_malloc"] = (total / double(state.iterations())) / reference;
}

void BM_BigPages(benchmark::State& state)
{
    runPages(state, true);
}

void BM_SmallPages(benchmark::State& state)
{
    runPages(state, false);
}

} // namespace

BENCHMARK(BM_BigPages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallPages)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
