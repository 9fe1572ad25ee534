#pragma once

#include <cstddef>
#include <string>

#include <QString>

#include "qoIString.h"

class QUrl;

// Conversions between the platform's strings and the program's wide text, by
// way of UTF-8, and the platform's localised number texts.  Any thread.
class qoNSString
{
public:
    // From NUL-terminated wide text, or its first length characters.  A file
    // name's byte that no text holds (qoPathText.h) shows as U+FFFD; any other
    // text that UTF-8 cannot carry (a lone surrogate, a value past U+10FFFF)
    // gives "".
    static QString stringWithWCString(const wchar_t* text);
    static QString stringWithWCString(const wchar_t* text, size_t length);
    static QString stringWithIString(const qoString::IString& text);

    // Copies the wide text with its terminator into buffer, which must hold it.
    static void getWCString(const QString& string, wchar_t* buffer);
    // The same, at most maxLength characters, always terminated (the buffer
    // holds maxLength + 1).
    static void getWCString(const QString& string, wchar_t* buffer, size_t maxLength);
    static std::wstring WCString(const QString& string);
    static qoString::IString IString(const QString& string);
    static void getIString(const QString& string, qoString::IString& out);

    // The local file a "file:" address names, as the file system's bytes
    // (qoPathText.h).  A file manager percent-encodes every byte of a path
    // that is not plain ASCII, so a name in no valid encoding comes through
    // whole, where QUrl::toLocalFile puts U+FFFD in place of its bytes; a host
    // is kept as toLocalFile keeps it.  False for another scheme and for a
    // path with a zero byte.
    static bool localFilePath(const QUrl& address, qoString::IString& path);

    // A byte count in the user's locale: "0.5 KB" up to 1,023,999 bytes (one
    // decimal below 100 KB), then "1.0 MB", and from 1,048,576,000 "1.0 GB".
    static QString stringAsFormattedByteSize(long long size);
    // The number the text starts with (after blanks), read with the user's
    // decimal separator; 0 when it starts with none.
    static float localizedFloatValue(const QString& string);
};
