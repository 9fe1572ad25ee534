// The rich text of text layers: the writer's dialect byte for byte, the
// reader over a table of small texts, character sets through their code
// pages, line ends and control characters through writes and reads, texts
// that try to overrun the reader, and seeded mutations of written texts.
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <limits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzDriver.h"
#include "LayerTextObj.h"
#include "RTFCodePages.h"
#include "RTFController.h"

namespace {

qoString::IString wide(const std::string& utf8) { return qoString::IString(utf8.c_str(), qoString::UTF8); }
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

TxtStyle style(const char* font, float size, float grey = 0, bool bold = false)
{
    TxtStyle s;
    std::snprintf(s.fontName, sizeof s.fontName, "%s", font);
    s.size = size;
    s.red = s.green = s.blue = grey;
    s.bold = bold;
    return s;
}

qo::Reference<LayerTextObj> textOf(const std::vector<std::string>& runs, const std::vector<TxtStyle>& styles)
{
    std::vector<const char*> strings;
    for (const std::string& run : runs)
        strings.push_back(run.c_str());
    return qo::Reference<LayerTextObj>(new LayerTextObj(strings.empty() ? nullptr : strings.data(),
                                                        styles.empty() ? nullptr : styles.data(),
                                                        int(runs.size()), 1, 1, 0, LayerTextObj::Point(0, 0)));
}

std::string write(LayerTextObj* text) { return utf8(RTFController::theOne()->GetRTFStringFromTextObject(text)); }
qo::Reference<LayerTextObj> read(const std::string& rtf)
{
    return RTFController::theOne()->GetTextObjectFromRTFString(wide(rtf));
}
// Empties the writer's tables, as a read does.
void emptyTables() { read(""); }

// The runs of a text object: "text|font|size|bold" each.
std::vector<std::string> runsOf(const LayerTextObj* text)
{
    std::vector<std::string> out;
    for (int i = 0; text && i < text->getCount(); ++i) {
        const TxtStyle* s = text->getTextStyle(i);
        out.push_back(std::string(text->getTextString(i)) + "|" + s->fontName + "|" + std::to_string(int(s->size)) +
                      (s->bold ? "|b" : "") + (s->italic ? "|i" : ""));
    }
    return out;
}

bool validUTF8(const std::string& s)
{
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        unsigned long code = n == 1 ? c : c & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
            code = code << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        static const unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

bool allValid(const LayerTextObj* text)
{
    for (int i = 0; text && i < text->getCount(); ++i)
        if (!validUTF8(text->getTextString(i)) || !validUTF8(text->getTextStyle(i)->fontName))
            return false;
    return true;
}

const std::string kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n"
                          "{\\colortbl ;\\red0\\green0\\blue0;}\n\\viewkind4\\uc1\\pard";

TEST(RTFWriter, WritesItsDialectByteForByte)
{
    emptyTables();
    EXPECT_EQ(write(textOf({"Hello"}, {style("Arial", 36, 0, true)}).get()), kHead + "\\cf1\\b\\f0\\fs72 Hello\\b0}\n");

    emptyTables();
    const std::string empty = write(textOf({}, {}).get());
    EXPECT_EQ(empty, "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl}\n{\\colortbl ;}\n\\viewkind4\\uc1\\pard}\n");
    EXPECT_EQ(read(empty)->getCount(), 0);

    // A later run writes only what changed; 36.5 points is written as 72.
    emptyTables();
    EXPECT_EQ(write(textOf({"a", "b", "5"}, {style("Arial", 36.5f), style("Arial", 36, 0, true), style("Arial", 12, 0, true)})
                        .get()),
              kHead + "\\cf1\\f0\\fs72 a\\b b\\fs24 5\\b0}\n");

    // A carriage return is written in hexadecimal; a text that ends in a line
    // end ends in a word, which opens a run after it.
    emptyTables();
    EXPECT_EQ(write(textOf({"a\rb\n"}, {style("Arial", 36)}).get()), kHead + "\\cf1\\f0\\fs72 a\\'0Db\\par\n\\b0}\n");
    emptyTables();
    EXPECT_EQ(write(textOf({"\xE3\x81\x82\n"}, {style("Arial", 36)}).get()),
              kHead + "\\cf1\\f0\\fs72\\u12354?\\par\\b0}\n");

    // A name outside its character set: the characters the set lacks as
    // Unicode escapes, a space after one doubled as in a run's text; a
    // Western name keeps its bytes.
    TxtStyle japanese = style("IPAex\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", 36);
    emptyTables();
    EXPECT_EQ(write(textOf({"abc"}, {japanese}).get()),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
              "IPAex\\u12468?\\u12471?\\u12483?\\u12463?;}}\n{\\colortbl ;\\red0\\green0\\blue0;}\n"
              "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs72 abc}\n");
    emptyTables();
    EXPECT_NE(write(textOf({"a"}, {style("\xE3\x82\xB4 Caf\xC3\xA9", 36)}).get())
                  .find("{\\f0\\fnil\\fcharset0 \\u12468?  Caf\\'E9;}"),
              std::string::npos);

    // The tables grow across writes: the second lists the first's font.
    emptyTables();
    write(textOf({"x"}, {style("Arial", 10)}).get());
    const std::string second = write(textOf({"y"}, {style("Serif", 10)}).get());
    EXPECT_NE(second.find("{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Serif;}"), std::string::npos) << second;
    EXPECT_NE(second.find("\\f1\\fs20 y"), std::string::npos) << second;
}

// Texts and names that read back through their code pages are written byte
// for byte as they were before a run's bytes were checked against its text
// and a name's against its font table entry.
TEST(RTFWriter, TextsAndNamesThatReadBackAreWrittenAsBefore)
{
    const std::string tables = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset";
    const std::string colours = "}\n{\\colortbl ;\\red0\\green0\\blue0;}\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs72";
    const struct
    {
        const char* what;
        std::string text;
        std::string name;
        int charset;
        std::string rtf;
    } cases[] = {
        {"a Western text with a ';'", "a;b c", "Arial", 0, tables + "0 Arial;}" + colours + " a;b c}\n"},
        {"a text of two-byte characters under its code page", "\xE3\x81\x82\xE3\x81\x84", "Gothic", 128,
         tables + "128 Gothic;}" + colours + "\\'82\\'A0\\'82\\'A2}\n"},
        {"a name of set 130 without a ';' byte", "abc", "\xED\x95\x9C\xEA\xB8\x80", 130,
         tables + "130 \\'D0e\\'8Bi;}" + colours + " abc}\n"},
        {"a Vietnamese letter the code page writes with a combining mark", "Vi\xE1\xBB\x87t", "Times New Roman", 163,
         tables + "163 Times New Roman;}" + colours + " Vi\\'EA\\'F2t}\n"},
        {"a name with a tag character", "abc", "A\xF3\xA0\x80\x81" "B", 0,
         tables + "0 A\\u917505?B;}" + colours + " abc}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyTables();
        TxtStyle named = style(c.name.c_str(), 36);
        named.charSet = c.charset;
        const std::string rtf = write(textOf({c.text}, {named}).get());
        EXPECT_EQ(rtf, c.rtf);
        EXPECT_EQ(runsOf(read(rtf).get()), std::vector<std::string>{c.text + "|" + c.name + "|36"});
    }
}

TEST(RTFReader, ReadsTheTextsOfTheTable)
{
    const std::string font = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green127\\blue0;}";
    struct Case
    {
        const char* what;
        std::string body; // after the tables
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"a Unicode escape", "\\f0\\fs72\\u8364?}", {"\xE2\x82\xAC|Arial|36"}},
        {"a space before the replacement is text", "\\f0\\fs72\\u8364 ?}", {"\xE2\x82\xAC|Arial|36", " ?|Arial|36"}},
        {"a group does not scope formatting", "\\f0\\fs20{\\b x}y}", {"xy|Arial|10|b"}},
        {"odd half points round down", "\\f0\\fs73 a}", {"a|Arial|36"}},
        {"three binary bytes", "\\f0\\fs20\\bin3 {}\\z}", {"{}\\z|Arial|10"}},
        {"no binary byte", "\\f0\\fs20\\bin0 {\\b x}}", {"x|Arial|10|b"}},
        {"a font outside the table keeps its text in the default font", "\\f7\\fs20 kept}", {"kept|Arial|10"}},
        {"a trailing line feed alone is dropped", "\\f0\\fs20 a\\b\\par}", {"a|Arial|10"}},
        {"a line feed inside a run stays", "\\f0\\fs20 a\\par b}", {"a\nb|Arial|10"}},
        {"unknown words and starred groups are passed over", "\\f0\\fs20{\\*\\unknown gone}\\zzz kept}",
         {"kept|Arial|10"}},
        {"skipped destinations", "\\f0\\fs20{\\info{\\title t}}x}", {"x|Arial|10"}},
    };
    for (const Case& c : cases) {
        qo::Reference<LayerTextObj> text = read(font + c.body);
        EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kOK) << c.what;
        EXPECT_EQ(runsOf(text.get()), c.runs) << c.what;
    }

