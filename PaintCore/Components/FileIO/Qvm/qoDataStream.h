#pragma once

#include <cstddef>

// A growable byte buffer with one position for reads and writes: typed numbers
// of fixed width, length-prefixed texts, arrays of 32-bit colour words and
// whole-buffer zlib compression.  With the swap flag every number of 2 or 4
// bytes is stored byte-reversed from the (little-endian) host: big-endian data.
//
// Reads never hand out partial data: one that would pass the length throws
// qoUtil::Error (code 0, "qoDataStream::readUInt32, Out of range!" and the like)
// before anything is stored, leaving the position.  Writes grow the buffer and
// throw only when memory runs out or a count cannot be represented.
//
// Memory: the buffer comes from qoMemAllocator.  A stream made with owns false
// leaves its buffer to the caller at the end (who frees getData() through
// qoMemAllocator), except that wrapped caller memory, which may come from
// anywhere, is never grown, freed or replaced in place: the stream moves to a
// buffer of its own first and frees that one itself.
class qoDataStream
{
public:
    // Wraps existing data: capacity and length are length, position 0.
    qoDataStream(unsigned char* data, int length, bool swap, bool owns);
    // A new buffer of capacity bytes; length and position 0.
    qoDataStream(unsigned int capacity, bool swap, bool owns);
    ~qoDataStream();
    qoDataStream(const qoDataStream&) = delete;
    qoDataStream& operator=(const qoDataStream&) = delete;

    int getPos() const { return m_position; }
    unsigned char* getData() const { return m_buffer; }
    int getLength() const { return m_length; }
    int getCapacity() const { return m_capacity; }
    bool isSwapBytes() const { return m_swap; }

    // Moves the position when pos lies within 0 .. length.
    void setPos(int pos);
    // Sets length and position, used to empty a written stream (0, 0) for
    // reuse; values outside 0 <= pos <= length <= capacity are refused.
    void reset(int length, int pos);

    qoDataStream& writeUInt32(unsigned int value);
    qoDataStream& writeInt32(int value);
    qoDataStream& writeUShort(unsigned short value);
    qoDataStream& writeShort(short value);
    qoDataStream& writeChar(char value);
    qoDataStream& writeByte(unsigned char value);
    qoDataStream& writeBool(bool value);
    qoDataStream& writeBuffer(const unsigned char* data, int n);
    // A 16-bit length, then the bytes up to the terminating zero (at most
    // 32767 of them).
    qoDataStream& writeUTF(const char* text);
    qoDataStream& writeColors(const unsigned int* values, int count);

    qoDataStream& readUInt32(unsigned int& value);
    qoDataStream& readInt32(int& value);
    qoDataStream& readUShort(unsigned short& value);
    qoDataStream& readShort(short& value);
    qoDataStream& readChar(char& value);
    qoDataStream& readByte(unsigned char& value);
    qoDataStream& readBool(bool& value);
    qoDataStream& readBuffer(unsigned char* destination, int n);
    // Hands out a new[] array with a terminating zero, which the caller
    // deletes with delete[].  A negative length or one past the data throws,
    // after the 16-bit length has been read.
    qoDataStream& readUTF(char*& text);
    qoDataStream& readColors(unsigned int* values, int count);

    // Replaces the length bytes by one zlib stream of them: position 0.
    // Throws "qoDataStream::compress, failed to compress data!" on failure.
    bool compress();
    // Replaces the length bytes, one zlib stream, by what they inflate to; the
    // position stays.  False, with the stream unchanged, for data that is no
    // zlib stream or that would inflate to more than maxLength bytes.
    // expectedLength, the size a format records for the inflated data, lets a
    // stream that fits it inflate in one pass into a buffer of that size (the
    // capacity then); any other stream grows its buffer as without it.
    bool uncompress(int maxLength, int expectedLength = 0);

private:
    // Room for n more bytes at the position.
    void makeRoom(long long n);
    // Fails a read of n bytes that would pass the length.
    void checkRead(long long n, const char* function) const;
    void advanceWrite(int n);
    // Takes buffer (of capacity bytes, owned) as the stream's memory.
    void adopt(unsigned char* buffer, int capacity);
    // The two ways of uncompress: one pass into a buffer of size bytes, and
    // a buffer grown as the inflate goes, up to maxLength.
    bool inflateInto(int size);
    bool inflateGrowing(int maxLength);

    int m_capacity = 0;
    int m_position = 0;
    int m_length = 0;
    bool m_swap = false;
    bool m_owns = false;
    bool m_wrapsCallerMemory = false;
    unsigned char* m_buffer = nullptr;
};
