#include "RTFController.h"

#include <cstdio>
#include <cstdlib>

#include "LayerTextObj.h"
#include "RTFCodePages.h"
#include "qoLog.h"

namespace {

using namespace RTFCodePages;

const int kWesternCharset = 0;
const char* const kLogCategory = "RichText";

int component(float value) { return int(value * 255.0f); }

// A style's size in whole points, for any float: NaN is 0, and sizes beyond
// the range hold at its ends, so that twice it is still an int.
int wholePoints(float size)
{
    if (!(size > 0))
        return 0;
    return int(size < TxtStyle::kLargestSize ? size : TxtStyle::kLargestSize);
}

float unit(int value)
{
    const float v = float(value) / 255.0f;
    return v < 0.0001f ? 0.0f : v > 0.9999f ? 1.0f : v;
}

// Whether a byte is written as itself.  The reader passes over raw carriage
// returns, so they go in hexadecimal, as bytes above 0x7f do; the braces and
// the backslash are escaped.
bool writtenAsItIs(unsigned char byte)
{
    return byte < 0x80 && byte != '\r' && byte != '\\' && byte != '{' && byte != '}';
}

void putHex(std::string& out, unsigned char byte)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\'%02X", byte);
    out += hex;
}

// A byte in the written text.
void putByte(std::string& out, unsigned char byte)
{
    if (byte >= 0x80 || byte == '\r') {
        putHex(out, byte);
        return;
    }
    if (!writtenAsItIs(byte))
        out += '\\';
    out += char(byte);
}

// Whether a name's bytes can stand in a font table entry as bytes.  Readers
// take a ";" byte there for the entry's end (the program's own did so for
// every one, escaped or not) and pass over raw line feeds; a Unicode escape
// ends no entry.
bool fitsFontTable(const std::string& bytes) { return bytes.find_first_of(";\n") == std::string::npos; }

// A code point as a Unicode escape, with the one replacement character that
// "\uc1" announces.
void putUnicode(std::string& out, int code)
{
    char word[24];
    std::snprintf(word, sizeof word, "\\u%u?", unsigned(code));
    out += word;
}

std::vector<int> bytesOf(const std::string& bytes)
{
    std::vector<int> out;
    for (unsigned char b : bytes)
        out.push_back(b);
    return out;
}

void putWord(std::string& out, const char* word, int value)
{
    char text[48];
    std::snprintf(text, sizeof text, "\\%s%d", word, value);
    out += text;
}

} // namespace

RTFController* RTFController::theOne()
{
    static RTFController* sOne = new RTFController;
    return sOne;
}

// ---- writing ------------------------------------------------------------------------

qoString::IString RTFController::GetRTFStringFromTextObject(LayerTextObj* text)
{
    const std::lock_guard<std::mutex> hold(m_busy);
    std::vector<StringInfo> runs;
    const int count = text ? text->getCount() : 0;
    for (int i = 0; i < count; ++i) {
        const TxtStyle* style = text->getTextStyle(i);
        AddFontToList(style->fontName, style->charSet);
        const ColorInfo colour{component(style->red), component(style->green), component(style->blue)};
        bool listed = false;
        for (const ColorInfo& c : m_colorList)
            listed = listed || (c.red == colour.red && c.green == colour.green && c.blue == colour.blue);
        if (!listed)
            m_colorList.push_back(colour);
    }
    for (int i = 0; i < count; ++i)
        AddStringToList(text->getTextString(i), *text->getTextStyle(i), runs);
    return qoString::IString(SaveAllLists(runs).c_str(), qoString::UTF8);
}

void RTFController::AddFontToList(const std::string& name, int charset)
{
    // Names are compared as the reader gives them back: bytes that are no
    // UTF-8 are U+FFFD.
    const std::u32string characters = fromUTF8(name);
    const std::string decoded = toUTF8(characters);
    for (size_t i = 0; i < m_fontList.size(); ++i)
        if (GetFontNameByIndex(i) == decoded)
            return;
    FontInfo font;
    font.number = int(m_fontList.size());
    font.charset = charset;
    font.nameChars = spell(characters, charset);
    m_fontList.push_back(font);
}

