#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "PSDFile.h"

class qoDataStream;

// A PSD document whose bytes are the data of one TIFF directory entry: the
// image resources (tag 34377) or the layer block (tag 37724).  The PSD parser,
// importer and exporter work on it unchanged.  Bytes pass through a window of
// kWindowSize; numbers are byte-swapped when asked (big-endian resources, the
// file's own order for the layer block).
//
// A read-only filer reads entries whose data libtiff holds in memory; a
// writable one writes into a block of its own, each entry's offset counting
// from the block's start, from which the TIFF writer takes the tags' data.
class qoPhotoshopTiffFiler : public brvk::libPSD::PSDFile
{
public:
    static constexpr std::uint32_t kWindowSize = 0x100000;

    struct DirEntry
    {
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::uint32_t offset = 0;
    };

    // Read only, over count bytes at data (not owned; they must outlive the
    // filer or the next setDirEntry); meta gives the header's fields.
    qoPhotoshopTiffFiler(const DirEntry& entry, const std::uint8_t* data, const brvk::libPSD::PSDFileMeta& meta,
                         bool swapBytes);
    // Writable, into a block of its own that starts empty.
    qoPhotoshopTiffFiler(const DirEntry& entry, bool swapBytes);
    ~qoPhotoshopTiffFiler() override;

    // Read only: another entry over other bytes.
    void setDirEntry(const DirEntry& entry, const std::uint8_t* data, bool swapBytes);
    // Another entry of the same bytes (a range of the current one when
    // reading), positioned at its start.
    void setDirEntry(const DirEntry& entry, bool swapBytes);
    void setDirEntry(const DirEntry& entry) { setDirEntry(entry, m_swapBytes); }
    void getDirEntry(DirEntry& entry) const { entry = m_entry; }

    // Writable: the window into the block at its place; false for a read-only
    // filer.  The entry's count grows to cover the window.
    bool saveData();
    bool flush();
    // Writable: everything written so far.
    const std::vector<std::uint8_t>& block() const { return m_block; }

    bool readPsdHeader() override { return true; }
    bool readColorModeData() override { return true; }
    // Positions are absolute: entry offset plus the place in its data.
    bool seekTo(std::int64_t offset, int whence) override;
    std::int64_t tell() override;
    // Where the entry's data ends.
    std::int64_t length() override;
    bool isEof() override;
    bool isTiff() const override { return true; }
    bool numbersBigEndian() const override { return m_swapBytes; }
    bool readShort(std::uint16_t& value) override;
    bool readShort(std::int16_t& value) override;
    bool readUInt32(std::uint32_t& value) override;
    bool readInt32(std::int32_t& value) override;
    bool readChars(void* buffer, size_t n) override;
    bool readChar(char& value) override;
    bool readChar(std::uint8_t& value) override;
    void memSwap(void* buffer, size_t n) override;
    bool writeShort(std::uint16_t value) override;
    bool writeShort(std::int16_t value) override;
    bool writeUInt32(std::uint32_t value) override;
    bool writeInt32(std::int32_t value) override;
    bool writeChar(char value) override;
    bool writeChar(std::uint8_t value) override;
    bool writeChars(const void* data, size_t n) override;
    int writePascalString(const char*, int) override { return 1; }

private:
    // Offset within the entry's data of the position.
    std::int64_t here() const;
    // Moves the window so that it holds n bytes at the position, the bytes
    // already stored there loaded; false when reading and fewer are there.
    bool hold(std::int64_t n, bool forWriting);
    // Starts the window at within (offset in the entry's data), loaded.
    bool moveWindow(std::int64_t within);
    bool failWrite();

    DirEntry m_entry;
    std::unique_ptr<qoDataStream> m_window;
    std::uint32_t m_windowStart = 0;
    bool m_swapBytes = false;
    bool m_readOnly = true;
    // Read only: the bytes given last and the entry offset they begin at.
    const std::uint8_t* m_data = nullptr;
    std::int64_t m_dataOffset = 0;
    std::int64_t m_dataCount = 0;
    // Writable: the bytes written, entry offsets counting from its start.
    std::vector<std::uint8_t> m_block;
};
