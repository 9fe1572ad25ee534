#pragma once

#include <cstdint>

#include "qoCString.h"

namespace hef {

// A URI split into its components, and written back with percent-encoding.
// Scheme and host are lower-cased, path and fragment decoded; the query stays
// as written.  Parsing never fails: a malformed text gives the components read
// up to the trouble, and a malformed escape ends the component it is in.
class HfURISyntax
{
public:
    // Bytes that a path, a query and a fragment must escape beyond ILLEGAL.
    static const char* const RESERVED_PATH;     // "?#"
    static const char* const RESERVED_QUERY;    // "#"
    static const char* const RESERVED_FRAGMENT; // ""
    // Bytes no component may hold unescaped: % < > { } | \ " ^ `
    static const char* const ILLEGAL;

    HfURISyntax() = default;
    explicit HfURISyntax(const qoString::CString& text);

    // Replaces every component by those of text.
    void parse(const qoString::CString& text);
    qoString::CString toString() const;

    const qoString::CString& getScheme() const { return m_scheme; }
    const qoString::CString& getUserInfo() const { return m_userInfo; }
    const qoString::CString& getHost() const { return m_host; }
    uint16_t getPort() const { return m_port; }
    const qoString::CString& getPortText() const { return m_portText; }
    const qoString::CString& getPath() const { return m_path; }
    const qoString::CString& getRawQuery() const { return m_query; }
    const qoString::CString& getFragment() const { return m_fragment; }

    // User info and "@", the host (in brackets when it holds a ":"), and ":"
    // and the port when it is not the scheme's own.
    qoString::CString getAuthority() const;
    // The query, decoded.
    qoString::CString getQuery() const;
    // The path becomes text, decoded.
    void setPath(const qoString::CString& text);
    // The port of the scheme ("http" 80, "https" 443, ...); 0 for none.
    uint16_t getWellKnownPort() const;

    // Appends text to out with every byte escaped that is not a letter, a
    // digit or "-._~" and is a control, a space, non-ASCII, in ILLEGAL or in
    // reserved.
    static void encode(const qoString::CString& text, const char* reserved, qoString::CString& out);
    // Appends text to out with each "%" and two hexadecimal digits replaced by
    // its byte; a "%" without them ends the text there.
    static void decode(const qoString::CString& text, qoString::CString& out);

private:
    void parseAuthority(const qoString::CString& authority);
    void parsePathQueryFragment(const qoString::CString& text, size_t from);
    qoString::CString pathWithoutScheme() const;

    qoString::CString m_scheme;
    qoString::CString m_userInfo;
    qoString::CString m_host;
    uint16_t m_port = 0;
    qoString::CString m_portText;
    qoString::CString m_path;
    qoString::CString m_query;
    qoString::CString m_fragment;
};

} // namespace hef
