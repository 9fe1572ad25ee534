/*
 * Gives the test helpers' shared static state its single definition and starting values.
 */
#include "MemTestSupport.h"

std::atomic<bool> TestSource::failing{false};
std::atomic<int> TestSource::allocs{0};
std::atomic<int> TestSource::failedAllocs{0};
std::atomic<int> TestSource::reallocs{0};
std::atomic<int> TestSource::frees{0};
// Counted in KiB, so 8 << 20 is 8 GiB; reset() restores the same value.
uint64_t TestSource::physicalKiB = 8ull << 20;

FakePageCache* FakePageCache::sm_current = nullptr;
