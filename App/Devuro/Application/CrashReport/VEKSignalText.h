#pragma once

#include <cstddef>
#include <cstdint>

namespace qoVEK {

// Text assembled in a caller's fixed buffer by code that runs inside a
// fatal-signal handler: no allocation, no locale, no standard I/O.  What does
// not fit is cut, and the text says so.
class VEKSignalText
{
public:
    // capacity counts the terminating zero; it is at least 1.
    VEKSignalText(char* buffer, size_t capacity);

    VEKSignalText& add(const char* text);
    VEKSignalText& add(const char* text, size_t length);
    VEKSignalText& add(char c);
    VEKSignalText& addUnsigned(uint64_t value);
    VEKSignalText& addSigned(int64_t value);
    // At least width digits, zeros in front.
    VEKSignalText& addPadded(uint64_t value, int width);
    VEKSignalText& addHex(uint64_t value); // "0x" and lower-case digits
    // With &, <, > and " written as XML entities.
    VEKSignalText& addXMLEscaped(const char* text);

    const char* text() const { return m_buffer; }
    size_t length() const { return m_length; }
    bool cut() const { return m_cut; }

private:
    char* m_buffer;
    size_t m_capacity;
    size_t m_length = 0;
    bool m_cut = false;
};

// Writes every byte, retrying short writes and interrupted calls; false on
// an error.
bool vekWriteAll(int fd, const char* data, size_t length);
bool vekWriteAll(int fd, const char* text);

} // namespace qoVEK
