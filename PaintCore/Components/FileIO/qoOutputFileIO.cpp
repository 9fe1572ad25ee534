/*
 * Thin wrappers over pwrite, pread and fsync, with one atomic pointer shared by the whole process
 * that decides which layer current() hands out.
 */
#include "qoOutputFileIO.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

// Null stands for the system layer, so nothing has to be installed at start.
std::atomic<qoOutputFileIO*> installed{nullptr};

} // namespace

ssize_t qoOutputFileIO::writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset)
{
    // Only an interrupted call is repeated; a short count goes back to the caller as it is.
    ssize_t n;
    do {
        n = pwrite(fd, buffer, bytes, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t qoOutputFileIO::readAt(int fd, void* buffer, std::size_t bytes, std::uint64_t offset)
{
    ssize_t n;
    do {
        n = pread(fd, buffer, bytes, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

int qoOutputFileIO::sync(int fd) { return fsync(fd); }

qoOutputFileIO& qoOutputFileIO::system()
{
    static qoOutputFileIO io;
    return io;
}

qoOutputFileIO& qoOutputFileIO::current()
{
    qoOutputFileIO* io = installed.load();
    return io ? *io : system();
}

void qoOutputFileIO::install(qoOutputFileIO* io) { installed.store(io); }
