// Swap-file writes and reads of pages, random or solid, against plain pwrite
// and pread of the same page bytes to a file beside it.  Each page's swap
// transfer and plain transfer are timed one after the other, so that both meet
// the same state of the disk and its cache.  Counters: pages per second of the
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
            Clock::time_point t = Clock::now();
            records[i] = file.Write(page);
            write += seconds(t);
            t = Clock::now();
            benchmark::DoNotOptimize(pwrite(fd, page, size, off_t(i) * size));
            plainWrite += seconds(t);
            recordBytes += records[i] ? records[i]->m_written : 0;
        }
        for (int i = 0; i < kPages; ++i) {
            Clock::time_point t = Clock::now();
            benchmark::DoNotOptimize(file.Read(records[i], back.data()));
            read += seconds(t);
            t = Clock::now();
            benchmark::DoNotOptimize(pread(fd, back.data(), size, off_t(i) * size));
            plainRead += seconds(t);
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

} // namespace

BENCHMARK(BM_SwapFile)
    ->ArgNames({"solid", "page"})
    ->ArgsProduct({{0, 1}, {SwapFile::kBigPageSize, SwapFile::kSmallPageSize}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
