// "ImageSize" of a 4096 x 4096 document of 10 layers, each covered with
// noise, by 0.5 and by 2: the scale command with its layers scaled on the
// document worker, as the program runs it (the step is undone between runs).
//
// "seconds" (wall clock of the whole command, the worker's time included)
// and "ratio_to_imagemagick": that time over the time of ImageMagick's
// "-filter Triangle -resize" of the same ten layers as raw RGBA files, held
// to one thread as the document task holds the engine, with its time for
// reading and writing the images alone taken off (below 1.0 = faster).
// Target 1.5 or less.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "TpCanvasSizeActions.h"
#include "TpCropCommand.h"
#include "UndoCanvas.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoUndoManager.h"

extern char** environ;

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 4096;
constexpr int kLayers = 10;

std::vector<std::uint32_t> noise(unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> pixels(size_t(kSide) * kSide);
    for (std::uint32_t& p : pixels) {
        const std::uint32_t a = 128 + rng() % 128;
        const auto c = [&] { return std::uint32_t(rng() % (a + 1)); };
        p = c() | c() << 8 | c() << 16 | a << 24;
    }
    return pixels;
}

// Wall-clock seconds of one run of the program, or a negative number when it
// could not be run.
double runSeconds(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds(t0);
}

// ImageMagick's time for resizing every layer by the percentage, less its
// time for reading and writing them alone; negative when it cannot be run.
// Each layer is written as a raw file of its own, and removed after.
double imageMagickSeconds(int percent)
{
    char folder[] = "/tmp/image-size-bench-XXXXXX";
    if (!mkdtemp(folder))
        return -1;
    const std::string input = std::string(folder) + "/layer.rgba", output = std::string(folder) + "/out.rgba";
    const std::string size = std::to_string(kSide) + "x" + std::to_string(kSide);
    double resize = 0, passThrough = 0;
    bool ran = true;
    for (int i = 0; i < kLayers && ran; ++i) {
        const std::vector<std::uint32_t> pixels = noise(unsigned(i + 1));
        FILE* f = std::fopen(input.c_str(), "wb");
        ran = f && std::fwrite(pixels.data(), 4, pixels.size(), f) == pixels.size();
        if (f)
            std::fclose(f);
        const std::vector<std::string> base = {"convert-im6.q16", "-limit", "thread", "1", "-size", size,
                                               "-depth", "8", "rgba:" + input};
        std::vector<std::string> copy = base, scaled = base;
        copy.push_back("rgba:" + output);
        scaled.insert(scaled.end(), {"-filter", "Triangle", "-resize", std::to_string(percent) + "%",
                                     "rgba:" + output});
        const double c = ran ? runSeconds(copy) : -1, s = ran ? runSeconds(scaled) : -1;
        ran = c >= 0 && s >= 0;
        passThrough += c;
        resize += s;
        std::remove(output.c_str());
    }
    std::remove(input.c_str());
    rmdir(folder);
    return ran ? resize - passThrough : -1;
}

void BM_ImageSize(benchmark::State& state)
{
    const int percent = int(state.range(0));
    const int side = kSide * percent / 100;
    UndoCanvas canvas(kSide, kSide);
    TpCropCommand::resizeCanvasImage(kSide, kSide);
    for (int i = 0; i < kLayers; ++i) {
        if (i > 0)
            PaintCore.AddLayer(nullptr, nullptr, false, false, false, canvas.stack(), false, 0, 0, -2, true, false,
                               false, nullptr, true);
        const std::vector<std::uint32_t> pixels = noise(unsigned(i + 1));
        ilImage* image = PaintCore.GetLayerStack(canvas.stack())->GetLayerFromIndex(i + 1, true)->GetImage();
        image->setSubTile3D(0, 0, 0, kSide, kSide, 1, pixels.data(), 0, 0, 0, kSide, kSide, 1, nullptr);
    }
    canvas.manager().clearAllGroups();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool scaled = TpImageSizeAction(side, side, 72, TpUnits::kPixelsPerInch).performAction();
        total += seconds(t0);
        ++runs;
        bool refresh = false;
        if (!scaled || !canvas.manager().undoIt(&refresh)) {
            state.SkipWithError("the image was not scaled");
            break;
        }
    }
    if (runs == 0)
        return;
    const double each = total / runs;
    state.counters["seconds"] = each;
    const double magick = imageMagickSeconds(percent);
    if (magick > 0)
        state.counters["ratio_to_imagemagick"] = each / magick;
}

} // namespace

BENCHMARK(BM_ImageSize)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
