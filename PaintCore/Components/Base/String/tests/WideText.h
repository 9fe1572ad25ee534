#pragma once

#include "qoIString.h"

#include <string>

// The characters of a string, zero characters included, for comparing in tests.
inline std::wstring wide(const qoString::IString& s)
{
    return std::wstring(s.asWChar(), s.length());
}
