// The colour adjustments and the stacked-box blur of a 4096 x 4096 RGBA image;
// the blur on the calling thread.
//
// Blur at radius 2, 8, 32 and 64: "Mpixel_per_s", "ratio_to_memcpy" (time over
// memcpy of the image's bytes) and "ratio_to_imagemagick": time over that of
// ImageMagick's "-blur 0xSIGMA" of the same raw RGBA image, held to one thread,
// with its time for reading and writing the image alone taken off (below 1.0
// = faster).  SIGMA is the standard deviation of the four stacked boxes.
//
// Each of the seven adjustments, with the per-pixel analysis already made
// (cached) and made within the run, its rows spread over the worker pool:
// "Mpixel_per_s" (wall clock) and "ratio_to_memcpy"; "Mpixel_per_cpu_s" is
// the rate per second of CPU time of all threads, what one thread would reach
// alone.  The analysis alone, made anew: "Mpixel_per_s" and "ratio_to_memcpy"
// against a memcpy of its own bytes (four floats a pixel).

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "AdjustBenchPixels.h"
#include "BenchSupport.h"
#include "ColorAdjustParm.h"
#include "FastBlur.h"
#include "ImageAnalysisData.h"
#include "PntCallBackTable.h"
#include "SmartImageCache.h"
#include "ilColorAdjustImg.h"

extern char** environ;

namespace {

using BenchSupport::Clock;
using BenchSupport::memcpySeconds;
using BenchSupport::seconds;

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;

std::vector<uint32_t> imagePixels()
{
    return adjustBenchPixels(kSide, 12345);
}

// ---- blur ------------------------------------------------------------------

// The standard deviation of the stacked boxes of a kernel of side n: each box
// of half-width r adds a uniform of variance r (r + 1) / 3, weighted by its
// number of pixels.
double stackedSigma(int n)
{
    int radii[4];
    FastBlurRadii(n, radii);
    double weighted = 0, count = 0;
    for (int r : radii) {
        weighted += (2.0 * r + 1) * r * (r + 1) / 3;
        count += 2.0 * r + 1;
    }
    return std::sqrt(weighted / count);
}

// Wall-clock seconds of one run of the program with the arguments, or a
// negative number when it could not be run.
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

// ImageMagick's time for the blur of sigma of the image, less its time for
// reading and writing the image alone; negative when it is not installed.
double imageMagickBlurSeconds(double sigma)
{
    static std::string input;
    static std::string output;
    static double passThrough = -1;
    if (input.empty()) {
        char folder[] = "/tmp/blur-bench-XXXXXX";
        if (!mkdtemp(folder))
            return -1;
        input = std::string(folder) + "/in.rgba";
        output = std::string(folder) + "/out.rgba";
        const std::vector<uint32_t> pixels = imagePixels();
        if (FILE* f = std::fopen(input.c_str(), "wb")) {
            std::fwrite(pixels.data(), 4, pixels.size(), f);
            std::fclose(f);
        }
    }
    const std::string size = std::to_string(kSide) + "x" + std::to_string(kSide);
    const std::vector<std::string> base = {"convert-im6.q16", "-limit", "thread", "1", "-size", size, "-depth", "8",
                                           "rgba:" + input};
    if (passThrough < 0) {
        std::vector<std::string> copy = base;
        copy.push_back("rgba:" + output);
        passThrough = 1e9;
        for (int k = 0; k < 3; ++k) {
            const double t = runSeconds(copy);
            if (t < 0)
                return -1;
            passThrough = std::min(passThrough, t);
        }
    }
    std::vector<std::string> blur = base;
    char amount[32];
    std::snprintf(amount, sizeof amount, "0x%.4f", sigma);
    blur.insert(blur.end(), {"-blur", amount, "rgba:" + output});
    const double t = runSeconds(blur);
    return t < 0 ? -1 : t - passThrough;
}

void BM_StackedBoxBlur(benchmark::State& state)
{
    const int radius = int(state.range(0));
    const int n = 2 * radius + 1;
    const std::vector<uint32_t> pixels = imagePixels();
    std::vector<uint32_t> out(kPixels);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        FastBlurImage4(out.data(), pixels.data(), n, kSide, kSide, 0);
        benchmark::DoNotOptimize(out.data());
        total += seconds(t0);
    }
    const double each = total / double(state.iterations());
    state.counters["Mpixel_per_s"] = double(kPixels) / each / 1e6;
    state.counters["ratio_to_memcpy"] = each / memcpySeconds(kPixels * 4);
    const double sigma = stackedSigma(n);
    state.counters["sigma"] = sigma;
    const double magick = imageMagickBlurSeconds(sigma);
    if (magick > 0)
        state.counters["ratio_to_imagemagick"] = each / magick;
    else
        state.SetLabel("ImageMagick (convert-im6.q16) not run");
}

