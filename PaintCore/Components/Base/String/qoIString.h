#pragma once

#include "qoCString.h"
#include "qoHash.h"
#include "qoString.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace qoString {

struct IStringImpl;

// The text type of every interface: 32-bit code points, with a cached
// conversion to bytes (UTF-8 or the locale's multibyte encoding) so that
// callers handing text to byte interfaces convert only after a change.
// Copies are deep and take the full length, embedded zeros included.
// A string is used by one thread at a time, its const readers included.
class IString : public String
{
public:
    IString();
    IString(const wchar_t* text);          // null gives an empty string
    explicit IString(wchar_t c);
    IString(const IString& other);
    IString(const char* bytes, Encoding encoding, bool* ok = nullptr);
    IString(const CString& bytes, Encoding encoding, bool* ok = nullptr);
    ~IString() override;

    IString& operator=(const IString& other);
    IString& assign(const wchar_t* text);  // null clears
    IString& assign(const IString& other);
    IString& assign(const char* bytes, Encoding encoding, bool* ok = nullptr);

    bool isEmpty() const override;
    bool isNull() const override;
    size_t length() const override;
    size_t first() const override;
    size_t last() const override;
    size_t capacity() const override;
    size_t reserve(size_t n) override;
    size_t maxSize() const override;

    // Editing.  Positions past the end raise std::out_of_range; erase and
    // remove do nothing on an empty string.
    virtual IString& append(const IString& other);
    IString& append(const wchar_t* text);
    IString& append(wchar_t c);
    IString& prepend(const IString& other);
    IString& prepend(wchar_t c);
    IString& insert(size_t pos, const IString& other);
    IString& insert(size_t pos, const wchar_t* text);
    IString& insert(size_t pos, wchar_t c);
    IString& erase(size_t pos = 0, size_t n = npos);
    IString& remove(size_t pos, size_t n = npos);
    IString& replace(size_t pos, size_t n, const IString& with);
    IString& replace(size_t pos, size_t n, const wchar_t* with);
    IString& strip(wchar_t c);             // leading c only
    IString& rstrip(wchar_t c);            // trailing c only
    IString& stripSpaces();
    IString& rstripSpaces();
    IString& toLowerCase();
    IString& toUpperCase();

    // printf-style formatting; "%S" takes a wide string.  A byte format is
    // decoded as Multibyte first.  Returns the new length (an empty result
    // gives an empty string and 0), or -1 with the string unchanged.
    int format(const wchar_t* fmt, ...);
    int format(const char* fmt, ...);
    int format(const IString* fmt, ...);
    int vformat(const wchar_t* fmt, va_list args);
    int vformat(const char* fmt, va_list args);
    int vformat(const IString* fmt, va_list args);

    // Reading.  at and [] do not check; the mutable forms count as a change.
    wchar_t at(size_t i) const;
    wchar_t& at(size_t i);
    wchar_t operator[](size_t i) const;
    wchar_t& operator[](size_t i);
    const wchar_t* asWChar() const;        // valid until the next change
    wchar_t* copyAsWChar() const;          // with terminator; release with free()
    IString substr(size_t pos, size_t len = npos) const;

    // An empty needle is never found.
    size_t find(const IString& needle, size_t from = 0) const;
    size_t find(const wchar_t* needle, size_t from = 0) const;
    size_t find(wchar_t c, size_t from = 0) const;
    size_t rfind(const IString& needle, size_t from = npos) const;
    size_t rfind(const wchar_t* needle, size_t from = npos) const;
    size_t rfind(wchar_t c, size_t from = npos) const;

    // Byte forms, served from the cache.  Pointers stay valid until the next
    // change or the next conversion to another encoding.  A request with `ok`
    // converts again when the cache holds no verdict yet.
    const char* asMultibyte(Encoding encoding = Multibyte, bool* ok = nullptr) const;
    const char* asUTF8(bool* ok = nullptr) const;
    size_t asMultibyteStoreSize(Encoding encoding = Multibyte) const;  // bytes + 1
    char* copyAsMultibyte(Encoding encoding = Multibyte, bool* ok = nullptr) const;  // release with free()
    CString convertToCString() const;
    // Verdict of the cached conversion: 0 unknown, 1 lossless, 2 failed or lossy.
    int status() const;

    // UTF-16 (for file formats and the brush database).  `out` is a new[]
    // array the caller deletes, null for an empty text; `count` includes the
    // terminator.  A lone surrogate ends either conversion.
    void convertToUTF16(unsigned short*& out, int& count) const;
    void convertFromUTF16(const unsigned short* units, int count);

    // Code points compared as signed values; -1, 0 or 1.
    int compare(const IString& other) const;
    int compareNoCase(const IString& other) const;

private:
    void changed();
    void convertToMultibyte(Encoding encoding, bool* ok) const;
    void convertFromMultibyte(const char* bytes, Encoding encoding, bool* ok);

    IStringImpl* m_impl;
};

bool equal(const IString& a, const IString& b);
bool notEqual(const IString& a, const IString& b);
bool less(const IString& a, const IString& b);
IString plus(const IString& a, const IString& b);
IString& plusEqual(IString& a, const IString& b);
// The word hash over the characters.
unsigned int hashfunction(const IString& s);

inline bool operator==(const IString& a, const IString& b) { return equal(a, b); }
inline bool operator!=(const IString& a, const IString& b) { return notEqual(a, b); }
inline bool operator<(const IString& a, const IString& b) { return less(a, b); }

} // namespace qoString

namespace qo {

template <>
struct hash<qoString::IString, void>
{
    uint64_t operator()(const qoString::IString& s) const { return qoString::hashfunction(s); }
};

} // namespace qo