std::vector<RTFController::NameChar> RTFController::spell(const std::u32string& name, int charset)
{
    std::vector<NameChar> chars;
    auto spelt = [&] {
        FontInfo font;
        font.nameChars = chars;
        font.charset = charset;
        return decodedName(font) == name;
    };
    std::string bytes;
    if (encode(name, charset, bytes) && fitsFontTable(bytes)) {
        for (unsigned char b : bytes)
            chars.push_back({b, false});
        if (spelt())
            return chars;
    }
    // Character by character: in the set's code page, or else in the Western
    // one that a set without a code page reads in, where the character comes
    // back from it and its bytes fit the entry; a code point where not.
    chars.clear();
    for (char32_t c : name) {
        const std::u32string one(1, c);
        if ((encode(one, charset, bytes) || encode(one, kWesternCharset, bytes)) && fitsFontTable(bytes) &&
            decode(bytesOf(bytes), charset) == one) {
            for (unsigned char b : bytes)
                chars.push_back({b, false});
        } else {
            chars.push_back({int(c), true});
        }
    }
    if (spelt())
        return chars;
    // Characters that read back otherwise side by side (a letter and a
    // combining mark that a code page composes): every one a code point.
    chars.clear();
    for (char32_t c : name)
        chars.push_back({int(c), true});
    return chars;
}

void RTFController::AddStringToList(const char* text, const TxtStyle& style, std::vector<StringInfo>& runs)
{
    StringInfo run;
    run.fontNumber = -1;
    int charset = kWesternCharset;
    const std::string fontName = toUTF8(fromUTF8(style.fontName));
    for (size_t i = 0; i < m_fontList.size(); ++i)
        if (GetFontNameByIndex(i) == fontName) {
            run.fontNumber = m_fontList[i].number;
            charset = m_fontList[i].charset;
            break;
        }
    const std::u32string characters = fromUTF8(text ? text : "");
    // Code page bytes that read back as other text are no form of it: the
    // converter drops tag characters without an error, and 1258 composes a
    // letter with the combining mark after it.  Such a run is code points.
    std::string bytes;
    if (encode(characters, charset, bytes) && decode(bytesOf(bytes), charset) == characters) {
        for (unsigned char b : bytes)
            run.chars.push_back(b);
    } else {
        run.isUnicode = true;
        for (char32_t c : characters)
            run.chars.push_back(int(c));
    }
    run.fontSize = wholePoints(style.size);
    const int red = component(style.red), green = component(style.green), blue = component(style.blue);
    for (size_t i = 0; i < m_colorList.size(); ++i) {
        const ColorInfo& c = m_colorList[i];
        if (std::abs(c.red - red) <= 1 && std::abs(c.green - green) <= 1 && std::abs(c.blue - blue) <= 1) {
            run.colorNumber = int(i) + 1;
            break;
        }
    }
    run.bold = style.bold != 0;
    run.italic = style.italic != 0;
    run.underline = style.underline != 0;
    run.struckOut = style.strikethrough != 0;
    runs.push_back(run);
}

std::string RTFController::SaveAllLists(const std::vector<StringInfo>& runs) const
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
    for (const FontInfo& font : m_fontList)
        SaveFont(out, font);
    out += "}\n{\\colortbl ;";
    for (const ColorInfo& c : m_colorList) {
        putWord(out, "red", c.red);
        putWord(out, "green", c.green);
        putWord(out, "blue", c.blue);
        out += ';';
    }
    out += "}\n\\viewkind4\\uc1\\pard";
    const StringInfo* before = nullptr;
    Ending ending = Ending::kControlWord;
    for (const StringInfo& run : runs) {
        const size_t start = out.size();
        auto flag = [&](bool now, bool was, const char* on, const char* off) {
            if (!before ? now : now != was)
                out += now ? on : off;
        };
        if (!before || run.colorNumber != before->colorNumber)
            putWord(out, "cf", run.colorNumber);
        flag(run.underline, before && before->underline, "\\ul", "\\ulnone");
        flag(run.bold, before && before->bold, "\\b", "\\b0");
        flag(run.italic, before && before->italic, "\\i", "\\i0");
        flag(run.struckOut, before && before->struckOut, "\\strike", "\\strike0");
        if (!before || run.fontNumber != before->fontNumber)
            putWord(out, "f", run.fontNumber);
        if (!before || run.fontSize != before->fontSize)
            putWord(out, "fs", run.fontSize * 2);
        if (out.size() > start)
            ending = Ending::kControlWord;
        SaveText(out, run, ending);
        before = &run;
    }
    const size_t closing = out.size();
    if (before) {
        if (before->underline)
            out += "\\ulnone";
        if (before->bold)
            out += "\\b0";
        if (before->italic)
            out += "\\i0";
        if (before->struckOut)
            out += "\\strike0";
    }
    // The reader drops a last run that is one line end (the closing paragraph
    // mark of other writers), and a run starts at every change of style and
    // between Unicode and code page text.  A word after a text that ends in
    // a line end opens an empty last run for it to drop instead.
    if (out.size() == closing && endsInLineEnd(runs))
        out += "\\b0";
    out += "}\n";
    return out;
}

