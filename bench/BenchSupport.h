#pragma once

// Timing shared by the benchmark programs: each reports its time against a
// reference transfer measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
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

} // namespace BenchSupport
