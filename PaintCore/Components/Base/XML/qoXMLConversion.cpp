/*
 * Turns attribute text into numbers and booleans and back. The number readers share one pattern:
 * convert, check that something usable was read, and otherwise return the caller's default.
 * Floating-point text first passes through CanonicalizeFloatingPointNumber, which leaves a point
 * as separator, and is then converted under a CNumericScope so that the point is understood in any
 * user locale.
 */
#include "qoXMLConversion.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

#include "qoCNumericScope.h"

namespace qoXML {

namespace {

bool isNumberCharacter(wchar_t c)
{
    // The point is left out on purpose: like the comma, it is a candidate for the decimal
    // separator.
    return (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'E' || c == L'e';
}

bool holdsHexPrefix(const qoString::IString& text)
{
    return text.find(L"0x") != qoString::String::npos || text.find(L"0X") != qoString::String::npos;
}

// Unsigned wide conversion with the zero rule: 0 counts only when a digit was read.
bool readUnsigned(const qoString::IString& text, unsigned long long& value)
{
    const wchar_t* begin = text.asWChar();
    wchar_t* end = nullptr;
    // The prefix may stand anywhere, so "0x1F" gives 31 and "12 0x" is read in base 16 as 18.
    value = std::wcstoull(begin, &end, holdsHexPrefix(text) ? 16 : 10);
    return value != 0 || end != begin;
}

} // namespace

bool StringIs(const qoString::IString& text, const wchar_t* literal)
{
    const size_t n = std::wcslen(literal);
    // Equal lengths are settled first, so the loop can index both texts with i.
    if (text.length() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towlower(text[i]) != std::towlower(literal[i]))
            return false;
    return true;
}

qoString::IString CanonicalizeFloatingPointNumber(const qoString::IString& text)
{
    std::wstring out(text.asWChar(), text.length());
    // Scanning runs from the end because the last separator is the decimal one: in "1.234,56" the
    // comma becomes a point and the earlier point is erased, giving "1234.56". A lone group
    // separator counts as decimal too, so "1,234" gives "1.234".
    size_t i = out.size();
    bool separatorSeen = false;
    while (i > 0) {
        --i;
        const wchar_t c = out[i];
        if (isNumberCharacter(c))
            continue;
        if (separatorSeen) {
            // Erasing moves only characters behind i, which were already visited, so the scan
            // stays in step.
            out.erase(i, 1);
        } else if (std::iswspace(c)) {
            out.erase(i, 1);
        } else {
            out[i] = L'.';
            separatorSeen = true;
        }
    }
    return qoString::IString(out.c_str());
}

bool StringToBoolean(const qoString::IString& text, bool defaultValue)
{
    // Text that is none of the four words gives the default back: "1" is false with default false
    // and true with default true.
    if (defaultValue)
        return !(StringIs(text, L"false") || StringIs(text, L"no"));
    return StringIs(text, L"true") || StringIs(text, L"yes");
}

uint8_t StringToByte(const qoString::IString& text, uint8_t defaultValue)
{
    unsigned long long value = 0;
    if (!readUnsigned(text, value) || value > 255)
        return defaultValue;
    return static_cast<uint8_t>(value);
}

uint64_t StringToUnsignedLongInteger(const qoString::IString& text, uint64_t defaultValue)
{
    unsigned long long value = 0;
    // wcstoull accepts a minus sign and wraps, so "-1" gives the largest 64-bit value, as does a
    // number too large.
    return readUnsigned(text, value) ? value : defaultValue;
}

int64_t StringToLongInteger(const qoString::IString& text, int64_t defaultValue)
{
    const wchar_t* begin = text.asWChar();
    wchar_t* end = nullptr;
    // Base 10 only: "0x10" gives 0, the digit before the x, and not the default. Numbers out of
    // range are clamped to the nearest limit.
    const long long value = std::wcstoll(begin, &end, 10);
    return (value != 0 || end != begin) ? value : defaultValue;
}

double StringToDouble(const qoString::IString& text, double defaultValue)
{
    const qoString::IString canonical = CanonicalizeFloatingPointNumber(text);
    CNumericScope cLocale;
    const wchar_t* begin = canonical.asWChar();
    wchar_t* end = nullptr;
    const double value = std::wcstod(begin, &end);
    return (value != 0 || end != begin) && std::isfinite(value) ? value : defaultValue;
}

float StringToFloat(const qoString::IString& text, float defaultValue)
{
    const qoString::IString canonical = CanonicalizeFloatingPointNumber(text);
    CNumericScope cLocale;
    float value = 0;
    // swscanf returns 0 for text without a number and EOF for empty text, so only 1 means that
    // value was set.
    return std::swscanf(canonical.asWChar(), L"%f", &value) == 1 && std::isfinite(value) ? value : defaultValue;
}

int StringToInteger(const qoString::IString& text, int defaultValue)
{
    CNumericScope cLocale;
    int value = 0;
    // "12px" gives 12, while "px12" gives the default.
    return std::swscanf(text.asWChar(), L"%d", &value) == 1 ? value : defaultValue;
}

unsigned int StringToUnsignedInteger(const qoString::IString& text, unsigned int defaultValue)
{
    CNumericScope cLocale;
    unsigned int value = 0;
    return std::swscanf(text.asWChar(), L"%u", &value) == 1 ? value : defaultValue;
}

qoString::IString BooleanToString(bool value)
{
    return qoString::IString(value ? L"true" : L"false");
}

// IString formatting always prints in the C numeric locale.
qoString::IString FloatToString(float value, int decimals)
{
    qoString::IString text;
    // The asterisk takes the precision from decimals: 1.5 with 3 gives "1.500".
    text.format(L"%.*f", decimals, static_cast<double>(value));
    return text;
}

qoString::IString IntegerToString(int value)
{
    qoString::IString text;
    text.format(L"%d", value);
    return text;
}

qoString::IString UnsignedIntegerToString(unsigned int value)
{
    qoString::IString text;
    text.format(L"%u", value);
    return text;
}

} // namespace qoXML
