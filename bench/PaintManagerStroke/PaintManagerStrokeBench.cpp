// A pen stroke through the paint manager on a layered canvas: the 4096 x 4096
// canvas of 50 layers of the screen-update benchmark (solid pages, painted
// pages around the centre, the 25th layer current), and the 2000-pixel stroke
// at radius 20 with pressure of the stamp benchmark (501 samples, a sample
// every 4 pixels), moved to cross the canvas centre.  Each sample goes through
// AddStrokePoint.  The host behaves as the canvas view does with updates
// handed to it: asked whether a timed update is due (every 5th point) it
// draws the damage when 17 ms have passed since its last drawing, a forced
// update (a point whose damage outgrows the brush) draws at once, and its
// engine timers run on the wall clock, fired before each sample as the view's
// event loop fires them between pen events.
// Once painted straight into the layer, once through a sub-image (a Multiply
// stroke).  The paging canvas instead holds 20 layers painted all over, more
// than the page cache's budget of at most 1 GiB, so that pages go to the swap
// file and come back while the stroke runs (the 10th layer current).  Before
// the strokes every layer is read away from the pen's band, which leaves the
// band's pages the least recently used: the first stroke reads them back
// ("first_ratio_to_renderer"), the later ones find them resident.
//
// Measured against, in the same run: the stroke renderer drawing the same
// samples straight into a smart image (with a low-order image when the brush
// accumulates in 16 bits, as this one does), "ratio_to_renderer": what the
// paint manager adds to the stamps, screen updates included;
// "ratio_without_drawing" the same with a host that forgets the damage
// instead of drawing it, the paint manager's own part; "draws_per_stroke" the
// screen updates drawn; "swap_outs_per_stroke" and "page_ins_per_stroke" the
// pages written to and read back from the swap file during a drawn stroke
// ("first_page_ins" during the first).
// "ms_per_sample" is wall time per pen sample, the median of several strokes;
// "worst_sample_ms" the slowest sample of that stroke, which must fit a 60 Hz
// frame (16.7 ms) with its stamps and screen update.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchLayers.h"
#include "BenchSupport.h"
#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PntCallBackTable.h"
#include "SmartImageCache.h"
#include "StrokeParameters.h"
#include "StrokeRenderer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

using BenchSupport::median;
using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchLayers::kPage;
using BenchLayers::kPaintedOrigin;
using BenchLayers::kPaintedSide;
using BenchLayers::kSide;
using BenchLayers::layerImage;
using BenchLayers::premultiplied;

constexpr int kLayers = 50;
constexpr int kCurrent = 25;
constexpr int kPagingLayers = 20;
constexpr int kPagingCurrent = 10;
constexpr int kRuns = 5;
constexpr double kTimedUpdate = 0.017;

// The pen path of the stamp benchmark, moved by 1024 in x and y, in layer
// coordinates.
std::vector<npc::DrawStampParams> penSamples()
{
    std::vector<npc::DrawStampParams> pen;
    for (int i = 0; i <= 500; ++i) {
        const float t = float(i) / 500.0f, pressure = 0.3f + 0.7f * std::sin(t * 3.14159265f);
        pen.push_back(npc::DrawStampParams{1048 + 2000 * t, 2048 + 200 * std::sin(t * 12.0f), 20 * pressure,
                                           0.5f + 0.5f * pressure, 1, 0, 1, 1});
    }
    return pen;
}

BrushParameters brush()
{
    BrushParameters b;
    b.color = PaintColor(0.8f, 0.3f, 0.1f, 1);
    b.profile.type = BrushProfile::eCustom;
    b.hardness = 0.5f;
    b.minRadius = 6;
    b.maxRadius = 20;
    b.minOpacity = b.maxOpacity = 1;
    return b;
}

