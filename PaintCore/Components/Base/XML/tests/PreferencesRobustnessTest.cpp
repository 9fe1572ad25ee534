// Damaged preference files: whatever the damage, reading ends without a crash,
// every setting stored before the damage loads with its value, and a bad entry
// costs only itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "PreferencesTestSupport.h"
#include "qoUserPreferenceIO.h"
#include "qoUserPreferenceTypes.h"

using qoString::IString;

namespace {

// Zero or a negative count gives an empty string; repeated("<a>", 200) makes 600 bytes of nested
// start tags.
std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Ends just after the root's start tag, so its size is the first offset where the tests cut or
// damage the text. The declaration and the root tag stay whole, and a failure is then about
// entries and not about the root.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<userPreferences version=\"1.1\">\n";
const std::string kTail = "</userPreferences>\n";

// One well-formed entry of every type, with what it reads as.
struct Entry { std::string name; std::string element; std::string expected; };
// Built once, on the first call. An entry's expected text has the form that describe() returns:
// type, space, value, slash, default. Entry "h" also covers decoding: the file holds a&#38;b and
// the map must hold a&b.
const std::vector<Entry>& entries()
{
    static const std::vector<Entry> list = {
        {"a", "<bool name=\"a\" value=\"true\" default=\"false\"/>", "bool true/false"},
        {"b", "<color name=\"b\" value=\"1.000000,0.500000,0.000000,1.000000\" "
              "default=\"0.000000,0.000000,0.000000,1.000000\"/>",
         "color 1.000000,0.500000,0.000000,1.000000/0.000000,0.000000,0.000000,1.000000"},
        {"c", "<date name=\"c\" value=\"2014-05-07:13:05:09\" default=\"2000-01-01:00:00:00\"/>",
         "date 2014-05-07:13:05:09/2000-01-01:00:00:00"},
        {"d", "<float name=\"d\" value=\"0.250000\" default=\"1.500000\"/>", "float 0.250000/1.500000"},
        {"e", "<int name=\"e\" value=\"-5\" default=\"10\"/>", "int -5/10"},
        {"f", "<point name=\"f\" value=\"3,-4\" default=\"0,0\"/>", "point 3,-4/0,0"},
        {"g", "<rect name=\"g\" value=\"1,2,300,400\" default=\"0,0,0,0\"/>", "rect 1,2,300,400/0,0,0,0"},
        {"h", "<string name=\"h\" value=\"a&#38;b \xC3\xA9\" default=\"\"/>", "string a&b \xC3\xA9/"},
        {"i", "<uint name=\"i\" value=\"30\" default=\"30\"/>", "uint 30/30"},
    };
    return list;
}

class DamagedPreferences : public PreferenceFolderTest
{
protected:
    // The base SetUp runs first because it gives m_io its folder. Each offset kept in m_ends is
    // that of the entry's line feed, taken right after the line is appended. The first line has
    // two spaces, 45 bytes of element and the line feed, so m_ends[0] is kHead.size() + 47.
    void SetUp() override
    {
        PreferenceFolderTest::SetUp();
        m_document = kHead;
        for (const Entry& e : entries()) {
            m_document += "  " + e.element + "\n";
            m_ends.push_back(m_document.size() - 1);
        }
        m_document += kTail;
    }

    // Reads `text` as the file; the parser's complaints about it go nowhere.
    void read(const std::string& text, qoPersistentDataMap& map)
    {
        writeFile(utf8(m_io.testPath().path), text);
        // Redirects the descriptor and not the stream, so whatever the process prints is caught.
        // This flush sends text buffered earlier to the real output; the one after the read sends
        // the parser's text to the sink before the descriptor is put back. Without them, buffered
        // text would come out on the wrong side of the switch.
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        dup2(sink, STDOUT_FILENO);
        m_io.read(map);
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(sink);
        close(saved);
    }

    // Every entry that ends before `damage` holds its value.
    void expectIntactBefore(size_t damage, const qoPersistentDataMap& map)
    {
        for (size_t i = 0; i < entries().size(); ++i) {
            // Strictly before: damage that falls on the line feed itself leaves the entry
            // unchecked here. It holds for each kind of damage because no test changes a byte in
            // front of the offset it passes.
            if (m_ends[i] < damage) {
                EXPECT_EQ(describe(map, entries()[i].name), entries()[i].expected) << "entry " << entries()[i].name;
            }
        }
    }

    std::string m_document;
    std::vector<size_t> m_ends;  // offset of the line end after each entry
};

} // namespace

TEST_F(DamagedPreferences, CutOffAnywhere)
{
    // `at` is the length of the kept prefix, so the first round holds no entry at all and the last
    // one lacks only the final line feed.
    for (size_t at = kHead.size(); at < m_document.size(); ++at) {
        SCOPED_TRACE(testing::Message() << "cut at " << at);
        qoPersistentDataMap map;
        read(m_document.substr(0, at), map);
        expectIntactBefore(at, map);
        // An entry is whole once the cut leaves its "/>", the two bytes before its line end.
        const size_t whole = std::count_if(m_ends.begin(), m_ends.end(), [at](size_t end) { return end <= at; });
        // A prefix of length `at` lacks the byte at offset `at`. With the first entry's line feed
        // at kHead.size() + 47, a cut there still keeps "/>" and counts one entry, while a cut one
        // byte earlier loses the ">" and counts none. That is why the count uses <= where
        // expectIntactBefore uses <.
        EXPECT_EQ(map.size(), whole) << "only entries the file holds whole are stored";
    }
}

