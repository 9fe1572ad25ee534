// The screen update of one stroke dab on a layered canvas: a 4096 x 4096
// canvas of 50 layers, mostly solid pages with painted pages around the dab,
// the current layer the 25th.  One update damages the dab's 64 x 64 box
// (DamageRegion), recomposites it into the image plane from the cached
// composites below and above the current layer, scales it into the frame
// buffer at scale 1 (GetUpdateImage, which runs UpdateImagePlaneBits) and
// forgets the damage (EndUpdate).  The dab is once aligned to a page and once
// straddles four pages.
//
// Measured against, in the same run and over the same page tiles:
// - "ratio_to_direct": the generic blenders compositing the box directly:
//   the below composite replacing the image plane's pixels, the current layer
//   in its mode (in the group variant the group's composite of its three
//   layers, Normal), the above composite Normal.  What the layer model costs on
//   top of the blends it has to do;
// - "all_layers_ms": blending all 50 layers of the box directly over the
//   background, what the cached composites save.
// Variants: a Multiply layer above the current one (no above composite: the
// layers above are blended one by one), the current layer inside a group, an
// active selection painted through with the dab well inside it (the mask lets
// every pixel through) and one whose edge crosses the dab (the saved pixels
// are mixed back through the mask: the masked path's own work).  A 60 Hz frame has
// 16.7 ms.  Times are medians of several runs, in CPU time of the process
// (the blends spread over the workers) and, for the frame budget, wall time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "BlendMode.h"
#include "BlenderFactory.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "MaskingPaintOps.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "ilPageTileManager.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

using BenchSupport::median;
using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 4096;
constexpr int kLayers = 50;
constexpr int kCurrent = 25;
constexpr int kDab = 64;
constexpr int kPage = 128;
// The painted pages: 3 x 3 pages around the canvas centre.
constexpr int kPaintedOrigin = 2048 - kPage;
constexpr int kPaintedSide = 3 * kPage;
constexpr int kUpdatesPerRun = 200;
constexpr int kRuns = 7;

enum class Variant { kPlain, kMultiplyAbove, kInGroup, kSelection, kSelectionEdge };

double processSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A premultiplied colour of the given alpha.
std::uint32_t premultiplied(std::mt19937& rng, std::uint32_t alpha)
{
    const auto c = [&] { return alpha ? std::uint32_t(rng() % (alpha + 1)) : 0u; };
    return c() | c() << 8 | c() << 16 | alpha << 24;
}

// One layer's pixels: a solid, partly transparent colour over the canvas
// (whole-page fills make solid pages) and real pixels on the pages around
// the dab.
qo::Reference<ilSmartImage> layerImage(std::mt19937& rng)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    const std::uint32_t solid = premultiplied(rng, 16 + rng() % 48);
    image->fillTile3D(0, 0, 0, kSide, kSide, 1, &solid, nullptr, nullptr);
    std::vector<std::uint32_t> painted(size_t(kPaintedSide) * kPaintedSide);
    for (std::uint32_t& p : painted)
        p = premultiplied(rng, rng() % 4 == 0 ? 0 : 64 + rng() % 192);
    image->setSubTile3D(kPaintedOrigin, kPaintedOrigin, 0, kPaintedSide, kPaintedSide, 1, painted.data(),
                        kPaintedOrigin, kPaintedOrigin, 0, kPaintedSide, kPaintedSide, 1, nullptr);
    return image;
}

// One canvas of a variant, with its own frame buffer: the display's size,
// the view moved so that the dab shows.
struct Canvas
{
    Variant variant;
    int slot = -1;
    LayerStack* stack = nullptr;
    std::vector<ilSmartImage*> layers; // by index from the bottom, 1-based
    std::vector<npc::BlendMode> modes;
    std::vector<unsigned int> frameBuffer;