bool RTFController::endsInLineEnd(const std::vector<StringInfo>& runs)
{
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (!run->chars.empty())
            return run->chars.back() == '\n' || run->chars.back() == '\r';
    return false;
}

void RTFController::SaveFont(std::string& out, const FontInfo& font)
{
    char head[64];
    std::snprintf(head, sizeof head, "{\\f%d\\fnil\\fcharset%d ", font.number, font.charset);
    out += head;
    bool afterReplacement = false;
    for (const NameChar& c : font.nameChars) {
        if (c.isUnicode) {
            putUnicode(out, c.code);
            afterReplacement = true;
            continue;
        }
        // The reader takes one space after a replacement as no part of the name.
        if (afterReplacement && c.code == ' ')
            out += ' ';
        // A ";" or a line feed of a name read from another writer's escapes:
        // raw, they would end the entry or be passed over.
        if (c.code == ';' || c.code == '\n')
            putHex(out, static_cast<unsigned char>(c.code));
        else
            putByte(out, static_cast<unsigned char>(c.code));
        afterReplacement = false;
    }
    out += ";}";
}

void RTFController::SaveText(std::string& out, const StringInfo& run, Ending& ending)
{
    if (run.isUnicode) {
        for (int c : run.chars) {
            if (c == '\n') {
                out += "\\par";
                ending = Ending::kControlWord;
                continue;
            }
            putUnicode(out, c);
            ending = Ending::kReplacement;
        }
        return;
    }
    for (size_t i = 0; i < run.chars.size(); ++i) {
        const auto byte = static_cast<unsigned char>(run.chars[i]);
        if (byte == '\n') {
            out += "\\par\n";
            ending = Ending::kText;
            continue;
        }
        // The reader takes one space after a control word, and one after a
        // Unicode character's replacement, as no part of the text.
        const bool delimited = ending == Ending::kControlWord || (ending == Ending::kReplacement && byte == ' ');
        if (i == 0 && writtenAsItIs(byte) && delimited)
            out += ' ';
        putByte(out, byte);
        ending = Ending::kText;
    }
}

// ---- reading ------------------------------------------------------------------------

qo::Reference<LayerTextObj> RTFController::GetTextObjectFromRTFString(const qoString::IString& rtf)
{
    const std::lock_guard<std::mutex> hold(m_busy);
    m_fontList.clear();
    m_stringList.clear();
    m_colorList.clear();
    m_currentFontNumber = 0;
    m_textSinceChange = false;
    const char* bytes = rtf.asUTF8();
    RTFReader reader(*this);
    m_lastError = reader.parse(bytes ? bytes : "");
    if (m_lastError != RTFReader::kOK)
        qoLog::log(kLogCategory, "error %d parsing rtf", int(m_lastError));
    return GetTextObjectFromStringList();
}

qo::Reference<LayerTextObj> RTFController::GetTextObjectFromStringList()
{
    if (!m_stringList.empty()) {
        const StringInfo& last = m_stringList.back();
        if (last.chars.empty() || (last.chars.size() == 1 && (last.chars[0] == '\n' || last.chars[0] == '\r')))
            m_stringList.pop_back();
    }
    const size_t count = m_stringList.size();
    std::vector<std::string> texts(count);
    std::vector<TxtStyle> styles(count);
    std::vector<const char*> strings(count);
    for (size_t i = 0; i < count; ++i) {
        const StringInfo& run = m_stringList[i];
        texts[i] = GetStringInfo(run);
        strings[i] = texts[i].c_str();
        TxtStyle& style = styles[i];
        const std::string name = cutUTF8(GetFontNameByStringInfo(run), TxtStyle::kFontNameBytes - 1);
        std::snprintf(style.fontName, sizeof style.fontName, "%s", name.c_str());
        style.size = float(run.fontSize);
        style.red = style.green = style.blue = 0;
        if (run.colorNumber > 0 && size_t(run.colorNumber) <= m_colorList.size()) {
            const ColorInfo& c = m_colorList[size_t(run.colorNumber) - 1];
            style.red = unit(c.red);
            style.green = unit(c.green);
            style.blue = unit(c.blue);
        }
        style.alpha = 1;
        style.bold = run.bold;
        style.italic = run.italic;
        style.underline = run.underline;
        style.strikethrough = run.struckOut;
        const FontInfo* font = fontOfRun(run);
        style.charSet = font ? font->charset : 0;
    }
    return qo::Reference<LayerTextObj>(new LayerTextObj(count ? strings.data() : nullptr,
                                                        count ? styles.data() : nullptr, int(count), 1, 1, 0,
                                                        LayerTextObj::Point(0, 0)));
}

