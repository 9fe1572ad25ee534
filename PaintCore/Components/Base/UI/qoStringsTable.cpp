/*
 * Reads a table of key and value strings from raw bytes into a map. readStringsTable has decode
 * turn the bytes into wide text, then drives Parser over it one entry at a time until the text
 * ends or an entry is malformed. Parser methods advance a shared position and skip no leading
 * space themselves, so the caller skips space and comments before each token.
 */
#include "qoStringsTable.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// Keeps only pointers into the caller's text, which must outlive the parser and stay unchanged.
class Parser
{
public:
    Parser(const wchar_t* text, size_t length) : m_at(text), m_end(text + length) {}

    bool atEnd() const { return m_at == m_end; }

    void skipSpaceAndComments()
    {
        while (m_at != m_end) {
            if (std::iswspace(wint_t(*m_at))) {
                ++m_at;
            } else if (startsWith(L"//")) {
                while (m_at != m_end && *m_at != L'\n')
                    ++m_at;
            } else if (startsWith(L"/*")) {
                m_at += 2;
                while (m_at != m_end && !startsWith(L"*/"))
                    ++m_at;
                // An unclosed block comment runs to the end of the text and is not an error in
                // itself.
                m_at = m_at == m_end ? m_end : m_at + 2;
            } else {
                return;
            }
        }
    }

    bool take(wchar_t c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    // An empty quoted string is accepted, but an empty bare word is a failure. Bare words may
    // contain "/" and ":", so a "//" inside one belongs to the word and starts no comment.
    bool readString(std::wstring& out)
    {
        out.clear();
        if (take(L'"'))
            return readQuoted(out);
        while (m_at != m_end && isWordCharacter(*m_at))
            out += *m_at++;
        return !out.empty();
    }

private:
    static bool isWordCharacter(wchar_t c)
    {
        return std::iswalnum(wint_t(c)) || std::wcschr(L"_.:/-$", c);
    }

    bool startsWith(const wchar_t* s) const
    {
        const size_t n = std::wcslen(s);
        return size_t(m_end - m_at) >= n && std::wmemcmp(m_at, s, n) == 0;
    }

    bool readQuoted(std::wstring& out)
    {
        while (m_at != m_end) {
            const wchar_t c = *m_at++;
            if (c == L'"')
                return true;
            if (c != L'\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the string unfinished, so the read fails
            // like one with no closing quote.
            if (m_at == m_end)
                return false;
            const wchar_t e = *m_at++;
            switch (e) {
            case L'n': out += L'\n'; break;
            case L't': out += L'\t'; break;
            case L'r': out += L'\r'; break;
            case L'U':
            case L'u': {
                unsigned unit = 0;
                if (!readHex(unit))
                    return false;
                // A surrogate pair written as two escapes is one character.
                if (unit >= 0xD800 && unit < 0xDC00 && (startsWith(L"\\U") || startsWith(L"\\u"))) {
                    const wchar_t* mark = m_at;
                    m_at += 2;
                    unsigned low = 0;
                    if (readHex(low) && low >= 0xDC00 && low < 0xE000)
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    else
                        m_at = mark;
                }
                out += wchar_t(unit);
                break;
            }
            default: out += e; break;
            }
        }
        return false;
    }

    // Takes exactly four digits; fewer make the whole string fail. Setting bit 0x20 folds letters
    // to lower case, so "B" and "b" both give 11.
    bool readHex(unsigned& value)
    {
        if (m_end - m_at < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const wchar_t c = *m_at++;
            if (!std::iswxdigit(wint_t(c)))
                return false;
            value = value * 16 + unsigned(c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10);
        }
        return true;
    }

    const wchar_t* m_at;
    const wchar_t* m_end;
};

// A two-byte order mark selects UTF-16 in that byte order; bytes without one are taken as UTF-8.
qoString::IString decode(const std::string& bytes)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool littleEndian = bytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE;
    const bool bigEndian = bytes.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF;
    if (!littleEndian && !bigEndian)
        return qoString::IString(bytes.c_str(), qoString::UTF8);
    std::vector<unsigned short> units;
    // Starts behind the mark and ignores an odd last byte. After FE FF, the bytes 00 41 give the
    // unit 0x0041.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(littleEndian ? (b[i] | b[i + 1] << 8) : (b[i] << 8 | b[i + 1]));
    qoString::IString text;
    text.convertFromUTF16(units.data(), int(units.size()));
    return text;
}

} // namespace

// Entries go into the table as they are read, so those before a malformed one remain when this
// returns false. A repeated key takes its last value, also over what the caller's table already
// held.
bool readStringsTable(const std::string& bytes, std::map<qoString::IString, qoString::IString>& table)
{
    const qoString::IString text = decode(bytes);
    Parser parser(text.asWChar(), text.length());
    std::wstring key, value;
    for (;;) {
        parser.skipSpaceAndComments();
        if (parser.atEnd())
            return true;
        if (!parser.readString(key))
            return false;
        parser.skipSpaceAndComments();
        if (parser.take(L'=')) {
            parser.skipSpaceAndComments();
            if (!parser.readString(value))
                return false;
            parser.skipSpaceAndComments();
        } else {
            // An entry with a key and no "=" maps the key to itself.
            value = key;
        }
        // The semicolon is required after the last entry too.
        if (!parser.take(L';'))
            return false;
        table[qoString::IString(key.c_str())] = qoString::IString(value.c_str());
    }
}
