// A movie export of kFrames frames at 1920 x 1080 through the video exporter,
// against the ffmpeg program encoding the same frames from a raw RGBA file
// with libx264 to yuv420p (the same encoder and defaults), in the same run.
// The frames cycle through kPictures distinct pictures, so that the raw file
// and the pictures in memory stay small; ffmpeg loops the raw file likewise.
// Counters: "ours_ms", "ffmpeg_ms" and "ratio_to_ffmpeg" (our time over
// ffmpeg's; at most 1.3 is expected).  Best of kRuns wall-clock runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "BenchSupport.h"
#include "ilVQMemoryImg.h"
#include "qoMacVideoExporter.h"
#include "qoPathText.h"

extern char** environ;

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 1000;
constexpr int kPictures = 48;
constexpr int kFrameRate = 24;
constexpr int kRuns = 1;

// Runs a program with the arguments, its output dropped; false when it fails.
bool run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Moving ramps with a little noise, opaque, one image per frame, and the same
// pixels top row first in a raw file.
struct Fixture {
    std::string folder, raw;
    std::vector<qo::Reference<ilVQMemoryImg>> frames;

    Fixture()
    {
        char name[] = "/tmp/devuroMovieBench.XXXXXX";
        folder = mkdtemp(name) ? name : "/tmp";
        raw = folder + "/frames.raw";
        std::ofstream out(raw, std::ios::binary);
        unsigned state = 1;
        for (int f = 0; f < kPictures; ++f) {
            qo::Reference<ilVQMemoryImg> image(
                new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved));
            unsigned char* p = image->getData();
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x, p += 4) {
                    state = state * 1103515245u + 12345u;
                    const int noise = int(state >> 29);
                    p[0] = static_cast<unsigned char>(((x + 8 * f) / 8 + noise) & 255);
                    p[1] = static_cast<unsigned char>(((y + 4 * f) / 6 + noise) & 255);
                    p[2] = static_cast<unsigned char>(((x + y) / 16) & 255);
                    p[3] = 255;
                }
            for (int y = kHeight - 1; y >= 0; --y)
                out.write(reinterpret_cast<const char*>(image->getData()) + size_t(y) * kWidth * 4, kWidth * 4);
            frames.push_back(image);
        }
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

template <class Run>
double best(Run runOnce)
{
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        if (!runOnce())
            return -1;
        fastest = std::min(fastest, seconds(t0));
    }
    return fastest;
}

bool exportOurs(const std::string& file)
{
    qoMacVideoExporter exporter;
    qoString::IString path = qoOS::fromUTF8(file.c_str());
    if (!exporter.initExporter(path, ilSize(kWidth, kHeight, 1, 4), kFrameRate, kFrames) ||
        !exporter.startSession())
        return false;
    const auto& pictures = fixture().frames;
    for (int f = 0; f < kFrames; ++f)
        if (!exporter.appendNextImageFrame(pictures[size_t(f) % pictures.size()].get()))
            return false;
    return exporter.finishSession();
}

bool exportFfmpeg(const std::string& file)
{
    return run({"ffmpeg", "-y", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgba", "-s", "1920x1080", "-r", "24",
                "-stream_loop", "-1", "-i", fixture().raw, "-frames:v", std::to_string(kFrames), "-c:v", "libx264",
                "-pix_fmt", "yuv420p", file});
}

void BM_MovieExport(benchmark::State& state)
{
    const std::string ours = fixture().folder + "/ours.mp4", theirs = fixture().folder + "/ffmpeg.mp4";
    for (auto _ : state) {
        const double oursSeconds = best([&] { return exportOurs(ours); });
        const double ffmpegSeconds = best([&] { return exportFfmpeg(theirs); });
        if (oursSeconds < 0 || ffmpegSeconds < 0) {
            state.SkipWithError("an export failed");
            return;
        }
        state.counters["ours_ms"] = oursSeconds * 1e3;
        state.counters["ffmpeg_ms"] = ffmpegSeconds * 1e3;
        state.counters["ratio_to_ffmpeg"] = oursSeconds / ffmpegSeconds;
    }
}

BENCHMARK(BM_MovieExport)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