    // Colours: 255 reads as exactly 1, 127 as 127/255, no colour as black.
    qo::Reference<LayerTextObj> coloured = read(font + "\\f0\\cf1 a\\cf9 b}");
    ASSERT_EQ(coloured->getCount(), 2);
    EXPECT_EQ(coloured->getTextStyle(0)->red, 1.0f);
    EXPECT_FLOAT_EQ(coloured->getTextStyle(0)->green, 127.0f / 255.0f);
    EXPECT_EQ(coloured->getTextStyle(0)->blue, 0.0f);
    EXPECT_EQ(coloured->getTextStyle(1)->red, 0.0f);
    emptyTables();
    TxtStyle half = style("Arial", 10, 0.5f);
    const std::string written = write(textOf({"h"}, {half}).get());
    EXPECT_NE(written.find("\\red127\\green127\\blue127;"), std::string::npos);
    EXPECT_FLOAT_EQ(read(written)->getTextStyle(0)->red, 127.0f / 255.0f);
}

TEST(RTFReader, BrokenTextsGiveTheirErrorAndWhatWasRead)
{
    const struct
    {
        const char* text;
        RTFReader::Error error;
    } cases[] = {
        {"{\\rtf1 a}}", RTFReader::kStackUnderflow},
        {"{\\rtf1 a", RTFReader::kUnmatchedBrace},
        {"{\\rtf1 \\'zz}", RTFReader::kInvalidHex},
        {"{\\rtf1 a\\", RTFReader::kEndOfFile},
        {"{\\rtf1 a\\b-", RTFReader::kEndOfFile},
    };
    for (const auto& c : cases) {
        read(c.text);
        EXPECT_EQ(RTFController::theOne()->lastError(), c.error) << c.text;
    }
}

