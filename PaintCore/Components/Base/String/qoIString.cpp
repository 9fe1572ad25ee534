/*
 * Holds text as a std::wstring and converts it on demand to and from multibyte, UTF-8 and UTF-16
 * forms. The multibyte and UTF-8 results share one cache inside IStringImpl, filled by
 * convertToMultibyte and read by asMultibyte, copyAsMultibyte, convertToCString and their
 * relatives. Mutators edit the text and then call changed(), which marks that cache stale; a new
 * mutator has to do the same, or old bytes would be returned. Formatting and decoding build their
 * result in a local string and swap it in at the end.
 */
#include "qoIString.h"

#include "qoCharClass.h"
#include "qoFormat.h"
#include "qoHashFunction.h"
#include "qoStringAlgorithms.h"
#include "qoTextConversion.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qoString {

namespace {

const size_t kDefaultFormatSize = 256;
// Starting value of cachedEncoding, before any conversion has run.
const Encoding kNoEncoding = -1;

// Folds each encoding other than UTF8 into Multibyte, so the cache has just two kinds of content
// to tell apart.
Encoding normalized(Encoding encoding)
{
    return encoding == UTF8 ? UTF8 : Multibyte;
}

// Decodes zero-terminated bytes; false when the decoding failed or replaced
// something.
bool decodeBytes(const char* bytes, Encoding encoding, std::wstring& out)
{
    out.clear();
    // Null and empty input count as a successful decoding to empty text, which keeps a count of 0
    // below free to mean failure.
    if (!bytes || !*bytes)
        return true;
    const long n = static_cast<long>(strlen(bytes));
    const bool utf8 = encoding == UTF8;
    // The first call has no buffer and only measures; the second one fills a buffer of that size
    // plus a terminator and delivers the verdict.
    const long count = utf8 ? UTF8toWCS(bytes, n, nullptr, 0, false, nullptr)
                            : MBStoWCS(bytes, n, nullptr, 0, nullptr);
    if (count == 0)
        return false;
    std::vector<wchar_t> buffer(count + 1);
    bool ok = false;
    const long written = utf8 ? UTF8toWCS(bytes, n, buffer.data(), count + 1, false, &ok)
                              : MBStoWCS(bytes, n, buffer.data(), count + 1, &ok);
    out.assign(buffer.data(), written);
    return ok;
}

bool isHighSurrogate(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

// The wide text is the master copy; the other fields describe the last conversion to bytes. dirty
// means cachedBytes no longer matches text. status is 0 when no verdict is known, 1 when the
// conversion succeeded and 2 when it did not.
struct IStringImpl
{
    std::wstring text;
    bool dirty = true;
    Encoding cachedEncoding = kNoEncoding;
    std::string cachedBytes;
    int status = 0;
};

IString::IString() : m_impl(new IStringImpl) {}

IString::IString(const wchar_t* text) : m_impl(new IStringImpl)
{
    if (text)
        m_impl->text = text;
}

IString::IString(wchar_t c) : m_impl(new IStringImpl)
{
    m_impl->text.assign(1, c);
}

IString::IString(const IString& other) : m_impl(new IStringImpl)
{
    // Only the text is copied. The new object starts with a stale cache and status 0, and converts
    // for itself when asked.
    m_impl->text = other.m_impl->text;
}

IString::IString(const char* bytes, Encoding encoding, bool* ok) : m_impl(new IStringImpl)
{
    convertFromMultibyte(bytes, encoding, ok);
}

IString::IString(const CString& bytes, Encoding encoding, bool* ok) : m_impl(new IStringImpl)
{
    // The bytes go in as a zero-terminated string, so decoding ends at the first zero byte even if
    // the CString is longer.
    convertFromMultibyte(bytes.asChar(), encoding, ok);
}

IString::~IString()
{
    delete m_impl;
}

IString& IString::operator=(const IString& other)
{
    return assign(other);
}

IString& IString::assign(const wchar_t* text)
{
    if (text)
        m_impl->text = text;
    else
        m_impl->text.clear();
    changed();
    return *this;
}

IString& IString::assign(const IString& other)
{
    // Self-assignment leaves the cache and status valid, so nothing has to be converted again.
    if (this != &other) {
        m_impl->text = other.m_impl->text;
        changed();
    }
    return *this;
}

IString& IString::assign(const char* bytes, Encoding encoding, bool* ok)
{
    convertFromMultibyte(bytes, encoding, ok);
    return *this;
}

bool IString::isEmpty() const { return m_impl->text.empty(); }
bool IString::isNull() const { return isEmpty(); }
size_t IString::length() const { return m_impl->text.size(); }
size_t IString::first() const { return 0; }
// Gives 0 for an empty string as well as for a single character; isEmpty() tells them apart.
size_t IString::last() const { return isEmpty() ? 0 : length() - 1; }
size_t IString::capacity() const { return m_impl->text.capacity(); }
size_t IString::maxSize() const { return kMaxSize; }

size_t IString::reserve(size_t n)
{
    m_impl->text.reserve(n);
    return capacity();
}

IString& IString::append(const IString& other)
{
    m_impl->text.append(other.m_impl->text);
    changed();
    return *this;
}

IString& IString::append(const wchar_t* text)
{
    if (text)
        m_impl->text.append(text);
    changed();
    return *this;
}

IString& IString::append(wchar_t c)
{
    m_impl->text.push_back(c);
    changed();
    return *this;
}

IString& IString::prepend(const IString& other)
{
    m_impl->text.insert(0, other.m_impl->text);
    changed();
    return *this;
}

IString& IString::prepend(wchar_t c)
{
    m_impl->text.insert(0, 1, c);
    changed();
    return *this;
}

IString& IString::insert(size_t pos, const IString& other)
{
    // If pos is past the end this throws before changed() runs, which is fine because the text,
    // and so the cache, is still as it was.
    m_impl->text.insert(pos, other.m_impl->text);
    changed();
    return *this;
}

IString& IString::insert(size_t pos, const wchar_t* text)
{
    m_impl->text.insert(pos, text ? text : L"");
    changed();
    return *this;
}

IString& IString::insert(size_t pos, wchar_t c)
{
    m_impl->text.insert(pos, 1, c);
    changed();
    return *this;
}

IString& IString::erase(size_t pos, size_t n)
{
    // An empty string is left alone whatever pos is; otherwise a pos past the end throws.
    if (!isEmpty()) {
        m_impl->text.erase(pos, n);
        changed();
    }
    return *this;
}

IString& IString::remove(size_t pos, size_t n)
{
    return erase(pos, n);
}

IString& IString::replace(size_t pos, size_t n, const IString& with)
{
    m_impl->text.replace(pos, n, with.m_impl->text);
    changed();
    return *this;
}

IString& IString::replace(size_t pos, size_t n, const wchar_t* with)
{
    // A null replacement acts as an empty one, so the range is simply removed.
    m_impl->text.replace(pos, n, with ? with : L"");
    changed();
    return *this;
}

IString& IString::strip(wchar_t c)
{
    // Removes the leading run of c only; rstrip does the same at the other end.
    detail::stripLeading(m_impl->text, [c](wchar_t u) { return u == c; });
    changed();
    return *this;
}

IString& IString::rstrip(wchar_t c)
{
    detail::stripTrailing(m_impl->text, [c](wchar_t u) { return u == c; });
    changed();
    return *this;
}

IString& IString::stripSpaces()
{
    detail::stripLeading(m_impl->text, [](wchar_t u) { return isSpace(u); });
    changed();
    return *this;
}

IString& IString::rstripSpaces()
{
    detail::stripTrailing(m_impl->text, [](wchar_t u) { return isSpace(u); });
    changed();
    return *this;
}

IString& IString::toLowerCase()
{
    // Characters are mapped one for one, so the length stays the same.
    for (wchar_t& c : m_impl->text)
        c = toLower(c);
    changed();
    return *this;
}

IString& IString::toUpperCase()
{
    for (wchar_t& c : m_impl->text)
        c = toUpper(c);
    changed();
    return *this;
}

int IString::format(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int result = vformat(fmt, args);
    va_end(args);
    return result;
}

int IString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int result = vformat(fmt, args);
    va_end(args);
    return result;
}

// The format comes as a pointer because va_start has undefined behaviour on a parameter of
// reference type.
int IString::format(const IString* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int result = vformat(fmt, args);
    va_end(args);
    return result;
}

int IString::vformat(const wchar_t* fmt, va_list args)
{
    std::wstring formatted;
    // Formatting goes into a local string, so the format and the arguments may point into this
    // object's own text, and a failure leaves that text and its cache untouched.
    const int n = formatWide(formatted, kDefaultFormatSize, fmt, args);
    if (n < 0)
        return -1;
    m_impl->text.swap(formatted);
    changed();
    return n;
}

int IString::vformat(const char* fmt, va_list args)
{
    if (!fmt)
        return -1;
    // The byte format is decoded as Multibyte and then takes the wide path, so the wide rules for
    // "%s" and "%S" hold here too. The local has to outlive the call, since only its pointer is
    // passed on.
    const IString wideFmt(fmt, Multibyte);
    return vformat(wideFmt.asWChar(), args);
}

int IString::vformat(const IString* fmt, va_list args)
{
    if (!fmt)
        return -1;
    return vformat(fmt->asWChar(), args);
}

wchar_t IString::at(size_t i) const { return m_impl->text[i]; }

wchar_t& IString::at(size_t i)
{
    // The cache is marked stale when the reference is handed out, not when it is written through.
    // Write through it before the next conversion to bytes, or that conversion caches the old
    // character.
    changed();
    return m_impl->text[i];
}

wchar_t IString::operator[](size_t i) const { return m_impl->text[i]; }

wchar_t& IString::operator[](size_t i)
{
    changed();
    return m_impl->text[i];
}

const wchar_t* IString::asWChar() const { return m_impl->text.c_str(); }

wchar_t* IString::copyAsWChar() const
{
    // The size is in bytes, terminator included: three characters with a 4-byte wchar_t take 16.
    // The caller releases the copy with free().
    const size_t size = (length() + 1) * sizeof(wchar_t);
    wchar_t* copy = static_cast<wchar_t*>(malloc(size));
    if (copy)
        memcpy(copy, m_impl->text.c_str(), size);
    return copy;
}

IString IString::substr(size_t pos, size_t len) const
{
    IString result;
    result.m_impl->text = m_impl->text.substr(pos, len);
    return result;
}

size_t IString::find(const IString& needle, size_t from) const
{
    return detail::findIn(m_impl->text, needle.m_impl->text, from);
}

size_t IString::find(const wchar_t* needle, size_t from) const
{
    return find(IString(needle), from);
}

size_t IString::find(wchar_t c, size_t from) const
{
    // The character becomes a one-character needle, so both kinds of search share the same code.
    return find(IString(c), from);
}

size_t IString::rfind(const IString& needle, size_t from) const
{
    return detail::rfindIn(m_impl->text, needle.m_impl->text, from);
}

size_t IString::rfind(const wchar_t* needle, size_t from) const
{
    return rfind(IString(needle), from);
}

size_t IString::rfind(wchar_t c, size_t from) const
{
    return rfind(IString(c), from);
}

const char* IString::asMultibyte(Encoding encoding, bool* ok) const
{
    // Although const, this may refill the cache. The returned pointer refers to that single cache,
    // so asking for the other encoding overwrites bytes obtained earlier; use copyAsMultibyte to
    // keep both. Threads sharing one object need their own locking even for such reads.
    convertToMultibyte(encoding, ok);
    return m_impl->cachedBytes.c_str();
}

const char* IString::asUTF8(bool* ok) const
{
    return asMultibyte(UTF8, ok);
}

size_t IString::asMultibyteStoreSize(Encoding encoding) const
{
    // Counts the terminator. The conversion stays cached, so a following asMultibyte with the same
    // encoding and no ok pointer does no further work.
    convertToMultibyte(encoding, nullptr);
    return m_impl->cachedBytes.size() + 1;
}

char* IString::copyAsMultibyte(Encoding encoding, bool* ok) const
{
    convertToMultibyte(encoding, ok);
    const size_t size = m_impl->cachedBytes.size() + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (copy)
        memcpy(copy, m_impl->cachedBytes.c_str(), size);
    return copy;
}

CString IString::convertToCString() const
{
    convertToMultibyte(Multibyte, nullptr);
    // Pointer and size are passed together, so zero bytes inside the text survive.
    return CString(m_impl->cachedBytes.data(), static_cast<int>(m_impl->cachedBytes.size()));
}

int IString::status() const
{
    // Reports on the latest conversion only. It is 0 after a change, and also after non-empty text
    // was converted without an ok pointer, unless that conversion yielded nothing, which gives 2.
    return m_impl->status;
}

// Hands out an array made with new[], which the caller owns and releases with delete[]. count
// includes the terminating zero unit; empty text gives null and 0 instead of a lone terminator.
void IString::convertToUTF16(unsigned short*& out, int& count) const
{
    out = nullptr;
    count = 0;
    const std::wstring& text = m_impl->text;
    if (text.empty())
        return;
    // Two units per character always leave room for a surrogate pair.
    unsigned short* units = new unsigned short[2 * text.size() + 1];
    size_t n = 0;
    for (const wchar_t wc : text) {
        const uint32_t c = static_cast<uint32_t>(wc);
        if (c < 0x10000) {
            // A surrogate value is not a character of its own, so the output ends just before it.
            if (c >= 0xD800 && c <= 0xDFFF)
                break;
            units[n++] = static_cast<unsigned short>(c);
        } else if (c <= 0x10FFFF) {
            // Splits the 20 bits above 0x10000 into two halves of ten. For U+1F600 the offset is
            // 0xF600; its upper bits 0x3D give 0xD83D and its lower bits 0x200 give 0xDE00.
            units[n++] = static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10));
            // Taking the low ten bits of c itself is enough, because subtracting 0x10000 does not
            // alter them.
            units[n++] = static_cast<unsigned short>(0xDC00 + (c & 0x3FF));
        }
        // Characters beyond U+10FFFF have no UTF-16 form and are left out.
    }
    units[n] = 0;
    out = units;
    count = static_cast<int>(n + 1);
}

