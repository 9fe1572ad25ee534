#include "qoPathText.h"

#include <cstdint>
#include <cstring>

namespace qoOS {

namespace {

constexpr wchar_t kEscapeBase = 0xDC00;

bool isEscapedByte(wchar_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The length of the valid UTF-8 character at p, with its code point; 0 when
// the byte begins none: a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, or a character cut short.
size_t decodeOne(unsigned char const* p, unsigned char const* end, wchar_t& code)
{
    const unsigned lead = p[0];
    if (lead < 0x80) {
        code = wchar_t(lead);
        return 1;
    }
    size_t length = 0;
    unsigned value = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (size_t(end - p) < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if (p[i] < low || p[i] > high)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    code = wchar_t(value);
    return length;
}

// False for a code point that UTF-8 cannot carry.
bool appendUTF8(std::string& out, uint32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return false;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return true;
}

} // namespace

std::wstring toWide(qoString::IString const& text)
{
    return std::wstring(text.asWChar(), text.length());
}

qoString::IString fromWide(std::wstring const& text)
{
    return qoString::IString(text.c_str());
}

std::string toUTF8(qoString::IString const& text)
{
    if (!holdsRawBytes(text)) {
        char const* bytes = text.asUTF8(nullptr);
        return bytes ? std::string(bytes) : std::string();
    }
    std::string bytes;
    const wchar_t* characters = text.asWChar();
    for (size_t i = 0; i < text.length() && characters[i] != 0; ++i) {
        const wchar_t c = characters[i];
        if (isEscapedByte(c))
            bytes += char(c - kEscapeBase);
        else if (!appendUTF8(bytes, uint32_t(c)))
            return std::string();
    }
    return bytes;
}

qoString::IString fromUTF8(char const* bytes)
{
    if (!bytes)
        return qoString::IString();
    // A leading byte-order mark is part of the name: it is kept, not skipped
    // as a text file's would be.
    auto const* p = reinterpret_cast<unsigned char const*>(bytes);
    auto const* end = p + std::strlen(bytes);
    std::wstring text;
    text.reserve(size_t(end - p));
    while (p < end) {
        wchar_t c = 0;
        const size_t length = decodeOne(p, end, c);
        text += length ? c : wchar_t(kEscapeBase + *p);
        p += length ? length : 1;
    }
    return fromWide(text);
}

bool holdsRawBytes(qoString::IString const& path)
{
    const wchar_t* characters = path.asWChar();
    for (size_t i = 0; i < path.length(); ++i)
        if (isEscapedByte(characters[i]))
            return true;
    return false;
}

qoString::IString shownName(qoString::IString const& path)
{
    return holdsRawBytes(path) ? fromWide(shownName(toWide(path))) : path;
}

std::wstring shownName(std::wstring path)
{
    for (wchar_t& c : path)
        if (isEscapedByte(c))
            c = L'\uFFFD';
    return path;
}

} // namespace qoOS
