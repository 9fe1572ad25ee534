// A tool overlay following the pen: a 256 x 256 overlay at opacity 0.5 (the
// brush outline) moved 10,000 times across a 4096 x 4096 canvas turned by 30
// degrees, each move damaging both places in the view.  Measured against a
// memcpy of the overlay's bytes in the same run ("ratio_to_memcpy"); the
// target is 3 or less.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "BenchSupport.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpCocoaLayerStackView.h"
#include "TpHostCallBacks.h"
#include "TpNativeCanvasView.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr int kCanvas = 4096;
constexpr int kOverlay = 256;
constexpr int kMoves = 10000;

// Counts the redraws it is asked for, as a canvas view marks them.
class CountingCanvasView : public TpNativeCanvasView
{
public:
    void damageRegion(const ilTile& tile, bool) override { m_area += double(tile.nx) * tile.ny; }
    int widthInPixel() const override { return kCanvas; }
    int heightInPixel() const override { return kCanvas; }
    double m_area = 0;
};

void BM_MoveOverlay(benchmark::State& state)
{
    PntCallBackInitialize();
    CountingCanvasView canvas;
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(kCanvas, kCanvas, 1, 4), ilUChar, ilInterleaved);
    parms.m_nativeView = static_cast<TpNativeCanvasView*>(&canvas);
    const int stack = PaintCore.AddLayerStack(parms);
    LayerStackTransform turned;
    turned.m_angle = 30;
    turned.m_centreX = turned.m_centreY = kCanvas / 2;
    turned.RegenMatrix();
    PaintCore.SetLayerStackTransform(turned, stack);
    TpLSVBase* view = static_cast<TpLSVBase*>(PaintCore.GetViewer(stack));

    qo::Reference<ilVQMemoryImg> outline(new ilVQMemoryImg(ilSize(kOverlay, kOverlay, 1, 4), ilUChar, ilInterleaved));
    const std::uint32_t white = 0xffffffffu;
    outline->fillTile3D(0, 0, 0, kOverlay, kOverlay, 1, &white, nullptr, nullptr);
    void* handle = view->addManipOverlay(outline.get(), TpLSVBase::Offset(0, 0), true, 0.5f, true);

    double best = 1e9;
    for (auto _ : state) {
        const auto t0 = BenchSupport::Clock::now();
        for (int i = 0; i < kMoves; ++i) {
            // A diagonal sweep, back and forth.
            const int step = i % 2000 < 1000 ? i % 1000 : 999 - i % 1000;
            const int at = step * (kCanvas - kOverlay) / 1000;
            view->setManipOverlayOffset(handle, TpLSVBase::Offset(at, at / 2), true);
        }
        best = std::min(best, BenchSupport::seconds(t0));
    }
    const double perMove = best / kMoves;
    const double copy = BenchSupport::memcpySeconds(size_t(kOverlay) * kOverlay * 4);
    state.counters["us_per_move"] = perMove * 1e6;
    state.counters["memcpy_us"] = copy * 1e6;
    state.counters["ratio_to_memcpy"] = perMove / copy;
    view->removeManipOverlay(handle, false, false);
    PaintCore.DeleteLayerStack(stack);
}
BENCHMARK(BM_MoveOverlay)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
