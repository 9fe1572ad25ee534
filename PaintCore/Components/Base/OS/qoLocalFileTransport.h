/*
 * Declares the file transport that works on local paths. An object pairs a path with at most one
 * open stdio stream, so reading and writing come between open() or openUnique() and close(), while
 * the other operations work from the path alone. Copying is protected and is reached through the
 * base class.
 */
#pragma once

#include <cstdio>
#include <string>

#include "qoFileTransport.h"

namespace qoOS {

// The transport of the local file system, over buffered standard I/O streams.
class LocalFileTransport : public FileTransport
{
public:
    explicit LocalFileTransport(qoString::IString const& path);
    ~LocalFileTransport() override;

    qoUtil::Error read(void* buffer, unsigned long size, unsigned long* count) override;
    qoUtil::Error write(void const* buffer, unsigned long size, unsigned long* count) override;
    qoUtil::Error open(int modeBits) override;
    qoUtil::Error openUnique(int modeBits) override;
    qoUtil::Error close() override;
    qoUtil::Error makeDirectory() override;
    qoUtil::Error makeUniqueDirectory() override;
    qoUtil::Error makeDirectoryAll() override;
    qoUtil::Error readDir(qo::vector<qoString::IString>& list, bool fullPaths) override;
    qoUtil::Error moveTo(FileTransport& destination) override;
    qoUtil::Error deleteSelf() override;
    qoUtil::Error recursiveDeleteSelf() override;
    bool isDirectory() const override;
    bool isOpen() const override { return m_stream != nullptr; }
    qoString::IString getFullName() const override { return m_path; }
    qoString::IString getDirectoryName() const override;
    qoString::IString getBaseName() const override;
    wchar_t separator() const override { return L'/'; }
    qoString::IString getTransportName() const override;
    qoUtil::Error query(FileStatus& status) const override;
    qoUtil::Error queryOwner(FileStatus& status) const override;
    bool isLink() const override;
    bool isSameFile(FileTransport const& other) const override;

    // The fopen mode string of a set of mode bits.
    static std::string modeString(int modeBits);

protected:
    // Both replace the destination by renaming a finished temporary, and pass a destination of
    // another transport type to the base class.
    qoUtil::Error copyFileTo(FileTransport& destination) override;
    qoUtil::Error copyLinkTo(FileTransport& destination) override;

private:
    void setPath(qoString::IString const& path);

    qoString::IString m_path;
    // Owned by this object and null while closed; the destructor closes it.
    FILE* m_stream;
    // Tells whether m_isDirectory can be believed. Both are mutable so that the const
    // isDirectory() can fill them in.
    mutable bool m_directoryKnown;
    mutable bool m_isDirectory;
};

} // namespace qoOS
