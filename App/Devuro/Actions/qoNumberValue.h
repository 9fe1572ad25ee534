#pragma once

#include <cstdint>

#include "qoValue.h"

// A boolean, a real or a 64-bit integer, read back in any of the number types:
// the integer getters saturate at their type's bounds, reals truncated toward
// zero first.
class qoNumberValue : public qoValue
{
public:
    enum Kind : int { kBoolean = 0, kReal = 1, kSigned = 2, kUnsigned = 3 };

    explicit qoNumberValue(bool value);
    explicit qoNumberValue(float value);
    explicit qoNumberValue(double value);
    explicit qoNumberValue(char value);
    explicit qoNumberValue(short value);
    explicit qoNumberValue(int value);
    explicit qoNumberValue(long value);
    explicit qoNumberValue(unsigned short value);
    explicit qoNumberValue(unsigned int value);
    explicit qoNumberValue(unsigned long value);

    Kind kind() const { return m_kind; }

    // True for any real or integer other than 0.
    bool booleanValue() const;
    double doubleValue() const;
    float floatValue() const;
    char charValue() const;
    short shortValue() const;
    int intValue() const;
    // Negative values give 0.
    unsigned short unsignedShortValue() const;
    unsigned int unsignedIntValue() const;

    // "true" or "false", a real as "%0.20g", integers as "%ld" and "%lu".
    qoString::IString stringValue() const override;

private:
    template <class T>
    T saturated() const;

    Kind m_kind;
    union {
        bool m_boolean;
        double m_real;
        int64_t m_signed;
        uint64_t m_unsigned;
    };
};
