#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// The positioned writes, reads and the sync behind every file the program
// saves (qoAtomicOutputFile).  Tests install a layer of their own to make a
// save fail at a chosen write or fill the disk half-way; failures set errno
// as the system calls do.
class qoOutputFileIO
{
public:
    virtual ~qoOutputFileIO() = default;

    virtual ssize_t writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset);
    virtual ssize_t readAt(int fd, void* buffer, std::size_t bytes, std::uint64_t offset);
    virtual int sync(int fd);

    // The layer over pwrite, pread and fsync.
    static qoOutputFileIO& system();
    // The layer of the outputs opened from now on: system() unless another
    // was installed; installing null puts system() back.  Installed layers
    // must outlive the outputs that use them.
    static qoOutputFileIO& current();
    static void install(qoOutputFileIO* io);
};
