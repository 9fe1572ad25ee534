#pragma once

#include <clocale>
#include <locale.h>

// Makes a named locale current on the calling thread only, for one test.
class ScopedThreadLocale
{
public:
    explicit ScopedThreadLocale(const char* name)
        : m_locale(newlocale(LC_ALL_MASK, name, nullptr)), m_previous(m_locale ? uselocale(m_locale) : nullptr)
    {
    }
    ~ScopedThreadLocale()
    {
        if (m_previous)
            uselocale(m_previous);
        if (m_locale)
            freelocale(m_locale);
    }
    ScopedThreadLocale(const ScopedThreadLocale&) = delete;
    ScopedThreadLocale& operator=(const ScopedThreadLocale&) = delete;

    bool active() const { return m_locale != nullptr; }

private:
    locale_t m_locale;
    locale_t m_previous;
};
