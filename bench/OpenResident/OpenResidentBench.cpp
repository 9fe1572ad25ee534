// What stays resident after File > Open over an open document.  A 20-layer
// 4096 x 4096 painted layered TIFF is written once by the engine's writer into
// a temporary folder, with a copy of it and a 400 x 300 picture.  Each case
// runs in a child process of its own that starts as the program does (the
// memory manager on, or off as "IKZ_DISABLE_MEMMGMT" asks; the program's host
// functions installed) and opens files the program's way: the file is read
// into a stack of its own while the current document stays, the current
// document closes once the read has succeeded, and a new document's stack
// takes the layers read.  The cases:
//   alone  the large file read straight into the first document's stack;
//   empty  the large file opened over the empty canvas;
//   over   the large file opened over the empty canvas, its copy over it, and
//          then the small picture over that.
// Counters: VmRSS after the open over the open document against the document
// opened alone ("over_to_alone", goal at most 1.15), the same after the small
// picture ("small_to_alone"), and the open over the open document against the
// same open over the empty canvas ("over_to_empty", goal at most 1.1); the
// peaks (VmHWM) beside them.  The system allocator's cases run beside the
// manager's in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "HeadlessEngine.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "PaintedLayer.h"
#include "PntCallBackTable.h"
#include "PntHostFunctions.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffIO.h"
#include "qoReference.h"

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 20;
constexpr int kSmallWidth = 400;
constexpr int kSmallHeight = 300;
// The empty canvas the program starts with.
constexpr int kCanvasWidth = 1920;
constexpr int kCanvasHeight = 1080;

// Starts the peak (VmHWM) again from what is resident now.
void resetPeak()
{
    if (FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

struct Resident
{
    double rssKiB = 0;
    double hwmKiB = 0;
};

Resident resident()
{
    return {BenchSupport::statusKiB("VmRSS:"), BenchSupport::statusKiB("VmHWM:")};
}

// The program's start: memory manager and host functions, over the fake
// host's table that the headless engine installs; the engine's first stack is
// the empty canvas.
PntCallBackTable programTable()
{
    PntCallBackTable table = PaintCore.HostCallBacks();
    PntInstallHostFunctions(table);
    return table;
}

struct ProgramStart
{
    HeadlessEngine engine{kCanvasWidth, kCanvasHeight};
    PntScopedCallBacks host{programTable()};
};

// A child: writes the layers and the composite of one file.
bool writePicture(const std::string& path, int width, int height, int layers)
{
    ProgramStart start;
    for (int i = 0; i < layers; ++i)
        start.engine.addLayer(("Layer " + std::to_string(i)).c_str(), paintedLayer(width, height, i).get());
    qoFileIOContext context;
    context.m_layerStack = start.engine.stack();
    context.m_image = paintedLayer(width, height, 99);
    return qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str());
}

// A document's stack over a blank canvas of its size.
int documentStack(int width, int height)
{
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    parms.m_viewWidth = kCanvasWidth;
    parms.m_viewHeight = kCanvasHeight;
    return PaintCore.AddLayerStack(parms);
}

void closeStack(int stack)
{
    const bool wasSuspended = PaintCore.SuspendUndo(true);
    PaintCore.DeleteLayerStack(stack);
    PaintCore.SuspendUndo(wasSuspended);
}

// A document's close: its stack goes, and the memory it held goes back to the
// system, as the program's document manager does once a document is deleted.
void closeDocument(int stack)
{
    closeStack(stack);
    PCoreMemMgr::returnFreeMemoryToSystem();
}

bool readInto(int stack, const std::string& path)
{
    qoFileIOContext context;
    context.m_layerStack = stack;
    return qoLayeredTiffIO::Instance_()->open(context, path.c_str());
}

// File > Open over the document of stack (-1 for none): the stack of the new
// document, or -1 when the read failed (the document then stays).
int openOver(int document, const std::string& path, int width, int height)
{
    const int previous = PaintCore.GetCurrentLayerStack();
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved);
    parms.m_viewWidth = 1;
    parms.m_viewHeight = 1;
    const int own = PaintCore.AddLayerStack(parms);
    const bool read = own >= 0 && readInto(own, path);
    PaintCore.SetCurrentLayerStack(previous);
    if (!read) {
        if (own >= 0)
            closeStack(own);
        return -1;
    }
    if (document >= 0)
        closeDocument(document);
    const int taking = documentStack(width, height);
    PaintCore.ReplicateLayerStack(taking, own);
    closeStack(own);
    return taking;
}