// A layer painted all over: no page of it is solid.
qo::Reference<ilSmartImage> paintedLayer(std::mt19937& rng)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    std::vector<std::uint32_t> row(size_t(kSide) * kPage);
    for (int y = 0; y < kSide; y += kPage) {
        for (std::uint32_t& p : row)
            p = premultiplied(rng, 64 + rng() % 192);
        image->setSubTile3D(0, y, 0, kSide, kPage, 1, row.data(), 0, y, 0, kSide, kPage, 1, nullptr);
    }
    return image;
}

struct Canvas
{
    FakeHost host;
    int slot = -1;
    LayerStack* stack = nullptr;
    std::vector<unsigned int> frameBuffer;

    explicit Canvas(bool paging)
    {
        PaintCore.InitPaintManager();
        slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
        stack = PaintCore.GetLayerStack(slot);
        std::mt19937 rng(7);
        std::vector<qo::Reference<ilSmartImage>> images;
        for (int i = 1; i <= (paging ? kPagingLayers : kLayers); ++i) {
            images.push_back(paging ? paintedLayer(rng) : layerImage(rng));
            stack->AddLayer(images.back().get(), nullptr, false, false, false, false, ShapeType(0),
                            stack->GetLayerCount(true), false, 0, 0, false, nullptr, true);
        }
        stack->SetCurrentLayer(paging ? kPagingCurrent : kCurrent, false, false, true);
        frameBuffer.assign(size_t(FakeHost::kDisplayWidth) * FakeHost::kDisplayHeight, 0);
        stack->SetVirtualFrameBuffer(frameBuffer.data(), FakeHost::kDisplayWidth, FakeHost::kDisplayHeight);
        LayerStackTransform view;
        view.m_offsetX = 1200;
        view.m_offsetY = 1400;
        stack->SetTransform(view);
        stack->RedrawEntireCanvas(true, true);
        stack->GetUpdateImage(true);
        stack->EndUpdate();
        if (paging)
            readAwayFromThePen(images);
    }

    // Every page row of every layer but those the pen's band (rows 13 to 18)
    // crosses, read once.
    static void readAwayFromThePen(const std::vector<qo::Reference<ilSmartImage>>& images)
    {
        std::vector<std::uint32_t> row(size_t(kSide) * kPage);
        for (const qo::Reference<ilSmartImage>& image : images)
            for (int y = 0; y < kSide; y += kPage)
                if (y < 13 * kPage || y > 18 * kPage)
                    image->getSubTile3D(0, y, 0, kSide, kPage, 1, row.data(), 0, y, 0, kSide, kPage, 1, nullptr);
    }

    ~Canvas()
    {
        sm_drawing = nullptr;
        PaintCore.ResetForTests();
    }

    // The host's drawing of the damage.
    void draw()
    {
        if (drawing) {
            benchmark::DoNotOptimize(stack->GetUpdateImage(true));
            ++draws;
        }
        stack->EndUpdate();
        lastDraw = Clock::now();
    }

    // The fake host's table with the view's two update answers.
    void takeUpdates()
    {
        sm_drawing = this;
        PntCallBackTable table = PaintCore.HostCallBacks();
        table.m_forceUpdate = [](void*) { sm_drawing->draw(); };
        table.m_timeToUpdate = [](void*) {
            if (seconds(sm_drawing->lastDraw) < kTimedUpdate)
                return false;
            sm_drawing->draw();
            return true;
        };
        PntCallBackInitialize(table);
        stack->SetDisplayUpdate(true, true);
    }

    Clock::time_point lastDraw = Clock::now();
    // Off: the host forgets the damage instead of drawing it.
    bool drawing = true;
    int draws = 0;
    static Canvas* sm_drawing;
};

Canvas* Canvas::sm_drawing = nullptr;

