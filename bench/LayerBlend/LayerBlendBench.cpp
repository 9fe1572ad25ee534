// Layer compositing: a 2048 x 2048 layer blended over a 2048 x 2048 smart
// image (pages of 128 x 128) through the generic blender, for every layer
// mode, unmasked and through a mask, with the portable and the SSE2 kernels.
// Each is measured against, in the same run:
// - memcpy of the output's bytes (16 MiB), "ratio_to_memcpy";
// - pixman's operator for the same mode on flat buffers holding the same
//   pixels (PIXMAN_a8b8g8r8, masks PIXMAN_a8), "ratio_to_pixman", where pixman
//   has one (Add against its saturating add); the modes it lacks print no
//   pixman figures;
// - the same blend on one worker and on one worker per processor,
//   "speedup_1_to_N" (wall clock) with "workers" = N.
// The machine is shared, so every figure is the median of several runs, and
// the blend and the references are timed in CPU time (of the process for the
// blend, which spreads over threads; of the thread for the references).  The
// blend and pixman each start from their own output just restored, so that
// neither finds the other's pixels in the cache.
// Ratios are our time over the reference's: below 1 is faster.
// The engine's memory manager is started as the program's main starts it, so
// that the layers' pages come from its large blocks as they do there;
// IKZ_DISABLE_MEMMGMT set (to any value) measures pages from the system
// allocator instead.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "BlendMode.h"
#include "BlenderFactory.h"
#include "LayerModeKernels.h"
#include "PCoreMemMgr.h"
#include "PntCallBackTable.h"
#include "SmartImageCache.h"
#include "ThreadPool.h"
#include "ilSmartImage.h"

namespace {

using BenchSupport::median;
using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchSupport::threadSeconds;

constexpr int kSide = 2048;
constexpr size_t kPixels = size_t(kSide) * kSide;
constexpr size_t kBytes = kPixels * 4;
constexpr int kRuns = 5;

double processSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Premultiplied pixels, a layer's mix: a quarter transparent, a quarter
// opaque, the rest between, in runs of two rows.
std::vector<uint32_t> layerPixels(uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> pixels(kPixels);
    for (size_t k = 0; k < kPixels; ++k) {
        const uint32_t kind = uint32_t(k / 4096) % 4;
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        const auto c = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
        pixels[k] = c() | c() << 8 | c() << 16 | a << 24;
    }
    return pixels;
}

// A selection's mask: soft edges between full and empty.
std::vector<uint8_t> maskBytes()
{
    std::mt19937 rng(3);
    std::vector<uint8_t> bytes(kPixels);
    for (size_t k = 0; k < kPixels; ++k) {
        const uint32_t kind = uint32_t(k / 4096) % 3;
        bytes[k] = uint8_t(kind == 0 ? 255 : kind == 1 ? 0 : rng() % 256);
    }
    return bytes;
}

std::int64_t totalKiB() { return 16ll << 20; }
std::int64_t availableKiB() { return 8ll << 20; }

struct Scene
{
    Scene()
        : start(layerPixels(2)), layer(layerPixels(1)), mask(maskBytes()), flatOut(start), host(hostTable())
    {
        SmartImageCache::GetInstance()->SetImageCacheSize(512ull << 20);
        const uint32_t none = 0;
        out = new ilSmartImage(ilPixel(ilUChar, 4, &none));
        in = new ilSmartImage(ilPixel(ilUChar, 4, &none));
        maskImage = new ilSmartImage(ilPixel(ilUChar, 1, &none));
        write(out.get(), start.data());
        write(in.get(), layer.data());
        write(maskImage.get(), mask.data());
        pixmanSource = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, layer.data(), kSide * 4);
        pixmanTarget = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, flatOut.data(), kSide * 4);
        pixmanMask = pixman_image_create_bits(PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t*>(mask.data()), kSide);
    }
    ~Scene()
    {
        pixman_image_unref(pixmanSource);
        pixman_image_unref(pixmanTarget);
        pixman_image_unref(pixmanMask);
    }

    static PntCallBackTable hostTable()
    {
        PntCallBackTable table;
        table.m_totalPhysicalMemory = &totalKiB;
        table.m_availablePhysicalMemory = &availableKiB;
        return table;
    }
    static void write(ilImage* image, const void* pixels)
    {
        image->setSubTile3D(0, 0, 0, kSide, kSide, 1, pixels, 0, 0, 0, kSide, kSide, 1, nullptr);
    }
    void restoreImage() { write(out.get(), start.data()); }
    void restoreFlat() { std::memcpy(flatOut.data(), start.data(), kBytes); }

    std::vector<uint32_t> start, layer;
    std::vector<uint8_t> mask;
    std::vector<uint32_t> flatOut;
    PntScopedCallBacks host;
    qo::Reference<ilSmartImage> out, in, maskImage;
    pixman_image_t* pixmanSource;
    pixman_image_t* pixmanTarget;
    pixman_image_t* pixmanMask;
};

