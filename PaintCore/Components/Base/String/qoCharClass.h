#pragma once

// Character classes and case mapping of the string classes.

namespace qoString {

// Only the ASCII digits.
bool isDigit(wchar_t c);

// ASCII white space below 128, the current locale's space class above.
bool isSpace(wchar_t c);
bool isSpace(char c);

// Case mapping through the current locale's tables.
wchar_t toUpper(wchar_t c);
wchar_t toLower(wchar_t c);

// A byte is mapped only when it is a whole character of the locale and its
// mapping is one too; other bytes (parts of multibyte characters) stay as
// they are.
char toUpper(char c);
char toLower(char c);

} // namespace qoString
