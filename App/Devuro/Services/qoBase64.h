#pragma once

#include <cstddef>
#include <cstdlib>

namespace qoAnalytics {

// Standard Base64 (RFC 4648): the alphabet "A"-"Z", "a"-"z", "0"-"9", "+" and
// "/", padded with "=" to a multiple of four characters, without line breaks.
// The text comes zero-terminated in a buffer from allocate, which the caller
// releases with the matching free; its length, without the terminator, in
// encodedLength.  Null, and nothing allocated, when the buffer cannot be had
// (its size would not fit, or allocate gave none).
char* base64_encode(const unsigned char* data, size_t length, size_t* encodedLength,
                    void* (*allocate)(size_t) = std::malloc);

} // namespace qoAnalytics
