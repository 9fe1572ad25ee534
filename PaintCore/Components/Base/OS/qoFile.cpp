/*
 * Puts the checks that do not depend on the storage in front of a transport and forwards the rest
 * to it. The transport comes from the file factory or is handed over, and it holds the open state,
 * so File keeps none of its own. Failures found here are made by getError(), with texts looked up
 * by code. The free functions at the end take plain names: the existence tests go through
 * File::query(), while fileDelete() calls the system directly.
 */
#include "qoFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "qoFileFactory.h"
#include "qoFileStatus.h"
#include "qoPathText.h"

namespace qoOS {

// The position of a text is its code in File::ErrorCode, for example ErrIsOpen = 9 is "File is
// open". A new code needs its text at the same place; one text too few would leave a null pointer
// at the end of the table.
char const* const File::ErrMsgs[kErrorCount] = {
    "",
    "Not Implemented",
    "File Exists",
    "End Of File",
    "An I/O problem has occurred",
    "No write permission",
    "No read permission",
    "No Overwrite permission",
    "File is not open",
    "File is open",
    "Resource is not a directory",
    "Resource is not a file",
    "The path is too long",
    "The directory is not empty",
    "ErrSyscall",
    "The URL is invalid",
    "Permission Denied",
    "Authentication Failed",
    "File does not exist",
    "Cannot become the parent of a root directory",
};

qoUtil::Error File::getError(int code)
{
    if (code == ErrNone)
        return qoUtil::Error();
    // A code outside the table, such as 20, keeps its number and gets a null format instead of a
    // text.
    if (code < 0 || code >= kErrorCount)
        return qoUtil::Error(code, static_cast<char const*>(nullptr));
    // The texts hold no conversions, so they serve as their own format.
    return qoUtil::Error(code, ErrMsgs[code]);
}

File::File(qoString::IString const& pathOrURL)
    : m_transport(FileFactory::getFileFactory()->createTransport(pathOrURL))
{
}

// Takes ownership. The transport must not be null, since the methods call it unchecked.
File::File(std::unique_ptr<FileTransport> transport) : m_transport(std::move(transport))
{
}

File::~File() = default;

qoUtil::Error File::read(void* buffer, unsigned long size, unsigned long* count)
{
    return m_transport->read(buffer, size, count);
}

qoUtil::Error File::write(void const* buffer, unsigned long size, unsigned long* count)
{
    return m_transport->write(buffer, size, count);
}

qoUtil::Error File::open(int modeBits)
{
    if (m_transport->isOpen())
        return getError(ErrIsOpen);
    return m_transport->open(modeBits);
}

qoUtil::Error File::close()
{
    if (!m_transport->isOpen())
        return getError(ErrNotOpen);
    return m_transport->close();
}

qoUtil::Error File::readDir(qo::vector<qoString::IString>& list, bool fullPaths)
{
    if (!m_transport->isDirectory())
        return getError(ErrNotDirectory);
    // Cleared only after the directory check: on ErrNotDirectory the caller's list keeps its
    // contents.
    list.clear();
    return m_transport->readDir(list, fullPaths);
}

qoUtil::Error File::copyTo(File& destination)
{
    if (m_transport->isOpen())
        return getError(ErrIsOpen);
    return m_transport->copyTo(*destination.m_transport);
}

qoUtil::Error File::deleteSelf(int flags)
{
    if (m_transport->isOpen())
        return getError(ErrIsOpen);
    // isDirectory() follows links, so the link test is what keeps a link to a directory away from
    // the recursive delete.
    if ((flags & DeleteNotRecursive) || m_transport->isLink() || !m_transport->isDirectory())
        return m_transport->deleteSelf();
    return m_transport->recursiveDeleteSelf();
}

qoUtil::Error File::makeDirectory()
{
    if (m_transport->isOpen())
        return getError(ErrIsOpen);
    return m_transport->makeDirectory();
}

qoUtil::Error File::makeDirectoryAll()
{
    if (m_transport->isOpen())
        return getError(ErrIsOpen);
    return m_transport->makeDirectoryAll();
}

qoString::IString File::getFullName() const
{
    return m_transport->getFullName();
}

qoUtil::Error File::query(FileStatus& status, bool withOwner) const
{
    status.reset();
    qoUtil::Error error = m_transport->query(status);
    if (error.code() == ErrNone && withOwner)
        return m_transport->queryOwner(status);
    return error;
}

qoUtil::Error File::query(qoString::IString const& path, FileStatus& status)
{
    std::unique_ptr<FileTransport> transport = FileFactory::getFileFactory()->createTransport(path);
    if (!transport)
        return getError(ErrNotImplemented);
    status.reset();
    return transport->query(status);
}

qoUtil::Error File::query(Filename const& name, FileStatus& status)
{
    return query(name.path, status);
}

bool doesFileExist(Filename const& name)
{
    FileStatus status;
    return File::query(name, status).code() == File::ErrNone && status.m_exists;
}

qoUtil::Error fileDelete(Filename const& name)
{
    // unlink() takes the name as a local path, without a transport, and does not remove
    // directories.
    if (unlink(toUTF8(name.path).c_str()) == 0)
        return qoUtil::Error();
    char const* text = errno ? std::strerror(errno) : nullptr;
    return qoUtil::Error(File::ErrNotImplemented, "%s", text ? text : "unknown error");
}

qoUtil::Error fileDelete(wchar_t const* path)
{
    return fileDelete(Filename(qoString::IString(path)));
}

} // namespace qoOS

bool qoOS_DoesFileExistW(wchar_t const* path)
{
    return qoOS::doesFileExist(qoOS::Filename(qoString::IString(path)));
}

bool qoOS_DoesDirectoryExist(char const* path)
{
    qoOS::FileStatus status;
    // The error can be dropped: a new status has m_directory false until a query sets it.
    qoOS::File::query(qoOS::Filename(qoString::IString(path, qoString::Multibyte, nullptr)), status);
    return status.m_directory;
}
