/*
 * Checks the menu store, the exact text written for a map of menus, and what a read makes of good,
 * odd and damaged files. Maps are compared through describeMenus, so a menu too many, a lost one
 * or a changed one shows up as a text difference. The file tests run in the temporary folder of
 * MenuFileFolder, and the read tests take their files and expected results from the table
 * kReadCases. The store test works on the static store instead and clears it before and after.
 */
#include <cctype>
#include <csignal>
#include <string>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "MenuFileTestSupport.h"
#include "TpZaveduMMData.h"

namespace {

// A defined menu whose picture names derive from base: "A" gives A.png for both normal and
// disabled, then A_over.png and A_pressed.png. cmds must hold at least eight values, since c[0] to
// c[7] are read without a check.
TpMMDefinition menu(const wchar_t* tooltip, const wchar_t* base, std::initializer_list<uint32_t> cmds)
{
    TpMMDefinition definition;
    definition.setName(L"named");
    definition.setTooltip(tooltip);
    const qoString::IString png = qoString::plus(qoString::IString(base), qoString::IString(L".png"));
    definition.setOverlays(png, png, qoString::plus(qoString::IString(base), qoString::IString(L"_over.png")),
                           qoString::plus(qoString::IString(base), qoString::IString(L"_pressed.png")));
    const uint32_t* c = cmds.begin();
    definition.setCmds(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    return definition;
}

// The XML declaration at the top of a written file. The expected text must match it to the byte,
// line end included.
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

} // namespace

TEST(ZaveduMMStore, GetMakesAnUndefinedMenuOnceAndCreateKeepsTheFirst)
{
    // The store outlives a single test, so leftovers would show in the comparison below.
    TpZaveduMMData::sClear();
    TpMMDefinition* made = TpZaveduMMData::sGet(L"MM3");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isDefined());
    EXPECT_EQ(toStd(made->getTooltip()), "MM: no tooltip");
    // The second call must return the very record the first one stored, not a new one of equal
    // content.
    EXPECT_EQ(TpZaveduMMData::sGet(L"MM3"), made);

