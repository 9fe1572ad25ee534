#pragma once

#include <cstddef>

// Makes fresh page memory resident in one request ahead of its first writes:
// the kernel then fills a run of pages at once instead of one fault per
// 4 KiB page as pixels are first written.  Only a hint: where the kernel
// cannot (an older kernel, another system) nothing is done, and the memory
// is faulted in on first touch as before.
class PCorePagePopulate
{
public:
    // The run a block's memory is made resident in.
    static constexpr std::size_t kWindowBytes = std::size_t(2) << 20;

    // Populates [begin, begin + bytes) for writing; the contents of pages
    // already resident are left as they are.  False when nothing was done.
    static bool populate(void* begin, std::size_t bytes);

    // As populate, but while the calling thread holds the image store's lock
    // (the manager's own, held around page work) it waits for the hold's
    // end: other threads wait on that lock, and the pixels are mostly first
    // written after it, outside.
    static void populateSoon(void* begin, std::size_t bytes);
    // The store's lock marks where a thread's outermost hold begins and
    // where it ends, after the mutex is let go; the end populates what
    // waited.
    static void holdBegins();
    static void holdEnds();
};
