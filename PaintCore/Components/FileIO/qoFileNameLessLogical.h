#pragma once

#include "qoFilename.h"
#include "qoIString.h"

namespace qoOS {

// The order in which people read numbered file names: runs of digits compare
// by their value, so "a2" sorts before "a10", and letters compare without
// regard to case.
struct FileNameLessLogical
{
    // Negative, 0 or positive.  A digit sorts before any other character; runs
    // of equal value are equal whatever their leading zeros ("a01" = "a1").
    static int compareStrings(const qoString::IString& a, const qoString::IString& b);

    bool operator()(const Filename& a, const Filename& b) const
    {
        return compareStrings(a.basename(), b.basename()) < 0;
    }
};

// Whether the character is a decimal digit in the sense of the logical order.
bool isLogicalDigit(wchar_t c);

} // namespace qoOS
