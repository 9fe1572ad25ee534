// Stamps and strokes.
// - Stamps: one list of dabs at each radius (2, 10, 50, 200, 500) and hardness
//   (0.2, 0.5, 0.9), laid along a line the way a stroke lays them, drawn in
//   Normal mode into a 2048 x 2048 layer (a smart image) with the stamp cache
//   on and off, "stamps_per_s"; beside it libmypaint's mypaint_surface_draw_dab
//   on a 2048 x 2048 fixed tiled surface with the same dabs (its Normal blend:
//   alpha_eraser 1, lock_alpha 0, colorize 0), "mypaint_stamps_per_s", and
//   "ratio_to_mypaint", our time over its time (below 1 is faster).  Once on
//   one thread (our stamps on a pool of one worker, libmypaint on one OpenMP
//   thread; both timed in the process's CPU time, which the machine's other
//   work disturbs less than the wall clock) and once on every processor
//   (both engines on all their threads, wall clock).
// - Strokes: a 2000-pixel stroke at radius 20 with pressure through the stroke
//   renderer, "ms_per_sample", plain and with six-way radial symmetry; one pen
//   sample's stamps should stay well inside the 17 ms screen update.
// - The stamp mask generator alone at radius 2, 10, 50 and 200, the SSE2
//   table's "ns_per_pixel" and its "ratio_to_portable", the portable
//   per-pixel form timed on the same masks in the same run.
// - Brush-mode kernels: each mode's masked kernel over 1 Mi pixels, portable
//   and SSE2, "ratio_to_memcpy" against memcpy of the output's bytes.
// Every figure is the median of several runs, since the machine is shared.

#include <benchmark/benchmark.h>
#include <omp.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "BlenderFactory.h"
#include "BrushModeBlenders.h"
#include "BrushModeKernels.h"
#include "SmartImageCache.h"
#include "StampKernels.h"
#include "StampRenderer.h"
#include "StrokeRenderer.h"
#include "SymmetryStrokeRenderer.h"
#include "ThreadPool.h"
#include "ilSmartImage.h"

