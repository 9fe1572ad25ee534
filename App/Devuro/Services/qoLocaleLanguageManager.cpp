#include "qoLocaleLanguageManager.h"

#include <mutex>

#include "qoMacLocaleLanguageManager.h"

qoLocaleLanguageManager* qoLocaleLanguageManager::sm_theOne = nullptr;

qoLocaleLanguageManager::~qoLocaleLanguageManager() = default;

qoLocaleLanguageManager* qoLocaleLanguageManager::instance()
{
    // Worker threads ask for locale codes too; the manager lives until the
    // process ends.
    static std::once_flag sMade;
    std::call_once(sMade, [] { sm_theOne = create(); });
    return sm_theOne;
}

qoLocaleLanguageManager* qoLocaleLanguageManager::create()
{
    return new qoMacLocaleLanguageManager();
}
