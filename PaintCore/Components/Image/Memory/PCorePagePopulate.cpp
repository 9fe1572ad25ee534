#include "PCorePagePopulate.h"

#include <atomic>

#if defined(__linux__)
#include <cerrno>
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
// Linux 5.14's value, for system headers older than the running kernel.
constexpr int MADV_POPULATE_WRITE = 23;
#endif
#endif

// Cleared once the kernel has refused the request as unknown, so that it is
// not asked again for every window.
std::atomic<bool> sm_available{true};

// The windows waiting for the end of this thread's hold; past the last slot
// a window is populated at once.
struct Waiting
{
    void* begin;
    std::size_t bytes;
};
constexpr int kWaitingSlots = 8;
thread_local bool t_holding = false;
thread_local int t_waiting = 0;
thread_local Waiting t_windows[kWaitingSlots];

} // namespace

void PCorePagePopulate::populateSoon(void* begin, std::size_t bytes)
{
    if (!t_holding || t_waiting == kWaitingSlots) {
        populate(begin, bytes);
        return;
    }
    t_windows[t_waiting++] = Waiting{begin, bytes};
}

void PCorePagePopulate::holdBegins()
{
    t_holding = true;
}

void PCorePagePopulate::holdEnds()
{
    t_holding = false;
    const int waiting = t_waiting;
    t_waiting = 0;
    for (int k = 0; k < waiting; ++k)
        populate(t_windows[k].begin, t_windows[k].bytes);
}

bool PCorePagePopulate::populate(void* begin, std::size_t bytes)
{
#if defined(__linux__)
    if (!begin || bytes == 0 || !sm_available.load(std::memory_order_relaxed))
        return false;
    // madvise wants a start on a system page; the window's first bytes that
    // lie before it belong to a page that is already resident or soon will be.
    constexpr std::size_t kSystemPage = 4096;
    const std::size_t address = reinterpret_cast<std::size_t>(begin);
    const std::size_t start = (address + kSystemPage - 1) & ~(kSystemPage - 1);
    if (start - address >= bytes)
        return false;
    if (madvise(reinterpret_cast<void*>(start), bytes - (start - address), MADV_POPULATE_WRITE) == 0)
        return true;
    if (errno == EINVAL)
        sm_available.store(false, std::memory_order_relaxed);
    return false;
#else
    (void)begin;
    (void)bytes;
    return false;
#endif
}
