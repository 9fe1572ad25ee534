// Seeded random and hostile input for the XML reader and the text-to-number
// helpers: every parse ends, its element events stay balanced, and nothing
// outside the document is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cwchar>
#include <memory>
#include <random>
#include <string>

#include "XMLTestSupport.h"
#include "qoSAXAttributes.h"
#include "qoSAXContentHandler.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoXMLConversion.h"

using qoString::IString;
using namespace qoXML;

namespace {

// Keeps the element depth and the amount of text; the depth never goes below 0.
struct DepthKeeper : SAXContentHandler
{
    // Counts the elements open right now: up at a start event, down at an end event, so a balanced
    // document brings it back to 0.
    int depth = 0;
    int elements = 0;
    bool underflow = false;
    size_t textLength = 0;

    bool startElement(const IString&, const IString&, const IString&, SAXAttributes& attributes) override
    {
        ++depth;
        ++elements;
        // Attribute values count as text too, so an entity expanded inside an attribute shows in
        // the total just as one in element content does.
        for (int i = 0; i < attributes.getLength(); ++i)
            textLength += attributes.getValue(i).length();
        return true;
    }
    bool endElement(const IString&, const IString&, const IString&) override
    {
        // The flag stays set once raised, and the short circuit then stops the decrement. An end
        // event at depth 0 gives -1 and sets the flag; a later start lifts the depth to 0 again,
        // but the flag still tells of the imbalance.
        underflow = underflow || --depth < 0;
        return true;
    }
    bool characters(const IString& text) override
    {
        textLength += text.length();
        return true;
    }
};

// Counts problems without printing them, going on after errors.
struct QuietErrors : SAXErrorHandler
{
    QuietErrors() : SAXErrorHandler(nullptr) {}
    int problems = 0;

