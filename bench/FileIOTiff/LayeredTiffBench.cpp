// Saving and opening a 2048 x 2048 document of 10 layers with painting-like
// content (gradients, strokes, noise), against libtiff's own tools on the
// same pixels in the same run: the pixels are written once as a plain
// uncompressed multi-page TIFF, then "tiffcp -r 256 -c lzw" recompresses the
// composite page and "tiffcp -r 256 -c zip:2" the layer pages at the same
// Deflate level, and "tiffinfo -D" decodes those outputs.  Saving and opening
// are timed with the layer strips compressed or decoded on the calling thread
// only ("serial") and on the engine's workers ("parallel"); the counters give
// both against the tools and parallel / serial, and the save's file size
// against the tools' files.  Best of kRuns wall-clock runs.  (The side is
// half that of a large canvas so that the whole run ends in about a minute;
// the work per strip is the same.)

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "BenchSupport.h"
#include "HeadlessEngine.h"
#include "PaintedLayer.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffIO.h"
#include "qoLayeredTiffStrips.h"
#include "qoPathText.h"

extern char** environ;

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 2048;
constexpr int kLayers = 10;
constexpr int kRuns = 2;

bool run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

qo::Reference<ilVQMemoryImg> painting(int seed)
{
    return paintedLayer(kSide, kSide, seed);
}

struct Fixture
{
    std::string folder;
    HeadlessEngine engine{kSide, kSide};
    qo::Reference<ilVQMemoryImg> composite;
    std::string plain;

    Fixture()
    {
        char name[] = "/tmp/devuroTiffBench.XXXXXX";
        folder = mkdtemp(name) ? name : "/tmp";
        plain = folder + "/plain.tif";
        composite = painting(99);
        TIFF* file = TIFFOpen(plain.c_str(), "w");
        writePage(file, composite.get());
        for (int i = 0; i < kLayers; ++i) {
            qo::Reference<ilVQMemoryImg> layer = painting(i);
            engine.addLayer(("Layer " + std::to_string(i)).c_str(), layer.get());
            writePage(file, layer.get());
        }
        TIFFClose(file);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    static void writePage(TIFF* file, ilVQMemoryImg* image)
    {
        const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
        TIFFSetField(file, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
        TIFFSetField(file, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
        TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(file, TIFFTAG_EXTRASAMPLES, 1, extra);
        TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, 256);
        const tmsize_t strip = tmsize_t(kSide) * 256 * 4;
        for (int s = 0; s < kSide / 256; ++s)
            TIFFWriteEncodedStrip(file, uint32_t(s), image->getData() + size_t(s) * size_t(strip), strip);
        TIFFWriteDirectory(file);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

template <class Run>
double best(Run work)
{
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        if (!work())
            return -1;
        fastest = std::min(fastest, seconds(t0));
    }
    return fastest;
}

std::string pages(int first, int last)
{
    std::string list;
    for (int i = first; i <= last; ++i)
        list += (i > first ? "," : "") + std::to_string(i);
    return list;
}

bool toolsWrite(Fixture& f)
{
    return run({"tiffcp", "-r", "256", "-c", "lzw", f.plain + ",0", f.folder + "/composite.tif"}) &&
           run({"tiffcp", "-r", "256", "-c", "zip:2", f.plain + "," + pages(1, kLayers), f.folder + "/layers.tif"});
}

void BM_Save(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string ours = f.folder + "/ours.tif";
    const auto save = [&](int threads) {
        qoLayeredTiffStripWriter::setThreads(threads);
        const double time = best([&] {
            qoFileIOContext context;
            context.m_layerStack = f.engine.stack();
            context.m_image = f.composite;
            return qoLayeredTiffIO::Instance_()->saveTiffImg(context, ours.c_str());
        });
        qoLayeredTiffStripWriter::setThreads(0);
        return time;
    };
    for (auto _ : state) {
        const double serial = save(1);
        const double parallel = save(0);
        const double tools = best([&] { return toolsWrite(f); });
        if (serial < 0 || parallel < 0 || tools < 0) {
            state.SkipWithError("a save or tool failed");
            return;
        }
        state.counters["serial_ms"] = serial * 1e3;
        state.counters["parallel_ms"] = parallel * 1e3;
        state.counters["tools_ms"] = tools * 1e3;
        state.counters["serial_to_tools"] = serial / tools;
        state.counters["parallel_to_tools"] = parallel / tools;
        state.counters["parallel_to_serial"] = parallel / serial;
        state.counters["threads"] = qoLayeredTiffStripWriter::threads();
        // Bytes of our file against the tools' two files of the same pixels.
        const double toolsBytes = double(std::filesystem::file_size(f.folder + "/composite.tif") +
                                         std::filesystem::file_size(f.folder + "/layers.tif"));
        state.counters["file_MiB"] = double(std::filesystem::file_size(ours)) / (1 << 20);
        state.counters["file_to_tools"] = double(std::filesystem::file_size(ours)) / toolsBytes;
    }
}

void BM_Open(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string ours = f.folder + "/ours.tif";
    {
        qoFileIOContext context;
        context.m_layerStack = f.engine.stack();
        context.m_image = f.composite;
        qoLayeredTiffIO::Instance_()->saveTiffImg(context, ours.c_str());
        toolsWrite(f);
    }
    const auto open = [&](int threads) {
        qoLayeredTiffStripWriter::setThreads(threads);
        const double time = best([&] {
            qoFileIOContext context;
            context.m_layerStack = f.engine.stack();
            return qoLayeredTiffIO::Instance_()->open(context, ours.c_str());
        });
        qoLayeredTiffStripWriter::setThreads(0);
        return time;
    };
    for (auto _ : state) {
        const double serial = open(1);
        const double parallel = open(0);
        const double tools = best([&] {
            return run({"tiffinfo", "-D", f.folder + "/composite.tif"}) &&
                   run({"tiffinfo", "-D", f.folder + "/layers.tif"});
        });
        if (serial < 0 || parallel < 0 || tools < 0) {
            state.SkipWithError("an open or tool failed");
            return;
        }
        state.counters["serial_ms"] = serial * 1e3;
        state.counters["parallel_ms"] = parallel * 1e3;
        state.counters["tools_ms"] = tools * 1e3;
        state.counters["serial_to_tools"] = serial / tools;
        state.counters["parallel_to_tools"] = parallel / tools;
        state.counters["parallel_to_serial"] = parallel / serial;
    }
}

} // namespace

BENCHMARK(BM_Save)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
