/*
 * Decodes the packets of a WPI file from a stream, each reader checking the length byte against
 * its class's fixed length before it takes the data bytes. The readers expect the tag to be
 * consumed already, except the file descriptor's, which checks its own. False means a wrong
 * length, a short stream or a refused value, and the stream is left wherever reading stopped.
 */
#include "ZizeWpiPackets.h"

#include <cmath>

#include "ZizeLogger.h"

namespace Zize {

namespace {

// The cast to short brings back the sign: FF FE is 65534 and becomes -2.
int signed16(const unsigned char* bytes) { return int(short((bytes[0] << 8) | bytes[1])); }
unsigned unsigned16(const unsigned char* bytes) { return unsigned((bytes[0] << 8) | bytes[1]); }

} // namespace

int BasePacket::calculateLength(unsigned char lengthByte)
{
    // The low six bits are multiplied by 6 to the power of the top two: 0x06 gives 6 * 1 = 6, and
    // 0x42 gives 2 * 6 = 12.
    return int((lengthByte & 0x3F) * std::pow(6.0, lengthByte >> 6));
}

bool BasePacket::processLength(std::istream& stream)
{
    if (!stream.good()) {
        Logger::WriteLog("BasePacket", "processLength", "bad input stream", Logger::SEVERE);
        return false;
    }
    const int lengthByte = stream.get();
    return lengthByte != std::char_traits<char>::eof() && calculateLength((unsigned char)lengthByte) == m_length;
}

bool BasePacket::readBytes(std::istream& stream, unsigned char* bytes, int count)
{
    stream.read(reinterpret_cast<char*>(bytes), count);
    return stream.gcount() == count;
}

bool FileDescriptor::readFromStream(std::istream& stream)
{
    if (!stream.good())
        return false;
    if (stream.get() != kTag) {
        Logger::WriteLog("FileDescriptor", "readFromStream", "bad packet tag: 1 expected for file descriptor",
                         Logger::SEVERE);
        return false;
    }
    if (!processLength(stream) || !readBytes(stream, m_bytes, 4))
        return false;
    if (coordinateFormat() != 2) {
        Logger::WriteLog("FileDescriptor", "readFromStream",
                         "Invalid coordinate format - currently only cooridnates are supported", Logger::SEVERE);
        return false;
    }
    return true;
}

bool PhysicalParams::readFromStream(std::istream& stream)
{
    unsigned char bytes[7];
    if (!processLength(stream) || !readBytes(stream, bytes, 7))
        return false;
    m_first = bytes[0];
    m_second[0] = bytes[1];
    m_second[1] = bytes[2];
    m_third[0] = bytes[3];
    m_third[1] = bytes[4];
    m_fourth = bytes[5];
    m_fifth = bytes[6];
    return true;
}

bool FileDateTime::readFromStream(std::istream& stream)
{
    return processLength(stream) && readBytes(stream, m_fields, 7);
}

bool CoordinatePoint::readFromStream(std::istream& stream)
{
    unsigned char bytes[4];
    if (!processLength(stream) || !readBytes(stream, bytes, 4))
        return false;
    // The axes have different scales: a raw x of 95 gives 10.0, a raw y of 50 gives 10.5.
    m_x = (signed16(bytes) + 5.0) / 10.0;
    m_y = (signed16(bytes + 2) + 2.5) / 5.0;
    return true;
}

bool PressureData::readFromStream(std::istream& stream)
{
    unsigned char bytes[4];
    if (!processLength(stream) || !readBytes(stream, bytes, 4))
        return false;
    switch (bytes[0]) {
    case 1:
    case 5:
        // The shift drops the low two bits: 03 FC is 1020 and gives 255, and the largest result is
        // 16383.
        m_pressure = int(unsigned16(bytes + 2) >> 2);
        return true;
    case 6:
        m_pressure = signed16(bytes + 2);
        return true;
    }
    Logger::WriteLog("PressureData", "readFromStream", "invalid pressure algorithm type", Logger::WARNING);
    return false;
}

bool TiltData::readFromStream(std::istream& stream)
{
    unsigned char bytes[4];
    if (!processLength(stream) || !readBytes(stream, bytes, 4))
        return false;
    m_tiltX = bytes[0];
    m_tiltY = bytes[1];
    return true;
}

bool TimestampData::readFromStream(std::istream& stream)
{
    unsigned char bytes[4];
    if (!processLength(stream) || !readBytes(stream, bytes, 4))
        return false;
    // The time is 24 bits wide, high byte first: 17, 00, 01, 02 gives 258.
    m_time = bytes[0] == 17 ? (unsigned long)bytes[1] << 16 | (unsigned long)bytes[2] << 8 | bytes[3] : 0;
    return true;
}

bool Status::readFromStream(std::istream& stream)
{
    return processLength(stream) && readBytes(stream, &m_status, 1);
}

} // namespace Zize