// ---- colour adjustment -----------------------------------------------------

double processSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::int64_t totalKiB() { return 16ll * 1024 * 1024; }
std::int64_t availableKiB() { return 8ll * 1024 * 1024; }

// A record that changes the image, for each adjust type.
ColorAdjustParm recordOf(int type)
{
    ColorAdjustParm parm;
    const float hue[2] = {0, 40}, saturation[2] = {0, 0.3f}, lightness[2] = {0, 0.1f};
    switch (type) {
    case 0: parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, 0.3f, 0.2f); break;
    case 1:
        parm.SetAdjustType(ColorAdjustParm::kSaturationValue);
        parm.m_satFactor[1] = 1.5f;
        parm.m_valueFactor[0] = 0.7f;
        break;
    case 2: parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kBlue, 0.4f); break;
    case 3:
    case 4:
        parm.SetAdjustType(ColorAdjustParm::AdjustType(type));
        parm.m_replaceSrcHue[0] = 0, parm.m_replaceSrcHue[1] = 0.2f, parm.m_replaceSrcHue[2] = 0.6f;
        parm.m_replaceSrcHue[3] = 0.9f;
        parm.m_replaceDstHue[1] = 0.5f, parm.m_replaceDstHue[2] = 0.7f, parm.m_replaceDstHue[3] = 0.95f;
        break;
    case 5: parm.AccumulateAllColorParm(true, hue, saturation, lightness); break;
    default: parm.SetAdjustType(ColorAdjustParm::kColorInvert); break;
    }
    return parm;
}

void colourAdjust(benchmark::State& state, bool cached)
{
    PntCallBackTable host;
    host.m_totalPhysicalMemory = &totalKiB;
    host.m_availablePhysicalMemory = &availableKiB;
    PntScopedCallBacks scoped(host);
    SmartImageCache::GetInstance()->SetImageCacheSize(3ull << 30);

    const int type = int(state.range(0));
    const std::vector<uint32_t> pixels = imagePixels();
    qo::Reference<ilColorAdjustImg> image(new ilColorAdjustImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved));
    ColorAdjustParm parm = recordOf(type);
    qo::Reference<ImageAnalysisData> analysis;
    if (cached)
        ImageAnalysisData::of(analysis, pixels.data(), kSide, kSide);
    double total = 0, cpu = 0;
    for (auto _ : state) {
        // Every run adjusts the same pixels, which the cached analysis describes.
        std::memcpy(image->getData(), pixels.data(), kPixels * 4);
        if (!cached)
            analysis.reset();
        const auto t0 = Clock::now();
        const double cpu0 = processSeconds();
        image->ColorAdjust(&parm, analysis);
        cpu += processSeconds() - cpu0;
        total += seconds(t0);
    }
    const double each = total / double(state.iterations());
    state.counters["Mpixel_per_s"] = double(kPixels) / each / 1e6;
    state.counters["Mpixel_per_cpu_s"] = double(kPixels) * double(state.iterations()) / cpu / 1e6;
    state.counters["ratio_to_memcpy"] = each / memcpySeconds(kPixels * 4);
}

void BM_ColorAdjustCachedAnalysis(benchmark::State& state)
{
    colourAdjust(state, true);
}

void BM_ColorAdjustNewAnalysis(benchmark::State& state)
{
    colourAdjust(state, false);
}

// The analysis alone, made anew from the same pixels every run, against a
// memcpy of the analysis's own bytes (four floats a pixel).
void BM_ImageAnalysis(benchmark::State& state)
{
    PntCallBackTable host;
    host.m_totalPhysicalMemory = &totalKiB;
    host.m_availablePhysicalMemory = &availableKiB;
    PntScopedCallBacks scoped(host);
    SmartImageCache::GetInstance()->SetImageCacheSize(3ull << 30);

    const std::vector<uint32_t> pixels = imagePixels();
    double total = 0;
    for (auto _ : state) {
        qo::Reference<ImageAnalysisData> analysis;
        const auto t0 = Clock::now();
        ImageAnalysisData::of(analysis, pixels.data(), kSide, kSide);
        total += seconds(t0);
    }
    const double each = total / double(state.iterations());
    state.counters["Mpixel_per_s"] = double(kPixels) / each / 1e6;
    state.counters["ratio_to_memcpy"] = each / memcpySeconds(kPixels * 16);
}

BENCHMARK(BM_StackedBoxBlur)->Arg(2)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ColorAdjustCachedAnalysis)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ColorAdjustNewAnalysis)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ImageAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
