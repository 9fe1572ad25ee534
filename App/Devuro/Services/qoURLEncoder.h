#pragma once

#include <memory>

#include "qoIString.h"

// Percent-encoding of texts for web addresses, in UTF-8.  Each answers an
// empty text for a text that has no UTF-8 form.
class qoURLEncoder
{
public:
    virtual ~qoURLEncoder();

    // Everything but letters, digits and "-_.~" escaped: a query key or value.
    virtual qoString::IString encodeURL(const qoString::IString& text) = 0;
    // Only what may not stand in an address escaped: a path.
    virtual qoString::IString encodePath(const qoString::IString& text) = 0;
    // As encodeURL.
    virtual qoString::IString encodeUnicode(const qoString::IString& text) = 0;

    // A new encoder of the platform.
    static std::unique_ptr<qoURLEncoder> instance();
};
