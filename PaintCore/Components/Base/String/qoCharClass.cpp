/*
 * Classifies and case-maps single characters, with fixed answers for digits and ASCII white space
 * and the current C locale for the rest.
 */
#include "qoCharClass.h"

#include <cctype>
#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace qoString {

namespace {

bool isPosixSpace(unsigned c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Mapping>
char mapByte(char c, Mapping mapping)
{
    // In a UTF-8 locale 'a' goes from 0x61 to 0x41, while 0xC3, only part of a character, gives
    // WEOF and is returned as it is.
    const wint_t wide = btowc(static_cast<unsigned char>(c));
    if (wide == WEOF)
        return c;
    const int mapped = wctob(mapping(wide));
    return mapped == EOF ? c : static_cast<char>(mapped);
}

} // namespace

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool isSpace(wchar_t c)
{
    // wchar_t may be signed, so negative values are kept out of the ASCII branch.
    if (c >= 0 && c < 128)
        return isPosixSpace(static_cast<unsigned>(c));
    return iswspace(static_cast<wint_t>(c)) != 0;
}

bool isSpace(char c)
{
    // isspace accepts only unsigned char values and EOF, so a negative char must be converted
    // first.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 128)
        return isPosixSpace(byte);
    return isspace(byte) != 0;
}

wchar_t toUpper(wchar_t c)
{
    return static_cast<wchar_t>(towupper(static_cast<wint_t>(c)));
}

wchar_t toLower(wchar_t c)
{
    return static_cast<wchar_t>(towlower(static_cast<wint_t>(c)));
}

char toUpper(char c)
{
    return mapByte(c, towupper);
}

char toLower(char c)
{
    return mapByte(c, towlower);
}

} // namespace qoString
