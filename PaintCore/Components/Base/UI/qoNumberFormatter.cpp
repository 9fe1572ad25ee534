/*
 * Builds number texts in steps: fixed decimals first, then trimming, then the sign of the kind.
 * Byte sizes leave format at once, so decimals, trimming and the localized flag do not affect
 * them.
 */
#include "qoNumberFormatter.h"

#include <QLocale>
#include <QString>

#include "qoNSString.h"

qoString::IString qoNumberFormatter::formatDecimal(double value, int decimals, bool localized)
{
    // Qt's own printf is the same in every locale: the point is the separator.
    QString text = QString::asprintf("%.*f", decimals < 0 ? 0 : decimals, value);
    if (localized)
        text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return qoNSString::IString(text);
}

qoString::IString qoNumberFormatter::formatByteSize(double value)
{
    // Adding a half before the cast, which truncates, rounds to the nearest byte: 1023.5 becomes
    // 1024 and 1023.4 becomes 1023.
    return qoNSString::IString(qoNSString::stringAsFormattedByteSize(static_cast<long long>(value + 0.5)));
}

qoString::IString qoNumberFormatter::format(double value, bool localized) const
{
    if (m_kind == kByteSize)
        return formatByteSize(value);
    qoString::IString text = formatDecimal(value, m_decimals, localized);
    if (m_trimZeros && m_decimals > 0) {
        size_t length = text.length();
        // The index where the decimals begin keeps trimming out of the whole part. With two
        // decimals, "2.50" stops at "2.5", while "100.00" shrinks to "100." and then loses its
        // separator, leaving "100".
        const size_t firstDecimal = length > size_t(m_decimals) ? length - size_t(m_decimals) : 0;
        while (length > firstDecimal && text[length - 1] == L'0')
            --length;
        // Every decimal was a zero: the separator before them goes too.
        if (length == firstDecimal && length > 0)
            --length;
        text = text.substr(0, length);
    }
    if (m_kind == kDegrees)
        text.append(L'\u00b0');
    else if (m_kind == kPercent)
        text.append(L'%');
    return text;
}
