#pragma once

// Timing shared by the benchmark programs: each reports its time against a
// reference transfer measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

using Clock = std::chrono::steady_clock;

// Seconds since the given time.
inline double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// CPU time of the calling thread in seconds: steadier than the wall clock on a
// machine that other work shares.
inline double threadSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The middle of several timings (the upper middle of an even count).
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Best of several memcpy runs of bytes, in seconds of the given clock.
template <class Elapsed>
inline double memcpyBest(size_t bytes, Elapsed elapsed)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const double spent = elapsed([&] {
            std::memcpy(b.data(), a.data(), bytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        });
        best = std::min(best, spent);
    }
    return best;
}

// Best of several memcpy runs of bytes, in wall-clock seconds.
inline double memcpySeconds(size_t bytes)
{
    return memcpyBest(bytes, [](const auto& run) {
        const auto t0 = Clock::now();
        run();
        return seconds(t0);
    });
}

// The same in seconds of the thread's CPU time.
inline double memcpyThreadSeconds(size_t bytes)
{
    return memcpyBest(bytes, [](const auto& run) {
        const double t0 = threadSeconds();
        run();
        return threadSeconds() - t0;
    });
}

// Bytes per second of memcpy between buffers larger than the last-level cache,
// in seconds of the thread's CPU time: best of several runs, measured once per
// program.  A reference taken from it never runs from the cache, whatever the
// size of the transfer it stands for.
inline double memcpyMemoryBandwidth()
{
    static const double bandwidth = [] {
        long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
        if (cache <= 0)
            cache = 32L << 20;
        const size_t bytes = std::min<size_t>(std::max<size_t>(2 * size_t(cache), 64u << 20), 512u << 20);
        return double(bytes) / memcpyThreadSeconds(bytes);
    }();
    return bandwidth;
}

// CPU seconds memcpy takes for bytes out of memory.
inline double memcpyMemorySeconds(size_t bytes)
{
    return double(bytes) / memcpyMemoryBandwidth();
}

// The traffic of one call, as counters beside the ratio.
inline void countBytes(benchmark::State& state, size_t read, size_t written)
{
    state.counters["bytes_read"] = double(read);
    state.counters["bytes_written"] = double(written);
}

// Runs work() in a child process of its own, which starts as a fresh program
// does, and returns what it gave (a plain value of type Result), or a Result
// made by default when the child did not report.
template <class Result, class Work>
inline Result inChild(Work work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const Result result = work();
        const ssize_t written = write(pipeEnds[1], &result, sizeof result);
        _exit(written == ssize_t(sizeof result) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Result result;
    if (child < 0 || read(pipeEnds[0], &result, sizeof result) != ssize_t(sizeof result))
        result = {};
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return result;
}

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); 0 when absent.
inline double statusKiB(const char* key)
{
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return 0;
    char line[256];
    double kib = 0;
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, key, length) == 0)
            kib = std::atof(line + length);
    std::fclose(file);
    return kib;
}

} // namespace BenchSupport