TEST(RTFConverter, TextSurvivesAWriteAndARead)
{
    const std::vector<std::string> texts = {"{braces} and \\ back", "line one\nline two", "caf\xC3\xA9 \xE2\x82\xAC",
                                            "\xF0\x9F\x98\x80 beyond the plane", "9 digits"};
    for (const std::string& t : texts) {
        emptyTables();
        qo::Reference<LayerTextObj> back = read(write(textOf({"lead", t}, {style("Arial", 20), style("Arial", 30, 0, true)}).get()));
        ASSERT_EQ(back->getCount(), 2) << t;
        EXPECT_EQ(std::string(back->getTextString(1)), t);
        EXPECT_TRUE(back->getTextStyle(1)->bold);
        EXPECT_EQ(back->getTextStyle(1)->size, 30.0f);
    }
}

// The text of all runs, joined.
std::string joined(const LayerTextObj* text)
{
    std::string out;
    for (int i = 0; text && i < text->getCount(); ++i)
        out += text->getTextString(i);
    return out;
}

// Written and read back, generation after generation, a text is the text:
// a space after a Unicode character's replacement, and text after a run that
// is empty but for its control words, are no part of a control word.
TEST(RTFConverter, TextStaysTheSameThroughEveryWriteAndRead)
{
    const TxtStyle plain = style("Arial", 20);
    TxtStyle italic = plain;
    italic.italic = 1;
    const struct
    {
        const char* name;
        std::vector<std::string> runs;
        std::vector<TxtStyle> styles;
    } cases[] = {
        {"a space after a Unicode run", {"\xE4\xB8\x80", " s1"}, {plain, plain}},
        {"two spaces after a Unicode run", {"\xE4\xB8\x80", "  s1"}, {plain, plain}},
        {"a space after a Unicode run's new line", {"\xE4\xB8\x80\n", " s1"}, {plain, plain}},
        {"an empty run before text", {"a", "", "s1"}, {plain, italic, italic}},
        {"an empty run before a space", {"a", "", " s1"}, {plain, italic, italic}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTables();
        qo::Reference<LayerTextObj> text = textOf(c.runs, c.styles);
        const std::string expected = joined(text.get());
        for (int generation = 1; generation <= 3; ++generation) {
            const std::string rtf = write(text.get());
            text = read(rtf);
            EXPECT_EQ(joined(text.get()), expected) << "generation " << generation << ": " << rtf;
        }
    }
    // A NUL read is no character: it leaves no empty run to glue the next
    // run's control word to its text.
    const std::string head = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0\\fs20 ";
    qo::Reference<LayerTextObj> nul = read(head + "a\\u0\\i s1}");
    EXPECT_EQ(runsOf(nul.get()), std::vector<std::string>({"a|Arial|10", "s1|Arial|10|i"}));
    EXPECT_EQ(runsOf(read(write(nul.get())).get()), runsOf(nul.get()));
}

// A text's characters with their styles, as a reader of the layer sees them:
// runs of the same style joined, empty runs left out.  "text|font|size|
// flags|colour|charset" each.
std::vector<std::string> styledText(const LayerTextObj* text)
{
    std::vector<std::string> out;
    std::string lastStyle;
    for (int i = 0; text && i < text->getCount(); ++i) {
        const std::string run = text->getTextString(i);
        if (run.empty())
            continue;
        const TxtStyle* s = text->getTextStyle(i);
        const std::string key = std::string("|") + s->fontName + "|" + std::to_string(int(s->size)) + "|" +
                                (s->bold ? "b" : "") + (s->italic ? "i" : "") + (s->underline ? "u" : "") +
                                (s->strikethrough ? "s" : "") + "|" + std::to_string(int(s->red * 255 + 0.5f)) +
                                "," + std::to_string(int(s->green * 255 + 0.5f)) + "," +
                                std::to_string(int(s->blue * 255 + 0.5f)) + "|" + std::to_string(s->charSet);
        if (!out.empty() && key == lastStyle)
            out.back().insert(out.back().size() - key.size(), run);
        else
            out.push_back(run + key);
        lastStyle = key;
    }
    return out;
}

// Line ends and other control characters, written and read back, are the
// text in its styles: the reader drops a last run that is one line end, and
// passes over carriage return bytes as they are.
TEST(RTFConverter, LineEndsAndControlCharactersSurviveAWriteAndARead)
{
    const TxtStyle plain = style("Arial", 20);
    const TxtStyle bold = style("Arial", 20, 0, true);
    const TxtStyle serif = style("Serif", 20);
    const TxtStyle big = style("Arial", 40);
    const TxtStyle grey = style("Arial", 20, 0.2f);
    TxtStyle italic = plain;
    italic.italic = 1;
    TxtStyle underlined = plain;
    underlined.underline = 1;
    TxtStyle cp932 = style("Gothic", 20);
    cp932.charSet = 128;
    TxtStyle noCodePage = style("A", 20);
    noCodePage.charSet = 1;
    const std::string a = "\xE3\x81\x82";    // U+3042, in no Western code page
    const std::string grin = "\xF0\x9F\x98\x80"; // U+1F600, beyond the first plane
    const struct
    {
        const char* name;
        std::vector<std::string> runs;
        std::vector<TxtStyle> styles;
    } cases[] = {
        {"a Western text's last line feed", {"a\n"}, {plain}},
        {"a Japanese text's last line feed", {a + "\n"}, {plain}},
        {"a text that is one line feed", {"\n"}, {plain}},
        {"a text that is two line feeds", {"\n\n"}, {plain}},
        {"a last line feed in bold", {"a", "\n"}, {plain, bold}},
        {"a last line feed in italic after Japanese", {a, "\n"}, {plain, italic}},
        {"a last line feed in another font", {"a", "\n"}, {plain, serif}},
        {"a last line feed in another size", {"a", "\n"}, {plain, big}},
        {"a last line feed in another colour", {"a", "\n"}, {plain, grey}},
        {"a last line feed after underlined text", {"a", "\n"}, {underlined, plain}},
        {"a line feed in a font without a code page", {"x\n"}, {noCodePage}},
        {"a line feed under a code page of two-byte characters", {a + "\n"}, {cp932}},
        {"a line feed, then an empty run", {"\n", ""}, {plain, plain}},
        {"line feeds between and after runs of several scripts and styles",
         {"Hello\n", a + "\xE3\x81\x84\n" + a, "\n\xCE\xA9\xCE\xBC\n", "\xE2\x82\xAC \n", a + "\n", "\n"},
         {plain, bold, serif, grey, cp932, big}},
        {"a carriage return inside a Western text", {"a\rb"}, {plain}},
        {"a carriage return inside a Japanese text", {a + "\r" + a}, {plain}},
        {"a text that is one carriage return", {"\r"}, {plain}},
        {"a carriage return and a line feed", {"\r\n"}, {plain}},
        {"a Japanese text ending in a carriage return and a line feed", {a + "\r\n"}, {plain}},
        {"a Western text ending in a carriage return", {"a\r"}, {plain}},
        {"a last carriage return in bold", {"a", "\r"}, {plain, bold}},
        {"a carriage return under a code page of two-byte characters", {a + "\r"}, {cp932}},
        {"a carriage return right after a control word", {"a", "\rb"}, {plain, big}},
        {"tabs, a backslash and braces", {"\t{\\}\t", "\t}"}, {plain, bold}},
        {"other control characters", {"\x01\x1f\x7f", "\x1b"}, {plain, noCodePage}},
        {"characters beyond the first plane and a line feed", {grin + "\n", grin}, {plain, bold}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTables();
        qo::Reference<LayerTextObj> text = textOf(c.runs, c.styles);
        const std::vector<std::string> expected = styledText(text.get());
        for (int generation = 1; generation <= 2; ++generation) {
            const std::string rtf = write(text.get());
            EXPECT_EQ(rtf.find('\r'), std::string::npos) << rtf;
            text = read(rtf);
            EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kOK) << rtf;
            EXPECT_EQ(styledText(text.get()), expected) << "generation " << generation << ": " << rtf;
        }
    }
}

// Texts other writers made read as they always did, and keep what they read
// through a write and a read.
TEST(RTFConverter, ReadTextsKeepTheirLineEndsWhenWrittenAgain)
{
    const struct
    {
        const char* name;
        const char* rtf;
        std::vector<std::string> runs;
    } cases[] = {
        {"a line feed in a font without a code page", "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset1 A;}}\\f0 x\\par}",
         {"x\n|A|0"}},
        {"an escaped carriage return", "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 a\\'0db}", {"a\rb|A|0"}},
        {"a raw carriage return is passed over", "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 a\rb}", {"ab|A|0"}},
        {"a closing paragraph mark of its own is dropped", "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 a\\b\\par}", {"a|A|0"}},
        {"an escaped carriage return of its own is dropped", "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 a\\b\\'0d}", {"a|A|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTables();
        qo::Reference<LayerTextObj> text = read(c.rtf);
        EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kOK);
        EXPECT_EQ(runsOf(text.get()), c.runs);
        const std::vector<std::string> once = styledText(text.get());
        const std::string rtf = write(text.get());
        EXPECT_EQ(styledText(read(rtf).get()), once) << rtf;
    }
}

// A size is written in whole points within the range a run can have, for
// any float a file may give; a read holds "\\fs" within it too.
TEST(RTFConverter, SizesOfAnyValueAreWrittenWithinTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float size;
        float read;
    } cases[] = {{36.5f, 36},       {nan, 0},      {1e30f, TxtStyle::kLargestSize}, {3e9f, TxtStyle::kLargestSize},
                 {inf, TxtStyle::kLargestSize}, {-inf, 0}, {-5, 0}, {TxtStyle::kLargestSize, TxtStyle::kLargestSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        emptyTables();
        qo::Reference<LayerTextObj> back = read(write(textOf({"x"}, {style("Arial", c.size)}).get()));
        ASSERT_EQ(back->getCount(), 1);
        EXPECT_EQ(back->getTextStyle(0)->size, c.read);
    }
    const std::string head = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0";
    EXPECT_EQ(read(head + "\\fs2147483646 a}")->getTextStyle(0)->size, TxtStyle::kLargestSize);
    EXPECT_EQ(read(head + "\\fs-40 a}")->getTextStyle(0)->size, 0.0f);
    emptyTables();
    EXPECT_NE(write(read(head + "\\fs2147483646 a}").get()).find("\\fs200000 a"), std::string::npos);
}

// A read leaves its fonts in the tables the next write lists: a text read and
// written again, as a replayed edit records it, keeps its fonts and its text
// generation after generation.
TEST(RTFConverter, TextReadAndWrittenAgainKeepsItsFontsAndText)
{
    emptyTables();
    qo::Reference<LayerTextObj> text = textOf({"Title", "body"}, {style("DejaVu Sans", 20), style("Arial", 12, 0, true)});
    const std::vector<std::string> runs = runsOf(text.get());
    for (int generation = 1; generation <= 3; ++generation) {
        const std::string rtf = write(text.get());
        EXPECT_EQ(rtf.find(";;"), std::string::npos) << "generation " << generation << ": " << rtf;
        text = read(rtf);
        EXPECT_EQ(runsOf(text.get()), runs) << "generation " << generation << ": " << rtf;
    }
    // Written so before: each font name ended in a doubled terminator.
    EXPECT_EQ(runsOf(read("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;;}}\\f0\\fs24 x}").get()),
              std::vector<std::string>{"x|Arial|12"});
}

// The runs' bytes are decoded with their font's code page, not the
// process's locale.
TEST(RTFConverter, CharacterSetsGoThroughTheirCodePages)
{
    qo::Reference<LayerTextObj> western = read("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0\\fs20 caf\\'e9}");
    EXPECT_EQ(std::string(western->getTextString(0)), "caf\xC3\xA9");
    qo::Reference<LayerTextObj> japanese =
        read("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72;}}\\f0\\fs20 \\'82\\'a0\\'82\\'a2}");
    EXPECT_EQ(std::string(japanese->getTextString(0)), "\xE3\x81\x82\xE3\x81\x84");
    EXPECT_EQ(std::string(japanese->getTextStyle(0)->fontName), "\xEF\xBC\xAD\xEF\xBC\xB3");
    EXPECT_EQ(japanese->getTextStyle(0)->charSet, 128);

    // Written under its character set and read back alike.
    emptyTables();
    TxtStyle cp932 = style("Gothic", 20);
    cp932.charSet = 128;
    const std::string rtf = write(textOf({"\xE3\x81\x82"}, {cp932}).get());
    EXPECT_NE(rtf.find("\\'82\\'A0"), std::string::npos) << rtf;
    EXPECT_EQ(std::string(read(rtf)->getTextString(0)), "\xE3\x81\x82");

    // A character the code page lacks makes the run a Unicode one.
    emptyTables();
    const std::string mixed = write(textOf({"\xE2\x82\xAC\xE4\xB8\x80"}, {style("Arial", 20)}).get());
    EXPECT_NE(mixed.find("\\u8364?\\u19968?"), std::string::npos) << mixed;
}

// A run's font is found by its name whatever the name, in or outside its
// character set, and the run is read back whole under it, generation after
// generation.
TEST(RTFConverter, FontNamesOfAnyCharactersKeepTheirRunsText)
{
    const std::string gothic = "IPAex\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"; // IPAex + Katakana
    const struct
    {
        const char* what;
        std::string name;
        int charset;
        std::string readName;
    } cases[] = {
        {"Japanese in the Western set", gothic, 0, gothic},
        {"Chinese in the Western set", "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91", 0,
         "\xE6\x96\x87\xE6\xB3\x89\xE9\xA9\xBF\xE5\xBE\xAE\xE7\xB1\xB3\xE9\xBB\x91"},
        {"Greek in the Western set", "\xCE\x91\xCF\x81\xCE\xB9\xCE\xB1\xCE\xBB", 0,
         "\xCE\x91\xCF\x81\xCE\xB9\xCE\xB1\xCE\xBB"},
        {"Japanese in the Greek set", gothic, 161, gothic},
        {"Japanese in a set without a code page", gothic, 2, gothic},
        {"a space after a character outside the set", "\xE3\x82\xB4 Sans", 0, "\xE3\x82\xB4 Sans"},
        {"Western letters and a Greek one", "Caf\xC3\xA9 \xCE\xA9", 0, "Caf\xC3\xA9 \xCE\xA9"},
        {"a letter and a combining mark the code page composes", "a\xCC\x80", 163, "a\xCC\x80"},
        {"bytes that are no UTF-8", "\xFF\xFE bad", 0, "\xEF\xBF\xBD\xEF\xBF\xBD bad"},
        {"a Western name", "H\xC3\xA9lv\xC3\xA9tica", 0, "H\xC3\xA9lv\xC3\xA9tica"},
        {"a Latin name", "Noto Sans CJK JP", 0, "Noto Sans CJK JP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyTables();
        TxtStyle named = style(c.name.c_str(), 36);
        named.charSet = c.charset;
        qo::Reference<LayerTextObj> text = textOf({"abc", "def"}, {named, style("Arial", 36)});
        for (int generation = 1; generation <= 2; ++generation) {
            const std::string rtf = write(text.get());
            text = read(rtf);
            EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kOK) << rtf;
            EXPECT_EQ(runsOf(text.get()), std::vector<std::string>({"abc|" + c.readName + "|36", "def|Arial|36"}))
                << "generation " << generation << ": " << rtf;
            EXPECT_EQ(text->getCount() > 0 ? text->getTextStyle(0)->charSet : -1, c.charset);
        }
    }
}

// Characters that their bytes would lose, in a run's text or in a font's
// name, read back as they were, generation after generation: a run's code
// page form must read back as its text, and a name's bytes hold neither the
// ";" that ends its entry nor a line feed, which the reader passes over.
TEST(RTFConverter, CharactersTheirBytesWouldLoseSurviveAWriteAndARead)
{
    const std::string tags = "\xF3\xA0\x80\x81\xF3\xA0\x80\x80"; // U+E0001, U+E0000
    const std::string ka = "\xE3\x82\xAB";                         // U+30AB, DE 3B in set 130
    const struct
    {
        const char* what;
        std::string text;
        std::string name;
        int charset;
    } cases[] = {
        {"tag characters in a Western run", "abc" + tags + "def", "Arial", 0},
        {"a tag character in a run of two-byte characters", "\xE3\x81\x82\xF3\xA0\x80\x81\xE3\x81\x84", "Gothic", 128},
        {"a letter and a combining mark that the code page composes", "a\xCC\x80", "Times New Roman", 163},
        {"a name of set 130 whose character's second byte is ';'", "abc", ka + " Gothic", 130},
        {"a ';' inside a name", "abc", "A;B", 0},
        {"a name that ends in ';'", "abc", "A;", 0},
        {"a line feed inside a name", "abc", "A\nB", 0},
        {"a ';' and a line feed in a name of set 130", "abc", "\xED\x95\x9C;\n\xEA\xB8\x80", 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyTables();
        TxtStyle named = style(c.name.c_str(), 36);
        named.charSet = c.charset;
        qo::Reference<LayerTextObj> text = textOf({c.text, "def"}, {named, style("Serif", 36)});
        for (int generation = 1; generation <= 2; ++generation) {
            const std::string rtf = write(text.get());
            text = read(rtf);
            EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kOK) << rtf;
            EXPECT_EQ(runsOf(text.get()), std::vector<std::string>({c.text + "|" + c.name + "|36", "def|Serif|36"}))
                << "generation " << generation << ": " << rtf;
            EXPECT_EQ(text->getCount() > 0 ? text->getTextStyle(0)->charSet : -1, c.charset);
        }
    }
}

// Only the raw ";" that ends a font table entry ends its name: another
// writer's escaped one is a character of it, also when the text is read and
// written again (as a replayed edit records it); names written before read
// as they did.
TEST(RTFConverter, OnlyTheEndOfAnEntryEndsAFontName)
{
    const struct
    {
        const char* what;
        std::string entry; // after "\\fcharsetN "
        int charset;
        std::string name;
    } cases[] = {
        {"an escaped ';'", "A\\'3bB;", 0, "A;B"},
        {"an escaped line feed", "A\\'0aB;", 0, "A\nB"},
        {"a ';' as a Unicode escape", "A\\u59?B;", 0, "A;B"},
        {"a raw ';' inside the name, as written before", "A;B;", 0, "AB"},
        {"the doubled end written before", "Arial;;", 0, "Arial"},
        {"a character of set 130 with its raw ';' byte, as written before", "\\'DE;;", 130, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset" + std::to_string(c.charset) + " " + c.entry +
                                "}}\\f0\\fs20 t}";
        qo::Reference<LayerTextObj> text = read(rtf);
        EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kOK);
        EXPECT_EQ(runsOf(text.get()), std::vector<std::string>{"t|" + c.name + "|10"});
        const std::string again = write(text.get());
        EXPECT_EQ(runsOf(read(again).get()), std::vector<std::string>{"t|" + c.name + "|10"}) << again;
    }
}

// A run whose font the table lacks keeps its text, under the default font
// (number 0, as the written "\\deff0" says), its bytes in the document's
// Western code page.
TEST(RTFReader, RunsOfNoFontKeepTheirText)
{
    const struct
    {
        const char* what;
        std::string rtf;
        std::vector<std::string> runs;
        int charset;
    } cases[] = {
        {"the number written for a run whose font was not found",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 IPAex????;}}\n"
         "{\\colortbl ;\\red0\\green0\\blue0;}\n\\viewkind4\\uc1\\pard\\cf1\\f-1\\fs72 abc}\n",
         {"abc|IPAex????|36"}, 0},
        {"a font outside the table", "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset128 Gothic;}}\\f5\\fs20 caf\\'e9}",
         {"caf\xC3\xA9|Gothic|10"}, 128},
        {"a Unicode run outside the table", "{\\rtf1{\\fonttbl{\\f0 A;}}\\f5\\fs20 \\u12354?}", {"\xE3\x81\x82|A|10"}, 0},
        {"no font table", "{\\rtf1\\f0\\fs20 caf\\'e9}", {"caf\xC3\xA9||10"}, 0},
        {"a table without a font 0", "{\\rtf1{\\fonttbl{\\f3\\fnil\\fcharset161 Serif;}}\\f7\\fs20 x}", {"x||10"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qo::Reference<LayerTextObj> text = read(c.rtf);
        EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kOK);
        EXPECT_EQ(runsOf(text.get()), c.runs);
        EXPECT_EQ(text->getCount() > 0 ? text->getTextStyle(0)->charSet : -1, c.charset);
    }
}

// Every character set's code page gives the last character of its text, also
// those that wait for a combining mark after a letter (1255, 1258); a set
// without a code page reads as the Western one.
TEST(RTFCodePages, EveryCharacterSetKeepsItsLastCharacter)
{
    const std::string cafe = "caf\xC3\xA9";
    const std::string lodz = "\xC5\x82\xC3\xB3" "d\xC5\xBA";
    const std::string mir = "\xD0\xBC\xD0\xB8\xD1\x80";
    const std::string hangul = "\xED\x95\x9C\xEA\xB8\x80";
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87";
    const struct
    {
        int charset;
        std::string bytes;
        std::string text; // UTF-8
    } cases[] = {
        {0, "caf\xE9", cafe},           {2, "caf\xE9", cafe},          {77, "caf\x8E", cafe},
        {78, "caf\xE9", cafe},          {79, "caf\xE9", cafe},         {80, "caf\xE9", cafe},
        {81, "caf\xE9", cafe},          {83, "caf\xE9", cafe},         {84, "caf\xE9", cafe},
        {85, "caf\xE9", cafe},          {86, "caf\xE9", cafe},         {87, "caf\xE9", cafe},
        {88, "\xB8\x97" "d\x90", lodz}, {89, "\xEC\xE8\xF0", mir},    {128, "\x82\xA0\x82\xA2", "\xE3\x81\x82\xE3\x81\x84"},
        {129, "\xC7\xD1\xB1\xDB", hangul}, {130, "\xD0" "e\x8B" "i", hangul}, {134, "\xD6\xD0\xCE\xC4", chinese},
        {136, "\xA4\xA4\xA4\xE5", chinese},
        {161, "\xD9\xEC\xDD\xE3\xE1", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"},
        {162, "ku\xFE", "ku\xC5\x9F"},
        {163, "Xin ch\xE0o", "Xin ch\xC3\xA0o"},
        {177, "\xF9\xEC\xE5\xED", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
        {178, "\xD3\xE1\xC7\xE3", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
        {186, "\xE0\xE8\xE6", "\xC4\x85\xC4\x8D\xC4\x99"},
        {204, "\xEC\xE8\xF0", mir},
        {222, "\xE4\xB7\xC2", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
        {238, "\xB3\xF3" "d\x9F", lodz},   {254, "caf\x82", cafe},         {255, "caf\x82", cafe},
    };
    static_assert(sizeof cases / sizeof cases[0] == 30, "one case for each character set of the table");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        const std::vector<int> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(RTFCodePages::toUTF8(RTFCodePages::decode(bytes, c.charset)), c.text);
    }
}

// Hebrew and Vietnamese texts, read and then written and read again, keep
// their last characters, in the text and in the font's name.
TEST(RTFConverter, HebrewAndVietnameseTextsKeepTheirLastCharacters)
{
    const struct
    {
        const char* rtf;
        std::string run;
    } cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset177 David;}}\\f0 \\'f9\\'ec\\'e5\\'ed}",
         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D|David|0"},
        {"{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset163 Times New Roman;}}\\f0 Xin ch\\'e0o}",
         "Xin ch\xC3\xA0o|Times New Roman|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        qo::Reference<LayerTextObj> text = read(c.rtf);
        EXPECT_EQ(runsOf(text.get()), std::vector<std::string>{c.run}) << "read";
        for (int generation = 1; generation <= 2; ++generation) {
            const std::string rtf = write(text.get());
            text = read(rtf);
            EXPECT_EQ(runsOf(text.get()), std::vector<std::string>{c.run}) << "generation " << generation << ": " << rtf;
        }
    }
}

// A name of 120 bytes of two-byte characters is kept to 98 bytes, the
// character that would pass 99 left out whole.
TEST(RTFConverter, FontNamesAreCutAtACharacter)
{
    std::string name;
    for (int i = 0; i < 60; ++i)
        name += "\\'e9";
    qo::Reference<LayerTextObj> back = read("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 " + name + ";}}\\f0\\fs20 t}");
    ASSERT_EQ(back->getCount(), 1);
    const std::string kept = back->getTextStyle(0)->fontName;
    EXPECT_EQ(kept.size(), 98u);
    EXPECT_TRUE(validUTF8(kept));
    EXPECT_EQ(RTFCodePages::cutUTF8("abc", 99), "abc");
}

// Recorded texts are outside input: none of these may run past a buffer or
// give text that is not UTF-8 (the sanitizer tree watches the first).
TEST(RTFReader, HostileTextsStayBounded)
{
    const std::string head = "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0\\fs20 ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a 40-letter word", head + "\\" + std::string(40, 'b') + " x}"},
        {"a 40-digit parameter", head + "\\fs" + std::string(40, '9') + " x}"},
        {"a code point past the last", head + "\\u1114112?x}"},
        {"a negative code point", head + "\\u-5?x}"},
        {"a surrogate", head + "\\u55296?x}"},
        {"an undecodable byte", "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset128 a;}}\\f0\\fs20 \\'82}"},
    };
    for (const auto& c : cases) {
        qo::Reference<LayerTextObj> text = read(c.second);
        ASSERT_NE(text.get(), nullptr) << c.first;
        EXPECT_TRUE(allValid(text.get())) << c.first;
    }
    EXPECT_EQ(runsOf(read(head + "\\u1114112?x}").get()), std::vector<std::string>({"\xEF\xBF\xBD|Arial|10", "x|Arial|10"}));
    EXPECT_EQ(read(head + "\\fs" + std::string(40, '9') + " x}")->getTextStyle(0)->size, TxtStyle::kLargestSize);

    // Deep nesting stops at the limit with error 2.
    read(std::string(5000, '{') + "x" + std::string(5000, '}'));
    EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kStackOverflow);
    read(std::string(999, '{') + "x" + std::string(999, '}'));
    EXPECT_EQ(RTFController::theOne()->lastError(), RTFReader::kOK);
}

