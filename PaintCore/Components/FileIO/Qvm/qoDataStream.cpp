/*
 * Implements a byte stream over one memory block, with a single position shared by reading and
 * writing and an optional byte swap for multi-byte values. Writes go through makeRoom, which may
 * move the block, and advanceWrite, which extends the length; reads go through checkRead, which
 * throws past the length. compress and uncompress replace the whole content and hand the new block
 * to adopt. Two flags track ownership: memory wrapped for a caller is never freed here, and the
 * stream turns into an owner once it has moved to a block of its own.
 */
#include "qoDataStream.h"

#include <climits>
#include <cstring>

#include <libdeflate.h>
#include <zlib.h>

#include "qoMemAllocator.h"
#include "qoUtilError.h"

namespace {

// Smallest first output buffer, 2 MiB, for both compressing and inflating; inflating lowers it
// when the caller's maximum is smaller.
constexpr long long kMinimumZlibBuffer = 0x200000;
// Starting point for doubling when a stream without capacity is first written to.
constexpr int kFirstCapacity = 4096;

[[noreturn]] void outOfRange(const char* function)
{
    throw qoUtil::Error(0, "qoDataStream::%s, Out of range!", function);
}

unsigned int swap32(unsigned int v) { return __builtin_bswap32(v); }
unsigned short swap16(unsigned short v) { return __builtin_bswap16(v); }

} // namespace

// The given bytes count as content at once, so they can be read without a reset. Null data or a
// length of zero or less gives a capacity of 0. With owns set, the block is later released through
// qoMemAllocator and so must come from it; otherwise it stays the caller's, though writes that fit
// still land in it.
qoDataStream::qoDataStream(unsigned char* data, int length, bool swap, bool owns)
    : m_capacity(data && length > 0 ? length : 0),
      m_length(m_capacity),
      m_swap(swap),
      m_owns(owns),
      m_wrapsCallerMemory(!owns),
      m_buffer(data)
{
}

// Reserves room without making it readable: only the capacity is set, and the length grows with
// writes. A capacity of 0 allocates nothing and leaves that to the first write.
qoDataStream::qoDataStream(unsigned int capacity, bool swap, bool owns) : m_swap(swap), m_owns(owns)
{
    if (capacity == 0)
        return;
    // Capacity, length and position are ints, so a larger block could not be described.
    if (capacity > unsigned(INT_MAX))
        throw qoUtil::Error(0, "qoDataStream, out of memory!");
    m_buffer = static_cast<unsigned char*>(qoMemAllocator::alloc(capacity));
    if (!m_buffer)
        throw qoUtil::Error(0, "qoDataStream, out of memory!");
    m_capacity = int(capacity);
}

qoDataStream::~qoDataStream()
{
    // The allocator is told the size on release, so m_capacity must stay the exact size of the
    // allocated block.
    if (m_owns && m_buffer)
        qoMemAllocator::free(m_buffer, size_t(m_capacity));
}

void qoDataStream::setPos(int pos)
{
    // A position outside the content is ignored without an error. The end itself is allowed, as
    // that is where appending starts.
    if (pos >= 0 && pos <= m_length)
        m_position = pos;
}

void qoDataStream::reset(int length, int pos)
{
    // A negative length is refused as well, since no position from 0 up can be within it.
    if (pos < 0 || pos > length || length > m_capacity)
        return;
    m_length = length;
    m_position = pos;
}

// Swaps in a finished block and takes over its ownership from the caller. It releases the old
// block, so nothing may still be reading from that, and it leaves m_length and m_position for the
// caller to set.
void qoDataStream::adopt(unsigned char* buffer, int capacity)
{
    if (m_buffer && m_owns && !m_wrapsCallerMemory)
        qoMemAllocator::free(m_buffer, size_t(m_capacity));
    if (m_wrapsCallerMemory) {
        m_wrapsCallerMemory = false;
        m_owns = true;
    }
    m_buffer = buffer;
    m_capacity = capacity;
}

