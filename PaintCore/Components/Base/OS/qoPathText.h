#pragma once

#include <string>

#include "qoIString.h"

// Bridges between the program's wide text and the byte paths of the system calls.
namespace qoOS {

std::wstring toWide(qoString::IString const& text);
qoString::IString fromWide(std::wstring const& text);

// System paths are bytes, UTF-8 where they decode.  A byte that is no part of
// valid UTF-8 travels in the text as U+DC00 plus the byte (U+DC80 to U+DCFF,
// which no UTF-8 decodes to) and goes back to that byte on the way out, so
// every name the file system holds converts there and back unchanged; valid
// UTF-8 converts as any text.  Text with another lone surrogate or a value
// past U+10FFFF has no path: toUTF8 gives "".
std::string toUTF8(qoString::IString const& text);
qoString::IString fromUTF8(char const* bytes);

// True when the path holds such a byte: no text file (a preference, an
// index) can store it as it is.
bool holdsRawBytes(qoString::IString const& path);
// The path to show: each such byte as U+FFFD.
qoString::IString shownName(qoString::IString const& path);
std::wstring shownName(std::wstring path);

} // namespace qoOS
