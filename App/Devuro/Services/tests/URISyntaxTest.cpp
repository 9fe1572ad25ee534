// URIs read into their components and written back, the escapes, the URL
// helpers, the encoder's two sets, and seeded mutations of addresses that the
// reader and the writer must survive and agree on.  Nothing here fetches, so
// any host name may appear.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HfURISyntax.h"
#include "TempTree.h"
#include "qoMacURLEncoder.h"
#include "qoURL.h"

namespace {

using hef::HfURISyntax;
using qoString::CString;

// Takes the length from the CString, so NUL bytes inside the text survive. The mutation test
// inserts arbitrary bytes, 0 included.
std::string str(const CString& text)
{
    return std::string(text.asChar(), text.length());
}

// The length is passed along because a bare pointer would end the text at its first NUL. It must
// fit an int, which the short texts here do.
CString bytes(const std::string& text)
{
    return CString(text.data(), static_cast<int>(text.size()));
}

// The parts as the reader reports them: host without the brackets of an IPv6 address, path and
// fragment decoded, query still escaped.
struct Components
{
    std::string scheme, userInfo, host;
    int port;
    std::string path, query, fragment;
};

// Uses the raw query, since that is what gets written back: "?q=%20#frag" keeps "q=%20", and a
// decoded query would hide a changed escape.
Components componentsOf(const HfURISyntax& uri)
{
    return {str(uri.getScheme()), str(uri.getUserInfo()), str(uri.getHost()), uri.getPort(),
            str(uri.getPath()), str(uri.getRawQuery()), str(uri.getFragment())};
}

// The quotes make empty parts and stray blanks visible when two descriptions differ.
std::string describe(const Components& c)
{
    return "scheme \"" + c.scheme + "\" user \"" + c.userInfo + "\" host \"" + c.host + "\" port " +
           std::to_string(c.port) + " path \"" + c.path + "\" query \"" + c.query + "\" fragment \"" + c.fragment +
           "\"";
}

TEST(URISyntax, ComponentsAndTheTextWrittenBack)
{
    // Ports are clamped and default ports dropped: 70000 becomes 65535, -5 becomes 0, and ":80"
    // vanishes for http but stays for https, whose default is 443. A bracket that is not closed
    // loses the host but keeps the path, and of "a@b" before a host only "b" remains as the user.
    // A broken escape ends the path, so "/p%4q" is read as "/p".
    const struct { const char* text; Components expected; const char* written; } cases[] = {
        {"http://User@LocalHost:8080/a%20b?x=1#f%41", {"http", "User", "localhost", 8080, "/a b", "x=1", "fA"},
         "http://User@localhost:8080/a%20b?x=1#fA"},
        {"http://h:70000/", {"http", "", "h", 65535, "/", "", ""}, "http://h:65535/"},
        {"http://h:-5/", {"http", "", "h", 0, "/", "", ""}, "http://h:0/"},
        {"http://h:80x/", {"http", "", "h", 80, "/", "", ""}, "http://h/"},
        {"http://127.0.0.1:/", {"http", "", "127.0.0.1", 80, "/", "", ""}, "http://127.0.0.1/"},
        {"http://h:80/p", {"http", "", "h", 80, "/p", "", ""}, "http://h/p"},
        {"https://h:443", {"https", "", "h", 443, "", "", ""}, "https://h"},
        {"HTTPS://H:80", {"https", "", "h", 80, "", "", ""}, "https://h:80"},
        {"http://[::1]:81/", {"http", "", "::1", 81, "/", "", ""}, "http://[::1]:81/"},
        {"http://[FE80::1]/", {"http", "", "fe80::1", 80, "/", "", ""}, "http://[fe80::1]/"},
        {"http://[::1/x", {"http", "", "", 80, "/x", "", ""}, "http:/x"},
        {"file:///srv/a", {"file", "", "", 0, "/srv/a", "", ""}, "file:///srv/a"},
        {"file:/srv/a", {"file", "", "", 0, "/srv/a", "", ""}, "file:///srv/a"},
        {"file:relative/x", {"file", "", "", 0, "relative/x", "", ""}, "file:relative/x"},
        {"file:relative/x?q#f", {"file", "", "", 0, "relative/x", "q", "f"}, "file:relative/x?q#f"},
        {"mailto:someone@example.org", {"mailto", "", "", 0, "someone@example.org", "", ""},
         "mailto:someone@example.org"},
        {"ftp://a@b@host/", {"ftp", "b", "host", 21, "/", "", ""}, "ftp://b@host/"},
        {"/p%4q", {"", "", "", 0, "/p", "", ""}, "/p"},
        {"/a%3Fb%23c%20d", {"", "", "", 0, "/a?b#c d", "", ""}, "/a%3Fb%23c%20d"},
        {"?q=%20#frag", {"", "", "", 0, "", "q=%20", "frag"}, "?q=%20#frag"},
        {"relative/path", {"", "", "", 0, "relative/path", "", ""}, "relative/path"},
        {"x:", {"", "", "", 0, "", "", ""}, ""},
        {"", {"", "", "", 0, "", "", ""}, ""},
        {"http://h?q", {"http", "", "h", 80, "", "q", ""}, "http://h/?q"},
        {"http://h/a?b?c#d#e", {"http", "", "h", 80, "/a", "b?c", "d#e"}, "http://h/a?b?c#d#e"},
        {"http://h/%e3%81%82", {"http", "", "h", 80, "/\xe3\x81\x82", "", ""}, "http://h/%E3%81%82"},
        {"http://h/a%zz", {"http", "", "h", 80, "/a", "", ""}, "http://h/a"},
    };
    for (const auto& c : cases) {
        const HfURISyntax uri{CString(c.text)};
        EXPECT_EQ(describe(componentsOf(uri)), describe(c.expected)) << c.text;
        // Compared with its own column and not with the input, because writing normalises: the
        // host becomes lower case, "%41" becomes "A" and "%e3" becomes "%E3".
        EXPECT_EQ(str(uri.toString()), c.written) << c.text;
    }
}

TEST(URISyntax, AuthorityQueryAndPath)
{
    const struct { const char* text; const char* authority; const char* query; } cases[] = {
        {"http://h:8080/", "h:8080", ""},
        {"http://h:80/", "h", ""},
        {"https://u@h:80/?a=%41%20b", "u@h:80", "a=A b"},
        {"http://127.0.0.1:/", "127.0.0.1", ""},
        {"http://[::1]/", "[::1]", ""},
        {"foo://h:0/", "h", ""},
    };
    for (const auto& c : cases) {
        const HfURISyntax uri{CString(c.text)};
        EXPECT_EQ(str(uri.getAuthority()), c.authority) << c.text;
        EXPECT_EQ(str(uri.getQuery()), c.query) << c.text;
    }
    HfURISyntax uri{CString("http://h/old?x=1")};
    // setPath decodes its argument and does not split it: "%3F" becomes "?", and the plain "?" and
    // "#" stay part of the path. The old query "x=1" is kept. Writing must then escape both
    // characters, or the rest of the path would read back as a query or fragment.
    uri.setPath(CString("/a b/%3F?#"));
    EXPECT_EQ(str(uri.getPath()), "/a b/??#");
    EXPECT_EQ(str(uri.toString()), "http://h/a%20b/%3F%3F%23?x=1") << "?, # and the space escaped in a path";

    // A scheme with no port of its own in the reader yields 0, as gopher does here.
    const struct { const char* scheme; int port; } ports[] = {
        {"ftp", 21},    {"ssh", 22},    {"telnet", 23}, {"http", 80},   {"nntp", 119}, {"ldap", 389},
        {"https", 443}, {"rtsp", 554},  {"sip", 5060},  {"sips", 5061}, {"xmpp", 5222}, {"gopher", 0},
    };
    for (const auto& p : ports)
        EXPECT_EQ(HfURISyntax(CString((std::string(p.scheme) + "://h/").c_str())).getWellKnownPort(), p.port)
            << p.scheme;
}

TEST(URISyntax, EncodeAndDecode)
{
    // The reserved argument names extra characters to let through. RESERVED_PATH keeps "&=/:@" but
    // escapes "?" and "#", which would end a path, and RESERVED_QUERY keeps "?" but escapes "#".
    // The last row needs an explicit length of 2 to carry its NUL.
    const struct { std::string text; const char* reserved; const char* encoded; } encodings[] = {
        {"aZ09-._~", "", "aZ09-._~"},
        {"a b\t\x7f\xc3\xa9", "", "a%20b%09%7F%C3%A9"},
        {"%<>{}|\\\"^`", "", "%25%3C%3E%7B%7D%7C%5C%22%5E%60"},
        {"?#&=/:@", HfURISyntax::RESERVED_PATH, "%3F%23&=/:@"},
        {"?#", HfURISyntax::RESERVED_QUERY, "?%23"},
        {std::string("\0x", 2), "", "%00x"},
    };
    for (const auto& e : encodings) {
        // The text already in the output shows that encode appends and does not replace.
        CString out("prefix:");
        HfURISyntax::encode(bytes(e.text), e.reserved, out);
        EXPECT_EQ(str(out), std::string("prefix:") + e.encoded) << e.encoded;
    }
    // A plus sign stays a plus sign, and an incomplete or wrong escape ends the result: "a%g1b"
    // gives "a". Decoding is done once only, so "%25%2525" becomes "%%25" and not "%%%".
    const struct { const char* text; const char* decoded; } decodings[] = {
        {"a%41%4a%4A+b", "aAJJ+b"}, {"ab%4", "ab"}, {"ab%", "ab"}, {"a%g1b", "a"}, {"%25%2525", "%%25"},
    };
    for (const auto& d : decodings) {
        CString out;
        HfURISyntax::decode(CString(d.text), out);
        EXPECT_EQ(str(out), d.decoded) << d.text;
    }
}

TEST(URLHelpers, Table)
{
    // The key must match a whole name, so "myurl" is no hit for "url". The value comes back still
    // escaped, and a missing key cannot be told from an empty value, as both give an empty text.
    const struct { const char* query; const char* key; const char* value; } values[] = {
        {"myurl=x&url=y", "url", "x"}, {"url=a%20b&b=2", "url", "a%20b"}, {"a=1", "url", ""},
        {"url=", "url", ""},           {"x=1&url=last", "url", "last"},
    };
    for (const auto& v : values)
        EXPECT_EQ(str(qoURL::valueOfURLQueryString(CString(v.query), CString(v.key))), v.value) << v.query;

    // The address is taken from the "url" parameter and decoded, so "%3A%2F%2F" becomes "://" and
    // the "&x=1" after it is left out. A value that decodes to nothing, like "%zz", counts as no
    // address.
    const struct { const char* uri; const char* navigation; } navigations[] = {
        {"pelta-native://go?url=http%3A%2F%2Fh%2Fa%20b&x=1", "http://h/a b"},
        {"http://h/?u=1", ""},
        {"http://h/?url=%zz", ""},
    };
    for (const auto& n : navigations)
        EXPECT_EQ(str(qoURL::getNavigationURLCString(HfURISyntax(CString(n.uri)))), n.navigation) << n.uri;

    // The match ignores case and looks for the words within the path, so "open-urls" counts as
    // well. The query is not searched.
    const struct { const char* uri; bool external; } externals[] = {
        {"http://h/banner/Open-URL?x", true}, {"http://h/open-urls", true}, {"http://h/open_url", false},
        {"http://h/?p=/open-url", false},
    };
    for (const auto& e : externals)
        EXPECT_EQ(qoURL::isOpeningURLExternal(HfURISyntax(CString(e.uri))), e.external) << e.uri;

    // Each character of the delimiter list separates on its own, and empty pieces are dropped:
    // "a,b;;c" gives three pieces and ",," gives none. Without delimiters the text stays whole.
    const struct { const char* text; const char* delimiters; std::vector<std::string> pieces; } splits[] = {
        {"a,b;;c", ",;", {"a", "b", "c"}},
        {",,", ",", {}},
        {"", ",", {}},
        {"abc", "", {"abc"}},
        {" a b ", " ", {"a", "b"}},
    };
    for (const auto& s : splits) {
        std::vector<std::string> pieces;
        for (const CString& piece : qoURL::spilt(CString(s.text), CString(s.delimiters)))
            pieces.push_back(str(piece));
        EXPECT_EQ(pieces, s.pieces) << s.text;
    }

    // The text is changed in place. The bytes of the capital E with acute accent must come through
    // as they are, since lowering single bytes could break a UTF-8 sequence.
    CString mixed("MiXeD \xc3\x89 Case");
    qoURL::convertToLowerCase(mixed);
    EXPECT_EQ(str(mixed), "mixed \xc3\x89 case") << "ASCII letters only";
}

TEST(URLEncoder, TheTwoSets)
{
    const auto encoder = qoURLEncoder::instance();
    // encodeURL and encodeUnicode escape everything but letters, digits and "-_.~", while
    // encodePath also keeps the URI separators. encodePath leaves an escape that is already there
    // alone: in "100% %41" the first percent sign has no hex digits after it and becomes "%25",
    // but "%41" stays. encodeURL turns the same escape into "%2541".
    const struct { const wchar_t* text; const wchar_t* url; const wchar_t* path; } cases[] = {
        {L"aZ09-_.~", L"aZ09-_.~", L"aZ09-_.~"},
        {L"a b/c?d#e", L"a%20b%2Fc%3Fd%23e", L"a%20b/c?d#e"},
        {L"!*'();:@&=+$,[]", L"%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%5B%5D", L"!*'();:@&=+$,[]"},
        {L"\"<>\\^`{|}", L"%22%3C%3E%5C%5E%60%7B%7C%7D", L"%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {L"100% %41", L"100%25%20%2541", L"100%25%20%41"},
        {L"\u00e9\u65e5", L"%C3%A9%E6%97%A5", L"%C3%A9%E6%97%A5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toStd(encoder->encodeURL(c.text)), toStd(c.url)) << toStd(c.text);
        EXPECT_EQ(toStd(encoder->encodeUnicode(c.text)), toStd(c.url)) << toStd(c.text);
        EXPECT_EQ(toStd(encoder->encodePath(c.text)), toStd(c.path)) << toStd(c.text);
    }
    // Half of a surrogate pair cannot be written as UTF-8. The whole result is then empty, without
    // even the leading "a".
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    EXPECT_TRUE(encoder->encodeURL(lone).isEmpty()) << "a text without a UTF-8 form";
    EXPECT_TRUE(encoder->encodePath(lone).isEmpty());
}

// Seeded mutations of addresses, built from the characters that matter to
// URIs.  No text may crash or hang the reader; the text the writer makes
// reads back to the same components, except that the writer may put the
// "/" that a path needs after an authority in front of it; and that text is
// the writer's fixed point.
TEST(URISyntax, MutatedTextsReadAndWriteConsistently)
{
    const char* env = std::getenv("DEVURO_FUZZ_ITERATIONS");
    const unsigned long iterations = env && std::atol(env) > 0 ? std::strtoul(env, nullptr, 10) : 20000;
    // The seeds cover the main shapes, with and without scheme, authority, port and slashes, so
    // that one to four edits are enough to reach the borders between them.
    const std::vector<std::string> seeds = {
        "http://User@LocalHost:8080/a%20b?x=1#f%41", "https://[::1]:443/p?q#f", "file:///srv/a",
        "file:rel/a", "mailto:a@b", "/rel/path?x#y", "ftp://a@b@h:-5/x", "http://h:/", "?#", "x:y:z", "//h/p",
    };
    const std::string alphabet = ":/?#[]@%!$&'()*+,;= aZ09-._~\\\"<>{}|^`\x01\x7f\xc3\xa9";
    unsigned long state = 20240611;
    auto next = [&state](unsigned long bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<size_t>((state >> 33) % bound);
    };
    for (unsigned long i = 0; i < iterations; ++i) {
        std::string text = seeds[next(seeds.size())];
        for (size_t m = 1 + next(4); m; --m) {
            // The added 1 allows an edit at the very end and keeps the bound above 0 once the text
            // is empty. A position beyond the size would make insert, erase and substr throw.
            const size_t at = next(text.size() + 1);
            switch (next(5)) {
            case 0:
                text.insert(at, 1, alphabet[next(alphabet.size())]);
                break;
            case 1:
                text.erase(at, next(4));
                break;
            case 2:
                // substr returns a copy, so the inserted range does not change while the text
                // grows.
                text.insert(at, text.substr(at, next(6)));
                break;
            case 3:
                // Of the 18 characters 16 are hex digits, giving escapes like "%a4". The other two
                // give the broken "%G4" and "%%4".
                text.insert(at, "%" + std::string(1, "0123456789abcdefG%"[next(18)]) + "4");
                break;
            default:
                text.insert(at, 1, static_cast<char>(next(256)));
                break;
            }
        }
        // The mutated text itself is not compared with what is written, since reading may drop or
        // normalise parts. The comparison is between what was read first and what is read from the
        // written text.
        const HfURISyntax first(bytes(text));
        const std::string written = str(first.toString());
        const HfURISyntax second(bytes(written));
        Components expected = componentsOf(first);
        const Components got = componentsOf(second);
        if (!expected.scheme.empty() && got.path == "/" + expected.path)
            expected.path = got.path;
        ASSERT_EQ(describe(got), describe(expected)) << "text \"" << text << "\" written \"" << written << "\"";
        ASSERT_EQ(str(second.toString()), written) << text;

        CString decoded;
        // Only has to return for arbitrary bytes. Its result is not compared, because a broken
        // escape may cut it short.
        HfURISyntax::decode(bytes(text), decoded);
        CString encoded;
        // The way back works only if encode escapes the percent sign too: "%20" must become
        // "%2520", or decoding would give a space in place of the original three characters.
        HfURISyntax::encode(bytes(text), HfURISyntax::RESERVED_PATH, encoded);
        CString back;
        HfURISyntax::decode(encoded, back);
        ASSERT_EQ(str(back), text) << "decode undoes encode";
    }
}

} // namespace
