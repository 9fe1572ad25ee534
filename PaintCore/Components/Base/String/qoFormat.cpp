#include "qoFormat.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <memory>
#include <vector>

namespace qoString {

namespace {

// Buffers grow linearly from the caller's initial size; results longer than
// the cap are refused rather than chased towards the string's maximum size.
const size_t kGrowthStep = 1024;
const size_t kMaxFormatLength = size_t(1) << 24;

// UTF-8 characters with C numerics.  Made once and shared by every thread (a
// locale object is read-only once made); never freed, so that formatting
// still works while the process shuts down.
locale_t formattingLocale()
{
    static const locale_t sLocale = [] {
        locale_t made = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
        return made ? made : newlocale(LC_ALL_MASK, "C", nullptr);
    }();
    return sLocale;
}

// Makes the formatting locale current on this thread for one call.
class ScopedFormattingLocale
{
public:
    ScopedFormattingLocale()
    {
        const locale_t locale = formattingLocale();
        m_previous = locale ? uselocale(locale) : nullptr;
    }
    ~ScopedFormattingLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    ScopedFormattingLocale(const ScopedFormattingLocale&) = delete;
    ScopedFormattingLocale& operator=(const ScopedFormattingLocale&) = delete;

private:
    locale_t m_previous;
};

// The formatters below return the count when the result leaves a spare
// element in the buffer.  When it does not, they return -1 with errno
// EOVERFLOW and put the result's length into *needed; for any other failure
// *needed stays -1.
int countIfItFits(size_t count, size_t size, long* needed)
{
    if (count + 1 >= size) {
        *needed = static_cast<long>(count);
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int>(count);
}

int formatBytesInto(char* buffer, size_t size, const char* fmt, va_list args, long* needed)
{
    *needed = -1;
    if (!fmt) {
        errno = EINVAL;
        return -1;
    }
    ScopedFormattingLocale scope;
    const int n = vsnprintf(buffer, size, fmt, args);
    if (n < 0)
        return -1;
    return countIfItFits(static_cast<size_t>(n), size, needed);
}

bool toUTF8Format(const wchar_t* wideFmt, std::string& byteFmt)
{
    const wchar_t* src = wideFmt;
    mbstate_t state{};
    const size_t length = wcsrtombs(nullptr, &src, 0, &state);
    if (length == static_cast<size_t>(-1))
        return false;
    byteFmt.assign(length, '\0');
    src = wideFmt;
    state = mbstate_t{};
    wcsrtombs(&byteFmt[0], &src, length, &state);
    return true;
}

int formatWideInto(wchar_t* buffer, size_t capacity, const wchar_t* wideFmt, va_list args, long* needed)
{
    *needed = -1;
    if (!wideFmt) {
        errno = EINVAL;
        return -1;
    }
    ScopedFormattingLocale scope;
    std::string byteFmt;
    if (!toUTF8Format(wideFmt, byteFmt))
        return -1;
    char* formatted = nullptr;
    if (vasprintf(&formatted, byteFmt.c_str(), args) < 0)
        return -1;
    std::unique_ptr<char, decltype(&free)> holder(formatted, &free);

    const char* src = formatted;
    mbstate_t state{};
    const size_t count = mbsrtowcs(nullptr, &src, 0, &state);
    if (count == static_cast<size_t>(-1))
        return -1;
    const int n = countIfItFits(count, capacity, needed);
    if (n < 0)
        return -1;
    src = formatted;
    state = mbstate_t{};
    mbsrtowcs(buffer, &src, capacity, &state);
    return n;
}

template <class Char>
using Formatter = int (*)(Char*, size_t, const Char*, va_list, long*);

// Retries only when the buffer was too small, with the first size of the
// 1024-step ladder that holds the result; every other failure is final.
template <class Char>
int formatGrowing(std::basic_string<Char>& out, size_t initialSize, const Char* fmt, va_list args,
                  Formatter<Char> formatInto)
{
    if (!fmt)
        return -1;
    size_t size = initialSize;
    for (;;) {
        std::vector<Char> buffer(size + 1);
        va_list copy;
        va_copy(copy, args);
        long needed = -1;
        const int n = formatInto(buffer.data(), size, fmt, copy, &needed);
        va_end(copy);
        if (n >= 0) {
            out.assign(buffer.data(), n);
            return n;
        }
        if (needed < 0)
            return -1;
        const size_t shortfall = static_cast<size_t>(needed) + 2 - size;
        size += (shortfall + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
        if (size > kMaxFormatLength)
            return -1;
    }
}

} // namespace

int ZV_vsnprintf(char* buffer, size_t size, const char* fmt, va_list args)
{
    long needed;
    return formatBytesInto(buffer, size, fmt, args, &needed);
}

int ZV_vswprintf(wchar_t* buffer, size_t capacity, const wchar_t* wideFmt, va_list args)
{
    long needed;
    return formatWideInto(buffer, capacity, wideFmt, args, &needed);
}

int formatBytes(std::string& out, size_t initialSize, const char* fmt, va_list args)
{
    return formatGrowing<char>(out, initialSize, fmt, args, formatBytesInto);
}

int formatWide(std::wstring& out, size_t initialSize, const wchar_t* wideFmt, va_list args)
{
    return formatGrowing<wchar_t>(out, initialSize, wideFmt, args, formatWideInto);
}

} // namespace qoString
