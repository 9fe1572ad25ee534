/*
 * Fills four 32-bit words from 16 random bytes of libuuid and prints them in word order as
 * hexadecimal.
 */
#include "qoUuid.h"

#include <cstdio>
#include <uuid/uuid.h>

namespace qoOS {

Uuid::Uuid() : m_words{0, 0, 0, 0}
{
}

bool Uuid::generate()
{
    // Random bits only: the time-based form would carry the machine's
    // hardware address.
    uuid_t bytes;
    uuid_generate_random(bytes);
    // Shifts make the words independent of the machine's byte order: bytes 01 02 03 04 become
    // 0x04030201.
    for (int w = 0; w < 4; ++w)
        m_words[w] = static_cast<uint32_t>(bytes[4 * w]) | (static_cast<uint32_t>(bytes[4 * w + 1]) << 8) |
                     (static_cast<uint32_t>(bytes[4 * w + 2]) << 16) | (static_cast<uint32_t>(bytes[4 * w + 3]) << 24);
    return true;
}

qoString::CString Uuid::asString() const
{
    // Needs 36 bytes: 32 digits, three hyphens and the closing null.
    char text[40];
    std::snprintf(text, sizeof(text), "%08x-%08x-%08x-%08x", m_words[0], m_words[1], m_words[2], m_words[3]);
    return qoString::CString(text);
}

qoString::CString Uuid::asCompactString() const
{
    char text[40];
    std::snprintf(text, sizeof(text), "%08X%08X%08X%08X", m_words[0], m_words[1], m_words[2], m_words[3]);
    return qoString::CString(text);
}

} // namespace qoOS
