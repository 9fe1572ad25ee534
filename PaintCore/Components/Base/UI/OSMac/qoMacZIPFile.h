#pragma once

#include <set>
#include <string>

#include "qoZIPDirectory.h"
#include "qoZIPFile.h"

// Archives through the system's zip and unzip programs, started without a shell
// with each argument on its own.  unzip writes into a fresh folder inside the
// destination; what it wrote is checked again (its names must be the names
// checked before) and then moved into place.
class qoMacZIPFile : public qoZIPFile
{
public:
    explicit qoMacZIPFile(const qoString::IString& archivePath, std::string zipProgram = "/usr/bin/zip",
                          std::string unzipProgram = "/usr/bin/unzip");

    bool addFile(const qoString::IString& path) override;
    bool extractFilesTo(const qoString::IString& folder) override;
    bool extractFileTo(const qoString::IString& name, const qoString::IString& folder) override;

private:
    // Unpacks the whole archive, or only entry when it is not null.
    bool extract(const qoZIPDirectory::Entry* entry, const qoZIPDirectory& directory,
                 const qoString::IString& folder);

    std::string m_zipProgram;
    std::string m_unzipProgram;
    std::set<std::string> m_addedNames; // as stored: the files' last components
};
