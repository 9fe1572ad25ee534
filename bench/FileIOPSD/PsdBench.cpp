// Writing and reading a 2048 x 2048 document of 10 layers as PSD, against
// ImageMagick's convert writing the same layers and composite from raw RGBA
// into a byte-run PSD and reading that PSD back, all in the same run.  The
// side is half that of a large canvas: at 4096 x 4096 the eleven images pass
// the disk cache that ImageMagick's resource policy allows and convert fails.
// Counters: "ours_ms", "convert_ms" and "ratio_to_convert" (ours over
// convert's; at most 1 is the aim), and for writing also "memcpy_ms" and
// "ratio_to_memcpy": copying as many bytes as our file holds, a reference
// that needs no outside program.  Best of kRuns wall-clock runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "HeadlessEngine.h"
#include "LayerStack.h"
#include "RunProgram.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoPathText.h"
#include "qoPsdFileIO.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 2048;
constexpr int kLayers = 10;
constexpr int kRuns = 2;

// Painting-like layers: flat areas, soft ramps and transparent holes.
qo::Reference<ilVQMemoryImg> layerImage(int n)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x, p += 4) {
            const bool inside = ((x / (64 + 16 * n)) + (y / 96)) % 3 != 0;
            const unsigned a = inside ? 255 : ((x + n * 31) / 16) % 256;
            p[0] = (unsigned char)(((x / 8 + n * 20) & 255) * a / 255);
            p[1] = (unsigned char)(((y / 8) & 255) * a / 255);
            p[2] = (unsigned char)((n * 25) * a / 255);
            p[3] = (unsigned char)a;
        }
    return image;
}

struct Fixture {
    std::string folder;
    std::vector<std::string> raws;
    std::string ours, theirs;
    HeadlessEngine engine{kSide, kSide};
    qo::Reference<ilVQMemoryImg> composite;

    Fixture()
    {
        char name[] = "/tmp/devuroPsdBench.XXXXXX";
        folder = mkdtemp(name) ? name : "/tmp";
        ours = folder + "/ours.psd";
        theirs = folder + "/theirs.psd";
        engine.layerStack()->DeleteAllLayers();
        composite = layerImage(0);
        raws.push_back(writeRaw(composite.get(), "composite"));
        for (int n = 0; n < kLayers; ++n) {
            qo::Reference<ilVQMemoryImg> image = layerImage(n);
            engine.addLayer(("layer " + std::to_string(n)).c_str(), image.get());
            raws.push_back(writeRaw(image.get(), "layer" + std::to_string(n)));
        }
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    // Straight RGBA, top row first, as convert reads it.
    std::string writeRaw(ilVQMemoryImg* image, const std::string& stem)
    {
        const std::string file = folder + "/" + stem + ".rgba";
        std::ofstream out(file, std::ios::binary);
        std::vector<unsigned char> row(size_t(kSide) * 4);
        for (int y = kSide - 1; y >= 0; --y) {
            const unsigned char* s = image->getData() + size_t(y) * kSide * 4;
            for (size_t i = 0; i < row.size(); i += 4) {
                const unsigned a = s[i + 3];
                for (int c = 0; c < 3; ++c)
                    row[i + size_t(c)] = a == 0 || a == 255 ? s[i + size_t(c)] : (unsigned char)std::min(255u, s[i + size_t(c)] * 255u / a);
                row[i + 3] = (unsigned char)a;
            }
            out.write(reinterpret_cast<const char*>(row.data()), long(row.size()));
        }
        return file;
    }

    void prepare(qoFileIOContext& context, const std::string& file)
    {
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(file.c_str()));
        context.m_layerStack = engine.stack();
        context.m_fileType = "PSD";
        context.m_image = composite;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

template <class Run>
double best(Run run)
{
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        if (!run())
            return -1;
        fastest = std::min(fastest, seconds(t0));
    }
    return fastest;
}

bool convertWrite(Fixture& f)
{
    std::vector<std::string> arguments = {"convert-im6.q16", "-size", std::to_string(kSide) + "x" + std::to_string(kSide),
                                          "-depth", "8"};
    for (const std::string& raw : f.raws)
        arguments.push_back("rgba:" + raw);
    arguments.insert(arguments.end(), {"-compress", "RLE", f.theirs});
    return runProgram(arguments) == 0;
}

void report(benchmark::State& state, double ours, double theirs)
{
    if (ours < 0) {
        state.SkipWithError("our save or open failed");
        return;
    }
    state.counters["ours_ms"] = ours * 1e3;
    // A failed convert leaves its counters out rather than the whole line.
    if (theirs > 0) {
        state.counters["convert_ms"] = theirs * 1e3;
        state.counters["ratio_to_convert"] = ours / theirs;
    }
}

// The time to copy bytes bytes from one buffer to another, both touched first.
double memcpyTime(size_t bytes)
{
    std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
    return best([&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        return true;
    });
}

void BM_PsdWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const double ours = best([&] {
            qoFileIOContext context;
            f.prepare(context, f.ours);
            return qoPsdFileIO().save(context);
        });
        const double theirs = best([&] { return convertWrite(f); });
        report(state, ours, theirs);
        const double copy = memcpyTime(size_t(std::filesystem::file_size(f.ours)));
        state.counters["memcpy_ms"] = copy * 1e3;
        state.counters["ratio_to_memcpy"] = ours / copy;
    }
}

void BM_PsdRead(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!std::filesystem::exists(f.ours) || !std::filesystem::exists(f.theirs)) {
            qoFileIOContext context;
            f.prepare(context, f.ours);
            qoPsdFileIO().save(context);
            convertWrite(f);
        }
        const double ours = best([&] {
            qoFileIOContext context;
            f.prepare(context, f.ours);
            return qoPsdFileIO().open(context);
        });
        const double theirs = best([&] { return runProgram({"convert-im6.q16", f.theirs, "null:"}) == 0; });
        report(state, ours, theirs);
    }
}

BENCHMARK(BM_PsdWrite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsdRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