// An entry cut off inside its start tag is never stored, so a save does not
// write it out, and it never replaces an entry that was read whole.
TEST_F(DamagedPreferences, EntryCutInsideItsStartTag)
{
    // Shares the name "a" with the cut entries of the last two cases, so a cut entry that was
    // stored after all would show up as values other than 5 and 7.
    const std::string whole = "<int name=\"a\" value=\"5\" default=\"7\"/>\n";
    struct Case { const char* name; std::string text; size_t size; };
    // `size` is the number of entries expected and also picks the text expected for "a": 0 means
    // absent, 1 means the whole entry with its own values.
    const Case cases[] = {
        {"after the element name", kHead + "<uint", 0},
        {"after a whole attribute", kHead + "<uint name=\"b\" ", 0},
        {"after every attribute", kHead + "<uint name=\"b\" value=\"3\" default=\"4\"", 0},
        {"start tag whole, element not ended", kHead + "<uint name=\"b\" value=\"3\" default=\"4\">", 0},
        {"repeating the name of a whole entry", kHead + whole + "<int name=\"a\" ", 1},
        {"repeating it with other values", kHead + whole + "<int name=\"a\" value=\"0\" default=\"0\" ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qoPersistentDataMap map;
        read(c.text, map);
        EXPECT_EQ(map.size(), c.size);
        EXPECT_EQ(describe(map, "a"), c.size ? "int 5/7" : "absent");

        ASSERT_TRUE(m_io.write(map, false, 0));
        qoPersistentDataMap again;
        // read() takes the text of a file, not its path. The saved file is loaded first, as the
        // argument, and then written back unchanged to the same path and parsed.
        read(readFile(utf8(m_io.testPath().path)), again);
        EXPECT_EQ(again.size(), c.size) << "a save writes no cut entry";
    }
}

// One byte changed, a span dropped or doubled, or junk put in, after the root's
// start tag.  What was read, written back, reads back the same.
TEST_F(DamagedPreferences, RandomDamage)
{
    // Markup characters on their own, bytes that break UTF-8, references to characters XML
    // forbids, an undeclared entity, a comment and a CDATA section that nothing ends, a second
    // value attribute, and numbers out of range.
    static const char* const kJunk[] = {"<", ">", "&", "\"", "'", "/", "=", "\xFF", "\xC3", "\x80", "&#0;",
                                        "&#xD800;", "&bogus;", "<!--", "]]>", "<![CDATA[", " value=\"1\"",
                                        "nan", "1e999", "-99999999999999999999", "\xEF\xBB\xBF"};
    // The seed is fixed and the C++ standard defines this generator's output, so a failing trial
    // number gives the same damage on every run. Adding or removing a call to random() changes all
    // the trials after it.
    std::mt19937 random(2718);
    for (int trial = 0; trial < 300; ++trial) {
        std::string text = m_document;
        // Falls between the end of the head and the last byte, so text[at] exists. Spans that
        // reach past the end are no problem, as erase and substr stop there.
        const size_t at = kHead.size() + random() % (text.size() - kHead.size());
        switch (random() % 4) {
        case 0:
            // Flipping one bit with XOR always changes the byte; a random new byte could equal the
            // old one and test nothing.
            text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
            break;
        case 1:
            text.erase(at, 1 + random() % 20);
            break;
        case 2:
            // Puts a copy of 1 to 40 bytes in front of the same bytes, which can double an
            // attribute, half a tag or a whole run of markup.
            text.insert(at, text.substr(at, 1 + random() % 40));
            break;
        default:
            text.insert(at, kJunk[random() % (sizeof kJunk / sizeof kJunk[0])]);
            break;
        }
        // PrintToString escapes bytes that can't be printed, so the trace shows the damage with up
        // to 20 bytes before it.
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", damage at " << at << ": "
                                        << testing::PrintToString(text.substr(at > 20 ? at - 20 : 0, 60)));
        qoPersistentDataMap map;
        read(text, map);
        expectIntactBefore(at, map);

        // Saving syncs the disk, so only some trials write back.
        if (trial % 10 != 0)
            continue;
        ASSERT_TRUE(m_io.write(map, false, 0));
        qoPersistentDataMap again;
        read(readFile(utf8(m_io.testPath().path)), again);
        // Equal sizes together with the loop below mean that no entry was lost, added or changed.
        // Thirty of the 300 trials get this far, trial 0 among them.
        EXPECT_EQ(again.size(), map.size());
        for (qoPersistentDataMap::const_iterator it = map.begin(); it != map.end(); ++it)
            EXPECT_EQ(describe(again, utf8(it.key())), describe(map, utf8(it.key())));
    }
}