void qoDataStream::makeRoom(long long n)
{
    // Summed in 64 bits, so a position near INT_MAX cannot wrap around. With capacity 4096 and
    // position 4094, writing 4 bytes needs 4098 and doubles the capacity to 8192.
    const long long needed = m_position + n;
    if (needed <= m_capacity)
        return;
    if (needed > INT_MAX)
        throw qoUtil::Error(0, "qoDataStream, out of memory!");
    long long capacity = m_capacity > 0 ? m_capacity : kFirstCapacity;
    while (capacity < needed)
        capacity *= 2;
    // Still enough, because needed was checked against INT_MAX above.
    if (capacity > INT_MAX)
        capacity = INT_MAX;

    unsigned char* grown = nullptr;
    // A caller's block must not be reallocated, so its content is copied; from here on the
    // caller's memory no longer follows the writes.
    if (m_wrapsCallerMemory) {
        grown = static_cast<unsigned char*>(qoMemAllocator::alloc(size_t(capacity)));
        if (grown && m_length > 0)
            std::memcpy(grown, m_buffer, size_t(m_length));
    } else {
        grown = static_cast<unsigned char*>(qoMemAllocator::realloc(m_buffer, size_t(capacity)));
    }
    if (!grown) {
        // What was written cannot be kept without the memory to hold it.
        if (!m_wrapsCallerMemory)
            qoMemAllocator::free(m_buffer, size_t(m_capacity));
        // Cleared only after the release above, which still needs the old pointer and capacity.
        // The stream is empty when the error is thrown.
        m_buffer = nullptr;
        m_capacity = m_length = m_position = 0;
        throw qoUtil::Error(0, "qoDataStream, out of memory!");
    }
    if (m_wrapsCallerMemory) {
        m_wrapsCallerMemory = false;
        m_owns = true;
    }
    m_buffer = grown;
    m_capacity = int(capacity);
}

void qoDataStream::advanceWrite(int n)
{
    // Overwriting in the middle keeps the length: with length 10, writing 4 bytes at 4 moves the
    // position to 8 and the length stays 10, while 4 more bytes raise both to 12.
    m_position += n;
    if (m_position > m_length)
        m_length = m_position;
}

void qoDataStream::checkRead(long long n, const char* function) const
{
    // The limit is the length, not the capacity. Negative counts are refused here on behalf of the
    // readers that take a count from a caller or from the data.
    if (n < 0 || m_position + n > m_length)
        outOfRange(function);
}

qoDataStream& qoDataStream::writeUInt32(unsigned int value)
{
    // Has to come before m_buffer is used, since growing may move the block. The value is then
    // copied with memcpy because the position need not be aligned.
    makeRoom(4);
    if (m_swap)
        value = swap32(value);
    std::memcpy(m_buffer + m_position, &value, 4);
    advanceWrite(4);
    return *this;
}

qoDataStream& qoDataStream::writeInt32(int value) { return writeUInt32(static_cast<unsigned int>(value)); }

qoDataStream& qoDataStream::writeUShort(unsigned short value)
{
    makeRoom(2);
    if (m_swap)
        value = swap16(value);
    std::memcpy(m_buffer + m_position, &value, 2);
    advanceWrite(2);
    return *this;
}

qoDataStream& qoDataStream::writeShort(short value) { return writeUShort(static_cast<unsigned short>(value)); }

qoDataStream& qoDataStream::writeByte(unsigned char value)
{
    makeRoom(1);
    m_buffer[m_position] = value;
    advanceWrite(1);
    return *this;
}

qoDataStream& qoDataStream::writeChar(char value) { return writeByte(static_cast<unsigned char>(value)); }

qoDataStream& qoDataStream::writeBool(bool value) { return writeByte(value ? 1 : 0); }

qoDataStream& qoDataStream::writeBuffer(const unsigned char* data, int n)
{
    if (n < 0)
        throw qoUtil::Error(0, "qoDataStream::writeBuffer, negative count!");
    // Returning early lets a null pointer through with a count of 0, which writeUTF relies on for
    // null text.
    if (n == 0)
        return *this;
    // The source must not lie in this stream's own block, which may be released here.
    makeRoom(n);
    std::memcpy(m_buffer + m_position, data, size_t(n));
    advanceWrite(n);
    return *this;
}