    TpZaveduMMData::sCreate(L"MM1", menu(L"first", L"A", {1, 2, 3, 4, 5, 6, 7, 8}));
    TpZaveduMMData::sCreate(L"MM1", menu(L"second", L"B", {8, 7, 6, 5, 4, 3, 2, 1}));
    // MM3 already has the undefined record that sGet stored. Even that one counts as present, so
    // "late" must not replace it.
    TpZaveduMMData::sCreate(L"MM3", menu(L"late", L"C", {8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(describeMenus(TpZaveduMMData::sZaveduMMPresetMap()),
              "MM1 'first' [A.png|A.png|A_over.png|A_pressed.png] 1 2 3 4 5 6 7 8\n"
              "MM3 'MM: no tooltip' []\n");
    // Deletes the record behind made, which must not be used from here on.
    TpZaveduMMData::sClear();
    EXPECT_TRUE(TpZaveduMMData::sZaveduMMPresetMap().empty());
}

using ZaveduMMWrite = MenuFileFolder;

TEST_F(ZaveduMMWrite, WritesDefinedMenusInKeyOrderAndReadsThemBack)
{
    // The keys go in as MM6, MM0, MM1, MM2 and must come out as MM0, MM2, MM6: sorted, and without
    // the undefined MM1.
    qoPersistentDataMap map;
    TpZaveduMMData::sCreateIn(map, L"MM6", menu(L"Interface", L"NubMMRight", {579, 575, 0, 583, 0, 581, 577, 0}));
    TpZaveduMMData::sCreateIn(map, L"MM0", menu(L"Tools | Views & <more> \"quoted\"", L"ToolsMM",
                                                {500, 502, 501, 607, 604, 606, 504, 605}));
    TpZaveduMMData::sCreateIn(map, L"MM1", TpMMDefinition()); // undefined: left out
    TpMMDefinition bare;
    bare.setName(L"bare");
    bare.setCmds(1, 2, 3, 4, 5, 6, 7, 8);
    TpZaveduMMData::sCreateIn(map, L"MM2", bare); // no overlays: written empty
    // The last two arguments must not filter anything; true and 5 are there to show that all
    // defined menus are still written.
    ASSERT_TRUE(m_io.write(map, true, 5));

    // Compares byte for byte, so indentation, attribute order and the numeric escapes (& as &#38;,
    // < as &#60;) are part of the format that a change to the writer must keep.
    EXPECT_EQ(readFile("ZaveduMMDefinition.xml"),
              std::string(kHeader) +
                  "<ZaveduMMDefinition version=\"1.1\">\n"
                  "  <MM name=\"MM0\">\n"
                  "    <MMTooltip value=\"Tools | Views &#38; &#60;more&#62; &#34;quoted&#34;\"/>\n"
                  "    <MMZaveduOverlay normal=\"ToolsMM.png\" disabled=\"ToolsMM.png\" rolledOver=\"ToolsMM_over.png\""
                  " pressed=\"ToolsMM_pressed.png\"/>\n"
                  "    <MMCmd name=\"0\" value=\"500\"/>\n"
                  "    <MMCmd name=\"1\" value=\"502\"/>\n"
                  "    <MMCmd name=\"2\" value=\"501\"/>\n"
                  "    <MMCmd name=\"3\" value=\"607\"/>\n"
                  "    <MMCmd name=\"4\" value=\"604\"/>\n"
                  "    <MMCmd name=\"5\" value=\"606\"/>\n"
                  "    <MMCmd name=\"6\" value=\"504\"/>\n"
                  "    <MMCmd name=\"7\" value=\"605\"/>\n"
                  "  </MM>\n"
                  "  <MM name=\"MM2\">\n"
                  "    <MMTooltip value=\"MM: no tooltip\"/>\n"
                  "    <MMZaveduOverlay normal=\"\" disabled=\"\" rolledOver=\"\" pressed=\"\"/>\n"
                  "    <MMCmd name=\"0\" value=\"1\"/>\n"
                  "    <MMCmd name=\"1\" value=\"2\"/>\n"
                  "    <MMCmd name=\"2\" value=\"3\"/>\n"
                  "    <MMCmd name=\"3\" value=\"4\"/>\n"
                  "    <MMCmd name=\"4\" value=\"5\"/>\n"
                  "    <MMCmd name=\"5\" value=\"6\"/>\n"
                  "    <MMCmd name=\"6\" value=\"7\"/>\n"
                  "    <MMCmd name=\"7\" value=\"8\"/>\n"
                  "  </MM>\n"
                  "  <MM name=\"MM6\">\n"
                  "    <MMTooltip value=\"Interface\"/>\n"
                  "    <MMZaveduOverlay normal=\"NubMMRight.png\" disabled=\"NubMMRight.png\""
                  " rolledOver=\"NubMMRight_over.png\" pressed=\"NubMMRight_pressed.png\"/>\n"
                  "    <MMCmd name=\"0\" value=\"579\"/>\n"
                  "    <MMCmd name=\"1\" value=\"575\"/>\n"
                  "    <MMCmd name=\"2\" value=\"0\"/>\n"
                  "    <MMCmd name=\"3\" value=\"583\"/>\n"
                  "    <MMCmd name=\"4\" value=\"0\"/>\n"
                  "    <MMCmd name=\"5\" value=\"581\"/>\n"
                  "    <MMCmd name=\"6\" value=\"577\"/>\n"
                  "    <MMCmd name=\"7\" value=\"0\"/>\n"
                  "  </MM>\n"
                  "</ZaveduMMDefinition>\n");

    // The round trip restores the escaped tooltip, but not the absence of overlays: MM2 went out
    // with none, was written with four empty attributes, and comes back with four empty strings,
    // "[|||]".
    qoPersistentDataMap back;
    ASSERT_TRUE(m_io.read(back));
    EXPECT_EQ(describeMenus(back),
              "MM0 'Tools | Views & <more> \"quoted\"' [ToolsMM.png|ToolsMM.png|ToolsMM_over.png|ToolsMM_pressed.png]"
              " 500 502 501 607 604 606 504 605\n"
              "MM2 'MM: no tooltip' [|||] 1 2 3 4 5 6 7 8\n"
              "MM6 'Interface' [NubMMRight.png|NubMMRight.png|NubMMRight_over.png|NubMMRight_pressed.png]"
              " 579 575 0 583 0 581 577 0\n");
    // The key is the menu's name once read back.
    EXPECT_EQ(toStd(dynamic_cast<TpZaveduMMData*>(back[L"MM2"])->definition().getName()), "MM2");
}

TEST_F(ZaveduMMWrite, WithoutAPathNothingIsWrittenOrRead)
{
    // A separate object, because the fixture's m_io already points into the temporary folder. The
    // constructor has set a file name, so both folder and name are emptied, and the assertion
    // makes sure that the path really is empty before the two calls are judged.
    TpZaveduMMIO io;
    io.ourSetLocation(qoOS::Filename(qoString::IString()));
    io.testSetFilename(qoString::IString());
    ASSERT_TRUE(io.testPath().path.isEmpty());
    qoPersistentDataMap map;
    EXPECT_FALSE(io.write(map, false, 0));
    EXPECT_FALSE(io.read(map));
}

TEST_F(ZaveduMMWrite, AWriteThatFailsHalfWayKeepsThePreviousFile)
{
    // A small valid file without menus. Its exact text is compared again after the failed write.
    const std::string previous = std::string(kHeader) + "<ZaveduMMDefinition version=\"1.1\"/>\n";
    writeFile("ZaveduMMDefinition.xml", previous);
    qoPersistentDataMap map;
    // Each menu has eight command lines of 32 bytes, 256 bytes in all, so seven menus need at
    // least 1792 bytes and cannot fit under the limit of 600 set below.
    for (int i = 0; i < 7; ++i) {
        qoString::IString key;
        key.format(L"MM%d", i);
        TpZaveduMMData::sCreateIn(map, key, menu(L"a tooltip long enough", L"SomeMenu", {1, 2, 3, 4, 5, 6, 7, 8}));
    }

    // A file size limit makes the writes fail the way a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit small = limit;
    small.rlim_cur = 600;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // With SIGXFSZ ignored, a write beyond the limit returns an error to the writer; by default
    // the signal would end the test program.
    const bool written = m_io.write(map, false, 0);
    // The limit and the handler are process-wide, so they are put back before the checks and
    // before later tests write files.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile("ZaveduMMDefinition.xml"), previous);
    // The previous file must be the sole entry: a failed write may leave no partial file beside
    // it.
    EXPECT_EQ(entryCount(""), 1);
}

namespace {

// One row of the read table: a file, the result read must return and the map it must leave. The
// name also becomes part of the test's name, so two rows must still differ once their punctuation
// and blanks have turned into underscores.
struct ReadCase {
    const char* name;
    const char* file; // written as it stands; "<missing>" writes none
    bool read;
    const char* menus; // describeMenus of a map that held "MM5" before
};

// The map before the read, as text. It must match the MM5 record that the test body builds, and it
// is the expected result wherever a read adds nothing.
const char* const kBefore = "MM5 'kept' [] 9 9 9 9 9 9 9 9\n";

// Commands fill a menu in file order, not by their name attribute; gaps up to eight become 9999
// and a ninth is dropped. With value="523" before name="3" the second attribute counts, so the
// command is 3. In the row of numbers, "  505" gives 505 and "506px" gives 506, while "brush",
// "-5", 4294967296, the 23-digit number and a missing value give 0; 4294967295, the largest 32-bit
// value, is kept.
const ReadCase kReadCases[] = {
    {"version 1.0 loads nothing and fails",
     "<ZaveduMMDefinition version=\"1.0\"><MM name=\"MM0\"><MMCmd name=\"0\" value=\"500\"/></MM>"
     "</ZaveduMMDefinition>",
     false, kBefore},
    {"no version loads",
     "<ZaveduMMDefinition><MM name=\"MM0\"><MMTooltip value=\"t\"/>"
     "<MMCmd name=\"0\" value=\"1\"/><MMCmd name=\"1\" value=\"2\"/><MMCmd name=\"2\" value=\"3\"/>"
     "<MMCmd name=\"3\" value=\"4\"/><MMCmd name=\"4\" value=\"5\"/><MMCmd name=\"5\" value=\"6\"/>"
     "<MMCmd name=\"6\" value=\"7\"/><MMCmd name=\"7\" value=\"8\"/></MM></ZaveduMMDefinition>",
     true, "MM0 't' [] 1 2 3 4 5 6 7 8\nMM5 'kept' [] 9 9 9 9 9 9 9 9\n"},
    {"the second attribute is the command, whatever the names",
     "<ZaveduMMDefinition version=\"1.1\"><MM name=\"MM0\"><MMCmd value=\"523\" name=\"3\"/></MM>"
     "</ZaveduMMDefinition>",
     true, "MM0 'MM: no tooltip' [] 3 9999 9999 9999 9999 9999 9999 9999\nMM5 'kept' [] 9 9 9 9 9 9 9 9\n"},
    {"three commands and five 9999",
     "<ZaveduMMDefinition version=\"1.1\"><MM name=\"MM4\"><MMCmd name=\"0\" value=\"542\"/>"
     "<MMCmd name=\"1\" value=\"543\"/><MMCmd name=\"2\" value=\"541\"/></MM></ZaveduMMDefinition>",
     true, "MM4 'MM: no tooltip' [] 542 543 541 9999 9999 9999 9999 9999\nMM5 'kept' [] 9 9 9 9 9 9 9 9\n"},
    {"more than eight commands are cut to eight",
     "<ZaveduMMDefinition><MM name=\"MM0\"><MMCmd name=\"0\" value=\"1\"/><MMCmd name=\"1\" value=\"2\"/>"
     "<MMCmd name=\"2\" value=\"3\"/><MMCmd name=\"3\" value=\"4\"/><MMCmd name=\"4\" value=\"5\"/>"
     "<MMCmd name=\"5\" value=\"6\"/><MMCmd name=\"6\" value=\"7\"/><MMCmd name=\"7\" value=\"8\"/>"
     "<MMCmd name=\"8\" value=\"9\"/></MM></ZaveduMMDefinition>",
     true, "MM0 'MM: no tooltip' [] 1 2 3 4 5 6 7 8\nMM5 'kept' [] 9 9 9 9 9 9 9 9\n"},
    {"a second MM2 keeps the first",
     "<ZaveduMMDefinition><MM name=\"MM2\"><MMTooltip value=\"first\"/></MM>"
     "<MM name=\"MM2\"><MMTooltip value=\"second\"/></MM></ZaveduMMDefinition>",
     true,
     "MM2 'first' [] 9999 9999 9999 9999 9999 9999 9999 9999\nMM5 'kept' [] 9 9 9 9 9 9 9 9\n"},
    {"a menu the map holds already keeps the map's",
     "<ZaveduMMDefinition><MM name=\"MM5\"><MMTooltip value=\"from the file\"/></MM></ZaveduMMDefinition>", true,
     kBefore},
    {"element names in lower case read",
     "<zavedummdefinition version=\"1.1\"><mm name=\"MM1\"><mmtooltip value=\"low\"/>"
     "<mmzaveduoverlay normal=\"n\" disabled=\"d\" rolledover=\"r\" pressed=\"p\"/>"
     "<mmcmd name=\"0\" value=\"514\"/></mm></zavedummdefinition>",
     true, "MM1 'low' [n|d|r|p] 514 9999 9999 9999 9999 9999 9999 9999\nMM5 'kept' [] 9 9 9 9 9 9 9 9\n"},
    {"stray commands before a menu count towards it; a tooltip outside a menu is ignored",
     "<ZaveduMMDefinition><MMTooltip value=\"stray\"/><MMCmd name=\"0\" value=\"7\"/>"
     "<MM name=\"MM0\"><MMCmd name=\"1\" value=\"8\"/></MM></ZaveduMMDefinition>",
     true, "MM0 'MM: no tooltip' [] 7 8 9999 9999 9999 9999 9999 9999\nMM5 'kept' [] 9 9 9 9 9 9 9 9\n"},
    {"numbers: blanks, trailing text, no number, negative and beyond 32 bits",
     "<ZaveduMMDefinition><MM name=\"MM0\"><MMCmd name=\"0\" value=\"  505\"/><MMCmd name=\"1\" value=\"506px\"/>"
     "<MMCmd name=\"2\" value=\"brush\"/><MMCmd name=\"3\" value=\"-5\"/>"
     "<MMCmd name=\"4\" value=\"4294967296\"/><MMCmd name=\"5\" value=\"99999999999999999999999\"/>"
     "<MMCmd name=\"6\" value=\"4294967295\"/><MMCmd name=\"7\"/></MM></ZaveduMMDefinition>",
     true, "MM0 'MM: no tooltip' [] 505 506 0 0 0 0 4294967295 0\nMM5 'kept' [] 9 9 9 9 9 9 9 9\n"},
    {"a file damaged after a whole menu adds nothing",
     "<ZaveduMMDefinition><MM name=\"MM0\"><MMTooltip value=\"whole\"/></MM><MM name=\"MM1\"><MMCmd name=",
     false, kBefore},
    {"a file that is not XML adds nothing", "MM0=500,502", false, kBefore},
    {"an empty file adds nothing", "", false, kBefore},
    {"a missing file adds nothing", "<missing>", false, kBefore},
};

} // namespace

// Joins the temporary folder with one table row, so each row runs as a test of its own.
class ZaveduMMRead : public MenuFileFolder, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ZaveduMMRead, ReadsWhatTheFileHolds)
{
    const ReadCase& c = GetParam();
    // Converted to std::string so that the text is compared, not the pointers. Writing no file is
    // a different case from the row with "", which writes an empty one.
    if (std::string(c.file) != "<missing>")
        writeFile("ZaveduMMDefinition.xml", c.file);
    qoPersistentDataMap map;
    // The map starts with one menu, so a failed read that emptied it would be noticed, and the row
    // that also has MM5 in its file shows that the map's own menu wins.
    TpMMDefinition kept;
    kept.setName(L"kept");
    kept.setTooltip(L"kept");
    kept.setCmds(9, 9, 9, 9, 9, 9, 9, 9);
    TpZaveduMMData::sCreateIn(map, L"MM5", kept);

    EXPECT_EQ(m_io.read(map), c.read);
    // Checked for failing rows too: after a false result the map must still read as kBefore.
    EXPECT_EQ(describeMenus(map), c.menus);
}

INSTANTIATE_TEST_SUITE_P(Files, ZaveduMMRead, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             std::string name;
                             // Test names may hold just letters, digits and underscores, so "no
                             // version loads" becomes "no_version_loads". The cast matters because
                             // isalnum is undefined for negative char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });
