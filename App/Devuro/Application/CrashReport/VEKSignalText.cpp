/*
 * Builds text in a caller's buffer and writes bytes to a descriptor using only plain loops and
 * write(). Every add function ends in add(text, length), the one place that checks the capacity,
 * sets the cut flag and restores the terminating zero. The text is therefore a valid C string
 * after each call, and calls can be chained without checking until the end.
 */
#include "VEKSignalText.h"

#include <cerrno>
#include <unistd.h>

namespace qoVEK {

VEKSignalText::VEKSignalText(char* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity)
{
    // Written at once, before any length check, which is why a capacity of 0 is not allowed.
    m_buffer[0] = '\0';
}

VEKSignalText& VEKSignalText::add(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        // One byte stays reserved for the terminating zero: a capacity of 4 holds "abc". What fits
        // of a longer text is kept.
        if (m_length + 1 >= m_capacity) {
            m_cut = true;
            break;
        }
        m_buffer[m_length++] = text[i];
    }
    m_buffer[m_length] = '\0';
    return *this;
}

VEKSignalText& VEKSignalText::add(const char* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return add(text, length);
}

VEKSignalText& VEKSignalText::add(char c)
{
    return add(&c, 1);
}

VEKSignalText& VEKSignalText::addPadded(uint64_t value, int width)
{
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits. They come out lowest
    // first and are added in reverse; do-while gives 0 its one digit.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // Width is a minimum: 9 at width 2 becomes "09", while 2001 at width 2 stays "2001".
    for (int i = count; i < width; ++i)
        add('0');
    while (count > 0)
        add(digits[--count]);
    return *this;
}

VEKSignalText& VEKSignalText::addUnsigned(uint64_t value)
{
    return addPadded(value, 1);
}

VEKSignalText& VEKSignalText::addSigned(int64_t value)
{
    if (value >= 0)
        return addUnsigned(uint64_t(value));
    add('-');
    // The magnitude of the most negative value does not fit its own type.
    return addUnsigned(uint64_t(-(value + 1)) + 1);
}

VEKSignalText& VEKSignalText::addHex(uint64_t value)
{
    static const char kDigits[] = "0123456789abcdef";
    // Four bits a digit, so 64 bits need at most 16.
    char digits[16];
    int count = 0;
    do {
        digits[count++] = kDigits[value & 15];
        value >>= 4;
    } while (value != 0);
    add("0x");
    while (count > 0)
        add(digits[--count]);
    return *this;
}

VEKSignalText& VEKSignalText::addXMLEscaped(const char* text)
{
    for (; *text; ++text) {
        switch (*text) {
        case '&': add("&amp;"); break;
        case '<': add("&lt;"); break;
        case '>': add("&gt;"); break;
        case '"': add("&quot;"); break;
        default: add(*text);
        }
    }
    return *this;
}

bool vekWriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0) {
            // A signal arrived before any byte was written, so the same call is repeated.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        length -= size_t(written);
    }
    return true;
}

bool vekWriteAll(int fd, const char* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return vekWriteAll(fd, text, length);
}

} // namespace qoVEK