std::set<std::string> entries(const char* folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir))
            names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

TEST(RTFConverter, LeavesNoFileBehind)
{
    // A temporary folder of its own: other tests write to the shared one
    // meanwhile.
    char folder[] = "/tmp/RTFConverterTest-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const char* shared = std::getenv("TMPDIR");
    const std::string previous = shared ? shared : "";
    setenv("TMPDIR", folder, 1);
    emptyTables();
    read(write(textOf({"a"}, {style("Arial", 10)}).get()));
    EXPECT_EQ(entries(folder), (std::set<std::string>{".", ".."}));
    if (shared)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
    rmdir(folder);
}

TEST(RTFReader, SeededMutationsOfWrittenTextsReadSafely)
{
    std::vector<FuzzBytes> seeds;
    emptyTables();
    TxtStyle cp932 = style("Gothic", 20);
    cp932.charSet = 128;
    for (const std::string& rtf :
         {write(textOf({"Hello {x} \\ y\nz", "\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE3\x81\x82"},
                       {style("Arial", 36, 0, true), style("Serif", 12, 0.5f), cp932})
                    .get()),
          std::string("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 A;}}{\\colortbl ;\\red1\\green2\\blue3;}\\f0\\cf1\\bin4 "
                      "{}\\x\\'41{\\*\\x y}\\u8364?}")})
        seeds.emplace_back(rtf.begin(), rtf.end());
    FuzzOptions options;
    options.seconds = fuzzSeconds(1);
    int bad = 0;
    const int runs = runFuzz(seeds,
                             [&](const FuzzBytes& input) {
                                 std::string text(input.begin(), input.end());
                                 qo::Reference<LayerTextObj> object = read(text);
                                 if (!object || !allValid(object.get()))
                                     ++bad;
                             },
                             options);
    EXPECT_GT(runs, 2);
    EXPECT_EQ(bad, 0);
}

} // namespace
