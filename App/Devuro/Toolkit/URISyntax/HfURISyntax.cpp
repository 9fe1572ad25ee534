/*
 * Splits a URI text into components and joins them again so that the result reads back as the same
 * components. parse() finds the scheme, passes what follows "//" to parseAuthority() and the
 * remainder to parsePathQueryFragment(). toString() goes the other way, adding slashes or escapes
 * where the plain text would be read differently. Path and fragment pass through decode() on the
 * way in and encode() on the way out, while the query bypasses both.
 */
#include "HfURISyntax.h"

#include <cstring>

namespace hef {

using qoString::CString;

const char* const HfURISyntax::RESERVED_PATH = "?#";
const char* const HfURISyntax::RESERVED_QUERY = "#";
const char* const HfURISyntax::RESERVED_FRAGMENT = "";
const char* const HfURISyntax::ILLEGAL = "%<>{}|\\\"^`";

namespace {

const size_t npos = CString::npos;

struct WellKnownPort
{
    const char* scheme;
    uint16_t port;
};

// Names are in lower case because getWellKnownPort() compares exactly against a scheme that
// parse() has lowered.
const WellKnownPort kWellKnownPorts[] = {
    {"ftp", 21},     {"ssh", 22},   {"telnet", 23}, {"http", 80},    {"nntp", 119},  {"ldap", 389},
    {"https", 443},  {"rtsp", 554}, {"sip", 5060},  {"sips", 5061},  {"xmpp", 5222},
};

// The first byte at or after from that is one of bytes; npos for none.
size_t findAny(const CString& text, const char* bytes, size_t from)
{
    // strchr also matches the terminator of bytes, so a NUL in the text has to be ruled out first.
    for (size_t i = from; i < text.length(); ++i)
        if (text[i] != '\0' && std::strchr(bytes, text[i]))
            return i;
    return npos;
}

CString lowerCased(CString text)
{
    for (size_t i = 0; i < text.length(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
    return text;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    // Expects a character that passed isHexDigit(). Setting bit 0x20 lowers a letter: 'F' becomes
    // 'f', giving 5 + 10 = 15.
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The port a text names: its sign and leading digits, 0 when it has none or is
// negative, 65535 when it is larger.
uint16_t portValue(const CString& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    while (i < text.length() && text[i] >= '0' && text[i] <= '9') {
        // Once value passes 65535 further digits are skipped but not added, so a long run cannot
        // overflow: "99999999" stops at 99999 and is returned as 65535.
        if (value < 65536)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative)
        return 0;
    return static_cast<uint16_t>(value > 65535 ? 65535 : value);
}

bool startsWith(const CString& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return text.length() >= n && std::memcmp(text.asChar(), prefix, n) == 0;
}

} // namespace

HfURISyntax::HfURISyntax(const CString& text)
{
    parse(text);
}

void HfURISyntax::parse(const CString& text)
{
    *this = HfURISyntax();
    if (text.isEmpty())
        return;
    // A text that starts with one of these has no scheme, even if a colon follows, as in "./a:b".
    if (std::strchr("/.?#", text[0])) {
        parsePathQueryFragment(text, 0);
        return;
    }
    // A colon in front names no scheme: the text is a path.
    const size_t colon = findAny(text, ":/?#", 0);
    if (colon == npos || text[colon] != ':' || colon == 0) {
        parsePathQueryFragment(text, 0);
        return;
    }
    // A scheme with nothing behind it leaves all components empty, the scheme included.
    if (colon + 1 == text.length())
        return;
    m_scheme = lowerCased(text.substr(0, colon));
    // Needs m_scheme to be set. It comes before the authority is read, so the scheme's port stands
    // when none is written.
    m_port = getWellKnownPort();
    size_t rest = colon + 1;
    if (text.substr(rest, 2) == CString("//")) {
        rest += 2;
        size_t end = findAny(text, "/?#", rest);
        // With no path, query or fragment the authority runs to the end, and the last call below
        // gets an empty remainder.
        if (end == npos)
            end = text.length();
        parseAuthority(text.substr(rest, end - rest));
        rest = end;
    }
    parsePathQueryFragment(text, rest);
}

void HfURISyntax::parseAuthority(const CString& authority)
{
    size_t start = 0;
    // Each "@" starts the host afresh, so the last one decides: "a@b@host" gives user info "b" and
    // host "host".
    for (size_t i = 0; i < authority.length(); ++i)
        if (authority[i] == '@') {
            m_userInfo = authority.substr(start, i - start);
            start = i + 1;
        }
    const CString rest = authority.substr(start);
    size_t after;
    if (!rest.isEmpty() && rest[0] == '[') {
        const size_t close = rest.find("]");
        // A bracket that is never closed leaves the host empty and the port at the scheme's own.
        if (close == npos)
            return;
        // The brackets are dropped here; getAuthority() puts them back around a host that holds a
        // colon.
        m_host = lowerCased(rest.substr(1, close - 1));
        after = close + 1;
    } else {
        after = rest.find(":");
        if (after == npos)
            after = rest.length();
        m_host = lowerCased(rest.substr(0, after));
    }
    if (after < rest.length() && rest[after] == ':') {
        m_portText = rest.substr(after + 1);
        // "host:" counts as having no port and gets the scheme's. m_portText keeps the digits as
        // written, even where portValue() limits the number.
        m_port = m_portText.isEmpty() ? getWellKnownPort() : portValue(m_portText);
    }
}

void HfURISyntax::parsePathQueryFragment(const CString& text, size_t from)
{
    size_t mark = findAny(text, "?#", from);
    decode(text.substr(from, mark == npos ? npos : mark - from), m_path);
    if (mark == npos)
        return;
    if (text[mark] == '?') {
        // Only "#" ends a query, so a further "?" belongs to it: "a?b?c#d" has query "b?c".
        const size_t hash = findAny(text, "#", mark + 1);
        m_query = text.substr(mark + 1, hash == npos ? npos : hash - mark - 1);
        if (hash == npos)
            return;
        mark = hash;
    }
    decode(text.substr(mark + 1), m_fragment);
}

CString HfURISyntax::toString() const
{
    CString out;
    if (!m_scheme.isEmpty()) {
        out.append(m_scheme).append(':');
        const CString authority = getAuthority();
        // A path that begins with "//" needs the authority's slashes in front,
        // or it would be read back as one.  A file address keeps its empty
        // authority, but a rootless path stays rootless: "file:a/x" is
        // another file than "file:///a/x".
        const bool fileWithRoot = m_scheme == CString("file") && (m_path.isEmpty() || m_path[0] == '/');
        const bool withAuthority = !authority.isEmpty() || fileWithRoot || startsWith(m_path, "//");
        if (withAuthority)
            out.append("//").append(authority);
        if (!m_path.isEmpty()) {
            if (withAuthority && m_path[0] != '/')
                out.append('/');
            encode(m_path, RESERVED_PATH, out);
        } else if (!m_query.isEmpty() || !m_fragment.isEmpty()) {
            out.append('/');
        } else if (!withAuthority) {
            // "scheme:" alone would be read back as nothing at all.
            out.append("//");
        }
    } else {
        out.append(pathWithoutScheme());
    }
    // The query is stored as written, so encoding it here would escape its "%" signs a second
    // time.
    if (!m_query.isEmpty())
        out.append('?').append(m_query);
    if (!m_fragment.isEmpty()) {
        out.append('#');
        encode(m_fragment, RESERVED_FRAGMENT, out);
    }
    return out;
}

// encode() leaves colons alone, so those in the first segment are escaped afterwards: "a:b/c:d"
// becomes "a%3Ab/c:d". Paths that start with "/" or "." are exempt because parse() never looks for
// a scheme in them.
CString HfURISyntax::pathWithoutScheme() const
{
    CString out;
    encode(m_path, RESERVED_PATH, out);
    // Without a scheme, a colon before the first "/" would be read back as the
    // end of one.
    if (!m_path.isEmpty() && m_path[0] != '/' && m_path[0] != '.') {
        CString escaped;
        size_t i = 0;
        for (; i < out.length() && out[i] != '/'; ++i) {
            if (out[i] == ':')
                escaped.append("%3A");
            else
                escaped.append(out[i]);
        }
        escaped.append(out.substr(i));
        return escaped;
    }
    return out;
}

CString HfURISyntax::getAuthority() const
{
    CString out;
    if (!m_userInfo.isEmpty())
        out.append(m_userInfo).append('@');
    // A colon in a bare host would be read back as the start of the port.
    if (m_host.find(":") != npos || startsWith(m_host, "["))
        out.append('[').append(m_host).append(']');
    else
        out.append(m_host);
    // Port 0 of a scheme that has a port of its own is written too, so that the
    // text names the port that was read rather than the scheme's.
    if (m_port != getWellKnownPort()) {
        CString port;
        port.format(":%u", static_cast<unsigned>(m_port));
        out.append(port);
    }
    return out;
}

CString HfURISyntax::getQuery() const
{
    // decode() handles percent escapes alone, so a "+" in the query stays a "+".
    CString out;
    decode(m_query, out);
    return out;
}

void HfURISyntax::setPath(const CString& text)
{
    // decode() appends to its output, so the old path has to be cleared first.
    m_path = CString();
    decode(text, m_path);
}

uint16_t HfURISyntax::getWellKnownPort() const
{
    for (const WellKnownPort& entry : kWellKnownPorts)
        if (m_scheme == CString(entry.scheme))
            return entry.port;
    return 0;
}

// The text must be unescaped: "%" is in ILLEGAL, so "%20" would come out as "%2520". A null
// reserved adds no bytes to ILLEGAL.
void HfURISyntax::encode(const CString& text, const char* reserved, CString& out)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < text.length(); ++i) {
        // As a signed char, bytes from 128 up would be negative, failing the range test and giving
        // a bad index into kHex.
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        const bool escaped = !plain && (byte <= 32 || byte >= 127 || std::strchr(ILLEGAL, byte) ||
                                        (reserved && std::strchr(reserved, byte)));
        if (escaped)
            out.append('%').append(kHex[byte >> 4]).append(kHex[byte & 15]);
        else
            out.append(static_cast<char>(byte));
    }
}

void HfURISyntax::decode(const CString& text, CString& out)
{
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] != '%') {
            out.append(text[i]);
            continue;
        }
        // Both digits must lie inside the text. What was appended before the bad escape stays, so
        // "a%2Fb%zz" gives "a/b".
        if (i + 2 >= text.length() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
            return;
        out.append(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
        i += 2;
    }
}

} // namespace hef