// Well-formed entries with values no writer makes sit between two good
// entries: they are read or skipped, and both neighbours load.
TEST_F(DamagedPreferences, OddValuesCostOnlyThemselves)
{
    struct Case { const char* name; std::string element; };
    // No case says what its own element must read as, since that may be a value or nothing. Only
    // the neighbours are checked, and that whatever was read survives a save.
    const Case cases[] = {
        {"float NaN", "<float name='x' value='nan' default='-nan'/>"},
        {"float infinities", "<float name='x' value='inf' default='-infinity'/>"},
        {"float past its range", "<float name='x' value='1e999' default='-1e-999'/>"},
        {"float of a thousand digits", "<float name='x' value='" + std::string(1000, '9') + "' default='0'/>"},
        {"int past its range", "<int name='x' value='99999999999999999999' default='-99999999999999999999'/>"},
        {"uint negative", "<uint name='x' value='-1' default='4294967296'/>"},
        {"colour NaN and infinities", "<color name='x' value='nan,inf,-inf,1e999' default='1,1,1,1'/>"},
        {"rect past int", "<rect name='x' value='2147483648,-2147483649,99999999999,1' default='0,0,0,0'/>"},
        {"point of words", "<point name='x' value='nan,inf' default='0,0'/>"},
        {"date past its fields", "<date name='x' value='9999-99-99:99:99:99' default='-999-0-0:0:0:0'/>"},
        {"date of signs", "<date name='x' value='----+-+-' default='2000-01-01:00:00:00'/>"},
        {"no attributes", "<int/>"},
        {"no name", "<bool value='true' default='true'/>"},
        {"empty name", "<bool name='' value='true' default='true'/>"},
        {"name of another entry's type", "<int name='a' value='1' default='1'/>"},
        {"unknown attributes", "<int name='x' colour='blue' value='1' default='1' extra=''/>"},
        {"children inside an entry", "<int name='x' value='1' default='2'><int name='y' value='3' default='4'/></int>"},
        {"nested two hundred deep", repeated("<a>", 200) + repeated("</a>", 200)},
        {"string of a megabyte", "<string name='x' value='" + std::string(1 << 20, 's') + "' default=''/>"},
        {"text between entries", "stray text &amp; <![CDATA[more]]>"},
    };
    // The neighbours' names occur in none of the cases, so an odd entry can't be taken for one of
    // them.
    const std::string before = "<int name='before' value='1' default='2'/>\n";
    const std::string after = "<int name='z.after' value='3' default='4'/>\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qoPersistentDataMap map;
        read(kHead + before + c.element + "\n" + after + kTail, map);
        EXPECT_EQ(describe(map, "before"), "int 1/2");
        EXPECT_EQ(describe(map, "z.after"), "int 3/4");

        // What was read is written and read again without losing an entry.
        ASSERT_TRUE(m_io.write(map, false, 0));
        qoPersistentDataMap again;
        read(readFile(utf8(m_io.testPath().path)), again);
        EXPECT_EQ(again.size(), map.size());
        EXPECT_EQ(describe(again, "z.after"), "int 3/4");
    }
}

// Inputs the random runs above found, and their neighbours.
TEST_F(DamagedPreferences, FoundInputs)
{
    // `expected` is the text for the entry "x" alone, or "absent" where the whole entry is
    // dropped.
    struct Case { const char* name; std::string element; std::string expected; };
    // A float that overflows reads as 0 and leaves the other half of the entry alone: value 2 with
    // default -1e999 gives 2 and 0. A colour with a NaN component in its value or its default is
    // dropped whole, while infinities snap to the ends of the range, inf to 1 and -inf to 0.
    const Case cases[] = {
        {"float exponent overflowing to infinity", "<float name='x' value='0.2501e999000' default='1.5'/>",
         "float 0.000000/1.500000"},
        {"float default overflowing", "<float name='x' value='2' default='-1e999'/>", "float 2.000000/0.000000"},
        {"colour component nan", "<color name='x' value='nan,0,0,1' default='1,1,1,1'/>", "absent"},
        {"colour default nan", "<color name='x' value='1,1,1,1' default='0,-nan,0,1'/>", "absent"},
        {"colour infinities snap like other values out of range", "<color name='x' value='inf,-inf,0,1' default='1,1,1,1'/>",
         "color 1.000000,0.000000,0.000000,1.000000/1.000000,1.000000,1.000000,1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qoPersistentDataMap map;
        read(kHead + c.element + "\n" + kTail, map);
        EXPECT_EQ(describe(map, "x"), c.expected);

        ASSERT_TRUE(m_io.write(map, false, 0));
        qoPersistentDataMap again;
        read(readFile(utf8(m_io.testPath().path)), again);
        // Compares with the same literal as the first read, so a value that drifts a little on
        // each save would fail, and an absent entry must stay absent.
        EXPECT_EQ(describe(again, "x"), c.expected) << "reads back as written";
    }
}
