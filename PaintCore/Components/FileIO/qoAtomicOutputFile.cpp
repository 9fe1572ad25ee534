/*
 * Builds the new content in a temporary file beside the target and renames it into place at
 * commit. After open, bytes arrive either through the stdio stream, whose cookie functions lead
 * back to writeSome and seek, or through write, read and seek directly; both routes share one
 * position, size and failure flag. commit turns that flag, or a failed step before the rename,
 * into discard. A mutex-guarded list lets an output find the TaskScope of its target by path text.
 */
#include "qoAtomicOutputFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qoOutputFileIO.h"
#include "qoPathText.h"
#include "qoTemporaryBeside.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

// The scopes of the tasks saving a target now.
std::mutex sm_scopesLock;
// Not owned: a scope enters itself when constructed and leaves when destroyed.
std::vector<qoAtomicOutputFile::TaskScope*> sm_scopes;

} // namespace

qoAtomicOutputFile::qoAtomicOutputFile(const qoOS::Filename& target) : m_target(qoOS::toUTF8(target.path)) {}

qoAtomicOutputFile::~qoAtomicOutputFile() { discard(); }

bool qoAtomicOutputFile::open()
{
    // Refusing a second open keeps the descriptor and temporary name already held from being lost.
    if (m_descriptor != -1 || m_target.empty())
        return false;
    std::string temporary;
    const int fd = qoOS::openTemporaryBeside(m_target, temporary);
    if (fd == -1) {
        noteError(errno);
        return false;
    }
    m_temporary = temporary;
    m_descriptor = fd;
    // The duplicate refers to the same open file, so it outlasts closeFile, which must close
    // m_descriptor before the rename to learn of a close error.
    m_lock = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    m_io = &qoOutputFileIO::current();
    m_position = m_size = 0;
    // The stream's writes reach the file through the output layer too.
    const cookie_io_functions_t functions = {nullptr, &streamWrite, &streamSeek, &streamClose};
    // The cookie is this object's address, which stays valid because the class cannot be copied.
    m_stream = fopencookie(this, "w", functions);
    if (!m_stream) {
        discard();
        return false;
    }
    m_failed = false;
    return true;
}

std::size_t qoAtomicOutputFile::writeSome(const void* data, std::size_t bytes)
{
    const char* at = static_cast<const char*>(data);
    std::size_t done = 0;
    // A short write is continued: of 10 bytes with 4 taken, the next call offers 6 from data + 4,
    // at a position 4 further on.
    while (done < bytes && m_descriptor != -1) {
        const ssize_t n = m_io->writeAt(m_descriptor, at + done, bytes - done, m_position);
        // Zero counts as failure too, else the loop could spin without progress.
        if (n <= 0)
            break;
        done += std::size_t(n);
        m_position += std::uint64_t(n);
        // Rewriting earlier bytes must not shrink the size: with 100 bytes held, 4 written at 10
        // leave position 14 and size 100.
        m_size = std::max(m_size, m_position);
    }
    if (done < bytes)
        m_failed = true;
    return done;
}

bool qoAtomicOutputFile::write(const void* data, std::size_t bytes) { return writeSome(data, bytes) == bytes; }

// May return fewer bytes than asked, and a failed read does not mark the output failed.
std::size_t qoAtomicOutputFile::read(void* data, std::size_t bytes)
{
    if (m_descriptor == -1)
        return 0;
    const ssize_t n = m_io->readAt(m_descriptor, data, bytes, m_position);
    if (n <= 0)
        return 0;
    m_position += std::uint64_t(n);
    return std::size_t(n);
}

std::int64_t qoAtomicOutputFile::seek(std::int64_t offset, int whence)
{
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return -1;
    // With size 100, SEEK_END and -20 give 80, while -120 gives -1. Going past the end is allowed
    // and leaves m_size alone until a write.
    const std::int64_t base = whence == SEEK_CUR   ? std::int64_t(m_position)
                              : whence == SEEK_END ? std::int64_t(m_size)
                                                   : 0;
    const std::int64_t to = base + offset;
    if (to < 0)
        return -1;
    m_position = std::uint64_t(to);
    return to;
}

ssize_t qoAtomicOutputFile::streamWrite(void* cookie, const char* data, std::size_t bytes)
{
    // Fewer bytes than asked tell the stream the write failed.
    return ssize_t(static_cast<qoAtomicOutputFile*>(cookie)->writeSome(data, bytes));
}

int qoAtomicOutputFile::streamSeek(void* cookie, off64_t* offset, int whence)
{
    const std::int64_t to = static_cast<qoAtomicOutputFile*>(cookie)->seek(*offset, whence);
    if (to < 0)
        return -1;
    *offset = to;
    return 0;
}

