#pragma once

// Search, stripping and comparison shared by the two string classes (internal).

#include "qoString.h"

#include <algorithm>
#include <cstddef>

namespace qoString {
namespace detail {

// An empty text or needle gives npos, as does a start past the end or too
// close to it for the needle.
template <class Text>
size_t findIn(const Text& text, const Text& needle, size_t from)
{
    if (text.empty() || needle.empty())
        return String::npos;
    if (from > text.size() || text.size() - from < needle.size())
        return String::npos;
    return text.find(needle, from);
}

// The highest start not above `from`.
template <class Text>
size_t rfindIn(const Text& text, const Text& needle, size_t from)
{
    if (text.empty() || needle.empty())
        return String::npos;
    return text.rfind(needle, from);
}

// Removes leading units that `strip` accepts, until the first it does not.
template <class Text, class Predicate>
void stripLeading(Text& text, Predicate strip)
{
    size_t n = 0;
    while (n < text.size() && strip(text[n]))
        ++n;
    text.erase(0, n);
}

// Removes trailing units that `strip` accepts.
template <class Text, class Predicate>
void stripTrailing(Text& text, Predicate strip)
{
    while (!text.empty() && strip(text.back()))
        text.pop_back();
}

// Code units compared as Unit over the common length; when that part is
// equal the shorter string is smaller.  Returns -1, 0 or 1.
template <class Unit, class Text>
int compareUnits(const Text& a, const Text& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const Unit x = static_cast<Unit>(a[i]);
        const Unit y = static_cast<Unit>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace detail
} // namespace qoString
