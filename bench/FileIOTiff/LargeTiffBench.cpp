// Saving and opening a layered TIFF past the page cache's first budget: 10 and
// 20 layers of 4096 x 4096 (640 MiB and 1.28 GiB of pixels).  Each save and
// each open runs in a child process of its own that starts as the program
// does (the memory manager on unless "IKZ_DISABLE_MEMMGMT" is set, the
// program's host functions installed), so that each open starts with an empty
// page cache.  The reference is a plain libtiff reader of every directory of
// the same file (composite, thumbnail and layers, TIFFReadEncodedStrip into
// one strip buffer) on one thread, in the same run.  Counters: 20 layers
// against 10 for the save and the open ("*_20_to_10", goal at most 2.1), the
// 20-layer open on one thread and on the pool against the plain reader (goals
// at most 1.0 and 0.5), and the pages the children wrote to the swap file.
// Best of kRuns children per figure.

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "HeadlessEngine.h"
#include "PaintedLayer.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "PntCallBackTable.h"
#include "PntHostFunctions.h"
#include "SmartImageCache.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffIO.h"
#include "qoLayeredTiffStrips.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 4096;
constexpr int kRuns = 2;

// What a child reports.
struct Outcome
{
    double seconds = -1;
    double swapOuts = 0;
    double misses = 0;
};

qo::Reference<ilVQMemoryImg> painting(int seed)
{
    return paintedLayer(kSide, kSide, seed);
}

// The program's start: memory manager and host functions, over the fake
// host's table that the headless engine installs.
PntCallBackTable programTable()
{
    PntCallBackTable table = PaintCore.HostCallBacks();
    PntInstallHostFunctions(table);
    return table;
}

struct ProgramStart
{
    HeadlessEngine engine{kSide, kSide};
    PntScopedCallBacks host{programTable()};
};

Outcome finish(double time)
{
    Outcome outcome;
    outcome.seconds = time;
    outcome.swapOuts = SmartImageCache::GetInstance()->GetSwapOutCount();
    outcome.misses = SmartImageCache::GetInstance()->GetMissCount();
    return outcome;
}

// A child: paints layers and saves them to path.
Outcome saveDocument(const std::string& path, int layers, int threads)
{
    ProgramStart start;
    for (int i = 0; i < layers; ++i)
        start.engine.addLayer(("Layer " + std::to_string(i)).c_str(), painting(i).get());
    qo::Reference<ilVQMemoryImg> composite = painting(99);
    qoLayeredTiffStripWriter::setThreads(threads);
    qoFileIOContext context;
    context.m_layerStack = start.engine.stack();
    context.m_image = composite;
    const auto t0 = Clock::now();
    if (!qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str()))
        return {};
    return finish(seconds(t0));
}

// A child: opens path into an empty document.
Outcome openDocument(const std::string& path, int threads)
{
    ProgramStart start;
    qoLayeredTiffStripWriter::setThreads(threads);
    qoFileIOContext context;
    context.m_layerStack = start.engine.stack();
    const auto t0 = Clock::now();
    if (!qoLayeredTiffIO::Instance_()->open(context, path.c_str()))
        return {};
    return finish(seconds(t0));
}

template <class Work>
Outcome bestChild(Work work)
{
    Outcome best;
    for (int i = 0; i < kRuns; ++i) {
        const Outcome outcome = BenchSupport::inChild<Outcome>([&] {
            PCoreMemMgr::startup(PCoreMemMgr::enabledByEnvironment());
            return work();
        });
        if (outcome.seconds < 0)
            return {};
        if (best.seconds < 0 || outcome.seconds < best.seconds)
            best = outcome;
    }
    return best;
}

// Every directory of the file, main and sub-directories, strip by strip on
// this thread.
bool plainRead(const std::string& path)
{
    TIFF* file = TIFFOpen(path.c_str(), "r");
    if (!file)
        return false;
    std::vector<unsigned char> strip(size_t(TIFFStripSize(file)));
    const auto readDirectory = [&]() {
        strip.resize(std::max(strip.size(), size_t(TIFFStripSize(file))));
        for (uint32_t s = 0; s < TIFFNumberOfStrips(file); ++s)
            if (TIFFReadEncodedStrip(file, s, strip.data(), tmsize_t(strip.size())) < 0)
                return false;
        return true;
    };
    bool ok = readDirectory();
    uint16_t count = 0;
    toff_t* offsets = nullptr;
    std::vector<toff_t> subs;
    if (TIFFGetField(file, TIFFTAG_SUBIFD, &count, &offsets) == 1 && offsets)
        subs.assign(offsets, offsets + count);
    for (toff_t sub : subs)
        ok = ok && TIFFSetSubDirectory(file, sub) == 1 && readDirectory();
    TIFFClose(file);
    return ok;
}

void BM_LargeDocument(benchmark::State& state)
{
    char name[] = "/tmp/devuroLargeTiffBench.XXXXXX";
    const std::string folder = mkdtemp(name) ? name : "/tmp";
    const std::string small = folder + "/10.tif", large = folder + "/20.tif";
    for (auto _ : state) {
        const Outcome save10 = bestChild([&] { return saveDocument(small, 10, 0); });
        const Outcome save20 = bestChild([&] { return saveDocument(large, 20, 0); });
        const Outcome open10 = bestChild([&] { return openDocument(small, 1); });
        const Outcome open20 = bestChild([&] { return openDocument(large, 1); });
        const Outcome pool20 = bestChild([&] { return openDocument(large, 0); });
        double plain = 1e9;
        bool read = true;
        for (int i = 0; i < kRuns && read; ++i) {
            const auto t0 = Clock::now();
            read = plainRead(large);
            plain = std::min(plain, seconds(t0));
        }
        if (save10.seconds < 0 || save20.seconds < 0 || open10.seconds < 0 || open20.seconds < 0 ||
            pool20.seconds < 0 || !read) {
            state.SkipWithError("a save or an open failed");
            break;
        }
        state.counters["save10_ms"] = save10.seconds * 1e3;
        state.counters["save20_ms"] = save20.seconds * 1e3;
        state.counters["open10_ms"] = open10.seconds * 1e3;
        state.counters["open20_ms"] = open20.seconds * 1e3;
        state.counters["open20_pool_ms"] = pool20.seconds * 1e3;
        state.counters["plain20_ms"] = plain * 1e3;
        state.counters["save_20_to_10"] = save20.seconds / save10.seconds;
        state.counters["open_20_to_10"] = open20.seconds / open10.seconds;
        state.counters["open20_to_plain"] = open20.seconds / plain;
        state.counters["open20_pool_to_plain"] = pool20.seconds / plain;
        state.counters["swapped_save20"] = save20.swapOuts;
        state.counters["swapped_open20"] = open20.swapOuts;
        state.counters["read_back_open20"] = open20.misses;
    }
    state.SetLabel("goals: save and open 20/10 <= 2.1, open20 <= 1.0 plain (one thread), <= 0.5 (pool)");
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_LargeDocument)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
