#include "qoAtomicOutputFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qoOutputFileIO.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

// The process's umask, read without changing it.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0)
            return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// The "." and the six letters or digits mkstemp puts after a temporary
// name's stem.
constexpr size_t kSuffix = 7;
// "~" and a 64-bit hash in hexadecimal.
constexpr size_t kHash = 17;

// The longest name the file system of the folder takes.
size_t longestName(const std::string& folder)
{
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? size_t(longest) : size_t(NAME_MAX);
}

// FNV-1a: the same name gives the same hash in every run.
unsigned long long hashOf(const std::string& text)
{
    unsigned long long hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// What stands between the leading "." and the suffix in the temporary names
// of the target called name: the name itself where ".<name>.XXXXXX" fits the
// longest name, else as much of the name's start as fits (cut between UTF-8
// characters) and the hash of the whole name, so that targets that begin
// alike keep temporaries of their own.
std::string temporaryStem(const std::string& name, size_t longest)
{
    if (1 + name.size() + kSuffix <= longest)
        return name;
    size_t keep = std::min(name.size(), longest > 1 + kHash + kSuffix ? longest - 1 - kHash - kSuffix : 0);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xc0) == 0x80)
        --keep;
    char hash[kHash + 1];
    std::snprintf(hash, sizeof hash, "~%016llx", hashOf(name));
    return name.substr(0, keep) + hash;
}

// Whether name is a temporary name of this output: "." + stem + "." and the
// six letters or digits mkstemp puts in; of the stem given, or of any.
bool temporaryName(const std::string& name, const std::string* stem)
{
    const size_t length = name.size();
    if (length < 9 || name[0] != '.' || name[length - kSuffix] != '.')
        return false;
    for (size_t i = length - 6; i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return !stem || name.compare(1, length - 1 - kSuffix, *stem) == 0;
}

// The scopes of the tasks saving a target now.
std::mutex sm_scopesLock;
std::vector<qoAtomicOutputFile::TaskScope*> sm_scopes;

// Removes the temporary files of the folder open at fd (closed here) that
// nobody holds locked; with below, in its folders too.
void sweepFolder(int fd, const std::string* stem, bool below)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<std::string> stale, folders;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && temporaryName(name, stem))
            stale.push_back(name);
        else if (S_ISDIR(st.st_mode) && below)
            folders.push_back(name);
    }
    for (const std::string& name : stale) {
        const int file = openat(dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file == -1)
            continue;
        // Held while it is unlinked, so that no save takes it meanwhile.
        if (flock(file, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(dir), name.c_str(), 0);
        close(file);
    }
    for (const std::string& name : folders) {
        const int inner = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner != -1)
            sweepFolder(inner, stem, below);
    }
    closedir(dir);
}

void sweep(const std::string& folder, const std::string* stem, bool below)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd != -1)
        sweepFolder(fd, stem, below);
}

} // namespace

qoAtomicOutputFile::qoAtomicOutputFile(const qoOS::Filename& target) : m_target(qoOS::toUTF8(target.path)) {}

qoAtomicOutputFile::~qoAtomicOutputFile() { discard(); }

bool qoAtomicOutputFile::open()
{
    if (m_descriptor != -1 || m_target.empty())
        return false;
    const size_t slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    const size_t longest = longestName(folder);
    // Nothing could ever be renamed to it.
    if (name.size() > longest) {
        noteError(ENAMETOOLONG);
        return false;
    }
    const std::string stem = temporaryStem(name, longest);
    sweep(folder, &stem, false);
    const std::string start = (slash == std::string::npos ? std::string() : folder) + "." + stem + ".XXXXXX";
    std::string pattern;
    int fd = -1;
    // Locked before use; a name a sweep took away between its making and the
    // lock is made again.  A program started meanwhile (the crash report's)
    // must not inherit the lock, or the file would pass for a running save's
    // as long as that program lives.
    for (int attempt = 0; attempt < 8 && fd == -1; ++attempt) {
        pattern = start;
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd == -1) {
            const int error = errno;
            noteError(error);
            return false;
        }
        struct stat st;
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &st) != 0 || st.st_nlink == 0) {
            close(fd);
            fd = -1;
        }
    }
    if (fd == -1)
        return false;
    m_temporary = pattern;
    m_descriptor = fd;
    m_lock = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    m_io = &qoOutputFileIO::current();
    m_position = m_size = 0;
    // The stream's writes reach the file through the output layer too.
    const cookie_io_functions_t functions = {nullptr, &streamWrite, &streamSeek, &streamClose};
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
    while (done < bytes && m_descriptor != -1) {
        const ssize_t n = m_io->writeAt(m_descriptor, at + done, bytes - done, m_position);
        if (n <= 0)
            break;
        done += std::size_t(n);
        m_position += std::uint64_t(n);
        m_size = std::max(m_size, m_position);
    }
    if (done < bytes)
        m_failed = true;
    return done;
}

bool qoAtomicOutputFile::write(const void* data, std::size_t bytes) { return writeSome(data, bytes) == bytes; }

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
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream) && !m_failed;
    struct stat old;
    const mode_t mode = stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    ok = ok && fchmod(m_descriptor, mode) == 0;
    ok = ok && m_io->sync(m_descriptor) == 0;
    ok = closeFile() && ok;
    // The task's point of no return: a cancel that came first keeps the
    // previous file.
    const TaskScope* within = scope();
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
    m_temporary.clear();
    releaseLock();
    syncFolder(*m_io);
    return true;
}

void qoAtomicOutputFile::syncFolder(qoOutputFileIO& io) const
{
    const size_t slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1)
        return;
    // The new file is whole under whichever name survives a power loss, so a
    // folder that cannot be synced does not undo the commit.
    io.sync(fd);
    close(fd);
}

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
    sweep(folder, nullptr, below);
}

bool qoAtomicOutputFile::copy(const qoOS::Filename& from, const qoOS::Filename& to)
{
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
    return !std::ferror(input.get()) && output.commit();
}
