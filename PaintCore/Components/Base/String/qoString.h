#pragma once

#include <cstddef>

namespace qoString {

// Byte encoding of a conversion.  Any value other than UTF8 means the current
// locale's multibyte encoding.
typedef int Encoding;
enum : int { Multibyte = 0, UTF8 = 1 };

// Abstract base of the two string classes.
class String
{
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    virtual ~String();
    virtual bool isEmpty() const = 0;
    virtual bool isNull() const = 0;
    virtual size_t length() const = 0;
    virtual size_t first() const = 0;
    virtual size_t last() const = 0;
    virtual size_t capacity() const = 0;
    virtual size_t reserve(size_t n) = 0;
    virtual size_t maxSize() const = 0;

protected:
    // Largest length either class admits; formatting gives up before it.
    static constexpr size_t kMaxSize = 4294967279u;
};

} // namespace qoString
