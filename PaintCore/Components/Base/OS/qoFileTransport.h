#pragma once

#include "qoIOStream.h"
#include "qoIString.h"
#include "qoVector.h"

namespace qoOS {

class FileStatus;

// The file operations of one kind of storage.  qoOS::File forwards to a transport;
// the factory picks the transport from a path or URL.  Every operation reports a
// qoUtil::Error whose code indexes qoOS::File's message table.
class FileTransport : public IOStream
{
public:
    ~FileTransport() override;

    virtual qoUtil::Error open(int modeBits) = 0;
    // Creates and opens a file of a new name; the transport then names that file.
    virtual qoUtil::Error openUnique(int modeBits) = 0;
    virtual qoUtil::Error close() = 0;
    virtual qoUtil::Error makeDirectory() = 0;
    // Creates a directory of a new name; the transport then names it.
    virtual qoUtil::Error makeUniqueDirectory() = 0;
    virtual qoUtil::Error makeDirectoryAll() = 0;
    // Entries in the system's order, "." and ".." included.
    virtual qoUtil::Error readDir(qo::vector<qoString::IString>& list, bool fullPaths) = 0;
    // A directory is copied with its tree, merging into an existing directory.
    virtual qoUtil::Error copyTo(FileTransport& destination);
    virtual qoUtil::Error moveTo(FileTransport& destination);
    // Removes this entry alone: a directory only when empty, a link never followed.
    virtual qoUtil::Error deleteSelf() = 0;
    virtual bool isDirectory() const = 0; // follows links
    virtual bool isOpen() const = 0;
    virtual qoString::IString getFullName() const = 0;
    virtual qoString::IString getDirectoryName() const = 0;
    virtual qoString::IString getBaseName() const = 0;
    virtual wchar_t separator() const = 0;
    virtual qoString::IString getTransportName() const = 0;
    virtual qoUtil::Error query(FileStatus& status) const = 0;
    virtual qoUtil::Error queryOwner(FileStatus& status) const = 0;

    // A symbolic link: tree walks neither follow nor descend it.
    virtual bool isLink() const;
    // Whether both name the same file or directory, whatever the spelling.
    virtual bool isSameFile(FileTransport const& other) const;

    // Copies the entries of this directory into the destination directory.
    qoUtil::Error recreateDirStructure(FileTransport& destination, bool deleteAfterCopy);
    // Deletes the contents of this directory, then the directory, by
    // qoOS::removeTree: through folder descriptors, never following a link.
    virtual qoUtil::Error recursiveDeleteSelf();

protected:
    // Copies the bytes of this file; the source is opened before the destination is
    // touched.
    virtual qoUtil::Error copyFileTo(FileTransport& destination);
    // Recreates this link at the destination.
    virtual qoUtil::Error copyLinkTo(FileTransport& destination);
    // Copy, then delete the source.
    qoUtil::Error genericMoveTo(FileTransport& destination);
};

} // namespace qoOS