// One stroke through the paint manager, its end with the merge and the last
// update included: wall seconds of the whole and of the slowest sample.
void timeStroke(Canvas& c, const std::vector<npc::DrawStampParams>& screenPen, double& total, double& worst)
{
    const auto t0 = Clock::now();
    PaintCore.BeginBrushStroke();
    worst = 0;
    int hostMilliseconds = 0;
    for (const npc::DrawStampParams& p : screenPen) {
        const auto s0 = Clock::now();
        const int due = int(seconds(t0) * 1e3);
        c.host.advance(due - hostMilliseconds);
        hostMilliseconds = due;
        PaintCore.AddStrokePoint(p, false, false);
        worst = std::max(worst, seconds(s0));
    }
    PaintCore.EndBrushStroke();
    total = seconds(t0);
}

// The same samples drawn by a stroke renderer straight into a smart image.
double timeRenderer(const std::vector<npc::DrawStampParams>& pen, const BrushParameters& b,
                    const StrokeParameters& s, bool lowOrderBits)
{
    const qo::Reference<ilImage> target(new ilSmartImage(ilPixel(ilUChar, 4)));
    const qo::Reference<ilImage> low(lowOrderBits ? new ilSmartImage(ilPixel(ilUChar, 4)) : nullptr);
    npc::StrokeRenderer renderer(target, low);
    renderer.setParameters(&s, &b);
    renderer.begin(true);
    const auto t0 = Clock::now();
    for (const npc::DrawStampParams& p : pen)
        renderer.addStrokePoint(p);
    renderer.end();
    return seconds(t0);
}

void BM_PaintManagerStroke(benchmark::State& state)
{
    const bool subImage = state.range(0) != 0;
    Canvas c(state.range(1) != 0);
    c.takeUpdates();
    const BrushParameters b = brush();
    StrokeParameters s;
    if (subImage)
        s.strokeBlendMode = npc::eBlendMultiply;
    PaintCore.SetBrushParameters(b, true);
    PaintCore.SetStrokeParameters(s);
    const std::vector<npc::DrawStampParams> pen = penSamples();
    std::vector<npc::DrawStampParams> screenPen = pen;
    for (npc::DrawStampParams& p : screenPen) {
        p.x += 0.5f;
        p.y += 0.5f;
        PaintCore.CurrentLayerToScreenCoords(p.x, p.y, -2, c.slot);
    }
    const bool lowOrderBits = PaintCore.Use16BitBrush();
    for (auto _ : state) {
        std::vector<double> ours, worst, reference, undrawn, draws, swapOuts, pageIns;
        SmartImageCache& cache = *SmartImageCache::GetInstance();
        for (int run = 0; run < kRuns; ++run) {
            double total = 0, slowest = 0;
            c.drawing = true;
            c.draws = 0;
            const uint32_t outsBefore = cache.GetSwapOutCount(), insBefore = cache.GetMissCount();
            timeStroke(c, screenPen, total, slowest);
            swapOuts.push_back(cache.GetSwapOutCount() - outsBefore);
            pageIns.push_back(cache.GetMissCount() - insBefore);
            ours.push_back(total);
            worst.push_back(slowest);
            draws.push_back(c.draws);
            reference.push_back(timeRenderer(pen, b, s, lowOrderBits));
            c.drawing = false;
            timeStroke(c, screenPen, total, slowest);
            undrawn.push_back(total);
        }
        const double samples = double(pen.size());
        state.SetIterationTime(median(ours));
        state.counters["ms_per_sample"] = median(ours) / samples * 1e3;
        state.counters["renderer_ms_per_sample"] = median(reference) / samples * 1e3;
        state.counters["ratio_to_renderer"] = median(ours) / median(reference);
        state.counters["first_ratio_to_renderer"] = ours.front() / reference.front();
        state.counters["ratio_without_drawing"] = median(undrawn) / median(reference);
        state.counters["draws_per_stroke"] = median(draws);
        state.counters["worst_sample_ms"] = median(worst) * 1e3;
        state.counters["swap_outs_per_stroke"] = median(swapOuts);
        state.counters["page_ins_per_stroke"] = median(pageIns);
        state.counters["first_page_ins"] = pageIns.front();
    }
}

} // namespace

BENCHMARK(BM_PaintManagerStroke)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"sub_image", "paging"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
