// Flat reads and writes of an 8000 x 8000 image as PNG and JPEG through the
// system image codecs, against ImageMagick's convert doing the same
// conversion between the file and raw RGBA (to and from /dev/null and a raw
// file), all in the same run.  Counters: "ours_ms", "convert_ms" and
// "ratio_to_convert" (our time over convert's; the same libraries lie
// underneath, so at most 1 is expected).  Best of kRuns wall-clock runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchSupport.h"
#include "ilVQMemoryImg.h"
#include "qoPathText.h"
#include "qoQuickTimeImageIO.h"

extern char** environ;

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 8000;
constexpr int kRuns = 2;

// Runs convert with the arguments, its output dropped; false when it fails.
bool convert(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv = {const_cast<char*>("convert-im6.q16")};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A photograph-like picture: smooth ramps with a little noise, opaque.
struct Fixture {
    std::string folder;
    std::string raw, png, jpeg;
    qo::Reference<ilVQMemoryImg> image;

    Fixture()
    {
        char name[] = "/tmp/devuroFlatBench.XXXXXX";
        folder = mkdtemp(name) ? name : "/tmp";
        raw = folder + "/image.rgba";
        png = folder + "/image.png";
        jpeg = folder + "/image.jpg";
        image = new ilVQMemoryImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved);
        unsigned char* p = image->getData();
        unsigned state = 1;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x, p += 4) {
                state = state * 1103515245u + 12345u;
                const int noise = int(state >> 29);
                p[0] = static_cast<unsigned char>((x / 32 + noise) & 255);
                p[1] = static_cast<unsigned char>((y / 32 + noise) & 255);
                p[2] = static_cast<unsigned char>(((x + y) / 64) & 255);
                p[3] = 255;
            }
        std::ofstream out(raw, std::ios::binary);
        // The raw file is top row first, the image bottom row first.
        for (int y = kSide - 1; y >= 0; --y)
            out.write(reinterpret_cast<const char*>(image->getData()) + size_t(y) * kSide * 4, kSide * 4);
        out.close();
        convert({"-size", size(), "-depth", "8", "rgba:" + raw, png});
        convert({"-size", size(), "-depth", "8", "rgba:" + raw, "-quality", "90", jpeg});
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
    static std::string size() { return std::to_string(kSide) + "x" + std::to_string(kSide); }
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

void report(benchmark::State& state, double ours, double theirs)
{
    if (ours < 0 || theirs < 0) {
        state.SkipWithError("a conversion failed");
        return;
    }
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["convert_ms"] = theirs * 1e3;
    state.counters["ratio_to_convert"] = ours / theirs;
}

void read(benchmark::State& state, const std::string& file)
{
    for (auto _ : state) {
        const double ours = best([&] {
            return qoQuickTimeImageIO::toIlVQMemoryImg(qoOS::fromUTF8(file.c_str())).get() != nullptr;
        });
        const double theirs = best([&] { return convert({file, "-depth", "8", "rgba:/dev/null"}); });
        report(state, ours, theirs);
    }
}

void write(benchmark::State& state, qoQuickTimeImageIO::FileType type, const char* extension)
{
    Fixture& f = fixture();
    const std::string ours = f.folder + "/ours" + extension;
    const std::string theirs = f.folder + "/theirs" + extension;
    for (auto _ : state) {
        const double ourTime = best([&] {
            return qoQuickTimeImageIO::saveImage(qoOS::fromUTF8(ours.c_str()), f.image.get(), 0, type, nullptr,
                                                 nullptr);
        });
        std::vector<std::string> arguments = {"-size", Fixture::size(), "-depth", "8", "rgba:" + f.raw};
        if (type == qoQuickTimeImageIO::kJPEG)
            arguments.insert(arguments.end(), {"-quality", std::to_string(qoQuickTimeImageIO::kJPEGQuality)});
        arguments.push_back(theirs);
        const double theirTime = best([&] { return convert(arguments); });
        report(state, ourTime, theirTime);
    }
}

void BM_ReadPNG(benchmark::State& state) { read(state, fixture().png); }
void BM_ReadJPEG(benchmark::State& state) { read(state, fixture().jpeg); }
void BM_WritePNG(benchmark::State& state) { write(state, qoQuickTimeImageIO::kPNG, ".png"); }
void BM_WriteJPEG(benchmark::State& state) { write(state, qoQuickTimeImageIO::kJPEG, ".jpg"); }

} // namespace

BENCHMARK(BM_ReadPNG)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJPEG)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePNG)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJPEG)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
