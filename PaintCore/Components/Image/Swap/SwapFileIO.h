#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// The positioned reads and writes behind a swap file.  Tests put a layer of
// their own in its place to make transfers fail or come up short; failures set
// errno as the system calls do.
class SwapFileIO
{
public:
    virtual ~SwapFileIO() = default;

    virtual ssize_t readAt(int fd, void* buffer, std::size_t bytes, std::uint64_t offset);
    virtual ssize_t writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset);

    // The layer over pread and pwrite that every swap file starts with.
    static SwapFileIO& system();
};
