#pragma once

#include <cstdio>
#include <string>

#include "qoFilename.h"

// The output of every writer: a temporary file in the target's folder that
// replaces the target only once every write, the flush and the close have
// succeeded and the data is on disk.  Until then, and after any failure or a
// cancel, the previous file stays byte for byte as it was and the temporary
// file is removed.  The new file takes the old file's permission bits (else
// 0666 less the umask).
class qoAtomicOutputFile
{
public:
    explicit qoAtomicOutputFile(const qoOS::Filename& target);
    // Discards what was written unless commit succeeded.
    ~qoAtomicOutputFile();
    qoAtomicOutputFile(const qoAtomicOutputFile&) = delete;
    qoAtomicOutputFile& operator=(const qoAtomicOutputFile&) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool open();
    // The temporary file as a stream (buffered writers) or as a descriptor
    // (writers that seek, such as libtiff); a writer uses one of the two.
    FILE* stream() const { return m_stream; }
    int descriptor() const { return m_descriptor; }
    // Marks the output failed, so that commit refuses it: for writers whose
    // own checks found an error.
    void fail() { m_failed = true; }
    // Flushes, syncs and closes the temporary file and renames it over the
    // target; false (and the target untouched) on any failure.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    const std::string& temporaryPath() const { return m_temporary; }

private:
    // Closes the stream or descriptor; false when the close reported an error.
    bool closeFile();

    std::string m_target;
    std::string m_temporary;
    FILE* m_stream = nullptr;
    int m_descriptor = -1;
    bool m_failed = false;
};
