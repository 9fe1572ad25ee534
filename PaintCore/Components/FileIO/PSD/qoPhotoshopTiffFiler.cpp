/*
 * Presents a stretch of bytes in memory as a seekable file for the PSD parser, through one
 * buffered window. A position is the sum of three numbers: the entry's offset, the window's start
 * within the entry and the place inside the window. Reads and writes first call hold(), which has
 * moveWindow() slide the window when a request does not fit; a writable window is saved into the
 * block before it moves. The bytes written last therefore stay in the window until flush(),
 * saveData() or a change of entry, and block() is complete only after one of these.
 */
#include "qoPhotoshopTiffFiler.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "qoDataStream.h"

using namespace brvk::libPSD;

qoPhotoshopTiffFiler::qoPhotoshopTiffFiler(const DirEntry& entry, const std::uint8_t* data, const PSDFileMeta& meta,
                                           bool swapBytes)
    : PSDFile(nullptr, false)
{
    m_meta = meta;
    setDirEntry(entry, data, swapBytes);
}

qoPhotoshopTiffFiler::qoPhotoshopTiffFiler(const DirEntry& entry, bool swapBytes)
    : PSDFile(nullptr, false), m_readOnly(false)
{
    m_entry = entry;
    // The caller's count is dropped because the block is still empty; saveData() raises it as
    // bytes arrive.
    m_entry.count = 0;
    m_swapBytes = swapBytes;
    m_window.reset(new qoDataStream(kWindowSize, swapBytes, true));
}

qoPhotoshopTiffFiler::~qoPhotoshopTiffFiler() = default;

void qoPhotoshopTiffFiler::setDirEntry(const DirEntry& entry, const std::uint8_t* data, bool swapBytes)
{
    m_entry = entry;
    m_data = data;
    // Ties data[0] to the absolute position entry.offset: with an offset of 200, position 260 is
    // data[60]. Later ranges are placed against this value, so it must change together with
    // m_data.
    m_dataOffset = entry.offset;
    // Null data gives a count of zero, so a read of one or more bytes fails before the pointer is
    // used.
    m_dataCount = data ? entry.count : 0;
    m_entry.count = m_dataCount;
    m_swapBytes = swapBytes;
    m_window.reset(new qoDataStream(kWindowSize, swapBytes, true));
    m_windowStart = 0;
    moveWindow(0);
}

// Writable bytes must be flushed before m_entry is replaced, since saveData() places the window by
// the current entry's offset.
void qoPhotoshopTiffFiler::setDirEntry(const DirEntry& entry, bool swapBytes)
{
    if (!m_readOnly)
        flush();
    m_entry = entry;
    if (m_readOnly) {
        // A range of the bytes given last: what lies outside them is not there.
        const std::int64_t start = std::int64_t(entry.offset) - m_dataOffset;
        // With 1000 bytes given at offset 0, a range at offset 200 asking for 900 is cut to 800.
        // One that starts before the bytes gets a count of zero.
        const std::int64_t inside = start < 0 ? 0 : std::max<std::int64_t>(0, m_dataCount - start);
        m_entry.count = std::uint32_t(std::min<std::int64_t>(entry.count, inside));
    }
    // The byte order is handed to the window when it is constructed, so a change of order takes a
    // new window.
    if (swapBytes != m_swapBytes || !m_window)
        m_window.reset(new qoDataStream(kWindowSize, swapBytes, true));
    m_swapBytes = swapBytes;
    // Emptied first, or moveWindow() would save the previous entry's bytes at the new entry's
    // offset.
    m_window->reset(0, 0);
    m_windowStart = 0;
    moveWindow(0);
}

std::int64_t qoPhotoshopTiffFiler::here() const { return std::int64_t(m_windowStart) + m_window->getPos(); }

// Returns false so that callers can fail in one statement. Nothing in this class sets
// m_writeFailed back, so one failed write marks the whole filer.
bool qoPhotoshopTiffFiler::failWrite()
{
    m_writeFailed = true;
    return false;
}

