// A 4096 x 4096 layer filled with pixels, then 1,000 random 64 x 64 writes, with
// the page cache at its 32 MiB budget (the layer takes 64 MiB, so pages swap),
// against the same fill and writes into a flat array of the same size measured
// in the same run.  Counters: the seconds of each phase, the pages written to
// and read from the swap file, and the layer's time over the flat array's
// ("fill_ratio", "write_ratio"; 1.0 = as fast).  The memory manager is off: its
// own budget, not the cache's, would decide when pages go.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "PntCallBackTable.h"
#include "SmartImageCache.h"
#include "ilSmartImage.h"

namespace {

constexpr int kSide = 4096;
constexpr int kStamp = 64;
constexpr int kWrites = 1000;
constexpr uint64_t kBudget = 32ull << 20;

using BenchSupport::Clock;
using BenchSupport::seconds;

// Too little available memory for the cache's budget to grow past 32 MiB.
std::int64_t totalKiB() { return 8192 * 1024; }
std::int64_t availableKiB() { return 64 * 1024; }

struct Work {
    std::vector<uint32_t> rows = std::vector<uint32_t>(size_t(kSide) * 128);
    std::vector<uint32_t> stamp = std::vector<uint32_t>(size_t(kStamp) * kStamp);
    std::vector<std::pair<int, int>> places;

    Work()
    {
        std::mt19937 random(2024);
        for (uint32_t& pixel : rows)
            pixel = 0xff000000u | (random() & 0xffffffu);
        for (uint32_t& pixel : stamp)
            pixel = 0xff000000u | (random() & 0xffffffu);
        for (int k = 0; k < kWrites; ++k)
            places.emplace_back(int(random() % (kSide - kStamp)), int(random() % (kSide - kStamp)));
    }
};

double flatFill(std::vector<uint32_t>& flat, const Work& work)
{
    const auto t = Clock::now();
    for (int y = 0; y < kSide; y += 128)
        std::memcpy(&flat[size_t(y) * kSide], work.rows.data(), work.rows.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
    return seconds(t);
}

double flatWrites(std::vector<uint32_t>& flat, const Work& work)
{
    const auto t = Clock::now();
    for (const auto& place : work.places)
        for (int j = 0; j < kStamp; ++j)
            std::memcpy(&flat[size_t(place.second + j) * kSide + size_t(place.first)], &work.stamp[size_t(j) * kStamp],
                        kStamp * sizeof(uint32_t));
    benchmark::ClobberMemory();
    return seconds(t);
}

void BM_SmartImageLayer(benchmark::State& state)
{
    PntCallBackTable host;
    host.m_totalPhysicalMemory = &totalKiB;
    host.m_availablePhysicalMemory = &availableKiB;
    PntScopedCallBacks scoped(host);
    SmartImageCache* cache = SmartImageCache::GetInstance();
    cache->SetImageCacheSize(kBudget);

    const Work work;
    std::vector<uint32_t> flat(size_t(kSide) * kSide);
    double fill = 0, writes = 0, flatFillTime = 1e9, flatWriteTime = 1e9;
    uint32_t swapOuts = 0, swapIns = 0;
    for (auto _ : state) {
        const uint32_t outsBefore = cache->GetSwapOutCount(), insBefore = cache->GetMissCount();
        qo::Reference<ilSmartImage> layer(new ilSmartImage(NullPixel));
        auto t = Clock::now();
        for (int y = 0; y < kSide; y += 128)
            layer->setSubTile3D(0, y, 0, kSide, 128, 1, work.rows.data(), 0, y, 0, kSide, 128, 1, nullptr);
        fill += seconds(t);
        t = Clock::now();
        for (const auto& place : work.places)
            layer->setSubTile3D(place.first, place.second, 0, kStamp, kStamp, 1, work.stamp.data(), place.first,
                                place.second, 0, kStamp, kStamp, 1, nullptr);
        writes += seconds(t);
        swapOuts += cache->GetSwapOutCount() - outsBefore;
        swapIns += cache->GetMissCount() - insBefore;
        layer = nullptr;

        flatFillTime = std::min(flatFillTime, flatFill(flat, work));
        flatWriteTime = std::min(flatWriteTime, flatWrites(flat, work));
    }
    const double n = double(state.iterations());
    state.counters["fill_s"] = fill / n;
    state.counters["writes_s"] = writes / n;
    state.counters["pages_swapped_out"] = double(swapOuts) / n;
    state.counters["pages_swapped_in"] = double(swapIns) / n;
    state.counters["flat_fill_s"] = flatFillTime;
    state.counters["flat_writes_s"] = flatWriteTime;
    state.counters["fill_ratio"] = fill / n / flatFillTime;
    state.counters["write_ratio"] = writes / n / flatWriteTime;
}

BENCHMARK(BM_SmartImageLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
