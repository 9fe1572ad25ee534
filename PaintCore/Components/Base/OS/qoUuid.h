#pragma once

#include <cstdint>

#include "qoCString.h"

namespace qoOS {

// A 128-bit unique identifier, printed as four 32-bit words.
class Uuid
{
public:
    Uuid(); // all zero
    bool generate();
    qoString::CString asString() const;        // "%08x-%08x-%08x-%08x"
    qoString::CString asCompactString() const; // 32 upper-case hexadecimal digits

private:
    uint32_t m_words[4]; // byte 0 of the identifier is the low byte of word 0
};

} // namespace qoOS
