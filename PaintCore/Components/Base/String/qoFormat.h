#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// printf-style formatting of byte and wide text.
//
// Both switch the calling thread, never the process, to a locale with UTF-8
// characters and C numerics for the call: "%f" always writes a point, and
// threads may format at the same time.

namespace qoString {

// vsnprintf; the count only when it leaves a spare element (n < size - 1),
// else -1 with errno EOVERFLOW.
int ZV_vsnprintf(char* buffer, size_t size, const char* fmt, va_list args);

// Wide formatting through the byte formatter: "%S" takes a wide string, "%s"
// a UTF-8 byte string, "%c" a byte.  The count only when n < capacity - 1,
// else -1 (errno EOVERFLOW when the buffer was too small).
int ZV_vswprintf(wchar_t* buffer, size_t capacity, const wchar_t* wideFmt, va_list args);

// Format into `out` starting with a buffer of initialSize elements, growing it
// by 1024 while the result does not fit.  Returns the new length (`out` is
// replaced, an empty result included) or -1 (`out` untouched) when
// formatting fails or the result would be unreasonably long.
int formatBytes(std::string& out, size_t initialSize, const char* fmt, va_list args);
int formatWide(std::wstring& out, size_t initialSize, const wchar_t* wideFmt, va_list args);

} // namespace qoString
