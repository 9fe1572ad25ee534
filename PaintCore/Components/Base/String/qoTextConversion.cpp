#include "qoTextConversion.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <string>
#include <vector>

namespace qoString {

namespace {

// glibc's name for wide characters in machine order (4 bytes on this platform).
const char* const kWideCodeSet = "WCHAR_T";
const char* const kUTF8CodeSet = "UTF-8";

void setVerdict(bool* ok, bool value)
{
    if (ok)
        *ok = value;
}

enum class IconvResult { Converted, Failed, Unavailable };

bool isASCII(const unsigned char* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] >= 0x80)
            return false;
    return true;
}

bool isASCII(const wchar_t* text, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (text[i] < 0 || text[i] >= 0x80)
            return false;
    return true;
}

// One conversion through a converter opened for this call only.  Input that
// does not convert completely into the output (bad sequence, truncated input,
// output too small) is a failure.
IconvResult convertWithIconv(const char* to, const char* from, const char* in, size_t inBytes,
                             char* out, size_t outBytes, long* produced)
{
    *produced = 0;
    if (inBytes == 0)
        return IconvResult::Converted;
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return IconvResult::Unavailable;
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    size_t inLeft = inBytes;
    size_t outLeft = outBytes;
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return IconvResult::Failed;
    *produced = outPtr - out;
    return IconvResult::Converted;
}

// Decodes the locale encoding one character at a time, keeping the shift state
// of a stateful encoding from one character to the next.  A byte that does not
// decode, or begins a sequence that the end of the text cuts off, becomes '?'
// and is stepped over alone.  glibc's mbstowcs is not used: in GB18030 it
// counts a cut sequence as the end of the text and reports success.
struct LocaleStep
{
    mbstate_t state{};
    bool replaced = false;

    size_t operator()(const char* p, const char* end, wchar_t* c)
    {
        const size_t used = mbrtowc(c, p, end - p, &state);
        if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2) || used == 0) {
            state = mbstate_t{};
            replaced = true;
            *c = L'?';
            return 1;
        }
        return used;
    }
};