qoDataStream& qoDataStream::writeUTF(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    // The length is stored as a signed 16-bit number of bytes, not characters, and no terminator
    // follows: "abc" takes 2 + 3 bytes. Null text is stored like empty text.
    if (length > 32767)
        throw qoUtil::Error(0, "qoDataStream::writeUTF, text too long!");
    writeShort(short(length));
    return writeBuffer(reinterpret_cast<const unsigned char*>(text), int(length));
}

qoDataStream& qoDataStream::writeColors(const unsigned int* values, int count)
{
    // This bound keeps 4 * count within an int for advanceWrite.
    if (count < 0 || count > INT_MAX / 4)
        throw qoUtil::Error(0, "qoDataStream::writeColors, bad count!");
    if (count == 0)
        return *this;
    makeRoom(4LL * count);
    unsigned char* out = m_buffer + m_position;
    std::memcpy(out, values, size_t(count) * 4);
    // Swapped in the stream's copy, so the caller's array stays unchanged; each value goes through
    // a local because the position may be unaligned.
    if (m_swap) {
        for (int i = 0; i < count; ++i) {
            unsigned int v;
            std::memcpy(&v, out + 4 * size_t(i), 4);
            v = swap32(v);
            std::memcpy(out + 4 * size_t(i), &v, 4);
        }
    }
    advanceWrite(4 * count);
    return *this;
}

qoDataStream& qoDataStream::readUInt32(unsigned int& value)
{
    // Checked first, so on an error neither the value nor the position has changed. The other
    // fixed-size readers work the same way.
    checkRead(4, "readUInt32");
    std::memcpy(&value, m_buffer + m_position, 4);
    if (m_swap)
        value = swap32(value);
    m_position += 4;
    return *this;
}

qoDataStream& qoDataStream::readInt32(int& value)
{
    checkRead(4, "readInt32");
    unsigned int v;
    std::memcpy(&v, m_buffer + m_position, 4);
    value = static_cast<int>(m_swap ? swap32(v) : v);
    m_position += 4;
    return *this;
}

qoDataStream& qoDataStream::readUShort(unsigned short& value)
{
    checkRead(2, "readUShort");
    std::memcpy(&value, m_buffer + m_position, 2);
    if (m_swap)
        value = swap16(value);
    m_position += 2;
    return *this;
}

qoDataStream& qoDataStream::readShort(short& value)
{
    checkRead(2, "readShort");
    unsigned short v;
    std::memcpy(&v, m_buffer + m_position, 2);
    value = static_cast<short>(m_swap ? swap16(v) : v);
    m_position += 2;
    return *this;
}

qoDataStream& qoDataStream::readChar(char& value)
{
    checkRead(1, "readChar");
    value = static_cast<char>(m_buffer[m_position++]);
    return *this;
}

qoDataStream& qoDataStream::readByte(unsigned char& value)
{
    checkRead(1, "readByte");
    value = m_buffer[m_position++];
    return *this;
}

qoDataStream& qoDataStream::readBool(bool& value)
{
    checkRead(1, "readBool");
    // Any byte other than 0 reads as true, although writeBool stores only 0 and 1.
    value = m_buffer[m_position++] != 0;
    return *this;
}

qoDataStream& qoDataStream::readBuffer(unsigned char* destination, int n)
{
    checkRead(n, "readBuffer");
    if (n > 0)
        std::memcpy(destination, m_buffer + m_position, size_t(n));
    m_position += n;
    return *this;
}

// The caller receives a new array and must release it with delete[]. A negative or too large
// stored length throws before anything is allocated, and text keeps its old value, but the two
// length bytes have been consumed by then.
qoDataStream& qoDataStream::readUTF(char*& text)
{
    short length = 0;
    readShort(length);
    checkRead(length, "readUTF");
    char* out = new char[size_t(length) + 1];
    if (length > 0)
        std::memcpy(out, m_buffer + m_position, size_t(length));
    out[length] = 0;
    m_position += length;
    text = out;
    return *this;
}

