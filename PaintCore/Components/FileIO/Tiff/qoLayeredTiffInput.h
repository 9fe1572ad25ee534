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
    // Whether the current directory has an entry for tag, read from the
    // file's own bytes: libtiff drops a tag whose value it cannot read whole,
    // and only this tells such damage from a tag that was never written.
    bool directoryNames(unsigned int tag) const;

private:
    qoTiffMessages m_messages;
    tiff* m_tiff = nullptr;
};