bool qoPhotoshopTiffFiler::saveData()
{
    if (m_readOnly)
        return false;
    const std::int64_t at = std::int64_t(m_entry.offset) + m_windowStart;
    const std::int64_t end = at + m_window->getLength();
    // Entries are addressed by 32-bit offsets.
    if (end > 0xffffffffLL)
        return failWrite();
    // Growth fills with zeros, so a gap left by seeking past the end reads as zero. Running out of
    // memory becomes a failed write instead of an exception leaving the parser's calls.
    try {
        if (std::int64_t(m_block.size()) < end)
            m_block.resize(size_t(end), 0);
    } catch (const std::bad_alloc&) {
        return failWrite();
    }
    if (m_window->getLength() > 0)
        std::memcpy(m_block.data() + at, m_window->getData(), size_t(m_window->getLength()));
    // Takes the larger value because the window may lie before the end: saving bytes 0 to 10 of an
    // entry that already has 50 leaves the count at 50.
    m_entry.count = std::max<std::uint32_t>(m_entry.count, std::uint32_t(end - m_entry.offset));
    return true;
}

bool qoPhotoshopTiffFiler::flush() { return m_readOnly || m_window->getLength() == 0 || saveData(); }

bool qoPhotoshopTiffFiler::moveWindow(std::int64_t within)
{
    if (within < 0)
        return false;
    // Saving comes before the size of m_block is read below, since it can enlarge the block.
    if (!m_readOnly && m_window->getLength() > 0 && !saveData())
        return false;
    std::int64_t stored = 0;
    const std::uint8_t* from = nullptr;
    if (m_readOnly) {
        // Starting exactly at the end is allowed and gives an empty window; one byte further is
        // refused.
        if (within > m_entry.count)
            return false;
        stored = m_entry.count - within;
        from = m_data + (std::int64_t(m_entry.offset) - m_dataOffset) + within;
    } else {
        if (std::int64_t(m_entry.offset) + within > 0xffffffffLL)
            return failWrite();
        // Negative when the window starts beyond what is stored; nothing is loaded then. Otherwise
        // the stored bytes are loaded even for writing, so that saving after a partial overwrite
        // puts the untouched ones back.
        stored = std::int64_t(m_block.size()) - m_entry.offset - within;
        from = stored > 0 ? m_block.data() + m_entry.offset + within : nullptr;
    }
    const int loaded = int(std::max<std::int64_t>(0, std::min<std::int64_t>(stored, kWindowSize)));
    if (loaded > 0)
        std::memcpy(m_window->getData(), from, size_t(loaded));
    m_window->reset(loaded, 0);
    m_windowStart = std::uint32_t(within);
    return true;
}

// A write may extend the window up to its capacity, while a read must stay within the loaded
// length. With a full window and the position at 0xffffe, four bytes do not fit, so the window
// restarts at 0xffffe and holds them from its first byte. A failed read leaves the position where
// it was. No request above kWindowSize can succeed, hence the pieces in readChars() and
// writeChars().
bool qoPhotoshopTiffFiler::hold(std::int64_t n, bool forWriting)
{
    const std::int64_t pos = m_window->getPos();
    if (pos + n <= (forWriting ? std::int64_t(kWindowSize) : std::int64_t(m_window->getLength())))
        return true;
    if (!moveWindow(here()))
        return false;
    return n <= (forWriting ? std::int64_t(kWindowSize) : std::int64_t(m_window->getLength()));
}

bool qoPhotoshopTiffFiler::seekTo(std::int64_t offset, int whence)
{
    const std::int64_t target = whence == 1 ? tell() + offset
                              : whence == 2 ? length() + offset
                                            : offset;
    const std::int64_t within = target - m_entry.offset;
    if (within < 0)
        return false;
    // The end of the window counts as inside, so appending after a seek to the end needs no
    // reload.
    if (within >= m_windowStart && within <= std::int64_t(m_windowStart) + m_window->getLength()) {
        m_window->setPos(int(within - m_windowStart));
        return true;
    }
    return moveWindow(within);
}

