#pragma once

#include <cstdint>

#include "qoIString.h"

// Conversions between attribute text and numbers or booleans.  Texts are read
// and numbers printed in the C locale, so stored files do not depend on the
// user's numeric settings.
namespace qoXML {

// Equal to the literal, letter case ignored.
bool StringIs(const qoString::IString& text, const wchar_t* literal);

// The number rewritten with a point as decimal separator and without group
// separators or white space: the last character that is not a digit, a sign or
// an exponent letter is taken as the decimal separator.
qoString::IString CanonicalizeFloatingPointNumber(const qoString::IString& text);

// With default true only "false" and "no" give false; with default false only
// "true" and "yes" give true (letter case ignored).
bool StringToBoolean(const qoString::IString& text, bool defaultValue);

// Base 16 when the text holds "0x" anywhere, else base 10; the default when no
// digit is read (and, for the byte, for values above 255).
uint8_t StringToByte(const qoString::IString& text, uint8_t defaultValue);
uint64_t StringToUnsignedLongInteger(const qoString::IString& text, uint64_t defaultValue);
int64_t StringToLongInteger(const qoString::IString& text, int64_t defaultValue);

// Canonicalized first; the default when no number is read or it is beyond the
// type's range (an infinity would not read back from the text it is written as).
double StringToDouble(const qoString::IString& text, double defaultValue);
float StringToFloat(const qoString::IString& text, float defaultValue);

// A leading number; trailing text is ignored.
int StringToInteger(const qoString::IString& text, int defaultValue);
unsigned int StringToUnsignedInteger(const qoString::IString& text, unsigned int defaultValue);

qoString::IString BooleanToString(bool value);
qoString::IString FloatToString(float value, int decimals);
qoString::IString IntegerToString(int value);
qoString::IString UnsignedIntegerToString(unsigned int value);

} // namespace qoXML