// Replaces the text with the decoded units, up to count or the first zero, whichever comes first,
// so a count from convertToUTF16 that includes the terminator can be passed straight back. Null
// units give empty text.
void IString::convertFromUTF16(const unsigned short* units, int count)
{
    std::wstring result;
    for (int i = 0; units && i < count; ++i) {
        const unsigned unit = units[i];
        // A low surrogate here has no high one before it, since valid pairs are consumed together
        // below. Decoding stops and keeps what came before.
        if (unit == 0 || isLowSurrogate(unit))
            break;
        if (isHighSurrogate(unit)) {
            if (i + 1 >= count || !isLowSurrogate(units[i + 1]))
                break;
            // Advancing i consumes the second half of the pair. 0xD83D and 0xDE00 give 0x3D *
            // 0x400 + 0x200 + 0x10000, which is 0x1F600.
            const unsigned low = units[++i];
            result.push_back(static_cast<wchar_t>((unit - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000));
        } else {
            result.push_back(static_cast<wchar_t>(unit));
        }
    }
    m_impl->text.swap(result);
    changed();
}

int IString::compare(const IString& other) const
{
    return detail::compareUnits<int32_t>(m_impl->text, other.m_impl->text);
}

int IString::compareNoCase(const IString& other) const
{
    // Works on copies, so the operands keep their case and their cached bytes.
    IString a(*this);
    IString b(other);
    return a.toLowerCase().compare(b.toLowerCase());
}

// Leaves cachedBytes itself alone, so a pointer from asMultibyte still shows the old bytes until
// the next conversion refills the cache.
void IString::changed()
{
    m_impl->dirty = true;
    m_impl->status = 0;
}

// Brings cachedBytes up to date for the wanted encoding and reports success through ok if given.
// With non-empty text, asUTF8() leaves status 0; asUTF8(&ok) then converts again and stores 1 or
// 2; a third asUTF8(&ok) is answered from the cache.
void IString::convertToMultibyte(Encoding encoding, bool* ok) const
{
    IStringImpl& impl = *m_impl;
    const Encoding wanted = normalized(encoding);
    // A caller that wants a verdict the cache does not hold converts again.
    if (ok && impl.status == 0)
        impl.dirty = true;
    if (!impl.dirty && impl.cachedEncoding == wanted) {
        if (ok)
            *ok = impl.status == 1;
        return;
    }
    if (ok)
        *ok = false;
    impl.status = 0;
    impl.cachedEncoding = wanted;
    // Set before the work starts so that the early returns below also leave a current cache; a
    // failed conversion is remembered as empty bytes and not tried again until something changes.
    impl.dirty = false;
    impl.cachedBytes.clear();
    if (impl.text.empty()) {
        impl.status = 1;
        if (ok)
            *ok = true;
        return;
    }

    const bool utf8 = wanted == UTF8;
    const wchar_t* src = impl.text.c_str();
    const long len = static_cast<long>(impl.text.size());
    const long size = utf8 ? WCStoUTF8(src, len, nullptr, 0, nullptr) : WCStoMBS(src, len, nullptr, 0, nullptr);
    // The text is not empty here, so a measured size of 0 can only mean failure. That verdict is
    // stored even when the caller passed no ok.
    if (size == 0) {
        impl.status = 2;
        return;
    }
    std::vector<char> buffer(size + 1);
    bool verdict = false;
    const long written = utf8 ? WCStoUTF8(src, len, buffer.data(), size + 1, &verdict)
                              : WCStoMBS(src, len, buffer.data(), size + 1, &verdict);
    impl.cachedBytes.assign(buffer.data(), written);
    // Without ok the status stays 0, which is what makes a later caller with ok convert again.
    if (ok) {
        *ok = verdict;
        impl.status = verdict ? 1 : 2;
    }
}

void IString::convertFromMultibyte(const char* bytes, Encoding encoding, bool* ok)
{
    std::wstring decoded;
    // Decoding finishes before the text or cache is touched, so bytes may come from this object's
    // own asUTF8(). The text is replaced even when the verdict is false.
    const bool verdict = decodeBytes(bytes, normalized(encoding), decoded);
    m_impl->text.swap(decoded);
    changed();
    if (ok)
        *ok = verdict;
}

bool equal(const IString& a, const IString& b)
{
    return a.compare(b) == 0;
}

bool notEqual(const IString& a, const IString& b)
{
    return !equal(a, b);
}

bool less(const IString& a, const IString& b)
{
    // Follows compare, so it is case-sensitive and agrees with equal.
    return a.compare(b) < 0;
}

IString plus(const IString& a, const IString& b)
{
    IString result(a);
    result.append(b);
    return result;
}

IString& plusEqual(IString& a, const IString& b)
{
    return a.append(b);
}

unsigned int hashfunction(const IString& s)
{
    // Hashes the wide text directly, without converting it or touching the cache.
    return qo::hashfunction(s.asWChar(), static_cast<int>(s.length()));
}

} // namespace qoString
