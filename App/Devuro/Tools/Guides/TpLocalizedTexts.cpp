/*
 * Keeps each translation under the text's pointer, not its characters, so callers should pass
 * pointers that stay valid and unchanged, such as literals.
 */
#include "TpLocalizedTexts.h"

#include <map>

#include "qoResourceManager.h"

const qoString::IString& tpLocalized(const wchar_t* text)
{
    static std::map<const wchar_t*, qoString::IString> sTexts;
    auto found = sTexts.find(text);
    if (found == sTexts.end())
        found = sTexts.emplace(text, qoResourceManager::makeMeTheOne()->localizedString(text)).first;
    return found->second;
}