struct Folder
{
    std::string large, copy, small;
};

// What a child reports, in KiB.
struct Figures
{
    bool ok = false;
    Resident first;    // after the first open
    Resident second;   // after the open over it
    Resident third;    // after the small picture over that
};

enum Case { kAlone, kEmpty, kOver };

Figures runCase(Case which, const Folder& folder)
{
    ProgramStart start;
    Figures figures;
    resetPeak();
    if (which == kAlone) {
        const int document = documentStack(kSide, kSide);
        if (document < 0 || !readInto(document, folder.large))
            return figures;
        figures.first = resident();
        figures.ok = true;
        return figures;
    }
    int document = openOver(start.engine.stack(), folder.large, kSide, kSide);
    figures.first = resident();
    if (document < 0)
        return figures;
    if (which == kEmpty) {
        figures.ok = true;
        return figures;
    }
    resetPeak();
    document = openOver(document, folder.copy, kSide, kSide);
    figures.second = resident();
    if (document < 0)
        return figures;
    resetPeak();
    document = openOver(document, folder.small, kSmallWidth, kSmallHeight);
    figures.third = resident();
    figures.ok = document >= 0;
    return figures;
}

Figures measure(Case which, const Folder& folder, bool manager)
{
    return BenchSupport::inChild<Figures>([&] {
        if (manager)
            unsetenv("IKZ_DISABLE_MEMMGMT");
        else
            setenv("IKZ_DISABLE_MEMMGMT", "1", 1);
        PCoreMemMgr::startup(PCoreMemMgr::enabledByEnvironment());
        return runCase(which, folder);
    });
}

bool writeFiles(const Folder& folder)
{
    const auto written = [](const std::string& path, int width, int height, int layers) {
        return BenchSupport::inChild<bool>([&] {
            PCoreMemMgr::startup(PCoreMemMgr::enabledByEnvironment());
            return writePicture(path, width, height, layers);
        });
    };
    if (!written(folder.large, kSide, kSide, kLayers) || !written(folder.small, kSmallWidth, kSmallHeight, 1))
        return false;
    std::error_code error;
    return std::filesystem::copy_file(folder.large, folder.copy, error);
}

void BM_OpenOverOpen(benchmark::State& state)
{
    const bool manager = state.range(0) != 0;
    char name[] = "/tmp/devuroOpenResidentBench.XXXXXX";
    const std::string root = mkdtemp(name) ? name : "";
    if (root.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const Folder folder{root + "/large.tif", root + "/copy.tif", root + "/small.tif"};
    for (auto _ : state) {
        if (!writeFiles(folder)) {
            state.SkipWithError("the files could not be written");
            break;
        }
        const Figures alone = measure(kAlone, folder, manager);
        const Figures empty = measure(kEmpty, folder, manager);
        const Figures over = measure(kOver, folder, manager);
        if (!alone.ok || !empty.ok || !over.ok || alone.first.rssKiB <= 0 || empty.first.rssKiB <= 0) {
            state.SkipWithError("an open failed");
            break;
        }
        state.counters["alone_MiB"] = alone.first.rssKiB / 1024;
        state.counters["empty_MiB"] = empty.first.rssKiB / 1024;
        state.counters["over_MiB"] = over.second.rssKiB / 1024;
        state.counters["small_MiB"] = over.third.rssKiB / 1024;
        state.counters["alone_peak_MiB"] = alone.first.hwmKiB / 1024;
        state.counters["over_peak_MiB"] = over.second.hwmKiB / 1024;
        state.counters["over_to_alone"] = over.second.rssKiB / alone.first.rssKiB;
        state.counters["small_to_alone"] = over.third.rssKiB / alone.first.rssKiB;
        state.counters["over_to_empty"] = over.second.rssKiB / empty.first.rssKiB;
    }
    state.SetLabel(std::string(manager ? "manager" : "system allocator") +
                   "; goals: over_to_alone <= 1.15, over_to_empty <= 1.1");
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_OpenOverOpen)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("manager")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
