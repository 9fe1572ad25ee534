#pragma once

#include "qoLocaleLanguageManager.h"

// The user's languages as the desktop gives them (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), in the forms the locale codes expect.
class qoMacLocaleLanguageManager : public qoLocaleLanguageManager
{
public:
    qoString::IString getPreferredLanguageCode() override;

    // A language tag ("ja-JP", "zh_TW", "zh-Hans-CN", "pt-BR") in those forms:
    // the bare language, "pt-BR" for Brazil, "zh-cn" for simplified and
    // "zh-tw" for traditional Chinese; empty for an empty tag.
    static qoString::IString platformForm(const qoString::IString& tag);
};
