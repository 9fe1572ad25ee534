#pragma once

#include <string>

#include "qoURLEncoder.h"

class qoMacURLEncoder : public qoURLEncoder
{
public:
    qoString::IString encodeURL(const qoString::IString& text) override;
    qoString::IString encodePath(const qoString::IString& text) override;
    qoString::IString encodeUnicode(const qoString::IString& text) override;

    // The byte forms, for callers that hold UTF-8 already.
    static std::string encodeURLBytes(const std::string& utf8);
    // Escapes what RFC 2396 does not let stand in an address: controls,
    // space, DEL and every non-ASCII byte, and " < > \ ^ ` { | }.  A "%" stays
    // when two hexadecimal digits follow it (an escape already made) and is
    // escaped otherwise; "#" stays, as the mark of a fragment, and "[" "]"
    // stay for the hosts of IPv6 addresses (RFC 2732).
    static std::string encodePathBytes(const std::string& utf8);
};