qoDataStream& qoDataStream::readColors(unsigned int* values, int count)
{
    // Multiplied in 64 bits so that a huge count cannot wrap to a small one; once it passes, 4 *
    // count also fits the int arithmetic below.
    checkRead(4LL * count, "readColors");
    if (count == 0)
        return *this;
    std::memcpy(values, m_buffer + m_position, size_t(count) * 4);
    if (m_swap) {
        for (int i = 0; i < count; ++i)
            values[i] = swap32(values[i]);
    }
    m_position += 4 * count;
    return *this;
}

// Replaces the content from 0 to m_length, wherever the position is, with a zlib stream and
// rewinds to its start. A failure throws and leaves the old content in place, because adopt runs
// last.
bool qoDataStream::compress()
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw qoUtil::Error(0, "qoDataStream::compress, failed to compress data!");

    // Guesses a quarter of the input: 40 MiB of content starts with 10 MiB of output, anything up
    // to 8 MiB with the minimum.
    long long size = m_length / 4 > kMinimumZlibBuffer ? m_length / 4 : kMinimumZlibBuffer;
    unsigned char* out = static_cast<unsigned char*>(qoMemAllocator::alloc(size_t(size)));
    // Captures by reference, so it releases the current block with its current size; both must
    // therefore be updated together after growing.
    const auto fail = [&]() {
        deflateEnd(&z);
        qoMemAllocator::free(out, size_t(size));
        throw qoUtil::Error(0, "qoDataStream::compress, failed to compress data!");
    };
    if (!out)
        fail();
    z.next_in = m_buffer;
    z.avail_in = uInt(m_length);
    z.next_out = out;
    z.avail_out = uInt(size);
    for (;;) {
        // The whole input is offered at once. Z_OK or Z_BUF_ERROR then usually means that the
        // output is full, and the loop continues with more room.
        const int result = deflate(&z, Z_FINISH);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK && result != Z_BUF_ERROR)
            fail();
        if (z.avail_out == 0) {
            // Output full: double the buffer, keeping what was written.
            if (size * 2 > INT_MAX)
                fail();
            unsigned char* grown = static_cast<unsigned char*>(qoMemAllocator::realloc(out, size_t(size * 2)));
            if (!grown)
                fail();
            out = grown;
            // Uses the old size as the offset of the free half, so size may only be doubled
            // afterwards.
            z.next_out = out + size;
            z.avail_out = uInt(size);
            size *= 2;
        } else if (result == Z_BUF_ERROR) {
            // With output room left, a buffer error means no progress is possible, and looping
            // again would never end.
            fail();
        }
    }
    const int written = int(z.total_out);
    deflateEnd(&z);
    // Releases the input that deflate was reading, hence only now. The capacity is the whole
    // block, not just the written part.
    adopt(out, int(size));
    m_length = written;
    m_position = 0;
    return true;
}

bool qoDataStream::uncompress(int maxLength, int expectedLength)
{
    // On false, the stream still holds its compressed content, as both decoders work into a block
    // of their own. On success the position is kept, cut back to the new length if needed.
    if (!m_buffer || m_length <= 0 || maxLength <= 0)
        return false;
    // A stream that does not fit the expected size, or that the whole-buffer
    // decoder refuses, is left to zlib, whose verdict stands.  Deflate makes
    // at most 1032 bytes of one: a stated size beyond that is damage, not a
    // reason to reserve that much memory at once.
    const long long mostInflated = static_cast<long long>(m_length) * 1032 + 1024;
    // For 1000 compressed bytes the limit is 1,033,024; a larger stated size skips the one-step
    // attempt and goes to the growing decoder.
    if (expectedLength > 0 && expectedLength <= maxLength && expectedLength <= mostInflated &&
        inflateInto(expectedLength))
        return true;
    return inflateGrowing(maxLength);
}

bool qoDataStream::inflateInto(int size)
{
    unsigned char* out = static_cast<unsigned char*>(qoMemAllocator::alloc(size_t(size)));
    if (!out)
        return false;
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    size_t consumed = 0, produced = 0;
    // Asking for the produced count allows a result shorter than size, so the expected length
    // works as an upper bound. A decompressor that could not be created is treated like bad data,
    // and releasing a null one below does nothing.
    const libdeflate_result result =
        decompressor ? libdeflate_zlib_decompress_ex(decompressor, m_buffer, size_t(m_length), out, size_t(size),
                                                     &consumed, &produced)
                     : LIBDEFLATE_BAD_DATA;
    libdeflate_free_decompressor(decompressor);
    if (result != LIBDEFLATE_SUCCESS) {
        qoMemAllocator::free(out, size_t(size));
        return false;
    }
    adopt(out, size);
    m_length = int(produced);
    if (m_position > m_length)
        m_position = m_length;
    return true;
}

