/*
 * Orders names by walking two strings in step, taking digit runs as numbers and other characters
 * in lower case. Each string has its own index, because runs of equal value can differ in length.
 */
#include "qoFileNameLessLogical.h"

#include <cctype>
#include <climits>
#include <cwctype>

namespace qoOS {

namespace {

// The value of the digit run at text[i], which it passes; an overlong run
// saturates.
unsigned long long readNumber(const wchar_t* text, size_t& i)
{
    unsigned long long value = 0;
    for (; isLogicalDigit(text[i]); ++i) {
        const unsigned digit = unsigned(text[i] - L'0');
        // Tested before multiplying, as a wrapped product would make a huge number look small.
        value = value > (ULLONG_MAX - digit) / 10 ? ULLONG_MAX : value * 10 + digit;
    }
    return value;
}

} // namespace

// The range check comes first because isdigit is defined only for unsigned char values and EOF.
bool isLogicalDigit(wchar_t c) { return c >= 0 && c < 256 && std::isdigit(int(c)); }

int FileNameLessLogical::compareStrings(const qoString::IString& a, const qoString::IString& b)
{
    const wchar_t* pa = a.asWChar();
    const wchar_t* pb = b.asWChar();
    size_t i = 0, j = 0;
    for (;;) {
        if (!pa[i])
            return pb[j] ? -1 : 0;
        if (!pb[j])
            return 1;
        const bool digitA = isLogicalDigit(pa[i]);
        const bool digitB = isLogicalDigit(pb[j]);
        if (digitA && digitB) {
            // For "a007b" and "a7c" both runs give 7, leaving i at 4 and j at 2; then b against c
            // decides.
            const unsigned long long na = readNumber(pa, i);
            const unsigned long long nb = readNumber(pb, j);
            if (na != nb)
                return na < nb ? -1 : 1;
        } else if (digitA != digitB) {
            return digitA ? -1 : 1;
        } else {
            const wint_t ca = std::towlower(wint_t(pa[i]));
            const wint_t cb = std::towlower(wint_t(pb[j]));
            if (ca != cb)
                return ca < cb ? -1 : 1;
            ++i;
            ++j;
        }
    }
}

} // namespace qoOS