    explicit Canvas(Variant v) : variant(v)
    {
        ViewerParms parms = FakeHost::viewerParms(kSide, kSide);
        slot = PaintCore.AddLayerStack(parms);
        stack = PaintCore.GetLayerStack(slot);
        std::mt19937 rng(7);
        layers.push_back(nullptr);
        modes.push_back(npc::eBlendNormal);
        // Each layer goes to the top; in the group variant the 24th to the
        // 26th go into a group, the one added last inside it being current.
        void* group = nullptr;
        for (int i = 1; i <= kLayers; ++i) {
            if (v == Variant::kInGroup && i == kCurrent - 1)
                group = stack->AddLayerGroup(qoString::IString(L"Group"), nullptr, stack->GetLayerCount(true), true);
            if (v == Variant::kInGroup && i == kCurrent + 2)
                group = nullptr;
            qo::Reference<ilSmartImage> image = layerImage(rng);
            const int at = group ? -2 : stack->GetLayerCount(true);
            stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0), at, false, 0, 0, false,
                            group, true);
            layers.push_back(isSmartImage(stack->GetCurrentLayerObject()->GetImage()));
            modes.push_back(npc::eBlendNormal);
        }
        if (v == Variant::kMultiplyAbove) {
            Layer* above = layerAt(kCurrent + 1);
            stack->setLayerBlendMode(kPSDBlendMultiply, stack->GetIndexFromLayer(above, true));
            modes[kCurrent + 1] = npc::eBlendMultiply;
        }
        stack->SetCurrentLayer(stack->GetIndexFromLayer(layerAt(kCurrent), true), false, false, true);
        if (v == Variant::kSelection) {
            const float around[] = {1900, 1900, 2200, 1910, 2190, 2200, 1910, 2190};
            stack->FillSelectionMask();
            stack->LassoSelection(around, 4);
        }
        if (v == Variant::kSelectionEdge) {
            // The right edge slants through both dabs.
            const float across[] = {1900, 1900, 2060, 1900, 2090, 2200, 1900, 2200};
            stack->FillSelectionMask();
            stack->LassoSelection(across, 4);
        }
        frameBuffer.assign(size_t(FakeHost::kDisplayWidth) * FakeHost::kDisplayHeight, 0);
        stack->SetVirtualFrameBuffer(frameBuffer.data(), FakeHost::kDisplayWidth, FakeHost::kDisplayHeight);
        LayerStackTransform view;
        view.m_offsetX = 1200;
        view.m_offsetY = 1400;
        stack->SetTransform(view);
        // The first update builds the composites over the whole canvas.
        stack->RedrawEntireCanvas(true, true);
        stack->GetUpdateImage(true);
        stack->EndUpdate();
    }

    // The layer of the 1-based position among the paint layers.
    Layer* layerAt(int position) const
    {
        int seen = 0;
        for (int index = 1; index <= stack->GetLayerCount(true); ++index) {
            Layer* layer = stack->GetLayerFromIndex(index, true);
            if (layer->IsGroup())
                continue;
            if (++seen == position)
                return layer;
        }
        return nullptr;
    }
};

// One canvas at a time: each holds its composites and blend cache.
Canvas& canvas(Variant v)
{
    static FakeHost host;
    static std::unique_ptr<Canvas> made;
    if (!made || made->variant != v) {
        if (made)
            PaintCore.DeleteLayerStack(made->slot);
        made.reset();
        PaintCore.InitPaintManager();
        made.reset(new Canvas(v));
    }
    return *made;
}

ilTile dabAt(bool straddling)
{
    const int origin = straddling ? 2048 - kDab / 2 : 2048;
    return ilTile(origin, origin, 0, kDab, kDab, 1);
}

// Runs updates of the dab and gives the CPU and wall seconds of one; false
// when a selection variant would not show the dab through its mask, or the
// edge variant's mask would mix nothing back.
bool timeUpdates(Canvas& c, const ilTile& dab, double& cpu, double& wall)
{
    const bool selection = c.variant == Variant::kSelection || c.variant == Variant::kSelectionEdge;
    PaintOps* painter = selection ? c.stack->GetCurrentLayerPainter() : nullptr;
    if (painter) {
        // A dab of a stroke in progress through the selection: the renderer
        // writes the layer's pages after the masking painter saved what the
        // mask protects, and mixes it back when the stroke ends.  Until then
        // every update shows the dab through the mask.
        MaskingPaintOps* masking = dynamic_cast<MaskingPaintOps*>(painter);
        if (!masking || !c.stack->GetPaintingMaskImage())
            return false;
        painter->BeginOperation();
        masking->PreMask(dab);
        std::uint32_t ink = 0xc0402080u;
        painter->target_img()->fillTile3D(dab.x, dab.y, 0, dab.nx, dab.ny, 1, &ink, nullptr, nullptr);
        // The write leaves the layer's bounds to be trimmed at the next look,
        // a pass over all its pages that the renderer's own stroke pays: it
        // is done before the clock, as the other variants' layers are
        // settled.
        if (ilSmartImage* layer = isSmartImage(painter->target_img()))
            layer->getBounds();
        if (c.variant == Variant::kSelectionEdge && painter->GetMaskedTargetImg(dab) == painter->target_img()) {
            painter->EndOperation();
            return false;
        }
    }
    const double cpu0 = processSeconds();
    const auto wall0 = Clock::now();
    for (int i = 0; i < kUpdatesPerRun; ++i) {
        c.stack->DamageRegion(dab);
        benchmark::DoNotOptimize(c.stack->GetUpdateImage(true));
        c.stack->EndUpdate();
    }
    cpu = (processSeconds() - cpu0) / kUpdatesPerRun;
    wall = seconds(wall0) / kUpdatesPerRun;
    if (painter)
        painter->EndOperation();
    return true;
}

// The blend of one image into the image plane over the page tiles.
void blendInto(ilImage* plane, npc::BlendMode mode, ilImage* input, const ilPageTileManager& tiles)
{
    std::shared_ptr<npc::GenericBlender> blender = npc::createGenericBlender(mode);
    if (!blender)
        blender = npc::createGenericBlender(npc::eBlendNormal);
    blender->setOutputImage(plane, 0, 0);
    blender->setInputImage(input, 0, 0, false);
    blender->blend(tiles);
}

