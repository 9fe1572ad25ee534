#pragma once

#include "qoIString.h"

// Texts of numbers for value fields and labels.  A plain value filled by its
// caller.
class qoNumberFormatter
{
public:
    enum Kind { kPlain = 0, kPercent = 1, kDegrees = 2, kByteSize = 3 };

    explicit qoNumberFormatter(int kind = kPlain, int decimals = 0, bool trimZeros = false)
        : m_kind(kind), m_decimals(decimals), m_trimZeros(trimZeros)
    {
    }

    // The value with m_decimals decimals (the user's decimal separator when
    // localized), trailing zeros of the decimals dropped when m_trimZeros (with
    // the separator when none is left), then "%" or "°" by kind.  Byte sizes
    // take the value as a byte count.
    qoString::IString format(double value, bool localized) const;

    // "%.*f"; with the user's decimal separator when localized.
    static qoString::IString formatDecimal(double value, int decimals, bool localized);
    // The value rounded to whole bytes, as a localised byte size.
    static qoString::IString formatByteSize(double value);

    int m_kind;
    int m_decimals;
    bool m_trimZeros;
};
