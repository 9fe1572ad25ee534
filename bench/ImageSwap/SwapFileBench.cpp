// Swap-file writes and reads of pages, random or solid, against plain pwrite
// and pread of the same page bytes to a file beside it.  Each page's swap
// transfer and plain transfer are timed one after the other, so that both meet
// the same state of the disk and its caches.  Counters: pages per second of the
// swap file, the swap file's time over the plain transfer's ("write_ratio",
// "read_ratio"; 1.0 = as fast), and the bytes the swap file wrote per page.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"
#include "SwapFile.h"
#include "SwapPageRuns.h"
#include "SwapRunLength.h"

namespace {

constexpr int kPages = 2000;
constexpr int kDistinct = 64;   // distinct contents, cycled over the pages

using BenchSupport::Clock;
using BenchSupport::seconds;

// Random bytes, or a solid colour that differs from page to page.
std::vector<std::vector<unsigned char>> makePages(bool solid, int size)
{
    std::mt19937 random(2024);
    std::vector<std::vector<unsigned char>> pages(kDistinct, std::vector<unsigned char>(size));
    for (auto& page : pages) {
        if (solid) {
            const unsigned pixel = random();
            for (int i = 0; i < size; ++i)
                page[i] = static_cast<unsigned char>(size == SwapFile::kBigPageSize ? pixel >> (8 * (i % 4)) : pixel);
        } else {
            for (auto& b : page)
                b = static_cast<unsigned char>(random());
        }
    }
    return pages;
}

// An unnamed scratch file in the temporary folder, for the plain transfers.
int scratchFile()
{
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/swapbenchXXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd >= 0)
        unlink(name.c_str());
    return fd;
}

void BM_SwapFile(benchmark::State& state)
{
    const bool solid = state.range(0) != 0;
    const int size = static_cast<int>(state.range(1));
    const auto pages = makePages(solid, size);
    std::vector<unsigned char> back(size);
    std::vector<SwapFileObject*> records(kPages);

    SwapFile file;
    file.SetSize(size);
    const int fd = scratchFile();
    if (file.Init() < 0 || fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }

    double swapWrite = 0, swapRead = 0, plainWrite = 0, plainRead = 0;
    double recordBytes = 0;
    for (auto _ : state) {
        double write = 0, read = 0;
        for (int i = 0; i < kPages; ++i) {
            const unsigned char* page = pages[i % kDistinct].data();
            // Which transfer goes first alternates, so that neither finds the
            // page in the cache more often.
            for (int turn = 0; turn < 2; ++turn) {
                const Clock::time_point t = Clock::now();
                if ((turn + i) % 2 == 0) {
                    records[i] = file.Write(page);
                    write += seconds(t);
                } else {
                    benchmark::DoNotOptimize(pwrite(fd, page, size, off_t(i) * size));
                    plainWrite += seconds(t);
                }
            }
            recordBytes += records[i] ? records[i]->m_written : 0;
        }
        for (int i = 0; i < kPages; ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                const Clock::time_point t = Clock::now();
                if ((turn + i) % 2 == 0) {
                    benchmark::DoNotOptimize(file.Read(records[i], back.data()));
                    read += seconds(t);
                } else {
                    benchmark::DoNotOptimize(pread(fd, back.data(), size, off_t(i) * size));
                    plainRead += seconds(t);
                }
            }
        }
        for (SwapFileObject* record : records)
            file.ReleaseSwapFileObj(record);
        state.SetIterationTime(write + read);
        swapWrite += write;
        swapRead += read;
    }
    close(fd);

    const double pagesDone = double(kPages) * state.iterations();
    state.counters["write_pages_per_s"] = pagesDone / swapWrite;
    state.counters["read_pages_per_s"] = pagesDone / swapRead;
    state.counters["write_ratio"] = swapWrite / plainWrite;
    state.counters["read_ratio"] = swapRead / plainRead;
    state.counters["record_bytes"] = recordBytes / pagesDone;
}

// The page kernels alone, each form on the distinct pages in turn, against
// memcpy of the bytes each reads between buffers larger than the last-level
// cache: the planar form both ways, the run-length
// encoder on planar pages as the big-page file has them (it gives up on random
// ones halfway), the record check, and the record check with the count of
// pairs that sends a random page raw at once (a solid one stops it early).
enum Kernel { ToPlanes, FromPlanes, Encode, Checksum, SumsAndPairs };
// The most pairs of a big page that the swap file stores raw at once.
constexpr int kBigPagePairs = 127 + SwapFile::kBigPageSize / 128 - 3;

template <Kernel kKernel>
void pageKernel(benchmark::State& state, const SwapPageRunsKernels& kernels)
{
    const bool solid = state.range(0) != 0;
    const int size = SwapFile::kBigPageSize;
    auto pages = makePages(solid, size);
    std::vector<unsigned char> out(RunLengthBufferSize(size));
    if (kKernel == Encode) {
        for (auto& page : pages) {
            swapPageRunsPortableKernels().toPlanes(page.data(), size / 4, out.data());
            std::copy(out.begin(), out.begin() + size, page.begin());
        }
    }
    std::uint32_t sums[16];
    double total = 0;
    int64_t calls = 0;
    for (auto _ : state) {
        const unsigned char* page = pages[calls++ % kDistinct].data();
        const Clock::time_point t = Clock::now();
        if (kKernel == ToPlanes)
            kernels.toPlanes(page, size / 4, out.data());
        else if (kKernel == FromPlanes)
            kernels.fromPlanes(page, size / 4, out.data());
        else if (kKernel == Encode)
            benchmark::DoNotOptimize(EncodeRunLength(page, size, out.data(), kernels));
        else if (kKernel == Checksum)
            benchmark::DoNotOptimize(SwapRecordChecksum(page, size, kernels));
        else
            benchmark::DoNotOptimize(kernels.sumsAndPairs(page, size, 4, kBigPagePairs, sums));
        benchmark::ClobberMemory();
        total += seconds(t);
    }
    state.counters["ratio_to_memcpy"] = (total / double(calls)) / BenchSupport::memcpyMemorySeconds(size);
    BenchSupport::countBytes(state, size, kKernel == Checksum || kKernel == SumsAndPairs ? 0 : size);
}

template <Kernel kKernel>
void BM_PagePortable(benchmark::State& state)
{
    pageKernel<kKernel>(state, swapPageRunsPortableKernels());
}

template <Kernel kKernel>
void BM_PageSSE2(benchmark::State& state)
{
    pageKernel<kKernel>(state, swapPageRunsSSE2Kernels());
}

} // namespace

BENCHMARK(BM_SwapFile)
    ->ArgNames({"solid", "page"})
    ->ArgsProduct({{0, 1}, {SwapFile::kBigPageSize, SwapFile::kSmallPageSize}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(BM_PagePortable, ToPlanes)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PageSSE2, ToPlanes)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PagePortable, FromPlanes)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PageSSE2, FromPlanes)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PagePortable, Encode)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PageSSE2, Encode)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PagePortable, Checksum)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PageSSE2, Checksum)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PagePortable, SumsAndPairs)->ArgName("solid")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_PageSSE2, SumsAndPairs)->ArgName("solid")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
