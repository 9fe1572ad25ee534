#pragma once

#include <locale.h>

namespace qoXML {

// Makes the C locale current on the calling thread for one scope, so that stored
// numbers are read with a point as decimal separator whatever locale the
// application runs in.  Other threads are not affected.
class CNumericScope
{
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t m_previous;
};

} // namespace qoXML