// The direct composite the stack's update stands for, in CPU seconds.
double timeDirect(Canvas& c, const ilTile& dab)
{
    ilPageTileManager tiles;
    tiles.appendTile(dab);
    tiles.forceSyncPagsAndTiles();
    ilVQMemoryImg* plane = c.stack->GetImagePlane();
    // The group variant's current item is the group: its composite of the
    // 24th to the 26th layer over transparent, blended Normal.
    qo::Reference<ilSmartImage> group(new ilSmartImage(ilPixel(ilUChar, 4)));
    const std::uint32_t clear = 0;
    const double cpu0 = processSeconds();
    for (int i = 0; i < kUpdatesPerRun; ++i) {
        blendInto(plane, npc::eBlendReplace, c.stack->GetBelowCompositeImage(), tiles);
        if (c.variant == Variant::kInGroup) {
            group->fillTile3D(dab.x, dab.y, 0, dab.nx, dab.ny, 1, &clear, nullptr, nullptr);
            for (int k = kCurrent - 1; k <= kCurrent + 1; ++k)
                blendInto(group.get(), c.modes[size_t(k)], c.layers[size_t(k)], tiles);
            blendInto(plane, npc::eBlendNormal, group.get(), tiles);
        } else {
            blendInto(plane, c.modes[kCurrent], c.layers[kCurrent], tiles);
        }
        if (ilSmartImage* above = c.stack->GetAboveCompositeImage())
            blendInto(plane, npc::eBlendNormal, above, tiles);
        else
            for (int k = kCurrent + 1; k <= kLayers; ++k)
                blendInto(plane, c.modes[size_t(k)], c.layers[size_t(k)], tiles);
    }
    return (processSeconds() - cpu0) / kUpdatesPerRun;
}

// Every layer of the box blended directly over the background.
double timeAllLayers(Canvas& c, const ilTile& dab)
{
    ilPageTileManager tiles;
    tiles.appendTile(dab);
    tiles.forceSyncPagsAndTiles();
    qo::Reference<ilVQMemoryImg> out(new ilVQMemoryImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved));
    qo::Reference<PaintOps> painter(new PaintOps(out.get(), 1));
    painter->blend_func(kBlendOne, kBlendZero);
    std::uint32_t white = 0xffffffffu;
    const double cpu0 = processSeconds();
    for (int i = 0; i < kUpdatesPerRun; ++i) {
        painter->rect_fill(dab.x, dab.y, dab.nx, dab.ny, &white, nullptr);
        for (int k = 1; k <= kLayers; ++k)
            blendInto(out.get(), c.modes[size_t(k)], c.layers[size_t(k)], tiles);
    }
    return (processSeconds() - cpu0) / kUpdatesPerRun;
}

void screenUpdate(benchmark::State& state, Variant variant, bool straddling)
{
    Canvas& c = canvas(variant);
    const ilTile dab = dabAt(straddling);
    for (auto _ : state) {
        std::vector<double> cpu, wall, direct, all;
        for (int r = 0; r < kRuns; ++r) {
            double oneCpu = 0, oneWall = 0;
            if (!timeUpdates(c, dab, oneCpu, oneWall)) {
                state.SkipWithError("the dab is not shown through the selection");
                return;
            }
            cpu.push_back(oneCpu);
            wall.push_back(oneWall);
            direct.push_back(timeDirect(c, dab));
            all.push_back(timeAllLayers(c, dab));
        }
        const double ours = median(cpu);
        state.counters["cpu_ms_per_update"] = ours * 1e3;
        state.counters["wall_ms_per_update"] = median(wall) * 1e3;
        state.counters["direct_ms"] = median(direct) * 1e3;
        state.counters["ratio_to_direct"] = ours / median(direct);
        state.counters["all_layers_ms"] = median(all) * 1e3;
        state.counters["frame_budget_used"] = median(wall) / (1.0 / 60);
    }
    if (variant == Variant::kSelection || variant == Variant::kSelectionEdge)
        state.SetLabel("goal: ratio_to_direct <= 1.3");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const struct { const char* name; Variant variant; } variants[] = {
        {"plain", Variant::kPlain},
        {"multiply_above", Variant::kMultiplyAbove},
        {"in_group", Variant::kInGroup},
        {"selection", Variant::kSelection},
        {"selection_edge", Variant::kSelectionEdge},
    };
    for (const auto& v : variants) {
        for (bool straddling : {false, true}) {
            const std::string name =
                std::string("BM_ScreenUpdate/") + v.name + (straddling ? "/straddling" : "/aligned");
            const Variant variant = v.variant;
            benchmark::RegisterBenchmark(name.c_str(), [variant, straddling](benchmark::State& state) {
                screenUpdate(state, variant, straddling);
            })->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
