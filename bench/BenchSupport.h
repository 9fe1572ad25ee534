#pragma once

// Timing shared by the benchmark programs: each reports its time against a
// reference transfer measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace BenchSupport {

using Clock = std::chrono::steady_clock;

// Seconds since the given time.
inline double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Best of several memcpy runs of bytes, in seconds.
inline double memcpySeconds(size_t bytes)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        best = std::min(best, seconds(t0));
    }
    return best;
}

} // namespace BenchSupport
