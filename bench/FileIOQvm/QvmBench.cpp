// Saving and opening a 4096 x 4096 document of 10 layers with painting-like
// content in the sibling product's format, against zlib alone on the same
// bytes in the same run: the file saved is inflated once, then compress2 at
// the format's level and uncompress of its output are timed.  Those are the
// floor of a save and an open (the whole file is one zlib stream); the
// counters give ours against them.  One wall-clock run each: a run handles
// some 740 MB of pixels and takes minutes on a shared machine.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "FakeHost.h"
#include "HeadlessEngine.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoPathText.h"
#include "qoQvmFileIO.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 4096;
constexpr int kLayers = 10;
constexpr int kRuns = 1;

// A painted layer: a soft gradient, strokes and some grain, with transparent
// areas between, premultiplied.
qo::Reference<ilVQMemoryImg> painting(int seed)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    unsigned state = unsigned(seed) * 2654435761u + 1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x, p += 4) {
            state = state * 1103515245u + 12345u;
            const int grain = int(state >> 28);
            const int stroke = ((x + 3 * y + seed * 97) % 700 < 40) ? 200 : 0;
            const int inside = ((x / 1024 + y / 1024 + seed) % 3) != 0;
            const int a = inside ? std::min(255, 120 + stroke / 2 + grain) : 0;
            p[0] = static_cast<unsigned char>(std::min(a, (x / 32 + seed * 20 + grain) & 255));
            p[1] = static_cast<unsigned char>(std::min(a, (y / 32 + stroke) & 255));
            p[2] = static_cast<unsigned char>(std::min(a, ((x + y) / 64) & 255));
            p[3] = static_cast<unsigned char>(a);
        }
    }
    return image;
}

struct Fixture
{
    TestFolder folder;
    HeadlessEngine engine{kSide, kSide};
    qo::Reference<ilVQMemoryImg> composite;
    qoOS::Filename file;

    Fixture()
    {
        composite = painting(99);
        for (int i = 0; i < kLayers; ++i)
            engine.addLayer(("Layer " + std::to_string(i)).c_str(), painting(i).get());
        file.path = qoOS::fromUTF8(folder.file("ours.qvm").c_str());
    }

    bool save()
    {
        qoFileIOContext context;
        context.m_filename = file;
        context.m_layerStack = engine.stack();
        context.m_image = composite;
        return qoQvmFileIO().save(context);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

template <class Run>
double best(Run work)
{
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        if (!work())
            return -1;
        fastest = std::min(fastest, seconds(t0));
    }
    return fastest;
}

// The whole zlib stream of a file, inflated.
std::vector<unsigned char> inflated(const std::vector<unsigned char>& file)
{
    std::vector<unsigned char> out(file.size() * 4 + (1 << 20));
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<unsigned char*>(file.data());
    z.avail_in = uInt(file.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.total_out == out.size())
            out.resize(out.size() * 2);
        z.next_out = out.data() + z.total_out;
        z.avail_out = uInt(out.size() - z.total_out);
        status = inflate(&z, Z_NO_FLUSH);
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : std::vector<unsigned char>();
}

struct Floor
{
    std::vector<unsigned char> plain;
    std::vector<unsigned char> packed;
    double compressSeconds = -1;
    double uncompressSeconds = -1;
};

Floor& zlibFloor(Fixture& f)
{
    static Floor floor;
    if (!floor.plain.empty())
        return floor;
    f.save();
    floor.plain = inflated(readFileBytes(qoOS::toUTF8(f.file.path)));
    if (floor.plain.empty())
        return floor;
    floor.compressSeconds = best([&] {
        uLongf length = compressBound(uLong(floor.plain.size()));
        floor.packed.resize(length);
        const bool ok = compress2(floor.packed.data(), &length, floor.plain.data(), uLong(floor.plain.size()),
                                  Z_DEFAULT_COMPRESSION) == Z_OK;
        floor.packed.resize(length);
        return ok;
    });
    std::vector<unsigned char> back(floor.plain.size());
    floor.uncompressSeconds = best([&] {
        uLongf length = uLongf(back.size());
        return uncompress(back.data(), &length, floor.packed.data(), uLong(floor.packed.size())) == Z_OK &&
               length == back.size();
    });
    return floor;
}

void BM_Save(benchmark::State& state)
{
    Fixture& f = fixture();
    const Floor& floor = zlibFloor(f);
    for (auto _ : state) {
        const double ours = best([&] { return f.save(); });
        if (ours < 0 || floor.compressSeconds < 0) {
            state.SkipWithError("a save or the reference failed");
            return;
        }
        state.counters["ours_ms"] = ours * 1e3;
        state.counters["compress2_ms"] = floor.compressSeconds * 1e3;
        state.counters["ours_to_compress2"] = ours / floor.compressSeconds;
        state.counters["inflated_MB"] = double(floor.plain.size()) / 1e6;
    }
}

void BM_Open(benchmark::State& state)
{
    Fixture& f = fixture();
    const Floor& floor = zlibFloor(f);
    for (auto _ : state) {
        // Each open fills a canvas of its own, made and dropped outside the timing.
        double ours = 1e9;
        for (int i = 0; i < kRuns && ours >= 0; ++i) {
            const int canvas = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
            qoFileIOContext context;
            context.m_filename = f.file;
            context.m_layerStack = canvas;
            const auto t0 = Clock::now();
            const bool ok = qoQvmFileIO().open(context);
            ours = ok ? std::min(ours, seconds(t0)) : -1;
            PaintCore.SetCurrentLayerStack(f.engine.stack());
            PaintCore.DeleteLayerStack(canvas);
        }
        if (ours < 0 || floor.uncompressSeconds < 0) {
            state.SkipWithError("an open or the reference failed");
            return;
        }
        state.counters["ours_ms"] = ours * 1e3;
        state.counters["uncompress_ms"] = floor.uncompressSeconds * 1e3;
        state.counters["ours_to_uncompress"] = ours / floor.uncompressSeconds;
    }
}

} // namespace

BENCHMARK(BM_Save)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
