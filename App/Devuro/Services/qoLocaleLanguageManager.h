#pragma once

#include "qoIString.h"

// Where the user's preferred language comes from; the services turn it into
// their locale codes (qoURL::getLocale).
class qoLocaleLanguageManager
{
public:
    virtual ~qoLocaleLanguageManager();

    // The first language the user prefers, in the platform's form ("ja",
    // "pt-BR", "zh-cn", "zh-tw"); empty when the user names none.
    virtual qoString::IString getPreferredLanguageCode() = 0;

    // The platform's manager, made on first use.
    static qoLocaleLanguageManager* instance();

private:
    static qoLocaleLanguageManager* create();

    static qoLocaleLanguageManager* sm_theOne;
};