namespace {

using BenchSupport::median;
using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 2048;
constexpr int kRuns = 3;
constexpr int kStampRuns = 5;

double processSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The clock of a figure: the process's CPU time on one thread, the wall
// clock on every processor.
double now(bool oneThread)
{
    return oneThread ? processSeconds() : std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

qo::Reference<ilImage> layer()
{
    SmartImageCache::GetInstance()->SetImageCacheSize(1024ull << 20);
    const uint32_t none = 0;
    return qo::Reference<ilImage>(new ilSmartImage(ilPixel(ilUChar, 4, &none)));
}

struct Dab
{
    float x, y;
};

// Dabs along a line at a tenth of the radius apart, wrapping inside the
// canvas, each at its own sub-pixel phase.
std::vector<Dab> dabs(float radius, int count)
{
    std::vector<Dab> out;
    const float margin = std::min(radius * 1.4f + 2, kSide / 2.0f - 1);
    const float span = kSide - 2 * margin;
    const float step = std::max(radius * 0.1f, 0.7f);
    float along = 0;
    for (int i = 0; i < count; ++i, along += step) {
        const float row = std::floor(along / span);
        out.push_back({margin + std::fmod(along, span), margin + std::fmod(row * 37.0f + 0.3f, span)});
    }
    return out;
}

int dabCount(float radius)
{
    return radius <= 10 ? 4000 : radius <= 50 ? 800 : radius <= 200 ? 80 : 24;
}

BrushParameters brushWithHardness(float hardness, float radius)
{
    BrushParameters b;
    b.color = PaintColor(0.8f, 0.3f, 0.1f, 1);
    b.profile.type = BrushProfile::eCustom;
    b.hardness = hardness;
    b.minRadius = b.maxRadius = radius;
    b.minOpacity = b.maxOpacity = 1;
    return b;
}

// Both engines draw on a surface whose memory the same dabs have touched
// once already, so that the figures are of stamps, not of first-touch page
// faults; our second pass starts with an empty stamp cache.
double ourSeconds(const std::vector<Dab>& list, float radius, float hardness, bool cache, bool oneThread)
{
    static npc::ThreadPool one(1);
    std::vector<double> runs;
    const BrushParameters b = brushWithHardness(hardness, radius);
    const auto pass = [&](ilImage* target, bool timed) {
        npc::StampRenderer renderer(qo::Reference<ilImage>(target), nullptr);
        renderer.setParameters(&b);
        renderer.setUsingStampCache(cache);
        renderer.setThreadPool(oneThread ? &one : nullptr);
        renderer.begin(npc::eBlendNormal);
        const double t0 = now(oneThread);
        for (const Dab& d : list)
            renderer.draw(npc::DrawStampParams{d.x, d.y, radius, 1, 1, 0, 1, 1});
        if (timed)
            runs.push_back(now(oneThread) - t0);
        renderer.end();
    };
    for (int run = 0; run < kStampRuns; ++run) {
        const qo::Reference<ilImage> target = layer();
        pass(target.get(), false);
        pass(target.get(), true);
    }
    return median(runs);
}

double mypaintSeconds(const std::vector<Dab>& list, float radius, float hardness, bool oneThread)
{
    static const int threads = omp_get_max_threads();
    omp_set_num_threads(oneThread ? 1 : threads);
    std::vector<double> runs;
    const auto pass = [&](MyPaintSurface* surface, bool timed) {
        const double t0 = now(oneThread);
        mypaint_surface_begin_atomic(surface);
        for (const Dab& d : list)
            mypaint_surface_draw_dab(surface, d.x, d.y, radius, 0.8f, 0.3f, 0.1f, 1.0f, hardness, 1.0f, 1.0f, 0.0f,
                                     0.0f, 0.0f);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
        if (timed)
            runs.push_back(now(oneThread) - t0);
    };
    for (int run = 0; run < kStampRuns; ++run) {
        MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
        MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
        pass(surface, false);
        pass(surface, true);
        mypaint_surface_unref(surface);
    }
    return median(runs);
}

void BM_Stamps(benchmark::State& state)
{
    const float radius = float(state.range(0));
    const float hardness = float(state.range(1)) / 10.0f;
    const bool cache = state.range(2) != 0;
    const bool oneThread = state.range(3) != 0;
    const std::vector<Dab> list = dabs(radius, dabCount(radius));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours = ourSeconds(list, radius, hardness, cache, oneThread);
        theirs = mypaintSeconds(list, radius, hardness, oneThread);
        state.SetIterationTime(ours);
    }
    state.counters["stamps_per_s"] = double(list.size()) / ours;
    state.counters["mypaint_stamps_per_s"] = double(list.size()) / theirs;
    state.counters["ratio_to_mypaint"] = ours / theirs;
}

void stampArgs(benchmark::internal::Benchmark* b)
{
    for (int oneThread : {1, 0})
        for (int radius : {2, 10, 50, 200, 500})
            for (int hardness : {2, 5, 9})
                for (int cache : {1, 0})
                    b->Args({radius, hardness, cache, oneThread});
    b->ArgNames({"radius", "hardness_tenths", "cache", "one_thread"});
}
BENCHMARK(BM_Stamps)->Apply(stampArgs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Stroke(benchmark::State& state)
{
    const bool symmetric = state.range(0) != 0;
    // 2000 pixels of pen path, a sample every 4 pixels, pressure rising and
    // falling along it.
    std::vector<npc::DrawStampParams> pen;
    for (int i = 0; i <= 500; ++i) {
        const float t = float(i) / 500.0f, pressure = 0.3f + 0.7f * std::sin(t * 3.14159265f);
        pen.push_back(npc::DrawStampParams{24 + 2000 * t, 1024 + 200 * std::sin(t * 12.0f), 20 * pressure,
                                           0.5f + 0.5f * pressure, 1, 0, 1, 1});
    }
    BrushParameters b = brushWithHardness(0.5f, 20);
    b.minRadius = 6;
    StrokeParameters s;
    double perSample = 0;
    for (auto _ : state) {
        std::vector<double> runs;
        for (int run = 0; run < kRuns; ++run) {
            auto plain = std::make_shared<npc::StrokeRenderer>(layer(), nullptr);
            std::shared_ptr<npc::StrokeRenderer> renderer = plain;
            if (symmetric) {
                auto sym = std::make_shared<npc::SymmetryStrokeRenderer>(plain);
                sym->setSymmetryParameters(npc::eSymmetryRadial, 6, 1024, 1024, 1, 0, false);
                renderer = sym;
            }
            renderer->setParameters(&s, &b);
            renderer->begin(false);
            const auto t0 = Clock::now();
            for (const npc::DrawStampParams& p : pen)
                renderer->addStrokePoint(p);
            runs.push_back(seconds(t0));
            renderer->end();
        }
        perSample = median(runs) / double(pen.size());
        state.SetIterationTime(median(runs));
    }
    state.counters["ms_per_sample"] = perSample * 1e3;
}
BENCHMARK(BM_Stroke)->Arg(0)->Arg(1)->ArgName("six_way_symmetry")->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

// The kernels alone: one masked kernel per mode over rows of pixels.
template <class B>
class KernelHost : public B
{
public:
    KernelHost()
    {
        this->m_hasInputImage = 1;
        this->m_hasMaskImage = 1;
    }
};

std::unique_ptr<npc::GenericBlender> host(npc::BlendMode mode)
{
    switch (mode) {
    case npc::eBlendReplace: return std::make_unique<KernelHost<npc::ReplaceBlender>>();
    case npc::eBlendMarker: return std::make_unique<KernelHost<npc::MarkerBlender>>();
    case npc::eBlendMarkerColorless: return std::make_unique<KernelHost<npc::MarkerColorlessBlender>>();
    case npc::eBlendSmudge: return std::make_unique<KernelHost<npc::SmudgeBlender>>();
    case npc::eBlendGlowBrush: return std::make_unique<KernelHost<npc::GlowBrushBlender>>();
    case npc::eBlendPastel: return std::make_unique<KernelHost<npc::PastelBlender>>();
    case npc::eBlendPaint: return std::make_unique<KernelHost<npc::PaintBlender>>();
    default: return std::make_unique<KernelHost<npc::SolidColorPaintBlender>>();
    }
}

void BM_BrushModeKernel(benchmark::State& state)
{
    constexpr size_t kPixels = 1 << 20;
    const npc::BlendMode mode = npc::BlendMode(state.range(0));
    const bool sse2 = state.range(1) != 0;
    const npc::BrushModeKernels& table = sse2 ? npc::brushModeSSE2Kernels() : npc::brushModePortableKernels();
    const npc::BlendKernelSet& k = table.of(mode);
    const std::unique_ptr<npc::GenericBlender> b = host(mode);
    b->setOpacity(0.8f);
    std::mt19937 rng(7);
    alignas(16) static unsigned int out[kPixels], outLow[kPixels], in[kPixels], inLow[kPixels];
    static unsigned char mask[kPixels];
    for (size_t i = 0; i < kPixels; ++i) {
        const uint32_t a = rng() % 256;
        out[i] = (a << 24) | (a / 2) * 0x010101u;
        in[i] = 0xff000000u | (rng() & 0x7f7f7f);
        outLow[i] = rng();
        inLow[i] = rng();
        mask[i] = uint8_t((i / 64) % 5 == 0 ? 0 : rng());
    }
    const bool eightBit = mode == npc::eBlendGlowBrush;
    const bool chunk = sse2 && (eightBit ? k.blend_chunk_8_m != npc::GenericBlender::blend_chunk_8_m_default
                                         : k.blend_chunk_16_m != npc::GenericBlender::blend_chunk_16_m_default);
    std::vector<double> kernel, reference;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const auto t0 = Clock::now();
            if (eightBit)
                (chunk ? k.blend_chunk_8_m : k.blend_8_m)(b.get(), out, in, mask, kPixels);
            else
                (chunk ? k.blend_chunk_16_m : k.blend_16_m)(b.get(), out, outLow, in, inLow, mask, kPixels);
            benchmark::ClobberMemory();
            kernel.push_back(seconds(t0));
            reference.push_back(BenchSupport::memcpySeconds(kPixels * 4));
        }
        state.SetIterationTime(median(kernel));
    }
    state.counters["ratio_to_memcpy"] = median(kernel) / median(reference);
    state.counters["Mpixels_per_s"] = double(kPixels) / median(kernel) / 1e6;
}

