/*
 * Carries out file and directory operations for one path through POSIX calls, turning the path
 * into UTF-8 bytes when a call needs it. Streaming uses a single stdio stream: open() or
 * openUnique() sets it, read() and write() need it, and close() drops it. Copies work on
 * descriptors and symlinks instead, building the result under a temporary name beside the
 * destination and renaming it into place, so that a failure leaves the destination as it was.
 * moveTo() tries rename() first and otherwise hands over to the base class. isDirectory() caches
 * its answer, so code that changes the path or the entry has to reset or refresh that cache.
 */
#include "qoLocalFileTransport.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qoFile.h"
#include "qoFileFactory.h"
#include "qoFileStatus.h"
#include "qoFilename.h"
#include "qoPathText.h"
#include "qoTempFiles.h"
#include "qoTemporaryBeside.h"

namespace qoOS {

namespace {

// Only a missing entry and an existing one keep codes of their own; other causes, such as EACCES,
// come out as ErrIO.
qoUtil::Error openError(int error)
{
    if (error == ENOENT)
        return File::getError(File::ErrDoesNotExist);
    if (error == EEXIST)
        return File::getError(File::ErrFileExists);
    return File::getError(File::ErrIO);
}

// The system's message goes in as an argument of "%s", so a percent sign in it cannot be read as a
// format.
qoUtil::Error systemError(int error)
{
    char const* text = error ? std::strerror(error) : nullptr;
    return qoUtil::Error(File::ErrIO, "%s", text ? text : "unknown error");
}

// Letters from 'a' up to 'a' + range - 1, from the kernel's random source.
std::string randomLetters(int count, int range)
{
    unsigned char bytes[32];
    ssize_t got = getrandom(bytes, sizeof(bytes), 0);
    std::string letters;
    for (int i = 0; i < count; ++i) {
        // When getrandom() fails, got is -1 and each letter comes from rand(). The test also keeps
        // the index inside the 32 bytes if count is larger. With range 26, a byte of 200 gives 200
        // % 26 = 18, the letter 's'.
        const unsigned value = i < got ? bytes[i] : static_cast<unsigned>(rand());
        letters += static_cast<char>('a' + value % range);
    }
    return letters;
}

// Without trailing separators, so that a link named with one is still the link.
std::string linkPath(qoString::IString const& path)
{
    // "/a/link//" becomes "/a/link"; with the slash left on, lstat() and readlink() would go
    // through the link to its target. The size test keeps the root "/" whole.
    std::string p = toUTF8(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// A link to text beside the target, under a temporary name of the target
// that no entry has yet; false with errno when none can be made.
bool linkBeside(std::string const& target, std::string const& text, std::string& made)
{
    // symlink() fails with EEXIST instead of replacing an entry, so testing a name and taking it
    // are one step, and only that error is worth another name. On success the caller has to rename
    // or unlink the entry named by made.
    const std::string start = temporaryStart(target);
    if (start.empty()) {
        errno = ENAMETOOLONG;
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = start + randomLetters(6, 26);
        if (symlink(text.c_str(), made.c_str()) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The error of a temporary beside a target that could not be made.
qoUtil::Error besideError(int error)
{
    return File::getError(error == ENAMETOOLONG ? File::ErrPathTooLong : File::ErrIO);
}

bool writeAll(int fd, char const* bytes, size_t size)
{
    while (size > 0) {
        // write() may take fewer bytes than asked: if 40000 of 65536 go out, the next pass starts
        // at offset 40000 with 25536 left. An EINTR failure wrote nothing, so the same range is
        // tried again.
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Copies every byte of in to out; false on a read or write failure.
bool copyBytes(int in, int out)
{
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(in, block, sizeof(block));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!writeAll(out, block, static_cast<size_t>(got)))
            return false;
    }
}

} // namespace

LocalFileTransport::LocalFileTransport(qoString::IString const& path)
    : m_path(path), m_stream(nullptr), m_directoryKnown(false), m_isDirectory(false)
{
}

LocalFileTransport::~LocalFileTransport()
{
    close();
}

void LocalFileTransport::setPath(qoString::IString const& path)
{
    // The cached directory answer belongs to the old path and goes with it. An open stream is left
    // alone, which lets openUnique() set the path after opening.
    m_path = path;
    m_directoryKnown = false;
}

std::string LocalFileTransport::modeString(int modeBits)
{
    std::string mode;
    // Append wins over the read and write bits, and "a+" also permits reading.
    if (modeBits & File::OpenAppend) {
        mode = "a+";
    } else {
        if (modeBits & File::OpenRead)
            mode = "r";
        if (modeBits & File::OpenWrite)
            mode += "w";
    }
    if ((modeBits & 3) != File::OpenText)
        mode += "b";
    return mode;
}

qoUtil::Error LocalFileTransport::open(int modeBits)
{
    // An earlier stream is closed first, so that reopening does not leak it. If fopen() fails,
    // m_stream is null and read() and write() answer ErrIO.
    close();
    m_stream = std::fopen(toUTF8(m_path).c_str(), modeString(modeBits).c_str());
    if (!m_stream)
        return openError(errno);
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::openUnique(int modeBits)
{
    // m_path serves as a pattern here: "/work/pic.png" leads to "/work/picXXXXXX.png", with the
    // X's replaced by mkstemps(). A path without a directory part goes to the temporary directory.
    // On success m_path names the file that was really created.
    close();
    const Filename name(m_path);
    qoString::IString folder = name.dirname();
    if (folder.isEmpty())
        folder = getTempDirectory().path;
    const std::wstring base = toWide(name.basename());
    std::string stem;
    std::string suffix;
    // These names leave nothing to build on, so the default prefix and the process id form the
    // stem.
    if (base.empty() || base == L"." || base == L"..") {
        stem = toUTF8(kDefaultTmpPrefix) + std::to_string(getpid());
    } else {
        stem = toUTF8(name.baseTrunk());
        if (!name.baseSuffix().isEmpty())
            suffix = "." + toUTF8(name.baseSuffix());
    }
    // The file is created under its unique name at once, so no other process can
    // slip in between choosing the name and opening it.
    std::string created;
    int fd = -1;
    for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        // The template is built anew on each attempt, because mkstemps() writes the chosen letters
        // into it. It also needs the length of the suffix, 4 for ".png", to find the X's in front
        // of it.
        created = toUTF8(Filename(folder, fromUTF8(stem.c_str())).path) + "XXXXXX" + suffix;
        fd = mkstemps(&created[0], static_cast<int>(suffix.size()));
        if (fd < 0 && errno != EEXIST)
            break;
        stem = randomLetters(5, 26);
    }
    if (fd < 0)
        return openError(errno);
    m_stream = fdopen(fd, modeString(modeBits).c_str());
    if (!m_stream) {
        // Without a stream the descriptor is still ours, so it is closed and the new file removed.
        // errno is saved first, since both calls may overwrite it.
        const int error = errno;
        ::close(fd);
        unlink(created.c_str());
        return openError(error);
    }
    setPath(fromUTF8(created.c_str()));
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::read(void* buffer, unsigned long size, unsigned long* count)
{
    // Reaching the end is reported even when bytes were delivered: asking a 40-byte file for 100
    // sets count to 40 and returns ErrEndOfFile. Callers therefore have to use count before they
    // act on the error. With no open stream, count is not touched.
    if (!m_stream)
        return File::getError(File::ErrIO);
    const size_t got = std::fread(buffer, 1, size, m_stream);
    if (count)
        *count = got;
    if (std::feof(m_stream))
        return File::getError(File::ErrEndOfFile);
    if (got < size)
        return File::getError(File::ErrIO);
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::write(void const* buffer, unsigned long size, unsigned long* count)
{
    if (!m_stream)
        return File::getError(File::ErrIO);
    // Success means that the stream took the bytes; they may stay in its buffer until it is
    // flushed or closed.
    const size_t done = std::fwrite(buffer, 1, size, m_stream);
    if (count)
        *count = done;
    if (done < size)
        return File::getError(File::ErrIO);
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::close()
{
    // Clearing the pointer makes a second call harmless, which open(), openUnique() and the
    // destructor rely on. Inside this class a bare close() means this method, so descriptors are
    // closed with ::close().
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::makeDirectory()
{
    // The umask still reduces mode 0777. The parent has to exist, and an entry of any kind under
    // this name gives ErrFileExists.
    if (mkdir(toUTF8(m_path).c_str(), 0777) != 0)
        return errno == EEXIST ? File::getError(File::ErrFileExists) : File::getError(File::ErrIO);
    m_directoryKnown = true;
    m_isDirectory = true;
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::makeUniqueDirectory()
{
    // Only the directory part of m_path counts; its last component is replaced by ten random
    // letters. The folder is worked out before the loop because each attempt overwrites m_path,
    // which after a failure holds the last name tried.
    qoString::IString folder = Filename(m_path).dirname();
    if (folder.isEmpty())
        folder = getTempDirectory().path;
    int error = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Letters a to y: the long-standing alphabet of these names.
        setPath(Filename(folder, fromUTF8(randomLetters(10, 25).c_str())).path);
        if (mkdir(toUTF8(m_path).c_str(), 0777) == 0) {
            m_directoryKnown = true;
            m_isDirectory = true;
            return qoUtil::Error();
        }
        error = errno;
    }
    return error == EEXIST ? File::getError(File::ErrFileExists) : File::getError(File::ErrIO);
}

qoUtil::Error LocalFileTransport::makeDirectoryAll()
{
    if (isDirectory())
        return qoUtil::Error();
    // For "/a/b/c" the calls go up through "/a/b" to "/a", then the missing directories are made
    // on the way back. The trailing slash has to go: with "/a/b/" the parent would come out as
    // "/a/b" itself, and the final mkdir() would then find it already there.
    const std::string path = linkPath(m_path);
    const size_t slash = path.rfind('/');
    // A single relative name, or an entry directly under the root, has no parent to make.
    if (slash == std::string::npos || slash == 0)
        return makeDirectory();
    LocalFileTransport parent(fromUTF8(path.substr(0, slash).c_str()));
    qoUtil::Error error = parent.makeDirectoryAll();
    if (error.code() != File::ErrNone)
        return error;
    return makeDirectory();
}

qoUtil::Error LocalFileTransport::readDir(qo::vector<qoString::IString>& list, bool fullPaths)
{
    list.clear();
    // The slash lets a full path be formed by plain appending: "/a" and "x" give "/a/x". The
    // entries "." and ".." are listed too when readdir() returns them, so a caller that descends
    // has to skip them.
    std::wstring folder = toWide(getFullName());
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    DIR* dir = opendir(toUTF8(fromWide(folder)).c_str());
    if (!dir)
        return qoUtil::Error(); // an unreadable folder lists as empty
    while (dirent* entry = readdir(dir)) {
        const qoString::IString name = fromUTF8(entry->d_name);
        list.append(fullPaths ? fromWide(folder + toWide(name)) : name);
    }
    closedir(dir);
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::copyFileTo(FileTransport& destination)
{
    LocalFileTransport* target = dynamic_cast<LocalFileTransport*>(&destination);
    if (!target)
        return FileTransport::copyFileTo(destination);

    // The source is opened and checked first: a source that cannot be read leaves
    // the destination as it was.  Non-blocking, so that a pipe does not hang us.
    const int in = ::open(toUTF8(m_path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return openError(errno);
    // The check uses the open descriptor and not the path, so it concerns the very file whose
    // bytes are read below, even if the name is given to another entry meanwhile.
    struct stat source;
    if (fstat(in, &source) != 0 || !S_ISREG(source.st_mode)) {
        ::close(in);
        return File::getError(File::ErrNotFile);
    }
    fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);

    const std::string targetPath = linkPath(target->m_path);
    struct stat existing;
    const bool existed = ::stat(targetPath.c_str(), &existing) == 0;
    // Replacing by rename needs only the folder's permission; a destination that
    // could not be written in place is not replaced either.
    if (existed && (S_ISDIR(existing.st_mode) || access(targetPath.c_str(), W_OK) != 0)) {
        ::close(in);
        return File::getError(File::ErrIO);
    }

    // The bytes go to a new file beside the destination, which replaces the
    // destination only once it is complete.  Its lock holds until the rename,
    // past the close that reports the last write's errors, so that no other
    // copy or save of the destination takes it for a killed one's.
    std::string temporary;
    const int out = openTemporaryBeside(targetPath, temporary);
    if (out < 0) {
        // Kept before ::close(), which may change errno; besideError() needs the value to tell a
        // name that is too long from other failures.
        const int error = errno;
        ::close(in);
        return besideError(error);
    }
    // The duplicate shares the open file description of out, so closing out does not end it. If
    // duplication fails the copy still goes on, and the final close is skipped.
    const int lock = fcntl(out, F_DUPFD_CLOEXEC, 0);
    bool ok = copyBytes(in, out);
    ::close(in);
    // A replaced file passes on its permission bits: a st_mode of 0100644 masked with 07777 gives
    // 0644. A new one gets newFileMode().
    ok = ok && fchmod(out, existed ? existing.st_mode & 07777 : newFileMode()) == 0;
    // fsync() and ::close() stand to the left of && so that they run even after a failure;
    // otherwise the descriptor would leak. rename() stands to the right, because the new name may
    // only be given to complete, flushed data.
    ok = fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ok = ok && rename(temporary.c_str(), targetPath.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    if (lock >= 0)
        ::close(lock);
    if (!ok)
        return File::getError(File::ErrIO);
    target->m_directoryKnown = false;
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::copyLinkTo(FileTransport& destination)
{
    LocalFileTransport* target = dynamic_cast<LocalFileTransport*>(&destination);
    if (!target)
        return FileTransport::copyLinkTo(destination);
    // The text of the link is copied, not the file it points to, so a relative link is resolved
    // from its new folder.
    const std::string sourcePath = linkPath(m_path);
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = readlink(sourcePath.c_str(), &text[0], text.size());
        if (length < 0)
            return systemError(errno);
        // readlink() cuts a long text without an error, so only a length below the buffer size
        // proves that it is whole. A text of 256 bytes fills the first buffer; the second, of 512,
        // shows it was complete.
        if (static_cast<size_t>(length) < text.size()) {
            text.resize(static_cast<size_t>(length));
            break;
        }
        text.resize(text.size() * 2);
    }
    const std::string targetPath = linkPath(target->m_path);
    std::string temporary;
    if (!linkBeside(targetPath, text, temporary))
        return besideError(errno);
    // rename() swaps the finished link in as one step. It fails when the destination is a
    // directory, and the temporary link is then removed.
    if (rename(temporary.c_str(), targetPath.c_str()) != 0) {
        unlink(temporary.c_str());
        return File::getError(File::ErrIO);
    }
    target->m_directoryKnown = false;
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::moveTo(FileTransport& destination)
{
    FileStatus source;
    FileStatus target;
    qoUtil::Error error = query(source);
    if (error.code() != File::ErrNone)
        return error;
    destination.query(target);
    if (!source.m_exists)
        return File::getError(File::ErrDoesNotExist);
    // Renaming onto a link to the source, or onto another spelling of it, would at
    // best do nothing and at worst put the file under the link's name.
    if (isSameFile(destination))
        return File::getError(File::ErrNoOverwrite);
    if (getTransportName().compare(destination.getTransportName()) == 0) {
        // rename() cannot put a directory in place of a file or the reverse.
        if (source.m_directory != target.m_directory && target.m_exists)
            return genericMoveTo(destination);
        // A failed rename is not final: between two file systems, for example, it cannot work, and
        // the generic move below takes over.
        if (rename(toUTF8(m_path).c_str(), toUTF8(destination.getFullName()).c_str()) == 0) {
            m_directoryKnown = false;
            if (LocalFileTransport* local = dynamic_cast<LocalFileTransport*>(&destination))
                local->m_directoryKnown = false;
            return qoUtil::Error();
        }
    }
    return genericMoveTo(destination);
}

qoUtil::Error LocalFileTransport::deleteSelf()
{
    const std::string path = linkPath(m_path);
    struct stat entry;
    // lstat() does not follow links, so a link to a directory is unlinked as a link and the
    // directory stays.
    if (lstat(path.c_str(), &entry) != 0)
        return File::getError(File::ErrIO);
    m_directoryKnown = false;
    if (S_ISDIR(entry.st_mode)) {
        if (rmdir(path.c_str()) == 0)
            return qoUtil::Error();
        // POSIX lets rmdir() report a directory that still has entries with either of these codes.
        return errno == EEXIST || errno == ENOTEMPTY ? File::getError(File::ErrDirectoryNotEmpty)
                                                     : File::getError(File::ErrIO);
    }
    if (unlink(path.c_str()) != 0)
        return File::getError(File::ErrIO);
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::recursiveDeleteSelf()
{
    m_directoryKnown = false;
    return FileTransport::recursiveDeleteSelf();
}

bool LocalFileTransport::isDirectory() const
{
    if (m_directoryKnown)
        return m_isDirectory;
    // Only an answer from a successful stat() is cached; a missing entry is looked up again next
    // time, so its later creation is noticed. stat() follows links, so a link to a directory
    // counts as one.
    std::string path = toUTF8(m_path);
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat entry;
    if (::stat(path.c_str(), &entry) != 0)
        return false;
    m_directoryKnown = true;
    m_isDirectory = S_ISDIR(entry.st_mode);
    return m_isDirectory;
}

bool LocalFileTransport::isLink() const
{
    struct stat entry;
    // A link whose target is missing still counts, since lstat() looks at the link itself.
    return lstat(linkPath(m_path).c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

bool LocalFileTransport::isSameFile(FileTransport const& other) const
{
    // The same text names the same entry even before it exists.
    if (FileTransport::isSameFile(other))
        return true;
    LocalFileTransport const* local = dynamic_cast<LocalFileTransport const*>(&other);
    if (!local)
        return false;
    struct stat mine;
    struct stat theirs;
    // Inode numbers are unique only within one device, so both have to match. Because stat()
    // follows links, a link and its target are the same file here, as are two hard links.
    return ::stat(toUTF8(m_path).c_str(), &mine) == 0 && ::stat(toUTF8(local->m_path).c_str(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

qoString::IString LocalFileTransport::getDirectoryName() const
{
    const std::wstring path = toWide(m_path);
    const size_t slash = path.rfind(L'/');
    // The slash is kept: "/a/b.png" gives "/a/", and getBaseName() gives "b.png".
    return slash == std::wstring::npos ? qoString::IString() : fromWide(path.substr(0, slash + 1));
}

qoString::IString LocalFileTransport::getBaseName() const
{
    const std::wstring path = toWide(m_path);
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? qoString::IString() : fromWide(path.substr(slash + 1));
}

qoString::IString LocalFileTransport::getTransportName() const
{
    // moveTo() compares these names to decide whether a plain rename() may be tried.
    return qoString::IString(L"LocalFileTransport");
}

qoUtil::Error LocalFileTransport::query(FileStatus& status) const
{
    const std::string path = toUTF8(m_path);
    struct stat entry;
    // A missing entry is no error and leaves status as it was passed in, so callers should hand
    // over a fresh object and read m_exists.
    if (::stat(path.c_str(), &entry) != 0)
        return errno == ENOENT ? qoUtil::Error() : systemError(errno);
    // Both kinds are set before setExists(), which is computed from them.
    status.setIsDirectory(S_ISDIR(entry.st_mode));
    status.setIsFile(S_ISREG(entry.st_mode));
    // Devices, pipes and sockets count as not existing.
    status.setExists(status.m_directory || status.m_file);
    status.setSize(static_cast<int64_t>(entry.st_size));
    status.setLastModification(static_cast<long>(entry.st_mtime));
    status.setCreationDate(static_cast<long>(entry.st_ctime));
    status.setIsRemote(false);
    if (status.m_exists) {
        status.setIsReadable(access(path.c_str(), R_OK) == 0);
        status.setIsWritable(access(path.c_str(), W_OK) == 0);
    }
    return qoUtil::Error();
}

qoUtil::Error LocalFileTransport::queryOwner(FileStatus& status) const
{
    status.setOwner(qoString::CString("Unknown"));
    status.setGroup(qoString::CString("Unknown"));
    return qoUtil::Error();
}

std::unique_ptr<FileTransport> LocalFileTransportFactory::create(qoString::IString const& pathOrURL)
{
    const std::wstring text = toWide(pathOrURL);
    const size_t colon = text.find(L':');
    // The whole text before the first colon has to be "file", in lower case; a name such as
    // "notes:1.txt" is taken as a plain path.
    if (colon == std::wstring::npos || text.compare(0, colon, L"file") != 0)
        return std::make_unique<LocalFileTransport>(pathOrURL);
    // "file:///x" and "file:x" both name /x.
    const size_t start = text.find_first_not_of(L'/', colon + 1);
    const std::wstring path = L"/" + (start == std::wstring::npos ? std::wstring() : text.substr(start));
    return std::make_unique<LocalFileTransport>(fromWide(path));
}

} // namespace qoOS