bool qoDataStream::inflateGrowing(int maxLength)
{
    const long long compressed = m_length;
    long long size = compressed + compressed / 2;
    if (size < kMinimumZlibBuffer)
        size = kMinimumZlibBuffer;
    // Applied after the minimum so that the caller's maximum wins: 100 bytes with a maximum of
    // 1000 start with 1000, whereas 4 MiB with ample room start with 6 MiB.
    if (size > maxLength)
        size = maxLength;
    unsigned char* out = nullptr;
    // Short of memory, smaller first buffers are tried down to the input size.
    for (;;) {
        out = static_cast<unsigned char*>(qoMemAllocator::alloc(size_t(size)));
        if (out)
            break;
        const long long smaller = size * 8 / 10;
        if (smaller < compressed || smaller < 1)
            return false;
        size = smaller;
    }

    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) {
        qoMemAllocator::free(out, size_t(size));
        return false;
    }
    const auto fail = [&]() {
        inflateEnd(&z);
        qoMemAllocator::free(out, size_t(size));
        return false;
    };
    z.next_in = m_buffer;
    z.avail_in = uInt(m_length);
    z.next_out = out;
    z.avail_out = uInt(size);
    for (;;) {
        const int result = inflate(&z, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK)
            return fail();
        // Cut-off input ends the loop too: with nothing left to read, the next call makes no
        // progress and returns Z_BUF_ERROR, which fails above.
        if (z.avail_out > 0)
            continue;
        if (size >= maxLength) {
            // At the cap: only the end of the stream may follow.
            unsigned char spare = 0;
            z.next_out = &spare;
            z.avail_out = 1;
            // The output can be exactly full before zlib has read the end of the stream. The end
            // is accepted only if the spare byte stayed unused, so content of exactly maxLength
            // passes and one byte more fails.
            if (inflate(&z, Z_SYNC_FLUSH) == Z_STREAM_END && z.avail_out == 1)
                break;
            return fail();
        }
        // Grow towards the size the consumed share of the input projects.
        long long wanted = size * 2;
        const long long consumed = compressed - z.avail_in;
        if (consumed > 0) {
            const long long projected = (long long)(float(size) * float(compressed) / float(consumed));
            // With 2 MiB full after 80% of the input, the projection is 2.5 MiB and is taken.
            // After 95% it is about 2.1 MiB and is raised to 2.4 MiB, and after 25% it is 8 MiB,
            // so doubling stays.
            if (projected <= size * 2)
                wanted = projected > size * 12 / 10 ? projected : size * 12 / 10;
        }
        // Integer division can swallow the growth of tiny buffers: 4 * 12 / 10 is 4 again, and the
        // loop would not advance.
        if (wanted <= size)
            wanted = size + 1;
        if (wanted > maxLength)
            wanted = maxLength;
        unsigned char* grown = nullptr;
        // When memory is short, the request shrinks by a fifth until it would gain less than a
        // tenth: for size 100 and wanted 200 it tries 200, 160 and 128, then gives up at 102.
        const long long least = size * 11 / 10;
        for (;;) {
            grown = static_cast<unsigned char*>(qoMemAllocator::realloc(out, size_t(wanted)));
            if (grown)
                break;
            wanted = wanted * 8 / 10;
            if (wanted < least || wanted <= size)
                return fail();
        }
        out = grown;
        // The old size marks where output resumes, so it is updated last.
        z.next_out = out + size;
        z.avail_out = uInt(wanted - size);
        size = wanted;
    }
    const int inflated = int(z.total_out);
    inflateEnd(&z);
    // From here the compressed input is gone if the stream owned it; memory wrapped for a caller
    // is left as it was.
    adopt(out, int(size));
    m_length = inflated;
    if (m_position > m_length)
        m_position = m_length;
    return true;
}
