#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/types.h>

#include "qoFilename.h"

class qoOutputFileIO;

namespace qoUtil {
class AsyncTaskProgress;
}

// The output of every writer: a temporary file in the target's folder that
// replaces the target only once every write, the flush and the close have
// succeeded and the data is on disk.  Until then, and after any failure or a
// cancel, the previous file stays byte for byte as it was and the temporary
// file is removed.  The new file takes the old file's permission bits (else
// 0666 less the umask).  Every write goes through the output layer
// (qoOutputFileIO) that was current when the file was opened; a write that
// fails marks the output failed, so that commit refuses it even where a
// writer missed the error.  The temporary file is one of qoTemporaryBeside's
// (".<name>.XXXXXX", or for a name too long for that ".<start of
// name>~<hash of name>.XXXXXX") and stays locked while its output lives, so
// that one a killed save left is told from one a running save holds: opening
// an output removes the stale ones of its target.  Neither the file nor its
// lock passes to programs the process starts.
class qoAtomicOutputFile
{
public:
    class TaskScope;

    explicit qoAtomicOutputFile(const qoOS::Filename& target);
    // Discards what was written unless commit succeeded.
    ~qoAtomicOutputFile();
    qoAtomicOutputFile(const qoAtomicOutputFile&) = delete;
    qoAtomicOutputFile& operator=(const qoAtomicOutputFile&) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool open();
    // The temporary file as a stream, for buffered writers; it seeks too.
    FILE* stream() const { return m_stream; }
    // Unbuffered access at the output's own position, for writers that seek
    // and read back (libtiff's client procedures).  A writer uses either
    // these or the stream, never both.
    bool write(const void* data, std::size_t bytes);
    // The bytes read, 0 at the end or on a failure.
    std::size_t read(void* data, std::size_t bytes);
    // The new position, or -1 (the position unchanged) for one before the start.
    std::int64_t seek(std::int64_t offset, int whence);
    // The bytes the temporary file holds.
    std::uint64_t size() const { return m_size; }
    // Marks the output failed, so that commit refuses it: for writers whose
    // own checks found an error.
    void fail() { m_failed = true; }
    // Whether a write failed or a writer said so.
    bool failed() const { return m_failed; }
    // Flushes, syncs and closes the temporary file, renames it over the
    // target and syncs the folder, so that the new name survives a power
    // loss; false (and the target untouched) on any failure, and when the
    // task of a scope over the target was cancelled before the rename.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    const std::string& temporaryPath() const { return m_temporary; }

    // Removes the temporary files of this naming in folder (UTF-8) and, with
    // below, in the folders under it, that no output holds: what killed saves
    // left.  Links are not followed.
    static void removeStaleTemporaries(const std::string& folder, bool below);

    // Copies the file at from over the file at to through an output of its
    // own, so that to changes only once the copy is whole.
    static bool copy(const qoOS::Filename& from, const qoOS::Filename& to);

private:
    // The scope over the target, if any, and what it is told.
    TaskScope* scope() const;
    void noteError(int error) const;

    // Writes at the position and moves it on; the bytes written, fewer than
    // asked (and the output failed) when a write fails.
    std::size_t writeSome(const void* data, std::size_t bytes);
    // Closes the stream and the descriptor; false when a close reported an error.
    bool closeFile();
    void releaseLock();
    // Makes the rename durable, through the output layer.
    void syncFolder(qoOutputFileIO& io) const;

    static ssize_t streamWrite(void* cookie, const char* data, std::size_t bytes);
    static int streamSeek(void* cookie, off64_t* offset, int whence);
    static int streamClose(void* cookie);

    std::string m_target;
    std::string m_temporary;
    qoOutputFileIO* m_io = nullptr;
    FILE* m_stream = nullptr;
    int m_descriptor = -1;
    // The same open file, holding its lock until the rename or the removal.
    int m_lock = -1;
    std::uint64_t m_position = 0;
    std::uint64_t m_size = 0;
    bool m_failed = false;
};

// Ties the outputs over one target to the task that saves it, while it lives:
// their commit is the task's point of no return (AsyncTaskProgress::commit),
// taken just before the rename, so that a cancel before it keeps the previous
// file and one after it is refused; a task reported cancelled changed
// nothing.  It keeps the system's error (errno) of an output over the target
// that could not be made or renamed into place, so that the task can tell
// what refused the name.  For the save of one file; one scope per target.
class qoAtomicOutputFile::TaskScope
{
public:
    TaskScope(const qoOS::Filename& target, qoUtil::AsyncTaskProgress& task);
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    // 0 while none failed.
    int error() const { return m_error.load(); }

private:
    friend class qoAtomicOutputFile;

    std::string m_target;
    qoUtil::AsyncTaskProgress& m_task;
    std::atomic<int> m_error{0};
};
