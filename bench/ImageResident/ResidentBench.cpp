// How much of a large document stays resident.  Each case runs in a child
// process of its own, which starts the memory manager as the program does (on,
// or off as "IKZ_DISABLE_MEMMGMT" asks), installs the program's host functions,
// paints kLayers layers of 4096 x 4096 (every page different, or every layer in
// one colour) and reads VmRSS and VmHWM from /proc/self/status.  Counters:
// "rss_ratio" and "hwm_ratio" are those over the raw bytes of the layers'
// pixels; the system allocator's case runs beside the manager's in the same run.

#include <benchmark/benchmark.h>


#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "PCoreMemMgr.h"
#include "PntCallBackTable.h"
#include "PntHostFunctions.h"
#include "ilSmartImage.h"
#include "qoReference.h"

namespace {

constexpr int kSide = 4096;
constexpr int kBand = 128;
constexpr int kLayers = 50;

struct Resident {
    double rssKiB = 0;
    double hwmKiB = 0;
};

// The child: builds the document and reports what is resident.
Resident paintDocument(bool painted)
{
    PCoreMemMgr::startup(PCoreMemMgr::enabledByEnvironment());
    PntCallBackTable table;
    PntInstallHostFunctions(table);
    PntScopedCallBacks host(table);

    std::vector<uint32_t> band(size_t(kSide) * kBand);
    std::vector<qo::Reference<ilSmartImage>> layers;
    for (int layer = 0; layer < kLayers; ++layer) {
        layers.emplace_back(new ilSmartImage(NullPixel));
        for (int y = 0; y < kSide; y += kBand) {
            uint32_t seed = uint32_t(layer * 7919 + y);
            for (uint32_t& pixel : band) {
                seed = seed * 1664525u + 1013904223u;
                pixel = painted ? 0xff000000u | (seed >> 8) : 0xff204060u + uint32_t(layer);
            }
            layers.back()->setSubTile3D(0, y, 0, kSide, kBand, 1, band.data(), 0, y, 0, kSide, kBand, 1, nullptr);
        }
    }
    return {BenchSupport::statusKiB("VmRSS:"), BenchSupport::statusKiB("VmHWM:")};
}

// Runs the case in a child process, so that each starts as the program does.
Resident measure(bool painted, bool manager)
{
    return BenchSupport::inChild<Resident>([&] {
        if (manager)
            unsetenv("IKZ_DISABLE_MEMMGMT");
        else
            setenv("IKZ_DISABLE_MEMMGMT", "1", 1);
        return paintDocument(painted);
    });
}

void BM_Resident(benchmark::State& state)
{
    const bool painted = state.range(0) != 0;
    const bool manager = state.range(1) != 0;
    Resident resident;
    for (auto _ : state)
        resident = measure(painted, manager);
    const double rawKiB = double(kLayers) * kSide * kSide * 4 / 1024;
    state.counters["layers"] = kLayers;
    state.counters["rss_MiB"] = resident.rssKiB / 1024;
    state.counters["hwm_MiB"] = resident.hwmKiB / 1024;
    state.counters["rss_ratio"] = resident.rssKiB / rawKiB;
    state.counters["hwm_ratio"] = resident.hwmKiB / rawKiB;
    state.SetLabel(std::string(painted ? "painted" : "one colour") + (manager ? ", manager" : ", system allocator"));
}

} // namespace

BENCHMARK(BM_Resident)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->ArgNames({"painted", "manager"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