// The descriptor is the output's to close.
int qoAtomicOutputFile::streamClose(void*) { return 0; }

bool qoAtomicOutputFile::closeFile()
{
    bool ok = true;
    if (m_stream) {
        // The stream goes first: fclose flushes buffered bytes through streamWrite, which still
        // needs m_descriptor.
        ok = std::fclose(m_stream) == 0;
        m_stream = nullptr;
    }
    if (m_descriptor != -1) {
        ok = close(m_descriptor) == 0 && ok;
        m_descriptor = -1;
    }
    return ok;
}

bool qoAtomicOutputFile::commit()
{
    if (m_descriptor == -1 || m_failed) {
        discard();
        return false;
    }
    // The flush itself can run writeSome and set m_failed, so the flag is tested again after it.
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream) && !m_failed;
    struct stat old;
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640.
    const mode_t mode = stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777) : qoOS::newFileMode();
    ok = ok && fchmod(m_descriptor, mode) == 0;
    // Synced before the rename, so that the target's name does not reach a file whose data could
    // still be lost.
    ok = ok && m_io->sync(m_descriptor) == 0;
    // closeFile stands on the left so that it runs even when an earlier step failed.
    ok = closeFile() && ok;
    // The task's point of no return: a cancel that came first keeps the
    // previous file.
    const TaskScope* within = scope();
    // Asked only once all earlier steps succeeded, so a failed save does not pass the task's point
    // of no return.
    ok = ok && (!within || within->m_task.commit());
    if (ok && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        noteError(error);
        ok = false;
    }
    if (!ok) {
        discard();
        return false;
    }
    // The name now belongs to the target; clearing it keeps the destructor's discard from
    // unlinking that path.
    m_temporary.clear();
    releaseLock();
    syncFolder(*m_io);
    return true;
}

void qoAtomicOutputFile::syncFolder(qoOutputFileIO& io) const
{
    const size_t slash = m_target.rfind('/');
    // Keeping the slash makes "/b.png" give "/" and not an empty name; "b.png" gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1)
        return;
    // The new file is whole under whichever name survives a power loss, so a
    // folder that cannot be synced does not undo the commit.
    io.sync(fd);
    close(fd);
}

// May be called repeatedly, since each part is reset once released. The file is unlinked before
// the lock goes, so it is not taken for a stale one in between.
void qoAtomicOutputFile::discard()
{
    closeFile();
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    releaseLock();
}

void qoAtomicOutputFile::releaseLock()
{
    if (m_lock != -1)
        close(m_lock);
    m_lock = -1;
}

// The pointer is used after the mutex is released, so a scope must outlive the work of outputs
// over its target.
qoAtomicOutputFile::TaskScope* qoAtomicOutputFile::scope() const
{
    std::lock_guard<std::mutex> hold(sm_scopesLock);
    for (TaskScope* scope : sm_scopes)
        if (scope->m_target == m_target)
            return scope;
    return nullptr;
}

void qoAtomicOutputFile::noteError(int error) const
{
    if (TaskScope* within = scope())
        within->m_error.store(error);
}

// The target is converted just as the output converts its own, since scope() compares the two
// texts.
qoAtomicOutputFile::TaskScope::TaskScope(const qoOS::Filename& target, qoUtil::AsyncTaskProgress& task)
    : m_target(qoOS::toUTF8(target.path)), m_task(task)
{
    std::lock_guard<std::mutex> hold(sm_scopesLock);
    sm_scopes.push_back(this);
}

qoAtomicOutputFile::TaskScope::~TaskScope()
{
    std::lock_guard<std::mutex> hold(sm_scopesLock);
    sm_scopes.erase(std::find(sm_scopes.begin(), sm_scopes.end(), this));
}

void qoAtomicOutputFile::removeStaleTemporaries(const std::string& folder, bool below)
{
    qoOS::removeStaleTemporaries(folder, below);
}

bool qoAtomicOutputFile::copy(const qoOS::Filename& from, const qoOS::Filename& to)
{
    // Opened before the output, so a source that cannot be read leaves no temporary file behind.
    std::unique_ptr<FILE, int (*)(FILE*)> input(std::fopen(qoOS::toUTF8(from.path).c_str(), "rb"), &std::fclose);
    if (!input)
        return false;
    qoAtomicOutputFile output(to);
    if (!output.open())
        return false;
    char buffer[1 << 16];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, input.get())) > 0) {
        if (!output.write(buffer, read))
            return false;
    }
    // fread returns 0 at the end and on an error alike; ferror tells them apart before a partial
    // copy could be committed.
    return !std::ferror(input.get()) && output.commit();
}
