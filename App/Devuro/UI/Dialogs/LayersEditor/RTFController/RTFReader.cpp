/*
 * Walks rich text byte by byte and reports what it finds to the sink in text order. parse
 * separates plain bytes, braces and control words; parseKeyword cuts a control word from its
 * parameter, and translateKeyword looks it up in kSymbols to choose a character, a destination, a
 * property or a special step. The current destination decides where a character goes: the text, a
 * font's name, or nowhere. An opening brace saves the destination and the closing one restores it,
 * which is how a font table or a skipped group ends. Errors travel back as return values, after
 * the sink has received what stood before them.
 */
#include "RTFReader.h"

#include <climits>
#include <cstring>

#include "LayerTextObj.h"

namespace {

enum Kind { kChar, kDest, kProp, kSpec };

// The properties with an effect, and those recognised without one.
enum Property {
    // Rows with kNoEffect still count as known words, so one of them after "\*" does not make the
    // reader skip the group.
    kBold, kItalic, kUnderline, kUnderlineNone, kStrike, kFont, kFontSize, kFontCharset, kColor, kRed, kGreen,
    kBlue, kNoEffect
};
enum Special { kBin, kSkipDest, kHex };
enum DestinationIndex { kFontTableDest, kColorTableDest, kSkippedDest };

// The kind decides how index is read: the character itself for kChar, a DestinationIndex for
// kDest, a Property for kProp, a Special for kSpec.
struct Symbol
{
    const char* keyword;
    int defaultValue;
    // When true, a written parameter is ignored: "\sbkeven9" still gives 2. When false, the
    // default stands in for a missing parameter.
    bool useDefault;
    Kind kind;
    int index;
};

// The keyword table: 86 rows, looked up whole and case-sensitively, the
// first match taken.
const Symbol kSymbols[] = {
    {"b", 1, false, kProp, kBold},
    {"ul", 1, false, kProp, kUnderline},
    {"i", 1, false, kProp, kItalic},
    {"li", 0, false, kProp, kNoEffect},
    {"ri", 0, false, kProp, kNoEffect},
    {"fi", 0, false, kProp, kNoEffect},
    {"cols", 1, false, kProp, kNoEffect},
    {"sbknone", 0, true, kProp, kNoEffect},
    {"sbkcol", 1, true, kProp, kNoEffect},
    {"sbkeven", 2, true, kProp, kNoEffect},
    {"sbkodd", 3, true, kProp, kNoEffect},
    {"sbkpage", 4, true, kProp, kNoEffect},
    {"pgnx", 0, false, kProp, kNoEffect},
    {"pgny", 0, false, kProp, kNoEffect},
    {"pgndec", 0, true, kProp, kNoEffect},
    {"pgnucrm", 1, true, kProp, kNoEffect},
    {"pgnlcrm", 2, true, kProp, kNoEffect},
    {"pgnucltr", 3, true, kProp, kNoEffect},
    {"pgnlcltr", 4, true, kProp, kNoEffect},
    {"qc", 1, true, kProp, kNoEffect},
    {"ql", 0, true, kProp, kNoEffect},
    {"qr", 2, true, kProp, kNoEffect},
    {"qj", 3, true, kProp, kNoEffect},
    {"paperw", 12240, false, kProp, kNoEffect},
    {"paperh", 15480, false, kProp, kNoEffect},
    {"margl", 1800, false, kProp, kNoEffect},
    {"margr", 1800, false, kProp, kNoEffect},
    {"margt", 1440, false, kProp, kNoEffect},
    {"margb", 1440, false, kProp, kNoEffect},
    {"pgnstart", 1, true, kProp, kNoEffect},
    {"facingp", 1, true, kProp, kNoEffect},
    {"landscape", 1, true, kProp, kNoEffect},
    {"par", 0, false, kChar, '\n'},
    {"\n", 0, false, kChar, '\n'},
    {"\r", 0, false, kChar, '\n'},
    {"tab", 0, false, kChar, '\t'},
    {"ldblquote", 0, false, kChar, '"'},
    {"rdblquote", 0, false, kChar, '"'},
    {"bin", 0, false, kSpec, kBin},
    {"author", 0, false, kDest, kSkippedDest},
    {"buptim", 0, false, kDest, kSkippedDest},
    {"colortbl", 0, false, kDest, kColorTableDest},
    {"comment", 0, false, kDest, kSkippedDest},
    {"creatim", 0, false, kDest, kSkippedDest},
    {"doccomm", 0, false, kDest, kSkippedDest},
    {"fonttbl", 0, false, kDest, kFontTableDest},
    {"footer", 0, false, kDest, kSkippedDest},
    {"footerf", 0, false, kDest, kSkippedDest},
    {"footerl", 0, false, kDest, kSkippedDest},
    {"footerr", 0, false, kDest, kSkippedDest},
    {"footnote", 0, false, kDest, kSkippedDest},
    {"ftncn", 0, false, kDest, kSkippedDest},
    {"ftnsep", 0, false, kDest, kSkippedDest},
    {"ftnsepc", 0, false, kDest, kSkippedDest},
    {"header", 0, false, kDest, kSkippedDest},
    {"headerf", 0, false, kDest, kSkippedDest},
    {"headerl", 0, false, kDest, kSkippedDest},
    {"headerr", 0, false, kDest, kSkippedDest},
    {"info", 0, false, kDest, kSkippedDest},
    {"keywords", 0, false, kDest, kSkippedDest},
    {"operator", 0, false, kDest, kSkippedDest},
    {"pict", 0, false, kDest, kSkippedDest},
    {"printim", 0, false, kDest, kSkippedDest},
    {"private1", 0, false, kDest, kSkippedDest},
    {"revtim", 0, false, kDest, kSkippedDest},
    {"rxe", 0, false, kDest, kSkippedDest},
    {"stylesheet", 0, false, kDest, kSkippedDest},
    {"subject", 0, false, kDest, kSkippedDest},
    {"tc", 0, false, kDest, kSkippedDest},
    {"title", 0, false, kDest, kSkippedDest},
    {"txe", 0, false, kDest, kSkippedDest},
    {"xe", 0, false, kDest, kSkippedDest},
    {"{", 0, false, kChar, '{'},
    {"}", 0, false, kChar, '}'},
    {"\\", 0, false, kChar, '\\'},
    {"*", 0, false, kSpec, kSkipDest},
    {"'", 0, false, kSpec, kHex},
    {"f", 0, false, kProp, kFont},
    {"fs", 0, false, kProp, kFontSize},
    {"fcharset", 0, false, kProp, kFontCharset},
    {"cf", 0, false, kProp, kColor},
    {"red", 0, false, kProp, kRed},
    {"green", 0, false, kProp, kGreen},
    {"blue", 0, false, kProp, kBlue},
    {"strike", 1, false, kProp, kStrike},
    {"ulnone", 0, false, kProp, kUnderlineNone},
};
// Adding or removing a row stops the build until this count is changed with it.
static_assert(sizeof kSymbols / sizeof kSymbols[0] == 86, "the keyword table has 86 rows");

const size_t kMaxKeywordLetters = 31;
const size_t kMaxParameterDigits = 31;

// Plain ASCII ranges keep the result free of the locale, and the -1 of next() is neither letter
// nor digit, so the scanning loops stop at the end of the text.
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

int hexValue(int c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Holds at the limits where a cast would cut off high bits: with a 64-bit long, 4294967296 would
// become 0 and turn "on" into "off".
int asInt(long value) { return int(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value); }

// Whole points from half points, held within the sizes a run can have.
int fontSize(int halfPoints)
{
    // Odd sizes round down: 24 and 25 half points both give 12. Negative ones give 0.
    const int largest = int(TxtStyle::kLargestSize);
    return halfPoints < 0 ? 0 : halfPoints / 2 > largest ? largest : halfPoints / 2;
}

} // namespace

int RTFReader::next()
{
    if (m_at >= m_text->size())
        return -1;
    // Without the unsigned cast a byte such as 0xE9 could turn negative, and parse would take it
    // for the end of the text.
    return static_cast<unsigned char>((*m_text)[m_at++]);
}

RTFReader::Error RTFReader::parse(const std::string& text)
{
    // Only the address is kept, so the text has to outlive this call.
    m_text = &text;
    m_at = 0;
    // All state is set anew, so a reader that stopped at an error can parse another text.
    m_destination = kNormal;
    m_input = kInputNormal;
    m_saved.clear();
    m_binaryLeft = 0;
    m_skipIfUnknown = false;
    m_hexDigits = m_hexValue = 0;
    for (int c = next(); c >= 0; c = next()) {
        // Comes before the switch because binary bytes may be braces or backslashes: after "\bin3
        // " the next three bytes are passed on as they are and open or close no group.
        if (m_input == kInputBinary) {
            parseChar(c);
            if (--m_binaryLeft <= 0)
                m_input = kInputNormal;
            continue;
        }
        switch (c) {
        // Raw line breaks are layout of the source, not text, and are passed over even between two
        // hexadecimal digits. A line break in the text is "\par" or a backslash before the break.
        case '\r':
        case '\n': break;
        case '\\':
            // kOK is 0, so any other verdict ends the parse here.
            if (const Error error = parseKeyword())
                return error;
            break;
        case '{':
            // Checked before pushing, so 1000 open groups are accepted and the next brace fails.
            if (m_saved.size() >= size_t(kMaxGroupDepth))
                return kStackOverflow;
            m_saved.push_back({m_destination, m_input});
            m_input = kInputNormal;
            break;
        case '}':
            if (m_saved.empty())
                return kStackUnderflow;
            m_destination = m_saved.back().destination;
            m_input = m_saved.back().input;
            m_saved.pop_back();
            break;
        default:
            if (m_input == kInputNormal) {
                // A raw ";" in the font table ends an entry's name and is no
                // part of it (kept, a text read and written again doubled it
                // each time); an escaped one ("\'3b") is a character of it.
                if (c != ';' || m_destination != kFontTable)
                    parseChar(c);
            } else if (m_input == kInputHex) {
                const int digit = hexValue(c);
                if (digit < 0)
                    return kInvalidHex;
                // For "\'41" the value goes 4, then 4 * 16 + 1 = 65, and is passed on as the
                // single byte "A".
                m_hexValue = m_hexValue * 16 + digit;
                if (++m_hexDigits == 2) {
                    parseChar(m_hexValue);
                    m_input = kInputNormal;
                    m_hexDigits = m_hexValue = 0;
                }
            } else {
                // Binary input was handled above, so this is reached only by an input state added
                // without a case of its own.
                return kAssertion;
            }
        }
    }
    return m_saved.empty() ? kOK : kUnmatchedBrace;
}

RTFReader::Error RTFReader::parseKeyword()
{
    int c = next();
    if (c < 0)
        return kEndOfFile;
    // A control symbol is one character without a parameter, and no space is consumed after it:
    // "\{ a" keeps its space.
    if (!isLetter(c))
        return translateKeyword(std::string(1, char(c)), 0, false);
    std::string keyword;
    // Letters past the limit are read but dropped, so they don't spill into the text. A word cut
    // this way matches no row, as all rows are shorter.
    for (; isLetter(c); c = next())
        if (keyword.size() < kMaxKeywordLetters)
            keyword.push_back(char(c));
    bool negative = false;
    if (c == '-') {
        negative = true;
        c = next();
        if (c < 0)
            return kEndOfFile;
    }
    bool hasParameter = false;
    // The bound (LONG_MAX - 9) / 10 leaves room for ten times the value plus a digit. The held
    // value, LONG_MAX / 10, lies just above it, so later digits can't move it, and negating it
    // can't overflow.
    long value = 0;
    size_t digits = 0;
    for (; isDigit(c); c = next()) {
        hasParameter = true;
        // Past the digits kept, or past the range, the value holds at its limit.
        if (digits++ < kMaxParameterDigits && value <= (LONG_MAX - 9) / 10)
            value = value * 10 + (c - '0');
        else
            value = LONG_MAX / 10;
    }
    if (negative)
        value = -value;
    if (keyword == "u") {
        // The character, then its one replacement ("\uc1"): a question mark
        // and a space after it.
        if (c == '?') {
            const int after = next();
            if (after >= 0 && after != ' ')
                back();
        } else if (c >= 0) {
            back();
        }
        // 8364 is passed on as U+20AC. Surrogates such as 55357 (0xD83D), negative numbers and a
        // missing number become U+FFFD.
        const bool named = hasParameter && value >= 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        const int code = named ? int(value) : 0xFFFD;
        if (m_destination == kNormal)
            m_sink.addChar(code, true);
        else if (m_destination == kFontTable)
            m_sink.addFontNameChar(code, true);
        return kOK;
    }
    // One space ends a control word and belongs to it: "\b text" yields "text". Any other byte is
    // put back for parse, while at the end nothing was consumed and nothing may be put back.
    if (c >= 0 && c != ' ')
        back();
    return translateKeyword(keyword, value, hasParameter);
}

RTFReader::Error RTFReader::translateKeyword(const std::string& keyword, long parameter, bool hasParameter)
{
    const Symbol* symbol = nullptr;
    for (const Symbol& row : kSymbols)
        if (keyword == row.keyword) {
            symbol = &row;
            break;
        }
    // An unknown word is ignored, unless "\*" came before it: then the rest of its group is
    // skipped.
    if (!symbol) {
        if (m_skipIfUnknown)
            m_destination = kSkip;
        m_skipIfUnknown = false;
        return kOK;
    }
    m_skipIfUnknown = false;
    switch (symbol->kind) {
    case kChar: parseChar(symbol->index); break;
    case kDest:
        // A skipped destination is left only by its closing brace, so a font table nested in a
        // skipped group adds no fonts.
        if (m_destination != kSkip)
            m_destination = symbol->index == kFontTableDest    ? kFontTable
                            : symbol->index == kColorTableDest ? kColorTable
                                                               : kSkip;
        break;
    case kProp:
        // "\b" has no parameter and takes the default 1, bold on; "\b0" passes 0, bold off.
        if (m_destination != kSkip)
            applyProperty(symbol->index, symbol->useDefault || !hasParameter ? symbol->defaultValue : parameter);
        break;
    case kSpec:
        // Runs in skipped groups too, since their binary data must still be counted past or its
        // braces would be taken for groups.
        if (symbol->index == kBin) {
            // Without a count no byte is binary.
            m_input = kInputBinary;
            m_binaryLeft = hasParameter ? parameter : 0;
            // parse takes a byte before it counts down, so a count of 0 left in binary input would
            // swallow one byte.
            if (m_binaryLeft <= 0)
                m_input = kInputNormal;
        } else if (m_destination != kSkip) {
            // In a skipped group the digits after "\'" are dropped as plain characters and not
            // checked.
            if (symbol->index == kHex)
                m_input = kInputHex;
            else
                m_skipIfUnknown = true;
        }
        break;
    }
    return kOK;
}

void RTFReader::parseChar(int c)
{
    // Characters in skipped groups and in the colour table, such as the ";" between colours, go
    // nowhere.
    if (m_destination == kNormal)
        m_sink.addChar(c, false);
    else if (m_destination == kFontTable)
        m_sink.addFontNameChar(c, false);
}

void RTFReader::applyProperty(int property, long value)
{
    const int v = asInt(value);
    switch (property) {
    case kBold: m_sink.setBold(v != 0); break;
    case kItalic: m_sink.setItalic(v != 0); break;
    case kUnderline: m_sink.setUnderline(v != 0); break;
    case kUnderlineNone: m_sink.setUnderline(false); break;
    case kStrike: m_sink.setStruckOut(v != 0); break;
    case kFont:
        // The same word opens an entry inside the font table and selects a font in the text.
        if (m_destination == kFontTable)
            m_sink.addFont(v);
        else
            m_sink.setFontNumber(v);
        break;
    case kFontSize: m_sink.setFontSize(fontSize(v)); break;
    case kFontCharset:
        if (m_destination == kFontTable)
            m_sink.setFontCharset(v);
        break;
    case kColor: m_sink.setColorNumber(v); break;
    // Red opens the colour entry that green and blue then fill in, so the calls must keep the
    // order of the text.
    case kRed: m_sink.addRed(v); break;
    case kGreen: m_sink.setGreen(v); break;
    case kBlue: m_sink.setBlue(v); break;
    default: break;
    }
}
