/*
 * Localizes each text on first use and returns the stored string from then on.
 */
#include "TpToolTexts.h"

#include <map>

#include "qoResourceManager.h"

namespace TpToolTexts {

const qoString::IString& localized(const wchar_t* text)
{
    // Keyed by address, not by characters, so pass string literals. Map entries do not move, so
    // returned references stay valid.
    static std::map<const wchar_t*, qoString::IString> sTexts;
    auto found = sTexts.find(text);
    if (found == sTexts.end())
        found = sTexts.emplace(text, qoResourceManager::makeMeTheOne()->localizedString(text)).first;
    return found->second;
}

} // namespace TpToolTexts
