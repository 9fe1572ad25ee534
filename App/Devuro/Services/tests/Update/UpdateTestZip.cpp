/*
 * Builds a zip archive in memory in one pass over the entries. Each entry's local header, name and
 * data go straight to the output, while its central directory record is gathered in a second
 * string that is appended after the last entry and closed by the end record. Names, data and modes
 * are written as given, with no check.
 */
#include "UpdateTestZip.h"

#include <zlib.h>

namespace {

// Zip numbers are little-endian, so the low byte goes first: through put32, 0x04034b50 becomes the
// bytes 50 4b 03 04, which begin with "PK".
void put16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

} // namespace

std::string makeTestZip(const std::vector<TestZipEntry>& entries)
{
    std::string out, directory;
    for (const TestZipEntry& entry : entries) {
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        // Taken before the header is written, because the directory record must point at the
        // header's first byte.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t size = static_cast<uint32_t>(entry.data.size());
        put32(out, 0x04034b50);
        put16(out, 10);
        put16(out, 0);
        put16(out, 0); // stored
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        put32(out, size);
        // The compressed and the plain size are equal because the data is stored.
        put32(out, size);
        put16(out, static_cast<uint32_t>(entry.name.size()));
        put16(out, 0);
        out += entry.name;
        out += entry.data;

        put32(directory, 0x02014b50);
        put16(directory, 0x031e); // made on Unix
        put16(directory, 10);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, static_cast<uint32_t>(entry.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        // The Unix mode sits in the upper half of the external attributes: 0120777 is 0xa1ff and
        // is written as 0xa1ff0000.
        put32(directory, entry.mode << 16);
        put32(directory, offset);
        directory += entry.name;
    }
    // The end record needs the directory's position, so it is noted before the directory is
    // appended.
    const uint32_t start = static_cast<uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}
