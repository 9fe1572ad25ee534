/*
 * Turns Qt strings into the program's wide text and back, reads file addresses, and formats and
 * parses numbers in the user's locale. Conversions towards Qt funnel into the counted
 * stringWithWCString, which goes through UTF-8; those from Qt funnel into WCString. The functions
 * share no state of their own, so they can be called in any order.
 */
#include "qoNSString.h"

#include <cwchar>
#include <vector>

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QUrl>

#include "qoNumberFormatter.h"
#include "qoPathText.h"
#include "qoTextConversion.h"

QString qoNSString::stringWithWCString(const wchar_t* text)
{
    return text ? stringWithWCString(text, std::wcslen(text)) : QString();
}

QString qoNSString::stringWithWCString(const wchar_t* text, size_t length)
{
    if (!text || length == 0)
        return QString();
    // A file name's byte that no text holds shows as U+FFFD.
    const std::wstring shown = qoOS::shownName(std::wstring(text, length));
    // UTF-8 takes at most 6 bytes a character here.
    std::vector<char> utf8(6 * length + 7);
    // The count passed is that of the input, so this relies on shownName giving back one character
    // for each one it was given. A result of zero or less becomes an empty string.
    const long bytes = qoString::WCStoUTF8(shown.data(), long(length), utf8.data(), long(utf8.size()), nullptr);
    return bytes > 0 ? QString::fromUtf8(utf8.data(), int(bytes)) : QString();
}

QString qoNSString::stringWithIString(const qoString::IString& text)
{
    return stringWithWCString(text.asWChar(), text.length());
}

void qoNSString::getWCString(const QString& string, wchar_t* buffer)
{
    const std::wstring wide = WCString(string);
    std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
}

void qoNSString::getWCString(const QString& string, wchar_t* buffer, size_t maxLength)
{
    const std::wstring wide = WCString(string);
    // maxLength leaves out the terminator: with 3, "abcde" is stored as "abc" and the zero goes
    // into buffer[3].
    const size_t n = wide.size() < maxLength ? wide.size() : maxLength;
    std::wmemcpy(buffer, wide.c_str(), n);
    buffer[n] = L'\0';
}

std::wstring qoNSString::WCString(const QString& string)
{
    return string.toStdWString();
}

qoString::IString qoNSString::IString(const QString& string)
{
    // Only a pointer is handed over, so text after an embedded zero character is lost here, while
    // WCString itself keeps it.
    return qoString::IString(WCString(string).c_str());
}

void qoNSString::getIString(const QString& string, qoString::IString& out)
{
    out = IString(string);
}

bool qoNSString::localFilePath(const QUrl& address, qoString::IString& path)
{
    if (!address.isLocalFile())
        return false;
    // The fully encoded path is pure ASCII, so toLatin1 loses nothing, and decoding then yields
    // raw bytes: "%FF" becomes the single byte 0xFF.
    QByteArray bytes = QByteArray::fromPercentEncoding(address.path(QUrl::FullyEncoded).toLatin1());
    if (!address.host().isEmpty())
        bytes.prepend(QByteArray("//") + address.host(QUrl::FullyEncoded).toLatin1() +
                      (bytes.startsWith('/') || bytes.isEmpty() ? "" : "/"));
    // Tested before constData, whose reader would stop at the first zero byte and name a different
    // file. On false, path is left as it was.
    if (bytes.isEmpty() || bytes.contains('\0'))
        return false;
    path = qoOS::fromUTF8(bytes.constData());
    return true;
}

QString qoNSString::stringAsFormattedByteSize(long long size)
{
    double value;
    int decimals = 1;
    const char* unit;
    // The limits lie just under 1000 units, not 1024: 1,024,000 bytes is already 0.98 MB, shown
    // with one decimal as 1.0.
    if (size <= 1023999) {
        value = double(size) / 1024.0;
        decimals = value < 100.0 ? 1 : 0;
        unit = " KB";
    } else if (size <= 1048575999) {
        value = double(size) / 1048576.0;
        unit = " MB";
    } else {
        value = double(size) / 1073741824.0;
        unit = " GB";
    }
    return stringWithIString(qoNumberFormatter::formatDecimal(value, decimals, true)) + QLatin1String(unit);
}

float qoNSString::localizedFloatValue(const QString& string)
{
    // The number is rebuilt with a plain '.' and parsed in the C locale. With a comma as
    // separator, " -3,5e2x" is collected as "-3.5e2" and gives -350. Group separators are not
    // skipped; they end the number.
    const QChar separator = QLocale().decimalPoint();
    int at = 0;
    while (at < string.size() && string[at].isSpace())
        ++at;
    QString number;
    if (at < string.size() && (string[at] == '-' || string[at] == '+'))
        number += string[at++];
    int digits = 0;
    auto takeDigits = [&] {
        int n = 0;
        while (at < string.size() && string[at] >= '0' && string[at] <= '9') {
            number += string[at++];
            ++n;
        }
        return n;
    };
    digits += takeDigits();
    if (at < string.size() && string[at] == separator) {
        ++at;
        number += '.';
        digits += takeDigits();
    }
    // Digits on both sides of the separator count, so ",5" and "5," pass where the comma is the
    // separator, while a lone sign or separator gives 0.
    if (digits == 0)
        return 0.0f;
    // An exponent counts only when digits follow it.
    if (at + 1 < string.size() && (string[at] == 'e' || string[at] == 'E')) {
        // Looks ahead without moving at, so "5e+" still reads as 5.
        int next = at + 1;
        if (string[next] == '-' || string[next] == '+')
            ++next;
        if (next < string.size() && string[next] >= '0' && string[next] <= '9') {
            number += string.mid(at, next - at);
            at = next;
            takeDigits();
        }
    }
    return QLocale::c().toFloat(number);
}
