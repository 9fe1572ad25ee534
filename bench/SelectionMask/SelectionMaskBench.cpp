// A rectangle selected on a 4096 x 4096 canvas: the polygon combined into
// the selection mask (replace, soft edges) and the mask handed to the
// engine's selection layer as the protection it stores, the work of one
// rectangle gesture's release.  Measured against, in the same run, the
// engine's own replacement of the selection layer by a ready image of the
// same canvas tile ("ratio_to_replace"); "combine_ms" is the mask's share.  Times are medians of several runs
// in CPU time of the process.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "BenchSupport.h"
#include "FakeHost.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "SequencePoint.h"
#include "TpSelectionMaskTransfer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

using BenchSupport::median;

constexpr int kSide = 4096;
constexpr int kRuns = 7;

double processSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

qo::vector<Masking::SequencePoint> rectangle(int x0, int y0, int x1, int y1)
{
    qo::vector<Masking::SequencePoint> sides;
    sides.push_back({x0, y0, x1 - x0, 0});
    sides.push_back({x1, y0, 0, y1 - y0});
    sides.push_back({x1, y1, x0 - x1, 0});
    sides.push_back({x0, y1, 0, y0 - y1});
    return sides;
}

void BM_SelectRectangle(benchmark::State& state)
{
    static FakeHost host;
    const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
    PaintCore.SetCurrentLayerStack(slot);
    MaskImage& mask = *MaskImageManager::instance()->paintCoreSelectionMaskImage();
    const qo::vector<Masking::SequencePoint> box = rectangle(1000, 1200, 3000, 2900);

    // The reference: the same tile, ready, replacing the selection layer.
    std::vector<std::uint8_t> bytes(std::size_t(kSide) * kSide, 255);
    for (int y = 1200; y < 2900; ++y)
        std::fill(bytes.begin() + std::ptrdiff_t(y) * kSide + 1000, bytes.begin() + std::ptrdiff_t(y) * kSide + 3000,
                  std::uint8_t(0));
    const std::uint8_t held = 255;
    const qo::Reference<ilSmartImage> ready(new ilSmartImage(ilPixel(ilUChar, 1, &held)));
    ready->setSubTile3D(0, 0, 0, kSide, kSide, 1, bytes.data(), 0, 0, 0, kSide, kSide, 1, nullptr);

    for (auto _ : state) {
        std::vector<double> ours, combine, replace;
        for (int r = 0; r < kRuns; ++r) {
            mask.clear();
            double start = processSeconds();
            mask.applySequence(box, MaskImage::Replace, true);
            combine.push_back(processSeconds() - start);
            TpSelectionMaskTransfer::push(mask);
            ours.push_back(processSeconds() - start);

            start = processSeconds();
            PaintCore.ReplaceLayerImage(ready.get(), PaintCore.GetSelectionMaskHandle(-2), -2, true, true);
            replace.push_back(processSeconds() - start);
        }
        state.counters["select_ms"] = median(ours) * 1e3;
        state.counters["combine_ms"] = median(combine) * 1e3;
        state.counters["replace_ms"] = median(replace) * 1e3;
        state.counters["ratio_to_replace"] = median(ours) / median(replace);
    }
}

BENCHMARK(BM_SelectRectangle)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
