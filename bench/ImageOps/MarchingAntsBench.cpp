// The marching ants of a 4096 x 4096 selection mask: the border pixels listed
// page by page, then traced into closed outlines, as the canvas view does it
// after every change of the selection.
//
// Two masks: a painted selection (overlapping discs, a box with holes; long
// smooth borders over a few hundred pages, the rest solid) and a speckled one
// (random pixels everywhere: millions of tiny outlines, the worst case).
// "ms" per outline build, "boundary_edges" and "ratio_to_memcpy" (time over
// memcpy of the mask's 16 MiB).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchSupport.h"
#include "FakeHost.h"
#include "ImageToLineSegsConvertor.h"
#include "MarchingAntDrawAlg.h"
#include "PaintManager.h"
#include "SmartImageCache.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::memcpySeconds;
using BenchSupport::seconds;

constexpr int kSide = 4096;

void paintDisc(std::vector<uint8_t>& bytes, int cx, int cy, int r, uint8_t value)
{
    for (int y = std::max(0, cy - r); y < std::min(kSide, cy + r + 1); ++y)
        for (int x = std::max(0, cx - r); x < std::min(kSide, cx + r + 1); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                bytes[size_t(y) * kSide + size_t(x)] = value;
}

qo::Reference<ilSmartImage> maskOf(bool speckled)
{
    std::vector<uint8_t> bytes(size_t(kSide) * kSide, 0);
    if (speckled) {
        uint32_t h = 2463534242u;
        for (uint8_t& b : bytes) {
            h ^= h << 13, h ^= h >> 17, h ^= h << 5;
            b = (h & 1) ? 255 : 0;
        }
    } else {
        uint32_t h = 12345;
        for (int k = 0; k < 40; ++k) {
            h = h * 1664525u + 1013904223u;
            const int cx = int(h >> 20) % kSide;
            h = h * 1664525u + 1013904223u;
            const int cy = int(h >> 20) % kSide;
            paintDisc(bytes, cx, cy, 100 + int(h >> 8) % 500, 255);
        }
        for (int y = 1000; y < 3000; ++y)
            for (int x = 200; x < 1800; ++x)
                bytes[size_t(y) * kSide + size_t(x)] = 255;
        for (int k = 0; k < 60; ++k)
            paintDisc(bytes, 300 + 25 * k, 1100 + 29 * k, 20 + k, 0);
    }
    const uint8_t zero = 0;
    qo::Reference<ilSmartImage> mask(new ilSmartImage(ilPixel(ilUChar, 1, &zero)));
    mask->setSubTile3D(0, 0, 0, kSide, kSide, 1, bytes.data(), 0, 0, 0, kSide, kSide, 1, nullptr);
    // Pages of one value become solid, as they do in a session.
    mask->ForceShrinkAttempt(true);
    return mask;
}

void BM_MarchingAnts(benchmark::State& state)
{
    FakeHost host;
    SmartImageCache::GetInstance()->SetImageCacheSize(SmartImageCache::kMaxBudget);
    const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
    PaintCore.SetCurrentLayerStack(slot);
    qo::Reference<ilSmartImage> mask = maskOf(state.range(0) != 0);
    double total = 0;
    size_t outlineCount = 0;
    double edges = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Masking::ImageToLineSegsConvertor convertor(mask, ilTile(0, 0, 0, kSide, kSide, 1));
        qo::Reference<Masking::LineSegments> segments(new Masking::LineSegments);
        segments->setLineSegsList(convertor.doConvert(kSide, kSide, true));
        qo::list<Masking::Boundary3d> outlines;
        Masking::MarchingAntDrawAlg().computeMaskBoundaries(segments.get(), outlines);
        total += seconds(t0);
        outlineCount = size_t(outlines.size());
        edges = 0;
        for (const Masking::Boundary3d& outline : outlines)
            edges += outline.texCoords[outline.texCoords.size() - 2];
    }
    const double each = total / double(state.iterations());
    state.counters["ms"] = each * 1e3;
    state.counters["outlines"] = double(outlineCount);
    state.counters["boundary_edges"] = edges;
    state.counters["ratio_to_memcpy"] = each / memcpySeconds(size_t(kSide) * kSide);
    PaintCore.ResetForTests();
}

BENCHMARK(BM_MarchingAnts)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MarchingAnts)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
