// The hand-over of a 4096 x 4096 memory image (64 MiB) to Qt: asQImage and
// asQPixmap, each against a memcpy of the same bytes in the same run, into a
// buffer allocated for it as the conversions allocate their images (its
// first touch costs a page fault per page), and for reference into a buffer
// touched before.  Target: asQImage within 1.5 times the memcpy into a new
// buffer, as it is one block copy with no work per pixel.  asQPixmap also
// turns the rows over and makes the platform's pixmap, and is shown for
// comparison.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <memory>

#include "BenchSupport.h"
#include "TpQt.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr int kSide = 4096;
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

qo::Reference<ilVQMemoryImg> bigImage()
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved));
    uint8_t* bytes = image->getData();
    for (size_t i = 0; i < kBytes; ++i)
        bytes[i] = uint8_t(i * 13);
    return image;
}

template <class Run>
double bestOf(int runs, Run run)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = BenchSupport::Clock::now();
        run();
        best = std::min(best, BenchSupport::seconds(t0));
    }
    return best;
}

void BM_HandOverToQt(benchmark::State& state)
{
    qo::Reference<ilVQMemoryImg> image = bigImage();
    for (auto _ : state) {
        const double image_s = bestOf(8, [&] {
            QImage out = TpQt::asQImage(image.get());
            benchmark::DoNotOptimize(out.constBits());
        });
        const double pixmap_s = bestOf(8, [&] {
            QPixmap out = TpQt::asQPixmap(image);
            benchmark::DoNotOptimize(out.cacheKey());
        });
        const double memcpy_s = bestOf(8, [&] {
            std::unique_ptr<uint8_t[]> fresh(new uint8_t[kBytes]);
            std::memcpy(fresh.get(), image->getData(), kBytes);
            benchmark::DoNotOptimize(fresh.get());
            benchmark::ClobberMemory();
        });
        const double warm_s = BenchSupport::memcpySeconds(kBytes);
        state.counters["asQImage_ms"] = image_s * 1e3;
        state.counters["asQPixmap_ms"] = pixmap_s * 1e3;
        state.counters["memcpy_new_buffer_ms"] = memcpy_s * 1e3;
        state.counters["memcpy_touched_buffer_ms"] = warm_s * 1e3;
        state.counters["ratio_asQImage_to_memcpy"] = image_s / memcpy_s;
        state.counters["ratio_asQPixmap_to_memcpy"] = pixmap_s / memcpy_s;
    }
    BenchSupport::countBytes(state, kBytes, kBytes);
}
BENCHMARK(BM_HandOverToQt)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Pixmaps need a GUI application; no screen is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