    // The increment comes before the comparison, so the first problem already gives 1 > 0 and the
    // answer is true.
    bool error(SAXLocator&, const IString&) override { return ++problems > 0; }
    void fatalError(SAXLocator&, const IString&) override { ++problems; }
    bool ignorableWarning(SAXLocator&, const IString&) override { return ++problems > 0; }
};

struct Outcome
{
    bool wellFormed;
    DepthKeeper content;
};

enum class Source { Memory, File };

// Runs one document through a new reader, so no parser state carries over between calls.
Outcome parse(const std::string& document, Source source, bool withErrorHandler)
{
    // Static, so all calls share one folder, made on the first call and removed at process exit;
    // the file in it is overwritten each time.
    static TempFolder folder;
    Outcome outcome{false, {}};
    std::unique_ptr<SAXXMLReader> reader(SAXXMLReader::createInstance());
    QuietErrors errors;
    // The events land in the outcome that is returned, so the handler must be set before either
    // parse call.
    reader->contentHandler = &outcome.content;
    reader->errorHandler = withErrorHandler ? &errors : nullptr;
    if (source == Source::Memory) {
        // No length is passed, so a document with an inner NUL is cut there. The file branch
        // writes every byte, which makes it the one that shows the reader what follows a NUL.
        outcome.wellFormed = reader->parseString(IString(document.c_str(), qoString::UTF8));
    } else {
        const std::string path = folder.file("document.xml");
        writeFile(path, document);
        outcome.wellFormed = reader->parseURL(IString(path.c_str(), qoString::UTF8));
    }
    return outcome;
}

const std::string kDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- settings -->\n"
    "<root version=\"1.1\" a='x&amp;y'>\n"
    "  <item name=\"one\" value=\"&#38;&#x41;&lt;\"/>\n"
    "  <item name=\"two\"><![CDATA[<raw>]]>text \xC3\xA9</item>\n"
    "  <?target data?>\n"
    "  <deep><deeper><deepest/></deeper></deep>\n"
    "</root>\n";

// Characters that matter to the grammar, and bytes that break UTF-8.
const char kMarkup[] = "<>&;\"'=/!?[]-#x \n\t\0\x80\xC3\xFF\xEF\xBB\xBF";

std::string mutated(std::mt19937& random, const std::string& original)
{
    std::string text = original;
    // One to four edits. An emptied text ends the loop early, because the position below is taken
    // modulo its size.
    for (int edits = 1 + static_cast<int>(random() % 4); edits > 0 && !text.empty(); --edits) {
        const size_t at = random() % text.size();
        // From 1 to 12 bytes; erase and substr clip at the end, so position 8 of 10 with a span of
        // 12 touches just two bytes.
        const size_t span = 1 + random() % 12;
        switch (random() % 5) {
        case 0:
            // Subtracting 1 leaves out the terminator of the literal, while the NUL written inside
            // it can still be picked.
            text[at] = kMarkup[random() % (sizeof kMarkup - 1)];
            break;
        case 1:
            text.erase(at, span);
            break;
        case 2:
            // Doubles a slice in place: "abc" at 1 with span 2 becomes "abcbc". substr returns a
            // copy, so the insertion does not read from the text it is changing.
            text.insert(at, text.substr(at, span));
            break;
        case 3:
            // Flips one bit, which can turn markup into other markup: '<' (0x3C) with bit 1
            // flipped is '>' (0x3E).
            text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
            break;
        default:
            // Keeps only the bytes before the position; position 0 leaves an empty document.
            text.resize(at);
            break;
        }
    }
    return text;
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

// Damaged documents, from memory (always valid UTF-8 by then) and from files
// (any bytes), with and without an error handler.
TEST(XMLRobustness, MutatedDocuments)
{
    // A fixed seed, with plain remainders instead of library distributions, gives the same
    // documents on every run, so a failing trial can be repeated by its number.
    std::mt19937 random(8080);
    for (int trial = 0; trial < 1000; ++trial) {
        const std::string document = mutated(random, kDocument);
        // Remainders by 3 and by 2 combine freely: trials 0 to 3 are file with handler, memory
        // without, memory with, file without.
        const Source source = trial % 3 == 0 ? Source::File : Source::Memory;
        SCOPED_TRACE(testing::Message() << "trial " << trial << (source == Source::File ? ", file " : ", memory ")
                                        << testing::PrintToString(document));
        const Outcome outcome = parse(document, source, trial % 2 == 0);
        EXPECT_FALSE(outcome.content.underflow);
        // A refused document may stop with elements still open, so only an accepted one has to end
        // at depth 0.
        if (outcome.wellFormed) {
            EXPECT_EQ(outcome.content.depth, 0);
        }
    }
}

// Documents built to exhaust a reader: each is refused or read in bounded time
// and memory, and no entity grows the text.
TEST(XMLRobustness, HostileDocuments)
{
    // Each entity from a1 on holds ten references to the one before. a0 is 10 characters, so a9 in
    // full would be 10^10, from a document of under a thousand bytes.
    std::string bomb = "<!DOCTYPE r [<!ENTITY a0 \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i) {
        std::string refs;
        for (int k = 0; k < 10; ++k)
            refs += "&a" + std::to_string(i - 1) + ";";
        bomb += "<!ENTITY a" + std::to_string(i) + " \"" + refs + "\">";
    }
    bomb += "]><r a=\"&a9;\">&a9;</r>";

    // The names all differ, so the size of the list is what is tested here, not the rule against
    // duplicates.
    std::string manyAttributes = "<r";
    for (int i = 0; i < 5000; ++i)
        manyAttributes += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    manyAttributes += "/>";

    struct Case { const char* name; std::string document; };
    // The cases do not say whether a document should be accepted; the loop checks only time,
    // balance, text and depth. Of the character references, 0x110000 and 1114112 are the same
    // number, one past the last code point, and the third does not fit in 32 bits.
    const Case cases[] = {
        {"nesting a hundred thousand deep", repeated("<a>", 100000)},
        {"nested entities", bomb},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"},
        {"external subset", "<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r/>"},
        {"five thousand attributes", manyAttributes},
        {"duplicated attribute", "<r a='1' a='2'/>"},
        {"attribute of a megabyte", "<r a='" + std::string(1 << 20, 'v') + "'/>"},
        {"name of a megabyte", "<" + std::string(1 << 20, 'n') + "/>"},
        {"unterminated comment", "<r><!-- " + std::string(1000, '-')},
        {"unterminated CDATA", "<r><![CDATA[" + std::string(1000, ']')},
        {"character reference past Unicode", "<r>&#x110000;&#1114112;&#xFFFFFFFFFF;</r>"},
        {"surrogate character reference", "<r a='&#xD800;'>&#xDFFF;</r>"},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        for (const Source source : {Source::Memory, Source::File}) {
            SCOPED_TRACE(testing::Message() << c.name << (source == Source::File ? ", file" : ", memory"));
            const auto start = std::chrono::steady_clock::now();
            const Outcome outcome = parse(c.document, source, true);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            EXPECT_FALSE(outcome.content.underflow);
            // A character reference is longer than what it stands for, so honest reading cannot
            // exceed the document's size in bytes; expanding the nested entities would pass it at
            // once.
            EXPECT_LE(outcome.content.textLength, c.document.size());
            // Counts what was still open when the parse ended. The nesting case has 100000 start
            // tags and no end tags, so a reader that followed them all would fail here.
            EXPECT_LE(outcome.content.depth, 1000);
        }
    }
}

// The text-to-number helpers on random texts of number characters, signs,
// separators and words: results stay in their ranges and the canonical form
// holds only number characters and at most one point.
TEST(XMLRobustness, NumbersFromArbitraryTexts)
{
    // Whole words and out-of-range numbers stand beside single characters, so that random joins
    // reach overflow, underflow and half-finished prefixes or exponents.
    static const wchar_t* const kPieces[] = {L"0", L"1", L"9", L"-", L"+", L"e", L"E", L".", L",", L" ", L"\t",
                                             L"x", L"0x", L"ff", L"nan", L"inf", L"infinity", L"99999999999999999999",
                                             L"1e999", L"-1e-999", L"\u00a0", L"\u066b", L"\U0001F600"};
    std::mt19937 random(31415);
    for (int trial = 0; trial < 3000; ++trial) {
        std::wstring text;
        // Zero to seven pieces; zero tests the empty text.
        for (int pieces = static_cast<int>(random() % 8); pieces > 0; --pieces)
            text += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << testing::PrintToString(text));
        const IString s(text.c_str());

        // The wide string copies the characters before the temporary result is destroyed at the
        // end of the statement.
        const std::wstring canonical(CanonicalizeFloatingPointNumber(s).asWChar());
        EXPECT_LE(canonical.size(), text.size());
        EXPECT_LE(std::count(canonical.begin(), canonical.end(), L'.'), 1);
        for (const wchar_t c : canonical)
            EXPECT_TRUE(std::wcschr(L"0123456789+-eE.", c) != nullptr) << static_cast<int>(c);

        // These results are dropped: the calls only have to return, whatever the text.
        StringToDouble(s, 0);
        StringToFloat(s, 0);
        StringToInteger(s, 0);
        StringToUnsignedInteger(s, 0);
        StringToLongInteger(s, 0);
        StringToUnsignedLongInteger(s, 0);
        const uint8_t byte = StringToByte(s, 7);
        EXPECT_LE(byte, 255);
    }

    // The second argument, 5, is none of the values, so getting it back would fail the test.
    // INT_MIN matters because its magnitude does not fit in an int.
    for (const int v : {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(StringToInteger(IntegerToString(v), 5), v);
        EXPECT_EQ(StringToLongInteger(IntegerToString(v), 5), v);
    }
    // The last value is the 32-bit maximum, above INT_MAX, so a conversion that went through a
    // signed int would show.
    for (const unsigned v : {0u, 1u, 4294967295u}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(StringToUnsignedInteger(UnsignedIntegerToString(v), 5), v);
    }
}
