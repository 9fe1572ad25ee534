#pragma once

#include "qoTiffMessages.h"

struct tiff;

// A libtiff handle open for reading a file, closed when it goes.  libtiff's
// own allocations for one directory are capped, so that a hostile file cannot
// make it reserve unbounded memory.  libtiff's messages about the handle go
// to its own record, the job's.
class qoLayeredTiffInput
{
public:
    static constexpr long kMaxSingleAllocation = 256L << 20;

    explicit qoLayeredTiffInput(const char* path);
    ~qoLayeredTiffInput() { close(); }
    qoLayeredTiffInput(const qoLayeredTiffInput&) = delete;
    qoLayeredTiffInput& operator=(const qoLayeredTiffInput&) = delete;

    // Null when the file could not be opened as a TIFF.
    tiff* get() const { return m_tiff; }
    void close();
    qoTiffMessages& messages() { return m_messages; }

private:
    qoTiffMessages m_messages;
    tiff* m_tiff = nullptr;
};