Scene& scene()
{
    static Scene* const s = new Scene();
    return *s;
}

// pixman's operator for a layer mode; false where it has none.
bool pixmanOperator(int mode, pixman_op_t& op)
{
    switch (mode) {
    case npc::eBlendNormal: op = PIXMAN_OP_OVER; return true;
    case npc::eBlendMultiply: op = PIXMAN_OP_MULTIPLY; return true;
    case npc::eBlendAdd: op = PIXMAN_OP_ADD; return true;
    case npc::eBlendScreen: op = PIXMAN_OP_SCREEN; return true;
    case npc::eBlendOverlay: op = PIXMAN_OP_OVERLAY; return true;
    case npc::eBlendLighten: op = PIXMAN_OP_LIGHTEN; return true;
    case npc::eBlendDarken: op = PIXMAN_OP_DARKEN; return true;
    case npc::eBlendExclusion: op = PIXMAN_OP_EXCLUSION; return true;
    case npc::eBlendDifference: op = PIXMAN_OP_DIFFERENCE; return true;
    case npc::eBlendColor: op = PIXMAN_OP_HSL_COLOR; return true;
    case npc::eBlendHue: op = PIXMAN_OP_HSL_HUE; return true;
    case npc::eBlendSaturation: op = PIXMAN_OP_HSL_SATURATION; return true;
    case npc::eBlendLuminosity: op = PIXMAN_OP_HSL_LUMINOSITY; return true;
    case npc::eBlendColorBurn: op = PIXMAN_OP_COLOR_BURN; return true;
    case npc::eBlendColorDodge: op = PIXMAN_OP_COLOR_DODGE; return true;
    case npc::eBlendHardLight: op = PIXMAN_OP_HARD_LIGHT; return true;
    case npc::eBlendSoftLight: op = PIXMAN_OP_SOFT_LIGHT; return true;
    default: return false; // LinearBurn, the lights, HardMix, Glow, SoftGlow
    }
}

const char* const kModeNames[npc::kLayerModeCount] = {
    "Normal",     "Multiply",   "Add",       "Screen",     "Overlay",     "Lighten",  "Darken",  "Exclusion",
    "Color",      "Hue",        "Saturation", "Luminosity", "Difference", "ColorBurn", "LinearBurn", "HardLight",
    "SoftLight",  "VividLight", "LinearLight", "PinLight",   "HardMix",    "ColorDodge", "Glow",   "SoftGlow"};

