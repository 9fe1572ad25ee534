/*
 * Builds the texts the update dialogs share, the window title and the release notes, from the
 * product record and the feed's notes.
 */
#include "TpAutoUpdateTexts.h"

#include <string>

#include "TpFeatureManager.h"

qoString::IString TpAutoUpdateTexts::title()
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    return features ? features->getProductInfo().fullProductName : qoString::IString();
}

qoString::IString TpAutoUpdateTexts::releaseNoteText(const qoString::IString& notes, bool withFirstLine)
{
    const std::wstring all = notes.isEmpty() ? std::wstring() : std::wstring(notes.asWChar());
    if (all.empty())
        return qoString::IString();
    std::wstring text;
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t end = all.find(L'@', start);
        const std::wstring line = all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!first)
            text += L"\r\u2022" + line;
        else if (withFirstLine)
            text += line;
        // The last piece has no "@" behind it and is added before the loop ends, so "a@" gives "a"
        // and then an empty bulleted line.
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return qoString::IString(text.c_str());
}
