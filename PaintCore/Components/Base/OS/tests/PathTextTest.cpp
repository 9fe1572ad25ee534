/*
 * Checks the conversion between the bytes of a file name and the program's text, where names need
 * not be valid UTF-8. One table of names is used twice: for the round trip through fromUTF8 and
 * toUTF8, and for agreement with the ordinary UTF-8 conversion where that applies. Further tests
 * cover text that stands for no name, the readable form for display, and a real file whose name
 * holds an invalid byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "TempTree.h"
#include "qoFilename.h"
#include "qoPathText.h"

namespace {

// A name as bytes on disk and as text. The bytes come from literals and end at the first zero
// byte, which a file name can't contain anyway.
struct NameCase
{
    const char* name;
    std::string bytes;
    std::wstring text; // what the program's text holds
};

// Each byte that is no part of valid UTF-8 is U+DC00 plus the byte.
const NameCase kNames[] = {
    {"ASCII", "/tmp/plain_001.png", L"/tmp/plain_001.png"},
    {"two-byte characters", "/tmp/caf\xC3\xA9.png", L"/tmp/caf\u00E9.png"},
    {"three-byte characters", "\xE7\x94\xBB.tif", L"\u753B.tif"},
    {"four-byte characters", "\xF0\x9F\x8E\xA8", L"\U0001F3A8"},
    {"a lone byte of Latin-1", "/tmp/bad\xFF_001.png", L"/tmp/bad\xDCFF_001.png"},
    {"Latin-1 beside UTF-8", "caf\xE9 \xC3\xA9", L"caf\xDCE9 \u00E9"},
    {"a stray continuation byte", "a\x80z", L"a\xDC80z"},
    {"an overlong slash", "a\xC0\xAFz", L"a\xDCC0\xDCAFz"},
    {"an encoded surrogate", "\xED\xA0\x80", L"\xDCED\xDCA0\xDC80"},
    {"a value past U+10FFFF", "\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80"},
    {"a lead byte UTF-8 never uses", "\xF5x", L"\xDCF5x"},
    {"a character cut short at the end", "euro\xE2\x82", L"euro\xDCE2\xDC82"},
    {"a character cut short by ASCII", "\xE2\x82z", L"\xDCE2\xDC82z"},
    // Part of the name, not a text file's mark.
    {"a leading byte-order mark", "\xEF\xBB\xBFname", L"\uFEFFname"},
    {"empty", "", L""},
};

TEST(PathText, NamesOfAnyBytesConvertThereAndBack)
{
    for (const NameCase& c : kNames) {
        const qoString::IString text = qoOS::fromUTF8(c.bytes.c_str());
        EXPECT_EQ(qoOS::toWide(text), c.text) << c.name;
        EXPECT_EQ(qoOS::toUTF8(text), c.bytes) << c.name;
        // Starts from the expected wide text instead of fromUTF8's result, so errors that cancel
        // out between the two conversions would still show.
        EXPECT_EQ(qoOS::toUTF8(qoOS::fromWide(c.text)), c.bytes) << c.name;
    }
}

TEST(PathText, ValidNamesConvertAsAnyText)
{
    for (const NameCase& c : kNames) {
        bool valid = false;
        const qoString::IString text(c.bytes.c_str(), qoString::UTF8, &valid);
        // Skips names the ordinary conversion rejects and those beginning with a byte-order mark;
        // rfind with position 0 matches only at the start.
        if (!valid || c.bytes.rfind("\xEF\xBB\xBF", 0) == 0)
            continue;
        EXPECT_EQ(qoOS::fromUTF8(c.bytes.c_str()), text) << c.name;
        EXPECT_TRUE(!qoOS::holdsRawBytes(text)) << c.name;
        EXPECT_EQ(qoOS::shownName(text), text) << c.name;
    }
}

// A surrogate stands for a raw byte only if it lies in U+DC80 to U+DCFF. U+DC41 would mean the
// byte 0x41, which is plain "A" and is decoded as such, so it has no meaning here. One bad
// character makes the whole result empty, not a shortened path that could name another file.
TEST(PathText, TextWithoutAPathGivesNone)
{
    const struct
    {
        const char* name;
        std::wstring text;
    } cases[] = {
        {"a high surrogate", L"a\xD800z"},
        {"a low surrogate no byte gives", L"a\xDC41z"},
        {"a low surrogate beside a byte", L"\xDCFF\xDFFF"},
        {"a value past U+10FFFF", std::wstring(1, wchar_t(0x110000))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qoOS::toUTF8(qoOS::fromWide(c.text)), "") << c.name;
}

TEST(PathText, ShownNamesAreText)
{
    const qoString::IString path = qoOS::fromUTF8("/tmp/bad\xFF\xFE_001.png");
    EXPECT_TRUE(qoOS::holdsRawBytes(path));
    const qoString::IString shown = qoOS::shownName(path);
    // Each raw byte becomes its own U+FFFD, so two bytes give two marks. The bytes are lost in
    // this form, and it can't be used to open the file.
    EXPECT_EQ(qoOS::toWide(shown), L"/tmp/bad\uFFFD\uFFFD_001.png");
    bool ok = false;
    EXPECT_STREQ(shown.asUTF8(&ok), "/tmp/bad\xEF\xBF\xBD\xEF\xBF\xBD_001.png");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(qoOS::holdsRawBytes(shown));
}

// The parts of a name keep its bytes, and the file it names is the one on disk.
using PathTextFile = TempTree;

TEST_F(PathTextFile, NamedInNoEncodingIsFoundByItsPath)
{
    writeFile("bad\xFF_001.png", "picture");
    const std::string file = path("bad\xFF_001.png");

    const qoOS::Filename name(qoOS::fromUTF8(file.c_str()));
    EXPECT_EQ(qoOS::toUTF8(name.path), file);
    EXPECT_EQ(qoOS::toUTF8(name.basename()), "bad\xFF_001.png");
    EXPECT_EQ(qoOS::toUTF8(name.baseTrunk()), "bad\xFF_001");
    EXPECT_EQ(qoOS::toUTF8(name.baseSuffix()), "png");
    EXPECT_EQ(qoOS::toUTF8(name.dirname()), m_root);
    // Opens the way to the file through the converted path: access succeeds only if the 0xFF byte
    // came through unchanged.
    EXPECT_EQ(::access(qoOS::toUTF8(name.path).c_str(), R_OK), 0);
}

} // namespace
