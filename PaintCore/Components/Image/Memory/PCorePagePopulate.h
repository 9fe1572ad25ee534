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
};