void kernelArgs(benchmark::internal::Benchmark* b)
{
    for (int mode : {24, 25, 26, 27, 28, 29, 30, 32})
        for (int sse2 : {0, 1})
            b->Args({mode, sse2});
    b->ArgNames({"mode", "sse2"});
}
BENCHMARK(BM_BrushModeKernel)->Apply(kernelArgs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The mask generator alone: masks of one radius and hardness at random
// phases through the SSE2 table, against the portable form on the same
// masks in the same run.
void BM_StampMask(benchmark::State& state)
{
    const float radius = float(state.range(0));
    const float hardness = float(state.range(1)) / 10.0f;
    const int side = int(std::ceil(2 * radius)) + 2, stride = (side + 15) / 16 * 16;
    npc::StampRenderer renderer(nullptr, nullptr);
    const BrushParameters b = brushWithHardness(hardness, radius);
    renderer.setParameters(&b);
    renderer.generateCurrentProfile(radius);
    const uint8_t* profile = renderer.currentProfile().data();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> phase(0.0f, 1.0f);
    std::vector<qoLinear::AffineMatrix2Flt> placed(64);
    for (qoLinear::AffineMatrix2Flt& m : placed)
        m.translate(0.5f - (phase(rng) + float((side - 1) >> 1)), 0.5f - (phase(rng) + float((side - 1) >> 1)));
    std::vector<uint8_t> mask(size_t(stride) * size_t(side));
    const int repeats = std::max(1, 20000000 / (side * side * int(placed.size())));
    const auto time = [&](const npc::StampKernels& k) {
        const double t0 = processSeconds();
        for (int r = 0; r < repeats; ++r)
            for (const qoLinear::AffineMatrix2Flt& m : placed)
                k.generate(mask.data(), side, side, stride, 0, 0, radius, m, profile);
        benchmark::ClobberMemory();
        return (processSeconds() - t0) / double(repeats * int(placed.size()));
    };
    std::vector<double> ours, reference;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            ours.push_back(time(npc::stampSSE2Kernels()));
            reference.push_back(time(npc::stampPortableKernels()));
        }
        state.SetIterationTime(median(ours));
    }
    state.counters["ns_per_pixel"] = median(ours) / double(side * side) * 1e9;
    state.counters["ratio_to_portable"] = median(ours) / median(reference);
}
BENCHMARK(BM_StampMask)
    ->ArgsProduct({{2, 10, 50, 200}, {2, 5, 9}})
    ->ArgNames({"radius", "hardness_tenths"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
