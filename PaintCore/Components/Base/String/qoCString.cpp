/*
 * Wraps a std::string in a separately allocated CStringImpl and puts null-tolerant, chainable
 * editing, searching, comparing and formatting on top of it. Each constructor allocates the impl
 * that the destructor deletes, so m_impl is never null in between. Mutators work in place and
 * return *this. Searching goes through the templates in detail, case mapping and space tests
 * through the char functions of qoCharClass.h, and formatting through formatBytes. The free
 * functions at the end build on append and compare.
 */
#include "qoCString.h"

#include "qoCharClass.h"
#include "qoFormat.h"
#include "qoStringAlgorithms.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qoString {

namespace {

// First buffer size, not a limit. formatBytes wants a spare element beyond the terminator, so up
// to 254 bytes fit at once; a 300-byte result makes the buffer grow by 1024 to 1280.
const size_t kDefaultFormatSize = 256;

} // namespace

struct CStringImpl
{
    std::string bytes;
};

CString::CString() : m_impl(new CStringImpl) {}

CString::CString(const char* text) : m_impl(new CStringImpl)
{
    if (text)
        m_impl->bytes = text;
}

CString::CString(const char* bytes, int n) : m_impl(new CStringImpl)
{
    // The length comes from n, so zero bytes inside the range are kept. A null pointer or an n of
    // zero or less leaves the string empty.
    if (bytes && n > 0)
        m_impl->bytes.assign(bytes, static_cast<size_t>(n));
}

CString::CString(char c) : m_impl(new CStringImpl)
{
    m_impl->bytes.assign(1, c);
}

// There is no move constructor, so moving from a CString also lands here and the source keeps its
// own impl.
CString::CString(const CString& other) : m_impl(new CStringImpl(*other.m_impl)) {}

CString::~CString()
{
    delete m_impl;
}

CString& CString::operator=(const CString& other)
{
    if (this != &other)
        m_impl->bytes = other.m_impl->bytes;
    return *this;
}

CString& CString::assign(const char* text)
{
    if (text)
        m_impl->bytes = text;
    else
        m_impl->bytes.clear();
    return *this;
}

bool CString::isEmpty() const { return m_impl->bytes.empty(); }
bool CString::isNull() const { return isEmpty(); }
size_t CString::length() const { return m_impl->bytes.size(); }
size_t CString::first() const { return 0; }
// Empty and one-byte strings both give 0, so callers have to test isEmpty() to tell them apart.
// Without the check, length() - 1 would wrap round to the largest size_t.
size_t CString::last() const { return isEmpty() ? 0 : length() - 1; }
size_t CString::capacity() const { return m_impl->bytes.capacity(); }
size_t CString::maxSize() const { return kMaxSize; }

size_t CString::reserve(size_t n)
{
    m_impl->bytes.reserve(n);
    return capacity();
}

CString& CString::append(const CString& other)
{
    m_impl->bytes.append(other.m_impl->bytes);
    return *this;
}

CString& CString::append(const char* text)
{
    if (text)
        m_impl->bytes.append(text);
    return *this;
}

CString& CString::append(char c)
{
    m_impl->bytes.push_back(c);
    return *this;
}

CString& CString::insert(size_t pos, const char* text)
{
    // A null text inserts nothing, but pos is still checked against the length.
    m_impl->bytes.insert(pos, text ? text : "");
    return *this;
}

CString& CString::erase(size_t pos, size_t n)
{
    // On an empty string pos is not looked at, so no value of it can raise out_of_range there.
    if (!isEmpty())
        m_impl->bytes.erase(pos, n);
    return *this;
}

CString CString::substr(size_t pos, size_t len) const
{
    const std::string part = m_impl->bytes.substr(pos, len);
    CString result;
    result.m_impl->bytes = part;
    return result;
}

CString& CString::stripSpaces()
{
    // The char parameter selects the byte overload of isSpace rather than the wide one.
    detail::stripLeading(m_impl->bytes, [](char u) { return isSpace(u); });
    return *this;
}

CString& CString::rstripSpaces()
{
    detail::stripTrailing(m_impl->bytes, [](char u) { return isSpace(u); });
    return *this;
}

CString& CString::toLowerCase()
{
    for (char& c : m_impl->bytes)
        c = toLower(c);
    return *this;
}

CString& CString::toUpperCase()
{
    for (char& c : m_impl->bytes)
        c = toUpper(c);
    return *this;
}

const char* CString::asMultibyte() const { return m_impl->bytes.c_str(); }
const char* CString::asChar() const { return m_impl->bytes.c_str(); }

char* CString::copyAsChar() const
{
    // The extra byte takes in the terminator. memcpy also carries over zero bytes in the middle,
    // where strcpy would stop. The result is null when malloc fails.
    const size_t size = length() + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (copy)
        memcpy(copy, m_impl->bytes.c_str(), size);
    return copy;
}

// The index is not checked: it may be at most length(), and the terminator found there must not be
// overwritten with another value.
char& CString::operator[](size_t i) { return m_impl->bytes[i]; }
char CString::operator[](size_t i) const { return m_impl->bytes[i]; }

size_t CString::find(const CString& needle, size_t from) const
{
    return detail::findIn(m_impl->bytes, needle.m_impl->bytes, from);
}

size_t CString::find(const char* needle, size_t from) const
{
    return find(CString(needle), from);
}

size_t CString::rfind(const CString& needle, size_t from) const
{
    return detail::rfindIn(m_impl->bytes, needle.m_impl->bytes, from);
}

size_t CString::rfind(const char* needle, size_t from) const
{
    return rfind(CString(needle), from);
}

int CString::compare(const CString& other) const
{
    return detail::compareUnits<unsigned char>(m_impl->bytes, other.m_impl->bytes);
}

int CString::compare(const char* other) const
{
    // strcmp stops at the first zero byte, so a string holding "ab", a zero byte and "c" gives 0
    // against "ab". A null other counts as empty.
    return strcmp(asChar(), other ? other : "");
}

int CString::compareNoCase(const CString& other) const
{
    // Lower-casing works in place, so both sides are copied first and neither operand changes.
    CString a(*this);
    CString b(other);
    return a.toLowerCase().compare(b.toLowerCase());
}

int CString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // The result is built in a separate buffer and assigned last, so arguments may point into this
    // string's own bytes.
    const int result = formatBytes(m_impl->bytes, kDefaultFormatSize, fmt, args);
    va_end(args);
    return result;
}

int CString::format(unsigned int initialSize, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // An initialSize of 0 works: the first try only measures, and a 10-byte result then gets a
    // 1024-byte buffer.
    const int result = formatBytes(m_impl->bytes, initialSize, fmt, args);
    va_end(args);
    return result;
}

CString plus(const CString& a, const CString& b)
{
    CString result(a);
    result.append(b);
    return result;
}

CString& plusEqual(CString& a, const CString& b)
{
    return a.append(b);
}

bool equal(const CString& a, const CString& b)
{
    return a.compare(b) == 0;
}

bool equal(const CString& a, const char* b)
{
    // A null b becomes an empty CString and so equals an empty a.
    return equal(a, CString(b));
}

bool notEqual(const CString& a, const CString& b)
{
    return !equal(a, b);
}

bool less(const CString& a, const CString& b)
{
    return a.compare(b) < 0;
}

} // namespace qoString
