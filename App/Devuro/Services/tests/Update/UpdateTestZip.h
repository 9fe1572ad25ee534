#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Zip archives written byte by byte for the extraction tests, so that an
// archive may hold what no well-behaved tool writes: names with "..",
// absolute names, links.  Entries are stored, not compressed.
struct TestZipEntry
{
    std::string name;
    std::string data;
    // The Unix mode in the entry's external attributes (0100644 a file,
    // 0120777 a link whose data is its target, 040755 a folder).
    uint32_t mode = 0100644;
};

std::string makeTestZip(const std::vector<TestZipEntry>& entries);
