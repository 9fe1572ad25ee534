// Prints the user's preferred language as the desktop's language manager
// gives it, the locale code and the language code, for the locale tests,
// which run it with their own LANGUAGE.

#include <cstdio>

#include "qoLocaleLanguageManager.h"
#include "qoURL.h"

int main()
{
    const qoString::IString preferred = qoLocaleLanguageManager::instance()->getPreferredLanguageCode();
    const qoString::IString locale = qoURL::getLocale(false);
    const qoString::IString language = qoURL::getLanguageCode();
    std::printf("%s %s %s\n", preferred.asUTF8(), locale.asUTF8(), language.asUTF8());
    return 0;
}
