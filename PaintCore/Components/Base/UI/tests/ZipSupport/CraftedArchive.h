#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

// Zip archives written byte by byte, for tests of readers of archives from
// anyone: entries the zip program would never write.
namespace craftedZip {

// One entry of an archive written byte by byte, for entries the zip program
// would never write.
struct CraftedEntry {
    std::string name;
    std::string data;
    uint32_t mode = 0100644;      // Unix mode, regular file
    bool encrypted = false;
    int64_t declaredSize = -1;    // the unpacked size the directory states; -1: the data's
    unsigned host = 3;            // the host that made the entry: 0 MS-DOS, 3 Unix
    bool utf8 = false;            // the flag that says the name is UTF-8
};

inline void put16(std::string& out, uint32_t v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

inline void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Stored (uncompressed) entries.
inline std::string craftArchive(const std::vector<CraftedEntry>& entries)
{
    std::string archive, directory;
    for (const CraftedEntry& e : entries) {
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        const uint32_t size = uint32_t(e.data.size());
        const uint32_t declared = e.declaredSize < 0 ? size : uint32_t(e.declaredSize);
        const uint32_t offset = uint32_t(archive.size());
        const uint32_t flags = (e.encrypted ? 1 : 0) | (e.utf8 ? 0x800 : 0);

        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, flags);
        put16(archive, 0); // stored
        put16(archive, 0);
        put16(archive, 0x21);
        put32(archive, crc);
        put32(archive, size);
        put32(archive, declared);
        put16(archive, uint32_t(e.name.size()));
        put16(archive, 0);
        archive += e.name;
        archive += e.data;

        put32(directory, 0x02014b50);
        put16(directory, e.host << 8 | 30);
        put16(directory, 20);
        put16(directory, flags);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, declared);
        put16(directory, uint32_t(e.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, e.mode << 16);
        put32(directory, offset);
        directory += e.name;
    }
    const uint32_t directoryOffset = uint32_t(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, uint32_t(entries.size()));
    put16(archive, uint32_t(entries.size()));
    put32(archive, uint32_t(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace craftedZip
