/*
 * Supplies the copying, moving and tree deletion that a transport inherits, built on its own open,
 * read, write and readDir calls. copyTo() sends a file to copyFileTo() and a directory to
 * recreateDirStructure(), which makes new transports for the entries and comes back to copyTo()
 * through File for those that are not links, so a tree is copied by recursion. Both transports
 * must be closed when a copy starts. When several steps fail, the first error is the one reported.
 */
#include "qoFileTransport.h"

#include "qoFile.h"
#include "qoFileFactory.h"
#include "qoPathText.h"
#include "qoRemoveTree.h"

namespace qoOS {

namespace {

const unsigned long kCopyBlock = 4096;

bool isDotEntry(qoString::IString const& name)
{
    const std::wstring n = toWide(name);
    return n == L"." || n == L"..";
}

// "/a" gives "/a/" and "/" stays as it is, so entryPath() can append a name without looking.
qoString::IString withSeparator(FileTransport const& transport)
{
    std::wstring folder = toWide(transport.getFullName());
    if (folder.empty() || folder.back() != transport.separator())
        folder += transport.separator();
    return fromWide(folder);
}

qoString::IString entryPath(qoString::IString const& folder, qoString::IString const& name)
{
    return fromWide(toWide(folder) + toWide(name));
}

} // namespace

FileTransport::~FileTransport() = default;

bool FileTransport::isLink() const
{
    return false;
}

// Compares names as text: two names of one file count as the same only when getFullName() gives
// equal texts for both.
bool FileTransport::isSameFile(FileTransport const& other) const
{
    return getTransportName().compare(other.getTransportName()) == 0 &&
           getFullName().compare(other.getFullName()) == 0;
}

qoUtil::Error FileTransport::copyTo(FileTransport& destination)
{
    if (isOpen() || destination.isOpen())
        return File::getError(File::ErrIsOpen);
    // Another spelling of the same file must not be truncated by its own copy.
    if (isSameFile(destination))
        return File::getError(File::ErrNoOverwrite);
    if (isDirectory()) {
        qoUtil::Error made = destination.makeDirectory();
        // An existing directory is accepted and the copy merges into it. If the thing that exists
        // is a file, recreateDirStructure() answers ErrNotDirectory.
        if (made.code() != File::ErrNone && made.code() != File::ErrFileExists)
            return made;
        return recreateDirStructure(destination, false);
    }
    return copyFileTo(destination);
}

qoUtil::Error FileTransport::copyFileTo(FileTransport& destination)
{
    qoUtil::Error error = open(File::OpenRead | File::OpenBinary);
    if (error.code() != File::ErrNone)
        return error;
    error = destination.open(File::OpenWrite | File::OpenCreate);
    if (error.code() != File::ErrNone) {
        close();
        return File::getError(File::ErrIO);
    }
    char block[kCopyBlock];
    for (;;) {
        unsigned long got = 0;
        qoUtil::Error readError = read(block, kCopyBlock, &got);
        // Bytes are written before the read error is looked at, since the last block may arrive
        // together with ErrEndOfFile. With full reads, 5000 bytes go as 4096 and then 904. Only an
        // error ends the loop, so read() must report the end of the file as one.
        if (got > 0) {
            qoUtil::Error writeError = destination.write(block, got, nullptr);
            if (writeError.code() != File::ErrNone) {
                error = writeError;
                break;
            }
        }
        if (readError.code() != File::ErrNone) {
            if (readError.code() != File::ErrEndOfFile)
                error = readError;
            break;
        }
    }
    qoUtil::Error closed = close();
    if (error.code() == File::ErrNone)
        error = closed;
    // The destination's close counts too, as buffered bytes may reach the storage only then. An
    // earlier error is kept.
    closed = destination.close();
    if (error.code() == File::ErrNone)
        error = closed;
    return error;
}

qoUtil::Error FileTransport::copyLinkTo(FileTransport&)
{
    return File::getError(File::ErrNotImplemented);
}

qoUtil::Error FileTransport::moveTo(FileTransport& destination)
{
    return genericMoveTo(destination);
}

qoUtil::Error FileTransport::genericMoveTo(FileTransport& destination)
{
    if (isOpen())
        return File::getError(File::ErrIsOpen);
    if (isSameFile(destination))
        return File::getError(File::ErrNoOverwrite);
    qoUtil::Error error = copyTo(destination);
    if (error.code() != File::ErrNone)
        return error;
    return deleteSelf();
}

qoUtil::Error FileTransport::recreateDirStructure(FileTransport& destination, bool deleteAfterCopy)
{
    if (!isDirectory() || !destination.isDirectory())
        return File::getError(File::ErrNotDirectory);
    qo::vector<qoString::IString> names;
    qoUtil::Error error = readDir(names, false);
    if (error.code() != File::ErrNone)
        return error;

    FileFactory* factory = FileFactory::getFileFactory();
    const qoString::IString sourceFolder = withSeparator(*this);
    const qoString::IString destinationFolder = withSeparator(destination);
    for (qoString::IString const& name : names) {
        if (isDotEntry(name))
            continue;
        const qoString::IString sourcePath = entryPath(sourceFolder, name);
        std::unique_ptr<FileTransport> source = factory->createTransport(sourcePath);
        std::unique_ptr<FileTransport> target = factory->createTransport(entryPath(destinationFolder, name));
        // A destination inside this tree is not copied into itself again.
        if (source->isSameFile(destination))
            continue;
        qoUtil::Error entryError;
        // Links are tested first, because copyTo() asks isDirectory(), which follows them, and
        // would copy what the link points to.
        if (source->isLink()) {
            entryError = source->copyLinkTo(*target);
        } else {
            File sourceFile(std::move(source));
            File targetFile(std::move(target));
            entryError = sourceFile.copyTo(targetFile);
        }
        if (entryError.code() == File::ErrNone && deleteAfterCopy)
            entryError = File(sourcePath).deleteSelf(File::DeleteNotRecursive);
        // One bad entry does not stop the others: the loop goes on and the first error is
        // returned.
        if (entryError.code() != File::ErrNone && error.code() == File::ErrNone)
            error = entryError;
    }
    return error;
}

qoUtil::Error FileTransport::recursiveDeleteSelf()
{
    // removeTree() answers only yes or no, so any failure becomes ErrIO.
    return removeTree(toUTF8(getFullName())) ? qoUtil::Error() : File::getError(File::ErrIO);
}

} // namespace qoOS