std::int64_t qoPhotoshopTiffFiler::tell() { return std::int64_t(m_entry.offset) + here(); }

// A writable entry's count lags behind until the window is saved, so the window's end is
// considered too.
std::int64_t qoPhotoshopTiffFiler::length()
{
    // Positions are absolute, so the length is where the entry's data ends.
    std::int64_t count = m_entry.count;
    if (!m_readOnly)
        count = std::max<std::int64_t>(count, std::int64_t(m_windowStart) + m_window->getLength());
    return std::int64_t(m_entry.offset) + count;
}

bool qoPhotoshopTiffFiler::isEof() { return tell() >= length(); }

bool qoPhotoshopTiffFiler::readShort(std::uint16_t& value)
{
    if (!hold(2, false))
        return false;
    unsigned short v = 0;
    m_window->readUShort(v);
    value = v;
    return true;
}

bool qoPhotoshopTiffFiler::readShort(std::int16_t& value)
{
    std::uint16_t v = 0;
    if (!readShort(v))
        return false;
    value = std::int16_t(v);
    return true;
}

bool qoPhotoshopTiffFiler::readUInt32(std::uint32_t& value)
{
    if (!hold(4, false))
        return false;
    unsigned int v = 0;
    m_window->readUInt32(v);
    value = v;
    return true;
}

bool qoPhotoshopTiffFiler::readInt32(std::int32_t& value)
{
    std::uint32_t v = 0;
    if (!readUInt32(v))
        return false;
    value = std::int32_t(v);
    return true;
}

// A request of 0x250000 bytes is read as two pieces of 0x100000 and one of 0x50000. If a later
// piece fails, the earlier ones are already in the buffer and the position has moved past them.
bool qoPhotoshopTiffFiler::readChars(void* buffer, size_t n)
{
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer);
    while (n > 0) {
        const size_t piece = std::min<size_t>(n, kWindowSize);
        if (!hold(std::int64_t(piece), false))
            return false;
        m_window->readBuffer(out, int(piece));
        out += piece;
        n -= piece;
    }
    return true;
}

bool qoPhotoshopTiffFiler::readChar(char& value) { return readChars(&value, 1); }
bool qoPhotoshopTiffFiler::readChar(std::uint8_t& value) { return readChars(&value, 1); }

// For numbers fetched as raw bytes through readChars(), which does not reorder them; data already
// in the machine's order is left alone.
void qoPhotoshopTiffFiler::memSwap(void* buffer, size_t n)
{
    if (m_swapBytes)
        PSDFile::memSwap(buffer, n);
}

bool qoPhotoshopTiffFiler::writeShort(std::uint16_t value)
{
    if (m_readOnly || !hold(2, true))
        return failWrite();
    m_window->writeUShort(value);
    return true;
}

bool qoPhotoshopTiffFiler::writeShort(std::int16_t value) { return writeShort(std::uint16_t(value)); }

bool qoPhotoshopTiffFiler::writeUInt32(std::uint32_t value)
{
    if (m_readOnly || !hold(4, true))
        return failWrite();
    m_window->writeUInt32(value);
    return true;
}

bool qoPhotoshopTiffFiler::writeInt32(std::int32_t value) { return writeUInt32(std::uint32_t(value)); }

// As with reading, pieces written before a failure stay written.
bool qoPhotoshopTiffFiler::writeChars(const void* data, size_t n)
{
    const std::uint8_t* in = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        const size_t piece = std::min<size_t>(n, kWindowSize);
        if (m_readOnly || !hold(std::int64_t(piece), true))
            return failWrite();
        m_window->writeBuffer(in, int(piece));
        in += piece;
        n -= piece;
    }
    return true;
}

bool qoPhotoshopTiffFiler::writeChar(char value) { return writeChars(&value, 1); }
bool qoPhotoshopTiffFiler::writeChar(std::uint8_t value) { return writeChars(&value, 1); }
