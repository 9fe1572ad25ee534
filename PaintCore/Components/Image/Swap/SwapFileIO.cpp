/*
 * Positioned transfers that start over when a signal interrupts them; a short count or any other
 * error goes straight back to the caller, with errno as the call left it.
 */
#include "SwapFileIO.h"

#include <cerrno>
#include <unistd.h>

ssize_t SwapFileIO::readAt(int fd, void* buffer, std::size_t bytes, std::uint64_t offset)
{
    ssize_t n;
    do {
        n = pread(fd, buffer, bytes, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t SwapFileIO::writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset)
{
    ssize_t n;
    do {
        n = pwrite(fd, buffer, bytes, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

SwapFileIO& SwapFileIO::system()
{
    static SwapFileIO io;
    return io;
}
