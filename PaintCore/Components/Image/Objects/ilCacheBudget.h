#pragma once

#include <cstdint>

// Memory figures for sizing the page cache.  The host reports kilobytes through
// the paint manager's callback table; without a host callback 2048 MB is assumed.

// Total and available physical memory, in megabytes.
std::int64_t PhysicalMemoryTotal();
std::int64_t PhysicalMemoryAvail();

// 8, read by the page cache.
int FSCacheSize();

// The page-cache budget in megabytes (16 ... 1536): physical memory less a
// reserve that leaves room for the rest of the process.  The memory figure is
// asked once and kept (asked again while it is 0 or less).
int MaxVQImageCacheSize();
// The same budget for a given physical memory in megabytes.
int MaxVQImageCacheSizeFor(std::int64_t physicalMegabytes);

// How far the budget may grow while memory is available, in megabytes: the
// same reserve kept back, without the 1536 MB ceiling of the first budget
// (at least 16).
std::int64_t MaxGrownCacheSize();
std::int64_t MaxGrownCacheSizeFor(std::int64_t physicalMegabytes);
