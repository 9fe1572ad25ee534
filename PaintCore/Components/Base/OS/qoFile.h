#pragma once

#include <memory>

#include "qoFileTransport.h"
#include "qoFilename.h"

namespace qoOS {

class FileStatus;

// A handle on a file or directory; every operation goes to its transport.
class File : public IOStream
{
public:
    // Codes of the errors the file layer reports, indexes of ErrMsgs.
    enum ErrorCode {
        ErrNone = 0,
        ErrNotImplemented = 1,
        ErrFileExists = 2,
        ErrEndOfFile = 3,
        ErrIO = 4,
        ErrNoWrite = 5,
        ErrNoRead = 6,
        ErrNoOverwrite = 7,
        ErrNotOpen = 8,
        ErrIsOpen = 9,
        ErrNotDirectory = 10,
        ErrNotFile = 11,
        ErrPathTooLong = 12,
        ErrDirectoryNotEmpty = 13,
        ErrSyscall = 14,
        ErrInvalidURL = 15,
        ErrPermissionDenied = 16,
        ErrAuthenticationFailed = 17,
        ErrDoesNotExist = 18,
        ErrParentOfRoot = 19,
        kErrorCount = 20
    };

    // Mode bits of open().  The stream is binary unless the low two bits are exactly
    // OpenText.
    enum OpenMode {
        OpenText = 1,
        OpenBinary = 2,
        OpenRead = 4,
        OpenWrite = 8,  // creates or truncates
        OpenAppend = 16,
        OpenCreate = 32 // given with OpenWrite by callers; no effect on local files
    };

    // Flag of deleteSelf(): this entry alone, a directory only when empty.
    enum DeleteFlags { DeleteNotRecursive = 64 };

    static char const* const ErrMsgs[kErrorCount];
    static qoUtil::Error getError(int code);

    explicit File(qoString::IString const& pathOrURL);
    explicit File(std::unique_ptr<FileTransport> transport);
    ~File() override;

    qoUtil::Error read(void* buffer, unsigned long size, unsigned long* count) override;
    qoUtil::Error write(void const* buffer, unsigned long size, unsigned long* count) override;
    qoUtil::Error open(int modeBits);
    qoUtil::Error close();
    qoUtil::Error readDir(qo::vector<qoString::IString>& list, bool fullPaths);
    qoUtil::Error copyTo(File& destination);
    // A directory goes with its contents unless the flags hold DeleteNotRecursive; a
    // link is removed without following it.
    qoUtil::Error deleteSelf(int flags);
    qoUtil::Error makeDirectory();
    qoUtil::Error makeDirectoryAll(); // with every missing parent
    qoString::IString getFullName() const;
    // With withOwner the owner and group are filled in too.
    qoUtil::Error query(FileStatus& status, bool withOwner) const;

    static qoUtil::Error query(qoString::IString const& path, FileStatus& status);
    static qoUtil::Error query(Filename const& name, FileStatus& status);

private:
    std::unique_ptr<FileTransport> m_transport;
};

// True when something (a file or a directory) exists at the name.
bool doesFileExist(Filename const& name);

// Unlinks the file; a failure has code 1 and the system's text.
qoUtil::Error fileDelete(Filename const& name);
qoUtil::Error fileDelete(wchar_t const* path);

} // namespace qoOS

extern "C" {
// Plain-named forms for callers that hold raw paths.
bool qoOS_DoesFileExistW(wchar_t const* path);
bool qoOS_DoesDirectoryExist(char const* path); // multibyte path; true for directories only
}
