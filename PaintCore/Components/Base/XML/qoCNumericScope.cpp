#include "qoCNumericScope.h"

#include <clocale>

namespace qoXML {

namespace {

// Made once and never freed: a locale object is read-only, so all threads share it.
locale_t cLocale()
{
    static const locale_t sLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return sLocale;
}

} // namespace

CNumericScope::CNumericScope() : m_previous(cLocale() ? uselocale(cLocale()) : nullptr)
{
}

CNumericScope::~CNumericScope()
{
    if (m_previous)
        uselocale(m_previous);
}

} // namespace qoXML
