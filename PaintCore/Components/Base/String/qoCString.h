#pragma once

#include "qoString.h"

#include <cstddef>

namespace qoString {

struct CStringImpl;

// A plain byte string: action names, log categories, formatted numbers.
// Copies are deep; bytes are compared unsigned.
class CString : public String
{
public:
    CString();
    CString(const char* text);             // null gives an empty string
    CString(const char* bytes, int n);     // the first n bytes
    explicit CString(char c);
    CString(const CString& other);
    ~CString() override;

    CString& operator=(const CString& other);
    CString& assign(const char* text);     // null clears

    bool isEmpty() const override;
    bool isNull() const override;
    size_t length() const override;
    size_t first() const override;
    size_t last() const override;
    size_t capacity() const override;
    size_t reserve(size_t n) override;
    size_t maxSize() const override;

    virtual CString& append(const CString& other);
    CString& append(const char* text);
    CString& append(char c);
    // Positions past the end raise std::out_of_range.
    CString& insert(size_t pos, const char* text);
    CString& erase(size_t pos = 0, size_t n = npos);   // nothing on an empty string
    CString substr(size_t pos, size_t len = npos) const;
    CString& stripSpaces();
    CString& rstripSpaces();
    CString& toLowerCase();
    CString& toUpperCase();

    // The zero-terminated bytes, valid until the next change.
    const char* asMultibyte() const;
    const char* asChar() const;
    // A copy including the terminator; the caller releases it with free().
    char* copyAsChar() const;
    char& operator[](size_t i);
    char operator[](size_t i) const;

    // An empty needle is never found.
    size_t find(const CString& needle, size_t from = 0) const;
    size_t find(const char* needle, size_t from = 0) const;
    size_t rfind(const CString& needle, size_t from = npos) const;
    size_t rfind(const char* needle, size_t from = npos) const;

    int compare(const CString& other) const;
    int compare(const char* other) const;
    int compareNoCase(const CString& other) const;

    // printf-style, in the C numeric locale.  Returns the new length, or -1
    // with the string unchanged.
    int format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int format(unsigned int initialSize, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

private:
    CStringImpl* m_impl;
};

CString plus(const CString& a, const CString& b);
CString& plusEqual(CString& a, const CString& b);
bool equal(const CString& a, const CString& b);
bool equal(const CString& a, const char* b);
bool notEqual(const CString& a, const CString& b);
bool less(const CString& a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return equal(a, b); }
inline bool operator!=(const CString& a, const CString& b) { return notEqual(a, b); }
inline bool operator<(const CString& a, const CString& b) { return less(a, b); }

} // namespace qoString
