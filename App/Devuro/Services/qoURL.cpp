/*
 * Reads values out of URLs and maps the user's preferred language to the services' locale codes.
 * Navigation URLs are taken from the query while still encoded and decoded afterwards;
 * getLanguageCode builds on getLocale.
 */
#include "qoURL.h"

#include <cstring>

#include "qoLocaleLanguageManager.h"

using qoString::CString;
using qoString::IString;

namespace {

struct LocaleCode
{
    const wchar_t* language;
    const wchar_t* locale;
};

// The preferred languages the services serve, compared exactly.
const LocaleCode kLocales[] = {
    {L"en", L"en-US"},    {L"ja", L"ja-JP"}, {L"fr", L"fr-FR"}, {L"de", L"de-DE"}, {L"zh-cn", L"zh-CN"},
    {L"zh-tw", L"zh-TW"}, {L"es", L"es-ES"}, {L"it", L"it-IT"}, {L"ko", L"ko-KR"}, {L"ru", L"ru-RU"},
    {L"pt", L"pt-BR"},    {L"pt-BR", L"pt-BR"},
};

// The short codes; traditional Chinese is "zh-hk".
const LocaleCode kShortForms[] = {
    {L"ja-JP", L"ja"}, {L"fr-FR", L"fr"}, {L"de-DE", L"de"}, {L"zh-CN", L"zh-cn"}, {L"zh-TW", L"zh-hk"},
    {L"es-ES", L"es"}, {L"it-IT", L"it"}, {L"ko-KR", L"ko"}, {L"ru-RU", L"ru"},    {L"pt-BR", L"pt"},
    {L"en-US", L"en"},
};

} // namespace

// Changes only ASCII letters, so the bytes of multi-byte UTF-8 characters stay intact.
void qoURL::convertToLowerCase(CString& text)
{
    for (size_t i = 0; i < text.length(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

// Matches anywhere in the path and in any case, as in "/App/Open-URL/x".
bool qoURL::isOpeningURLExternal(const hef::HfURISyntax& uri)
{
    CString path = uri.getPath();
    convertToLowerCase(path);
    return path.find("/open-url") != CString::npos;
}

// The value is returned still encoded and runs to the next "&" or the end. A missing key and an
// empty value both give an empty string.
CString qoURL::valueOfURLQueryString(const CString& query, const CString& key)
{
    CString pattern = key;
    pattern.append('=');
    const size_t found = query.find(pattern);
    if (found == CString::npos)
        return CString();
    const size_t start = found + pattern.length();
    const size_t end = query.find("&", start);
    return query.substr(start, end == CString::npos ? CString::npos : end - start);
}

CString qoURL::getNavigationURLCString(const hef::HfURISyntax& uri)
{
    CString out;
    // Decoding must follow the extraction: "url=a%26b&x=1" gives "a&b", whereas decoding first
    // would cut the value at its own "&".
    hef::HfURISyntax::decode(valueOfURLQueryString(uri.getRawQuery(), CString("url")), out);
    return out;
}

// Works in two steps, language to locale and then locale to short code: "zh-tw" gives "zh-TW", in
// short form "zh-hk". A language not in the table, such as "en-GB", keeps "en-US".
IString qoURL::getLocale(bool shortForm, qoLocaleLanguageManager* manager)
{
    if (!manager)
        manager = qoLocaleLanguageManager::instance();
    IString locale(L"en-US");
    if (manager) {
        const IString language = manager->getPreferredLanguageCode();
        for (const LocaleCode& entry : kLocales)
            if (language == IString(entry.language)) {
                locale = entry.locale;
                break;
            }
    }
    if (shortForm)
        for (const LocaleCode& entry : kShortForms)
            if (locale == IString(entry.language))
                return entry.locale;
    return locale;
}

IString qoURL::getLanguageCode()
{
    const IString locale = getLocale(false);
    const size_t dash = locale.find(L'-');
    if (dash == IString::npos || dash == 0)
        return L"en";
    return locale.substr(0, dash);
}

qo::vector<CString> qoURL::spilt(const CString& text, const CString& delimiters)
{
    qo::vector<CString> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.length(); ++i) {
        // The end of the text counts as a delimiter so that the last piece is kept, and testing it
        // first avoids reading past the end.
        const bool atDelimiter = i == text.length() || std::memchr(delimiters.asChar(), text[i], delimiters.length());
        if (!atDelimiter)
            continue;
        // Empty pieces are dropped: "a,,b;" split at ",;" gives "a" and "b".
        if (i > start)
            pieces.append(text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}
