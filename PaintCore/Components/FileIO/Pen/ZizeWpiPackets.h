#pragma once

#include <istream>

#include "ZizeProperty.h"

namespace Zize {

// One tagged packet of a WPI file: a tag byte, a length byte, the data.  The
// length byte L gives the whole packet's length, tag and length byte
// included, as (L & 0x3F) * 6^(L >> 6).  Multi-byte numbers are big-endian.
class BasePacket
{
public:
    BasePacket(unsigned char length, unsigned char tag) : m_length(length), m_tag(tag) {}
    virtual ~BasePacket() = default;

    // Reads the packet after its tag; false when it is malformed or cut off.
    virtual bool readFromStream(std::istream& stream) = 0;

    static int calculateLength(unsigned char lengthByte);

    Property<unsigned char> m_length;
    Property<unsigned char> m_tag;

protected:
    // The length byte, which must decode to the packet's own length.
    bool processLength(std::istream& stream);
    // The packet's data bytes; false when the file ends first.
    static bool readBytes(std::istream& stream, unsigned char* bytes, int count);
};

// The first packet of every file.
class FileDescriptor : public BasePacket
{
public:
    enum { kTag = 0x01, kLength = 6 };
    FileDescriptor() : BasePacket(kLength, kTag) {}
    // Reads its own tag as well; the coordinate format must be 2.
    bool readFromStream(std::istream& stream) override;

    unsigned char m_bytes[4] = {};
    unsigned char coordinateFormat() const { return m_bytes[1]; }
};

class PhysicalParams : public BasePacket
{
public:
    enum { kTag = 0x11, kLength = 9 };
    PhysicalParams() : BasePacket(kLength, kTag) {}
    bool readFromStream(std::istream& stream) override;

    // Kept as read; the two-byte fields in the file's byte order.
    unsigned char m_first = 0;
    unsigned char m_second[2] = {};
    unsigned char m_third[2] = {};
    unsigned char m_fourth = 0;
    unsigned char m_fifth = 0;
};

class FileDateTime : public BasePacket
{
public:
    enum { kTag = 0x31, kLength = 9 };
    FileDateTime() : BasePacket(kLength, kTag) {}
    bool readFromStream(std::istream& stream) override;

    unsigned char m_fields[7] = {};
};

class CoordinatePoint : public BasePacket
{
public:
    enum { kTag = 0x61, kLength = 6 };
    CoordinatePoint() : BasePacket(kLength, kTag) {}
    bool readFromStream(std::istream& stream) override;

    double m_x = 0;
    double m_y = 0;
};

class PressureData : public BasePacket
{
public:
    enum { kTag = 0x64, kLength = 6 };
    PressureData() : BasePacket(kLength, kTag) {}
    // Kinds 1 and 5 hold the pressure in the top 14 bits, kind 6 as a signed
    // number; any other kind is malformed.
    bool readFromStream(std::istream& stream) override;

    int m_pressure = 0;
};

class TiltData : public BasePacket
{
public:
    enum { kTag = 0x65, kLength = 6 };
    TiltData() : BasePacket(kLength, kTag) {}
    bool readFromStream(std::istream& stream) override;

    int m_tiltX = 0;
    int m_tiltY = 0;
};

class TimestampData : public BasePacket
{
public:
    enum { kTag = 0xC2, kLength = 6 };
    TimestampData() : BasePacket(kLength, kTag) {}
    // Only kind 17 carries a time; any other kind gives time 0.
    bool readFromStream(std::istream& stream) override;

    unsigned long m_time = 0;
};

// Bit 7 starts a new layer; else bit 0 set lifts the pen, clear puts it down.
class Status : public BasePacket
{
public:
    enum { kTag = 0xF1, kLength = 3 };
    Status() : BasePacket(kLength, kTag) {}
    bool readFromStream(std::istream& stream) override;

    bool newLayer() const { return (m_status & 0x80) != 0; }
    bool penUp() const { return (m_status & 0x01) != 0; }

    unsigned char m_status = 0;
};

} // namespace Zize