const RTFController::FontInfo* RTFController::fontByNumber(int number) const
{
    for (const FontInfo& font : m_fontList)
        if (font.number == number)
            return &font;
    return nullptr;
}

const RTFController::FontInfo* RTFController::fontOfRun(const StringInfo& run) const
{
    const FontInfo* font = fontByNumber(run.fontNumber);
    return font ? font : fontByNumber(0);
}

std::string RTFController::GetStringInfo(const StringInfo& run) const
{
    if (run.isUnicode) {
        std::u32string points;
        for (int c : run.chars)
            points.push_back(char32_t(c));
        return toUTF8(points);
    }
    // A run of a font the table lacks keeps its text, in the document's
    // Western code page: the writer wrote such runs in it.
    const FontInfo* font = fontByNumber(run.fontNumber);
    return toUTF8(decode(run.chars, font ? font->charset : kWesternCharset));
}

std::u32string RTFController::decodedName(const FontInfo& font)
{
    std::u32string name;
    std::vector<int> bytes;
    for (const NameChar& c : font.nameChars) {
        if (!c.isUnicode) {
            bytes.push_back(c.code);
            continue;
        }
        name += decode(bytes, font.charset);
        bytes.clear();
        name.push_back(char32_t(c.code));
    }
    return name + decode(bytes, font.charset);
}

std::string RTFController::GetFontNameByIndex(size_t index) const
{
    if (index >= m_fontList.size())
        return std::string();
    return toUTF8(decodedName(m_fontList[index]));
}

std::string RTFController::GetFontNameByStringInfo(const StringInfo& run) const
{
    const FontInfo* font = fontOfRun(run);
    return font ? toUTF8(decodedName(*font)) : std::string();
}

// ---- the reader's findings -----------------------------------------------------------

void RTFController::AddStringInfo()
{
    StringInfo run;
    if (!m_stringList.empty()) {
        const StringInfo& last = m_stringList.back();
        run.fontNumber = last.fontNumber;
        run.fontSize = last.fontSize;
        run.colorNumber = last.colorNumber;
        run.bold = last.bold;
        run.italic = last.italic;
        run.underline = last.underline;
        run.struckOut = last.struckOut;
    }
    m_stringList.push_back(run);
}

RTFController::StringInfo& RTFController::runToChange()
{
    if (m_stringList.empty() || m_textSinceChange)
        AddStringInfo();
    m_textSinceChange = false;
    return m_stringList.back();
}

void RTFController::addChar(int code, bool isUnicode)
{
    // A text's strings end at a NUL: one read (a Unicode or hexadecimal
    // escape of 0) is no character of it.
    if (code == 0)
        return;
    m_textSinceChange = true;
    if (m_stringList.empty())
        AddStringInfo();
    if (m_stringList.back().isUnicode != isUnicode && !m_stringList.back().chars.empty())
        AddStringInfo();
    m_stringList.back().isUnicode = isUnicode;
    m_stringList.back().chars.push_back(code);
}

RTFController::FontInfo* RTFController::currentFont()
{
    for (FontInfo& font : m_fontList)
        if (font.number == m_currentFontNumber)
            return &font;
    return nullptr;
}

void RTFController::addFont(int number)
{
    if (fontByNumber(number))
        return;
    m_currentFontNumber = number;
    FontInfo font;
    font.number = number;
    m_fontList.push_back(font);
}

void RTFController::addFontNameChar(int code, bool isUnicode)
{
    if (FontInfo* font = currentFont())
        font->nameChars.push_back({code, isUnicode});
}

void RTFController::setFontCharset(int charset)
{
    if (FontInfo* font = currentFont())
        font->charset = charset;
}

void RTFController::addRed(int red) { m_colorList.push_back({red, 0, 0}); }

void RTFController::setGreen(int green)
{
    if (!m_colorList.empty())
        m_colorList.back().green = green;
}

void RTFController::setBlue(int blue)
{
    if (!m_colorList.empty())
        m_colorList.back().blue = blue;
}
