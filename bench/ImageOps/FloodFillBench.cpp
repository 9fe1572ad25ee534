// The flood fills over a 4096 x 4096 layer, on the calling thread, timed in
// CPU seconds of the thread.
//
// Two layers: a uniform one, whose pages are all of one colour, and a
// painting-like one: faint noise on every pixel (so that no page is of one
// colour and fronts sweep every page pixel by pixel) under dark strokes that
// the fill flows round.  The page-wise fill (tolerance 32) runs over both, the
// scan-line fill (the same tolerance) over the painting.  Each reports
// "Mpixel_per_s" (pixels of the layer per second), "ratio_to_memcpy" (time
// over memcpy of the layer's bytes) and "ratio_to_imagemagick": time over
// ImageMagick's "-fuzz 12.5% -draw 'color x,y floodfill'" of the same raw
// RGBA image from the same seed, held to one thread, in CPU seconds of the
// process, with its time for reading and writing the image alone taken off
// (below 1.0 = faster).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"
#include "DevuroFloodFillOperation.h"
#include "PntCallBackTable.h"
#include "SmartImageCache.h"
#include "SmartImageFloodFillAlg.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

extern char** environ;

namespace {

using BenchSupport::memcpyThreadSeconds;
using BenchSupport::threadSeconds;

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;
constexpr int kSeedX = 2048, kSeedY = 2048;
constexpr unsigned char kTolerance = 32;

std::int64_t totalKiB() { return 16ll << 20; }
std::int64_t availableKiB() { return 8ll << 20; }

std::vector<uint32_t> uniformPixels()
{
    return std::vector<uint32_t>(kPixels, 0xff7090b0u);
}

std::vector<uint32_t> paintingPixels()
{
    std::vector<uint32_t> pixels(kPixels);
    uint32_t h = 2024;
    for (size_t k = 0; k < kPixels; ++k) {
        h = h * 1664525u + 1013904223u;
        // Within 3 of a paper colour in each channel.
        const uint32_t r = 0xb0 + (h >> 29) - 3, g = 0x90 + ((h >> 26) & 7) - 3, b = 0x70 + ((h >> 23) & 7) - 3;
        pixels[k] = 0xff000000u | b << 16 | g << 8 | r;
    }
    // Strokes: wavy dark lines about 4 pixels wide across the layer, their
    // edges anti-aliased, each with breaks the fill passes through.
    auto mix = [](uint32_t paper, double dark) {
        uint32_t out = 0xff000000u;
        const uint32_t ink[3] = {0x20, 0x28, 0x30};
        for (int c = 0; c < 3; ++c) {
            const double v = double((paper >> (8 * c)) & 0xff) * (1 - dark) + ink[c] * dark;
            out |= uint32_t(v + 0.5) << (8 * c);
        }
        return out;
    };
    for (int s = 0; s < 60; ++s) {
        const double phase = s * 0.7, y0 = 40 + s * 67.0, amplitude = 20 + (s % 5) * 6;
        for (int x = 0; x < kSide; ++x) {
            if ((x / 200 + s) % 5 == 0)
                continue;
            const double yc = y0 + amplitude * std::sin(x / (80.0 + s) + phase);
            for (int y = int(yc) - 4; y <= int(yc) + 4; ++y) {
                const double dark = std::min(1.0, std::max(0.0, 2.5 - std::fabs(y + 0.5 - yc)));
                if (dark > 0 && y >= 0 && y < kSide && !(x == kSeedX && y == kSeedY)) {
                    uint32_t& p = pixels[size_t(y) * kSide + size_t(x)];
                    p = mix(p, dark);
                }
            }
        }
    }
    return pixels;
}

qo::Reference<ilSmartImage> layerOf(const std::vector<uint32_t>& pixels)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    image->setSubTile3D(0, 0, 0, kSide, kSide, 1, pixels.data(), 0, 0, 0, kSide, kSide, 1, nullptr);
    return image;
}

