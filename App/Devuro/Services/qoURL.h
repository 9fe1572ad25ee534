#pragma once

#include "HfURISyntax.h"
#include "qoCString.h"
#include "qoIString.h"
#include "qoVector.h"

class qoLocaleLanguageManager;

// Small helpers over web addresses and the user's locale codes.
class qoURL
{
public:
    // ASCII letters, in place.
    static void convertToLowerCase(qoString::CString& text);
    // Whether the path, in any case, holds "/open-url".
    static bool isOpeningURLExternal(const hef::HfURISyntax& uri);
    // The text after the first "key=" anywhere in the query (also inside a
    // longer key) up to the next "&"; empty without one.  Not decoded.
    static qoString::CString valueOfURLQueryString(const qoString::CString& query, const qoString::CString& key);
    // The value of "url" in the raw query, decoded.
    static qoString::CString getNavigationURLCString(const hef::HfURISyntax& uri);

    // The services' code of the user's language ("ja-JP", "zh-TW", ...;
    // "en-US" for any language they do not serve), or with shortForm its short
    // code ("ja", "zh-hk", ...).  A null manager means the platform's.
    static qoString::IString getLocale(bool shortForm, qoLocaleLanguageManager* manager = nullptr);
    // The language of getLocale(false): "en", "ja", "zh", ...
    static qoString::IString getLanguageCode();

    // The non-empty pieces of text between any of the delimiter bytes.
    static qo::vector<qoString::CString> spilt(const qoString::CString& text, const qoString::CString& delimiters);
};