void layerBlend(benchmark::State& state, int mode, bool masked, bool vector)
{
    Scene& s = scene();
    static npc::ThreadPool one(1);
    npc::ThreadPool& all = npc::ThreadPool::inst();

    std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(npc::BlendMode(mode));
    b->useSIMDBlend(vector);
    b->setOutputImage(s.out, 0, 0);
    b->setInputImage(s.in, 0, 0, false);
    if (masked)
        b->setMaskImage(s.maskImage, 0, 0, false);
    const ilTile box(0, 0, 0, kSide, kSide, 1);

    // CPU and wall time of one blend on a pool.
    const auto timed = [&](npc::ThreadPool* pool, double& wall) {
        s.restoreImage();
        b->setThreadPool(pool);
        const double cpu0 = processSeconds();
        const auto t0 = Clock::now();
        b->blend(box);
        wall = seconds(t0);
        return processSeconds() - cpu0;
    };

    pixman_op_t op = PIXMAN_OP_OVER;
    const bool hasPixman = pixmanOperator(mode, op);
    for (auto _ : state) {
        std::vector<double> cpu, wallOne, wallAll, pixman, copy;
        for (int r = 0; r < kRuns; ++r) {
            double wall = 0;
            cpu.push_back(timed(&one, wall));
            wallOne.push_back(wall);
            timed(&all, wall);
            wallAll.push_back(wall);
            if (hasPixman) {
                s.restoreFlat();
                const double t0 = threadSeconds();
                pixman_image_composite32(op, s.pixmanSource, masked ? s.pixmanMask : nullptr, s.pixmanTarget, 0, 0,
                                         0, 0, 0, 0, kSide, kSide);
                benchmark::ClobberMemory();
                pixman.push_back(threadSeconds() - t0);
            }
            copy.push_back(BenchSupport::memcpyThreadSeconds(kBytes));
        }
        const double ours = median(cpu);
        state.counters["Mpixel/s"] = double(kPixels) / ours / 1e6;
        state.counters["ratio_to_memcpy"] = ours / median(copy);
        if (hasPixman) {
            state.counters["ratio_to_pixman"] = ours / median(pixman);
            state.counters["pixman_Mpixel/s"] = double(kPixels) / median(pixman) / 1e6;
        }
        state.counters["speedup_1_to_N"] = median(wallOne) / median(wallAll);
        state.counters["workers"] = double(all.getNumberOfThreads());
    }
}

// The kernel alone over the flat buffers (no pages, no pool), as the
// blender runs it on the aligned middle of a row: what the tile blender
// costs on top is the difference to BM_LayerBlend.
void layerKernel(benchmark::State& state, int mode, bool masked, bool vector)
{
    Scene& s = scene();
    const npc::BlendKernelSet& k =
        (vector ? npc::layerModeSSE2Kernels() : npc::layerModePortableKernels()).modes[mode];
    std::shared_ptr<npc::GenericBlender> host = npc::createGenericBlender(npc::BlendMode(mode));
    host->setInputImage(s.in, 0, 0, false);
    if (masked)
        host->setMaskImage(s.maskImage, 0, 0, false);
    for (auto _ : state) {
        std::vector<double> cpu, copy;
        for (int r = 0; r < kRuns; ++r) {
            s.restoreFlat();
            const double t0 = threadSeconds();
            if (masked)
                k.blend_chunk_8_m(host.get(), s.flatOut.data(), s.layer.data(), s.mask.data(), kPixels);
            else
                k.blend_chunk_8(host.get(), s.flatOut.data(), s.layer.data(), kPixels);
            benchmark::ClobberMemory();
            cpu.push_back(threadSeconds() - t0);
            copy.push_back(BenchSupport::memcpyThreadSeconds(kBytes));
        }
        state.counters["Mpixel/s"] = double(kPixels) / median(cpu) / 1e6;
        state.counters["ratio_to_memcpy"] = median(cpu) / median(copy);
    }
}

} // namespace

int main(int argc, char** argv)
{
    PCoreMemMgr::startup(PCoreMemMgr::enabledByEnvironment());
    benchmark::Initialize(&argc, argv);
    for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
        for (bool masked : {false, true}) {
            for (bool vector : {false, true}) {
                const std::string name = std::string("BM_LayerBlend/") + kModeNames[mode] +
                                         (masked ? "/masked" : "/unmasked") + (vector ? "/SSE2" : "/portable");
                benchmark::RegisterBenchmark(name.c_str(),
                                             [mode, masked, vector](benchmark::State& state) {
                                                 layerBlend(state, mode, masked, vector);
                                             })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
                const std::string kernel = std::string("BM_LayerKernel/") + kModeNames[mode] +
                                           (masked ? "/masked" : "/unmasked") + (vector ? "/SSE2" : "/portable");
                benchmark::RegisterBenchmark(kernel.c_str(),
                                             [mode, masked, vector](benchmark::State& state) {
                                                 layerKernel(state, mode, masked, vector);
                                             })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
