#pragma once

#include <string>

#include "qoIString.h"

// Bridges between the program's wide text and the byte paths of the system calls.
namespace qoOS {

std::wstring toWide(qoString::IString const& text);
qoString::IString fromWide(std::wstring const& text);

// System paths are UTF-8.
std::string toUTF8(qoString::IString const& text);
qoString::IString fromUTF8(char const* bytes);

} // namespace qoOS
