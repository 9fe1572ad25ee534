/*
 * Converts text between code points, UTF-8 and the code pages behind character-set numbers. encode
 * and decode look the page up and open a new iconv converter for each call, with UTF-32 on the
 * other side, so no conversion state passes from one call to the next. The UTF-8 functions work by
 * hand, without iconv. encode fails as a whole, while the reading functions put U+FFFD for what
 * they cannot read and go on.
 */
#include "RTFCodePages.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace RTFCodePages {

namespace {

const char32_t kReplacement = 0xFFFD;

struct Entry
{
    int charset;
    const char* codePage; // null: this system's iconv lacks it
};

// The character sets of the rich text's font tables and their code pages.
const Entry kTable[] = {
    {0, "CP1252"},   {2, nullptr},       {77, "MACINTOSH"}, {78, nullptr},    {79, nullptr},  {80, nullptr},
    {81, nullptr},   {83, nullptr},      {84, nullptr},     {85, nullptr},    {86, nullptr},  {87, nullptr},
    {88, "MAC-CENTRALEUROPE"}, {89, "MAC-CYRILLIC"},       {128, "CP932"},   {129, "CP949"}, {130, "CP1361"},
    {134, "CP936"},  {136, "CP950"},     {161, "CP1253"},   {162, "CP1254"},  {163, "CP1258"}, {177, "CP1255"},
    {178, "CP1256"}, {186, "CP1257"},    {204, "CP1251"},   {222, "CP874"},   {238, "CP1250"}, {254, "CP437"},
    {255, "CP850"},
};

// iconv_open reports failure as -1, not null, so the handle is kept in a heap box: a null box can
// then mean failure. Both the handle and the box are released here.
struct Closer
{
    void operator()(iconv_t* handle) const
    {
        iconv_close(*handle);
        delete handle;
    }
};
using Converter = std::unique_ptr<iconv_t, Closer>;

Converter open(const char* to, const char* from)
{
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return Converter(new iconv_t(handle));
}

// Surrogates, 0xD800 to 0xDFFF, are no characters by themselves, and 0x10FFFF is the last code
// point.
bool valid(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

} // namespace

// A set listed with a null page and a set not listed look the same to the caller: 2 and 3 both
// give null.
const char* codePage(int charset)
{
    for (const Entry& entry : kTable)
        if (entry.charset == charset)
            return entry.codePage;
    return nullptr;
}

// Success means that iconv reported no error, not that the bytes read back as the same text; a
// caller that needs this decodes them and compares.
bool encode(const std::u32string& text, int charset, std::string& bytes)
{
    const char* page = codePage(charset);
    if (!page)
        return false;
    // With the byte order named, iconv expects no byte order mark, and the loop below can lay the
    // bytes out the same way on any machine: U+0041 goes in as 41 00 00 00.
    Converter converter = open(page, "UTF-32LE");
    if (!converter)
        return false;
    std::string in;
    for (char32_t c : text)
        for (int shift = 0; shift < 32; shift += 8)
            in.push_back(char((c >> shift) & 0xFF));
    // Four bytes for each character and 16 to spare, so 3 characters get 28; running out of room
    // would count as failure.
    std::string out(text.size() * 4 + 16, '\0');
    char* from = in.data();
    size_t left = in.size();
    char* to = out.data();
    size_t room = out.size();
    // The second call, without input, writes out what the converter still holds. The caller's
    // bytes are assigned only after both succeed.
    if (iconv(*converter, &from, &left, &to, &room) == size_t(-1) ||
        iconv(*converter, nullptr, nullptr, &to, &room) == size_t(-1))
        return false;
    out.resize(out.size() - room);
    bytes = out;
    return true;
}

std::u32string decode(const std::vector<int>& bytes, int charset)
{
    const char* page = codePage(charset);
    // The Western page stands in twice: here for a set without a page, and below for a page that
    // iconv does not open.
    Converter converter = open("UTF-32LE", page ? page : "CP1252");
    if (!converter)
        converter = open("UTF-32LE", "CP1252");
    std::string in;
    for (int b : bytes)
        in.push_back(char(b & 0xFF));
    std::u32string result;
    // With no converter at all, each byte still gives one U+FFFD, so the length is kept.
    if (!converter)
        return std::u32string(bytes.size(), kReplacement);
    char* from = in.data();
    size_t left = in.size();
    // After the input, a null one: the code pages of combining marks (1255,
    // 1258) hold a character back until they see what follows it, and give
    // it only when told the text ends.
    bool flushed = false;
    while (left > 0 || !flushed) {
        // Room for 64 code points at a time. A full buffer ends the call with E2BIG, which is no
        // error here: the loop goes round again for the rest.
        char buffer[256];
        char* to = buffer;
        size_t room = sizeof buffer;
        const bool flushing = left == 0;
        const size_t done = flushing ? iconv(*converter, nullptr, nullptr, &to, &room)
                                     : iconv(*converter, &from, &left, &to, &room);
        for (const char* c = buffer; c + 4 <= to; c += 4) {
            // The bytes are made unsigned first, as a plain char of 0x80 or more may be negative
            // and would fill the higher bits.
            const char32_t code = char32_t(uint8_t(c[0])) | char32_t(uint8_t(c[1])) << 8 |
                                  char32_t(uint8_t(c[2])) << 16 | char32_t(uint8_t(c[3])) << 24;
            result.push_back(valid(code) ? code : kReplacement);
        }
        if (flushing) {
            // Flushing is repeated only when the buffer was too small; any other failure ends it,
            // so the loop cannot run on.
            flushed = done != size_t(-1) || errno != E2BIG;
        } else if (done == size_t(-1) && errno != E2BIG) {
            // An undecodable or cut-off byte: replaced, and the rest read on.
            result.push_back(kReplacement);
            ++from;
            --left;
        }
    }
    return result;
}

// A bad sequence costs one byte and one U+FFFD, and reading resumes at the next byte, so valid
// characters after it are not lost.
std::u32string fromUTF8(const std::string& text)
{
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        // The number of continuation bytes the lead byte calls for; -1 for a byte that cannot
        // start a character, such as a stray 0x80.
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // Checked before the continuation bytes are read, so a character cut off at the end of the
        // text is not read past it.
        if (extra < 0 || n - i <= size_t(extra)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's own bits, 0x0F for two more bytes. E2 82 AC starts as 2,
        // becomes 0x82 and then 0x20AC.
        char32_t code = extra == 0 ? lead : char32_t(lead & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + size_t(k)] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = code << 6 | (s[i + size_t(k)] & 0x3F);
        }
        // The least code point for each length, so that longer forms than needed are refused: C0
        // 80 would give 0, below 0x80, and becomes two U+FFFD.
        static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || code < kLeast[extra] || !valid(code)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(code);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string toUTF8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) {
        // Replaced before the length is chosen, so a lone surrogate is written as the three bytes
        // of U+FFFD.
        if (!valid(c))
            c = kReplacement;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string cutUTF8(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // The byte at end is the first one dropped; it exists, as the text is longer than maxBytes.
    // For the bytes 61 C3 A9 and a limit of 2 it is A9, so the cut moves back to 1 and leaves "a".
    size_t end = maxBytes;
    // Back over continuation bytes to the start of the character cut into.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace RTFCodePages
