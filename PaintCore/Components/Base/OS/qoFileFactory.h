#pragma once

#include <memory>

#include "qoFileTransport.h"

namespace qoOS {

class File;

// Makes the transport for one kind of path or URL, or nothing when the text is not
// of its kind.
class FileTransportFactory
{
public:
    virtual ~FileTransportFactory() = default;
    virtual std::unique_ptr<FileTransport> create(qoString::IString const& pathOrURL) = 0;
};

// Local paths and "file:" URLs; it accepts any text.
class LocalFileTransportFactory : public FileTransportFactory
{
public:
    std::unique_ptr<FileTransport> create(qoString::IString const& pathOrURL) override;
};

// The process-wide source of transports: registered factories are asked in order,
// the local one last.
class FileFactory
{
public:
    static FileFactory* getFileFactory();

    virtual ~FileFactory() = default;
    virtual std::unique_ptr<File> createFile(qoString::IString const& pathOrURL) = 0;
    virtual std::unique_ptr<FileTransport> createTransport(qoString::IString const& pathOrURL) = 0;
    // The factory stays the caller's and must outlive its use.
    virtual void addTransportFactory(FileTransportFactory* factory) = 0;
};

} // namespace qoOS
