#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qoIString.h"
#include "qoZIPFile.h"

// The central directory of a zip archive, read without unpacking anything, and
// the test that decides whether an archive may be unpacked at all.
class qoZIPDirectory
{
public:
    struct Entry {
        std::string name; // the stored bytes
        uint64_t size = 0; // unpacked
        bool encrypted = false;
        bool directory = false;
        bool special = false; // a link, device, pipe or socket
    };

    // False when the file is missing, is no zip archive, spans several disks or
    // has a directory that contradicts itself.  The entry count is checked
    // against the limit before the directory is read.
    bool read(const qoString::IString& archivePath, uint32_t maxEntries);

    // True when every entry may be unpacked inside a folder: names relative,
    // without ".." components or control characters, plain files and folders
    // only, nothing encrypted, and within the limits.
    bool isSafeToExtract(const qoZIPFile::Limits& limits) const;

    // The entry of exactly that name, or null.
    const Entry* find(const std::string& name) const;

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