// CPU seconds (user and system) of one run of the program with the
// arguments, or a negative number when it could not be run.  CPU time, here as
// for the fills, keeps the comparison fair on a machine that other work shares.
double runSeconds(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto secondsOf = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

// ImageMagick's best time of three for the flood fill of the image, less its
// time for reading and writing it alone; negative when it could not be run.
double imageMagickFillSeconds(const std::vector<uint32_t>& pixels, const char* name)
{
    char folder[] = "/tmp/flood-bench-XXXXXX";
    if (!mkdtemp(folder))
        return -1;
    const std::string input = std::string(folder) + "/" + name + ".rgba";
    const std::string output = std::string(folder) + "/out.rgba";
    if (FILE* f = std::fopen(input.c_str(), "wb")) {
        std::fwrite(pixels.data(), 4, pixels.size(), f);
        std::fclose(f);
    }
    const std::string size = std::to_string(kSide) + "x" + std::to_string(kSide);
    const std::vector<std::string> base = {"convert-im6.q16", "-limit", "thread", "1", "-size", size, "-depth", "8",
                                           "rgba:" + input};
    std::vector<std::string> copy = base;
    copy.push_back("rgba:" + output);
    // Its rows run from the top: the seed's row counted from there.
    const std::string seed =
        "color " + std::to_string(kSeedX) + "," + std::to_string(kSide - 1 - kSeedY) + " floodfill";
    std::vector<std::string> fill = base;
    fill.insert(fill.end(), {"-fuzz", "12.5%", "-fill", "red", "-draw", seed, "rgba:" + output});
    double passThrough = 1e9, filled = 1e9;
    for (int k = 0; k < 3; ++k) {
        const double a = runSeconds(copy), b = runSeconds(fill);
        if (a < 0 || b < 0)
            return -1;
        passThrough = std::min(passThrough, a);
        filled = std::min(filled, b);
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    rmdir(folder);
    return filled - passThrough;
}

void report(benchmark::State& state, double each, double magick)
{
    state.counters["Mpixel_per_s"] = double(kPixels) / each / 1e6;
    state.counters["ratio_to_memcpy"] = each / memcpyThreadSeconds(kPixels * 4);
    if (magick > 0)
        state.counters["ratio_to_imagemagick"] = each / magick;
    else
        state.SetLabel("ImageMagick (convert-im6.q16) not run");
}

class Host {
public:
    Host()
    {
        PntCallBackTable table;
        table.m_totalPhysicalMemory = &totalKiB;
        table.m_availablePhysicalMemory = &availableKiB;
        m_scoped.reset(new PntScopedCallBacks(table));
        SmartImageCache::GetInstance()->SetImageCacheSize(1ull << 30);
    }

private:
    std::unique_ptr<PntScopedCallBacks> m_scoped;
};

void pageWiseFill(benchmark::State& state, const std::vector<uint32_t>& pixels, const char* name)
{
    Host host;
    qo::Reference<ilSmartImage> source = layerOf(pixels);
    double total = 0;
    int64_t covered = 0;
    for (auto _ : state) {
        qo::Reference<ilSmartImage> mask(new ilSmartImage(NullMaskPixel));
        mask->SetBounds_(ilTile(0, 0, 0, kSide, kSide, 1), 0);
        const double t0 = threadSeconds();
        SmartImageFloodFillAlg fill;
        fill.setImages(source.get(), mask.get());
        fill.setAnchorPoint(kSeedX, kSeedY);
        fill.setTolerance(kTolerance);
        fill.apply();
        total += threadSeconds() - t0;
        std::vector<uint8_t> row(kSide);
        covered = 0;
        for (int y = 0; y < kSide; y += 64) {
            mask->getSubTile3D(0, y, 0, kSide, 1, 1, row.data(), 0, y, 0, kSide, 1, 1, nullptr);
            for (uint8_t v : row)
                covered += v >= 128;
        }
    }
    state.counters["covered_share"] = double(covered) / double(kPixels / 64);
    report(state, total / double(state.iterations()), imageMagickFillSeconds(pixels, name));
}

void BM_PageWiseFillUniform(benchmark::State& state)
{
    pageWiseFill(state, uniformPixels(), "uniform");
}

void BM_PageWiseFillPainting(benchmark::State& state)
{
    pageWiseFill(state, paintingPixels(), "painting");
}

void BM_ScanLineFillPainting(benchmark::State& state)
{
    Host host;
    const std::vector<uint32_t> pixels = paintingPixels();
    qo::Reference<ilSmartImage> source = layerOf(pixels);
    const ilTile box(0, 0, 0, kSide, kSide, 1);
    double total = 0;
    int64_t covered = 0;
    ilTile region;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        DevuroFloodFillOperation fill(box, box, 0, 0, false, false, false);
        fill.DoFlood(kSeedX, kSeedY, float(kTolerance) / 255.0f, source.get());
        total += threadSeconds() - t0;
        fill.GetFillBoundingRegion(region);
        std::vector<uint8_t> row(kSide);
        covered = 0;
        for (int y = 0; y < kSide; y += 64) {
            fill.maskImage()->getSubTile3D(0, y, 0, kSide, 1, 1, row.data(), 0, y, 0, kSide, 1, 1, nullptr);
            for (uint8_t v : row)
                covered += v >= 128;
        }
    }
    state.counters["covered_share"] = double(covered) / double(kPixels / 64);
    const double magick = imageMagickFillSeconds(pixels, "painting");
    report(state, total / double(state.iterations()), magick);
    if (magick > 0)
        state.SetLabel("goal: ratio_to_imagemagick <= 1.0");
}

BENCHMARK(BM_PageWiseFillUniform)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageWiseFillPainting)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScanLineFillPainting)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