// Decodes one UTF-8 character at p by hand, so that the result does not
// depend on the locale.  An invalid sequence (overlong, surrogate, beyond
// U+10FFFF, cut short) becomes one '?' covering its longest valid prefix, so
// the valid text around it survives.
size_t utf8Step(const char* p, const char* end, wchar_t* c)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(p);
    const size_t available = end - p;
    const unsigned lead = bytes[0];
    if (lead < 0x80) {
        *c = static_cast<wchar_t>(lead);
        return 1;
    }
    size_t trailing;
    unsigned code;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;   // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        *c = L'?';
        return 1;
    }
    size_t i = 1;
    for (; i <= trailing; ++i) {
        if (i >= available || bytes[i] < low || bytes[i] > high)
            break;
        code = (code << 6) | (bytes[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    if (i <= trailing) {
        *c = L'?';
        return i;
    }
    *c = static_cast<wchar_t>(code);
    return trailing + 1;
}

// Steps through [p, end) with `step` until a zero byte or the end.  With a
// destination it writes at most cap - 1 characters and always terminates;
// without one it only counts.
template <class Step>
long decodeWithReplacement(const char* p, const char* end, wchar_t* dst, long cap, Step&& step)
{
    if (dst && cap <= 0)
        return 0;
    const long limit = dst ? cap - 1 : LONG_MAX;
    long count = 0;
    while (p < end && *p != 0 && count < limit) {
        wchar_t c;
        p += step(p, end, &c);
        if (dst)
            dst[count] = c;
        ++count;
    }
    if (dst)
        dst[count] = 0;
    return count;
}

// glibc's converters still know the obsolete forms of UTF-8 for values past
// U+10FFFF, which no UTF-8 reader takes: such values are refused when encoding
// and replaced when decoding.
bool holdsValueBeyondUnicode(const wchar_t* text, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (static_cast<uint32_t>(text[i]) > 0x10FFFF)
            return true;
    return false;
}

size_t capacityOf(long cap)
{
    return cap > 0 ? static_cast<size_t>(cap) : 0;
}

// The zero-terminated length of a locale converter's source, or false when the
// source is refused: null, or a length other than -1 shorter than the text.
template <class Char>
bool acceptedLength(const Char* src, long len, size_t* textLength)
{
    if (!src)
        return false;
    *textLength = std::char_traits<Char>::length(src);
    return len == -1 || (len >= 0 && static_cast<size_t>(len) >= *textLength);
}

} // namespace

long MBStoWCS(const char* src, long len, wchar_t* dst, long cap, bool* ok)
{
    setVerdict(ok, true);
    size_t textLength = 0;
    if (!acceptedLength(src, len, &textLength))
        return 0;
    const char* end = src + textLength;

    LocaleStep measure;
    const long count = decodeWithReplacement(src, end, nullptr, 0, measure);
    if (measure.replaced)
        setVerdict(ok, false);
    if (!dst)
        return count;
    if (static_cast<size_t>(count) >= capacityOf(cap)) {
        setVerdict(ok, false);
        return 0;
    }
    decodeWithReplacement(src, end, dst, cap, LocaleStep());
    return count;
}

long WCStoMBS(const wchar_t* src, long len, char* dst, long cap, bool* ok)
{
    setVerdict(ok, true);
    size_t textLength = 0;
    if (!acceptedLength(src, len, &textLength))
        return 0;

    size_t measure = wcstombs(nullptr, src, 0);
    const bool convertible = measure != static_cast<size_t>(-1);
    if (!convertible) {
        // The replacement below writes one byte per character.
        measure = textLength;
        setVerdict(ok, false);
    }
    if (!dst)
        return static_cast<long>(measure);
    if (measure >= capacityOf(cap)) {
        setVerdict(ok, false);
        return 0;
    }
    // Text that does not convert must not be tried whole: in a multibyte locale
    // wcstombs may stop short at a character that the one-byte-per-character
    // room cannot hold, without reporting an error or terminating.
    if (convertible) {
        wcstombs(dst, src, cap);
    } else {
        for (size_t i = 0; i < textLength; ++i) {
            const int byte = wctob(src[i]);
            dst[i] = byte == EOF ? '?' : static_cast<char>(byte);
        }
        dst[textLength] = 0;
        setVerdict(ok, false);
    }
    return static_cast<long>(measure);
}

long UTF8toWCS(const char* src, long len, wchar_t* dst, long cap, bool keepBOM, bool* ok)
{
    setVerdict(ok, false);
    if (!src)
        return 0;
    if (len == 0 || (len == -1 && src[0] == 0)) {
        setVerdict(ok, true);
        return 0;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src);
    if (!keepBOM && (len == -1 || len > 2) && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        src += 3;
        if (len != -1)
            len -= 3;
    }
    const size_t inBytes = len == -1 ? strlen(src) + 1 : capacityOf(len);

    // Plain ASCII, the text of most files and names, decodes byte for byte;
    // opening a converter per call would cost far more than the text.
    if (isASCII(reinterpret_cast<const unsigned char*>(src), inBytes) && (!dst || capacityOf(cap) >= inBytes)) {
        if (dst)
            for (size_t i = 0; i < inBytes; ++i)
                dst[i] = static_cast<wchar_t>(src[i]);
        setVerdict(ok, true);
        return static_cast<long>(inBytes);
    }

    // Each input byte gives at most one character.
    std::vector<wchar_t> scratch;
    wchar_t* out = dst;
    size_t outChars = capacityOf(cap);
    if (!dst) {
        scratch.resize(inBytes);
        out = scratch.data();
        outChars = inBytes;
    }
    long produced = 0;
    switch (convertWithIconv(kWideCodeSet, kUTF8CodeSet, src, inBytes, reinterpret_cast<char*>(out),
                             outChars * sizeof(wchar_t), &produced)) {
    case IconvResult::Unavailable:
        return 0;
    case IconvResult::Converted:
        // glibc's decoder also takes lead bytes F5 to F7, past U+10FFFF.
        if (holdsValueBeyondUnicode(out, produced / sizeof(wchar_t)))
            break;
        setVerdict(ok, true);
        return produced / static_cast<long>(sizeof(wchar_t));
    case IconvResult::Failed:
        break;
    }
    return decodeWithReplacement(src, src + inBytes, dst, cap, utf8Step);
}

long WCStoUTF8(const wchar_t* src, long len, char* dst, long cap, bool* ok)
{
    setVerdict(ok, false);
    if (!src)
        return 0;
    if (len == 0 || (len == -1 && src[0] == 0)) {
        setVerdict(ok, true);
        return 0;
    }
    const size_t inChars = len == -1 ? wcslen(src) + 1 : capacityOf(len);
    if (holdsValueBeyondUnicode(src, inChars))
        return 0;
    if (isASCII(src, inChars)) {
        if (dst && capacityOf(cap) < inChars)
            return 0;
        if (dst)
            for (size_t i = 0; i < inChars; ++i)
                dst[i] = static_cast<char>(src[i]);
        setVerdict(ok, true);
        return static_cast<long>(inChars);
    }

    std::vector<char> scratch;
    char* out = dst;
    size_t outBytes = capacityOf(cap);
    if (!dst) {
        scratch.resize(6 * inChars);
        out = scratch.data();
        outBytes = scratch.size();
    }
    long produced = 0;
    if (convertWithIconv(kUTF8CodeSet, kWideCodeSet, reinterpret_cast<const char*>(src),
                         inChars * sizeof(wchar_t), out, outBytes, &produced) != IconvResult::Converted)
        return 0;
    setVerdict(ok, produced != 0);
    return produced;
}

} // namespace qoString
