#pragma once

#include <string>
#include <vector>

// The names of files around the longest a file system takes (255 bytes
// here), where a temporary file named after its target may not fit.
struct LongName
{
    const char* name;
    std::string leaf;
};

// ASCII names ending in extension (four bytes, ".xyz"): a short one, the
// longest whose ".<name>.XXXXXX" fits, one byte more, 250 bytes, the longest;
// and 255 bytes of three-byte characters.
std::vector<LongName> namesUpToTheLongest(const std::string& extension);
