/*
 * Stores one number in a union whose live member is named by the kind the constructor sets. A
 * getter switches on that kind before it touches the union, as reading another member would be
 * undefined. The integer getters share saturated(), and floatValue goes through doubleValue.
 */
#include "qoNumberValue.h"

#include <cmath>
#include <limits>

qoNumberValue::qoNumberValue(bool value) : m_kind(kBoolean), m_boolean(value) {}
qoNumberValue::qoNumberValue(float value) : m_kind(kReal), m_real(value) {}
qoNumberValue::qoNumberValue(double value) : m_kind(kReal), m_real(value) {}
qoNumberValue::qoNumberValue(char value) : m_kind(kSigned), m_signed(value) {}
qoNumberValue::qoNumberValue(short value) : m_kind(kSigned), m_signed(value) {}
qoNumberValue::qoNumberValue(int value) : m_kind(kSigned), m_signed(value) {}
qoNumberValue::qoNumberValue(long value) : m_kind(kSigned), m_signed(value) {}
qoNumberValue::qoNumberValue(unsigned short value) : m_kind(kUnsigned), m_unsigned(value) {}
qoNumberValue::qoNumberValue(unsigned int value) : m_kind(kUnsigned), m_unsigned(value) {}
qoNumberValue::qoNumberValue(unsigned long value) : m_kind(kUnsigned), m_unsigned(value) {}

// The value brought into T's range.  Reals are compared as doubles after
// truncation; a real that is not a number gives 0.
template <class T>
T qoNumberValue::saturated() const
{
    constexpr T lowest = std::numeric_limits<T>::min();
    constexpr T highest = std::numeric_limits<T>::max();
    switch (m_kind) {
    case kBoolean:
        return m_boolean ? T(1) : T(0);
    case kReal: {
        // Tested first, since a NaN fails both range checks below and would reach a cast with an
        // undefined result.
        if (std::isnan(m_real))
            return T(0);
        // As a signed char, 300.7 becomes 300 and then 127, and -3.9 becomes -3.
        const double truncated = std::trunc(m_real);
        if (truncated <= double(lowest))
            return lowest;
        if (truncated >= double(highest))
            return highest;
        return T(truncated);
    }
    case kSigned:
        // For an unsigned T lowest is 0, so -5 gives 0.
        if (m_signed < int64_t(lowest))
            return lowest;
        // Without the sign test, a small negative such as -5 read as a short would turn into a
        // huge unsigned number and give highest.
        if (m_signed > 0 && uint64_t(m_signed) > uint64_t(highest))
            return highest;
        return T(m_signed);
    case kUnsigned:
        return m_unsigned > uint64_t(highest) ? highest : T(m_unsigned);
    }
    return T(0);
}

bool qoNumberValue::booleanValue() const
{
    switch (m_kind) {
    case kBoolean: return m_boolean;
    // A NaN is true here, though the integer getters give 0 for it.
    case kReal: return m_real != 0;
    case kSigned: return m_signed != 0;
    case kUnsigned: return m_unsigned != 0;
    }
    return false;
}

double qoNumberValue::doubleValue() const
{
    switch (m_kind) {
    case kBoolean: return m_boolean ? 1.0 : 0.0;
    case kReal: return m_real;
    // Beyond 2^53 not every integer fits a double: 9007199254740993 becomes 9007199254740992.
    case kSigned: return double(m_signed);
    case kUnsigned: return double(m_unsigned);
    }
    return 0;
}

float qoNumberValue::floatValue() const
{
    return float(doubleValue());
}

char qoNumberValue::charValue() const
{
    // signed char fixes the range at -128 to 127 even where plain char is unsigned, so 200 gives
    // 127.
    return saturated<signed char>();
}

short qoNumberValue::shortValue() const
{
    return saturated<short>();
}

int qoNumberValue::intValue() const
{
    return saturated<int>();
}

unsigned short qoNumberValue::unsignedShortValue() const
{
    return saturated<unsigned short>();
}

unsigned int qoNumberValue::unsignedIntValue() const
{
    return saturated<unsigned int>();
}

qoString::IString qoNumberValue::stringValue() const
{
    qoString::IString text;
    switch (m_kind) {
    case kBoolean: text = m_boolean ? L"true" : L"false"; break;
    // Twenty digits show the widening of a float: 0.1f reads 0.10000000149011611938.
    case kReal: text.format(L"%0.20g", m_real); break;
    case kSigned: text.format(L"%ld", long(m_signed)); break;
    case kUnsigned: text.format(L"%lu", (unsigned long)m_unsigned); break;
    }
    return text;
}
