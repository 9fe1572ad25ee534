/*
 * Opens a TIFF through libtiff and can look up a tag in the raw entry table of its current
 * directory. A failed open leaves the handle null, which close() and directoryNames() both test,
 * so close() may run any number of times.
 */
#include "qoLayeredTiffInput.h"

#include <tiffio.h>
#include <unistd.h>

#include <vector>

#include "qoLayeredTiffIO.h"

qoLayeredTiffInput::qoLayeredTiffInput(const char* path)
{
    if (!path)
        return;
    qoLayeredTiffIO::initTiffLib();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    // Installed before the open, so that messages about the opening itself are recorded too.
    m_messages.install(options);
    m_tiff = TIFFOpenExt(path, "r", options);
    TIFFOpenOptionsFree(options);
}

void qoLayeredTiffInput::close()
{
    if (m_tiff)
        TIFFClose(m_tiff);
    m_tiff = nullptr;
}

bool qoLayeredTiffInput::directoryNames(unsigned int tag) const
{
    if (!m_tiff)
        return false;
    const int fd = TIFFFileno(m_tiff);
    const bool big = TIFFIsBigTIFF(m_tiff) != 0;
    const bool bigEndian = TIFFIsBigEndian(m_tiff) != 0;
    // Assembles an integer in the file's byte order: big-endian bytes 01 53 give 0x53 | 0x01 << 8
    // = 339.
    const auto number = [bigEndian](const unsigned char* bytes, int length) {
        uint64_t value = 0;
        for (int i = 0; i < length; ++i)
            value |= uint64_t(bytes[bigEndian ? length - 1 - i : i]) << (8 * i);
        return value;
    };
    const off_t at = off_t(TIFFCurrentDirOffset(m_tiff));
    unsigned char count[8] = {};
    const int countLength = big ? 8 : 2;
    // pread leaves the descriptor's own position alone, so libtiff's reads are not disturbed.
    if (pread(fd, count, size_t(countLength), at) != countLength)
        return false;
    const uint64_t entries = number(count, countLength);
    const size_t entryLength = big ? 20 : 12;
    // No directory holds more entries than there are tags.
    if (entries == 0 || entries > 65535)
        return false;
    std::vector<unsigned char> table(size_t(entries) * entryLength);
    const ssize_t got = pread(fd, table.data(), table.size(), at + countLength);
    // After a short read only whole entries are compared: 30 bytes of 12-byte entries give two.
    for (size_t entry = 0; got > 0 && (entry + 1) * entryLength <= size_t(got); ++entry)
        if (number(&table[entry * entryLength], 2) == tag)
            return true;
    return false;
}
