// The brush manager over a copy of the program's factory library with a
// user library of its own: loading, files chosen by the user, groups,
// brushes, the quick set, reset, export and what the marking menus hear.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "BrushPreset.h"
#include "BrushPresetDb.h"
#include "BrushPresetSet.h"
#include "PaintColor.h"
#include "PictureFixtures.h"
#include "TpBrushCmds.h"
#include "TpBrushManager.h"
#include "ilVQMemoryImg.h"
#include "qoMacResourceManager.h"
#include "qoQuickTimeImageIO.h"

#include "BrushLibraryFixture.h"

namespace {

using qoString::IString;

TEST_F(BrushLibrary, WithoutAFactoryLibraryNothingLoadsAndEveryQueryAnswersNothing)
{
    // SetUp copies the factory library but does not load it, so removing the copy here is early
    // enough for load to find none.
    std::remove(factory().c_str());
    EXPECT_FALSE(brushes.load(prefs()));
    EXPECT_FALSE(exists(prefsPath() + "/UserBrushes_v100.sqlite3")) << "nothing is created";

    qo::vector<BrushGroupInfo> groups;
    EXPECT_FALSE(brushes.getGroupInfo(groups));
    qo::map<unsigned, TpBrushManager::CustomBrushMMData> records;
    // Without a library getMMData returns before touching the map. With one it empties the map
    // first, as the start-up test shows with its stale record.
    records[7].name = L"kept";
    brushes.getMMData(records);
    EXPECT_EQ(records.size(), 1) << "left as it was";
    // A value no call here would give, to show that a failed createBrush or copyBrush leaves the
    // output argument alone.
    uint32_t made = 99;
    EXPECT_FALSE(brushes.createBrush(BrushPreset::Brush, 0, 0, made));
    EXPECT_EQ(made, 99u);
    EXPECT_FALSE(brushes.copyBrush(0, 0, 0, false, made));
    EXPECT_FALSE(brushes.insertGroup(L"g", 0));
    EXPECT_FALSE(brushes.saveAs(path("out.sqlite3"), true));
    EXPECT_FALSE(brushes.save(nullptr));
    const struct
    {
        const char* what;
        // Each answer is turned into a number for which 0 means nothing: references go through
        // bool, names through their length, and getGroupIndex, which gives -1 for a brush in no
        // group, has 1 added.
        uint64_t answer;
    } answers[] = {
        {"getGroupCount", brushes.getGroupCount()},
        {"getGroupAt", uint64_t(bool(brushes.getGroupAt(0)))},
        {"getGroupIndex", uint64_t(brushes.getGroupIndex(0) + 1)},
        {"getBrushCount", brushes.getBrushCount(0)},
        {"getTotalBrushCount", brushes.getTotalBrushCount()},
        {"isGroupFull", brushes.isGroupFull(0)},
        {"isCustomGroup", brushes.isCustomGroup(0)},
        {"isQuickBrushSet", brushes.isQuickBrushSet(0)},
        {"getPresetById", uint64_t(bool(brushes.getPresetById(0)))},
        {"isValid", brushes.isValid(0)},
        {"getAnyBrushId", brushes.getAnyBrushId()},
        {"getAnyPreset", uint64_t(bool(brushes.getAnyPreset()))},
        {"getQuickBrushCount", brushes.getQuickBrushCount()},
        {"getQuickBrushId", brushes.getQuickBrushId(0)},
        {"isQuickBrush", brushes.isQuickBrush(0)},
        {"getNextBrush", brushes.getNextBrush(0, TpBrushManager::kNoGroup)},
        {"isSmear", brushes.isSmear(7)},
        {"deleteBrush", brushes.deleteBrush(0)},
        {"getGroupDisplayName", uint64_t(brushes.getGroupDisplayName(0).length())},
        {"getBrushDisplayName", uint64_t(brushes.getBrushDisplayName(0u).length())},
        {"getQuickBrushSetName", uint64_t(brushes.getQuickBrushSetName().length())},
    };
    for (const auto& a : answers)
        EXPECT_EQ(a.answer, 0u) << a.what;
    EXPECT_TRUE(sHeard.empty());
}

TEST_F(BrushLibrary, StartUpLoadsTheFactoryBrushesAndRegistersTheCommandFileBrushes)
{
    // The file has to be there before load, which reads the command map from the folder. Gone is a
    // brush the library does not have; Pencil is a factory brush that has the built-in id 0 and
    // gets a second one here.
    std::ofstream(prefsPath() + "/brushCmds.xml")
        << "<?xml version=\"1.0\"?><commands version=\"1.0\">"
           "<command brushId=\"Gone\" cmdId=\"10003\"/><command brushId=\"Pencil\" cmdId=\"10001\"/></commands>";
    ASSERT_TRUE(brushes.load(prefs()));
    EXPECT_TRUE(exists(prefsPath() + "/UserBrushes_v100.sqlite3"));
    EXPECT_FALSE(brushes.isWithoutUserFolder());
    // No " @" follows the name, so no icon name was passed at this point. The full registration
    // further down passes one.
    EXPECT_EQ(sHeard, (std::vector<std::string>{"+10001 Pencil"})) << "a missing brush is not registered";
    // Id 0 is a real brush, the pencil, although several queries also use 0 for no brush. Use
    // isValid to tell the two apart.
    EXPECT_TRUE(brushes.isValid(0));
    EXPECT_EQ(utf8(brushes.getPresetById(0)->getId()), "Pencil");
    EXPECT_EQ(brushes.getGroupCount(), 4u);
    EXPECT_EQ(brushes.getTotalBrushCount(), 27u);
    // Any brush means the first position of the first group.
    EXPECT_EQ(brushes.getAnyBrushId(), brushes.getBrushIdAt(0, 0));
    EXPECT_EQ(brushes.getQuickBrushCount(), 7u) << "the first group";
    EXPECT_EQ(utf8(brushes.getGroupDisplayName(0)), "Sketching");

    qo::map<unsigned, TpBrushManager::CustomBrushMMData> records;
    records[7].name = L"stale";
    brushes.getMMData(records);
    // Records are kept by command id, so 27 positions give 25 records: two brushes stand in two
    // groups each and share one id.
    EXPECT_EQ(records.size(), 25) << "emptied first; the erasers of two groups are one command each";

    sHeard.clear();
    TpBrushManager::setStockCommandLookup(&stockPencil);
    brushes.addCustomBrushesToMM();
    // Registration goes by position and not by id, so a brush standing in two groups is heard
    // twice: 27 calls for 25 ids.
    EXPECT_EQ(sHeard.size(), 27u);
    // stockPencil answers for ids 0 and 10 alone. The hard eraser, id 10, is heard as 510, while
    // the pencil goes by 10001 here, for which there is no stock command, so 509 does not appear.
    EXPECT_NE(std::find(sHeard.begin(), sHeard.end(), "+510 Hard Eraser @"), sHeard.end())
        << "the eraser under its stock command: " << ::testing::PrintToString(sHeard);
    EXPECT_NE(std::find(sHeard.begin(), sHeard.end(), "+10001 Pencil @"), sHeard.end())
        << "the pencil under the id the file gave it";

    // Writing the map back must not drop pairs whose brush was not found, or the brush would come
    // back under another id.
    brushes.store(prefs());
    const std::string file = shell("cat '" + prefsPath() + "/brushCmds.xml'");
    EXPECT_NE(file.find("brushId=\"Gone\" cmdId=\"10003\""), std::string::npos) << "kept for the brush's return";
}

TEST_F(BrushLibrary, TheLegacyPresetsAreBroughtOverOnTheFirstStartOnly)
{
    // The mere presence of this file calls for the migration; countMigration just counts its calls
    // and does not read the file.
    std::ofstream(prefsPath() + "/brushPresets.xml") << "<brushPresets/>";
    // The first start also creates the user library, and its existence is what keeps the second
    // start from migrating again.
    ASSERT_TRUE(start());
    EXPECT_EQ(sMigrations, 1);
    ASSERT_TRUE(start());
    EXPECT_EQ(sMigrations, 1) << "the user library exists now";

    std::system(("rm -rf '" + m_root + "/other' && mkdir '" + m_root + "/other'").c_str());
    // start always loads the usual preference folder, so the shutdown it would do is done by hand
    // before loading from another one.
    brushes.OnAppShutdown();
    ASSERT_TRUE(brushes.load(path("other")));
    EXPECT_EQ(sMigrations, 1) << "no legacy file, nothing to bring";
}

TEST_F(BrushLibrary, ALibraryFileThatCannotBeLoadedLeavesTheCurrentOne)
{
    ASSERT_TRUE(start());
    uint32_t made = 0;
    ASSERT_TRUE(brushes.createBrush(BrushPreset::Brush, 0, 0, made)) << utf8(brushes.getErrorMessage());
    // start cleared the command map, so the first brush made gets the first free number.
    ASSERT_EQ(made, 10000u);
    // state puts groups, ids, names and the quick set into one string, so a single comparison
    // shows whether a refused file changed any of them.
    const std::string before = state();

    std::ofstream(m_root + "/text.sqlite3") << "not a brush library at all, not even close";
    // A sound copy of the factory library in which nothing but the version number differs, so the
    // version check alone can refuse it.
    std::system(("cp '" + factory() + "' '" + m_root + "/v9.sqlite3' && sqlite3 '" + m_root +
                 "/v9.sqlite3' 'PRAGMA user_version=9'")
                    .c_str());
    const struct
    {
        // empty.sqlite3 is not created by this test: its folder exists but the file does not, and
        // the answer is that it holds no brushes. For missing/none.sqlite3 the folder is absent as
        // well.
        const char* file;
        // Text that has to occur somewhere in the error message, not the whole message.
        const char* error;
    } cases[] = {
        {"text.sqlite3", ""},
        {"v9.sqlite3", "BrushPreset database version (9) is not supported!"},
        {"empty.sqlite3", "holds no brushes"},
        {"missing/none.sqlite3", ""},
    };
    for (const auto& c : cases) {
        // A refused file must also be silent: if the old brushes were taken out of the menus
        // before the new file proved good, the list would not stay empty.
        SCOPED_TRACE(c.file);
        sHeard.clear();
        EXPECT_FALSE(brushes.loadFromFile(path(c.file), IString(), true));
        EXPECT_NE(utf8(brushes.getErrorMessage()).find(c.error), std::string::npos) << utf8(brushes.getErrorMessage());
        EXPECT_TRUE(sHeard.empty());
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(brushes.isValid(made));
    }
}

TEST_F(BrushLibrary, GroupNames)
{
    ASSERT_TRUE(start());
    // A free name comes back unchanged; an empty or taken one is replaced by the first free name
    // of the form Set 01, Set 02 and so on.
    EXPECT_EQ(utf8(brushes.getValidGroupName(L"")), "Set 01");
    EXPECT_EQ(utf8(brushes.getValidGroupName(L"Inks")), "Inks");
    EXPECT_EQ(utf8(brushes.getValidGroupName(L"Sketching")), "Set 01") << "a factory group's name";
    // The four factory groups have the indexes 0 to 3, so index 4 puts the new group at the end.
    // The empty name is replaced in the same way as by getValidGroupName.
    ASSERT_TRUE(brushes.insertGroup(L"", 4));
    EXPECT_EQ(utf8(brushes.getGroupDisplayName(4)), "Set 01");
    EXPECT_EQ(utf8(brushes.getValidGroupName(L"Set 01")), "Set 02");
    // This sets a personal name and leaves the stored name Set 01 in place. Both count as taken
    // from now on, so asking for either of them gives Set 02.
    brushes.setGroupDisplayName(4, L"Mine");
    EXPECT_EQ(utf8(brushes.getValidGroupName(L"Mine")), "Set 02") << "another group's personal name";
    EXPECT_EQ(utf8(brushes.getValidGroupName(L"Set 01")), "Set 02") << "still its stored name";

    const struct
    {
        const wchar_t* name;
        // Certain names mark a group as not custom, whatever their case. The whole name is
        // compared, so Basics, which merely begins like basic, is custom.
        bool custom;
    } kinds[] = {{L"basic", false}, {L"TAVIX", false}, {L"Basics", true}};
    for (const auto& k : kinds) {
        // Each group is inserted at the front and the earlier ones move back, so index 0 is the
        // one just made.
        ASSERT_TRUE(brushes.insertGroup(k.name, 0));
        EXPECT_EQ(brushes.isCustomGroup(0), k.custom) << utf8(k.name);
    }
    EXPECT_FALSE(brushes.isCustomGroup(99));
}

TEST_F(BrushLibrary, AGroupOf36PositionsIsFull)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(brushes.insertGroup(L"Many", 0));
    uint32_t made = 0;
    // 35 is one short of the limit, so the next position added, even one without a brush, has to
    // tip the answer of isGroupFull.
    for (int i = 0; i < 35; ++i)
        ASSERT_TRUE(brushes.createBrush(BrushPreset::Brush, 0, TpBrushManager::kAtEnd, made));
    EXPECT_FALSE(brushes.isGroupFull(0));
    // A position whose brush cannot be found counts too.
    brushes.getGroupAt(0)->addBrushId(L"Nowhere", 0);
    EXPECT_EQ(brushes.getBrushCount(0), 36u);
    EXPECT_TRUE(brushes.isGroupFull(0));
    EXPECT_FALSE(brushes.isGroupFull(99));

    qo::vector<BrushGroupInfo> groups;
    ASSERT_TRUE(brushes.getGroupInfo(groups));
    // Group info leaves out a position whose brush is not found, while getBrushCount and
    // getQuickBrushes keep it. An index into one of these lists need not fit the others.
    EXPECT_EQ(groups[0].brushes.size(), 35) << "the missing brush is not listed";
    brushes.setQuickBrushSet(L"Many");
    qo::vector<unsigned int> quick;
    brushes.getQuickBrushes(quick);
    ASSERT_EQ(quick.size(), 36);
    // The brushes made here have the ids 10000 to 10034, so the position without a brush is given
    // 10035. That id names no brush: getQuickBrushId answers 0 for the position and isQuickBrush
    // says no.
    EXPECT_EQ(quick[35], made + 1) << "the missing brush by a fresh id";
    EXPECT_EQ(brushes.getQuickBrushId(35), 0u);
    EXPECT_FALSE(brushes.isQuickBrush(quick[35]));
    EXPECT_TRUE(brushes.isQuickBrush(made));
}

TEST_F(BrushLibrary, TheBrushToSelectNext)
{
    ASSERT_TRUE(start());
    // Groups 4 to 7 after the factory's: a1 a2 | b1 | (empty) | (empty).
    for (uint64_t g = 4; g < 8; ++g)
        ASSERT_TRUE(brushes.insertGroup(L"", g));
    uint32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    ASSERT_TRUE(brushes.copyBrush(0, 4, 0, false, a1));
    // This overload places the copy beside a given brush instead of at an index; with false it
    // goes after a1, which makes a2 the last of the group.
    ASSERT_TRUE(brushes.copyBrush(10, a2, 4, a1, false));
    ASSERT_TRUE(brushes.copyBrush(0, 5, 0, true, b1));
    EXPECT_EQ(brushes.getGroupIndex(b1), 5);

    const struct
    {
        const char* what;
        uint32_t brush;
        // Index of a group to choose nothing from, for a caller about to delete that group;
        // kNoGroup excludes none.
        uint64_t excluded;
        // The search stays in the brush's own group first, taking the one after and then the one
        // before. Next it tries later groups and then earlier ones, skipping empty ones: from b1,
        // alone in group 5, groups 6 and 7 give nothing, so the last brush of group 4 is taken.
        uint32_t next;
    } cases[] = {
        {"the only brush of its group: the last of the group before", b1, TpBrushManager::kNoGroup, a2},
        {"the first of two: the one after", a1, TpBrushManager::kNoGroup, a2},
        {"the last of two: the one before", a2, TpBrushManager::kNoGroup, a1},
        {"its group excluded: the first brush of the next group", a1, 4, b1},
        {"a brush that does not exist", 123456, TpBrushManager::kNoGroup, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brushes.getNextBrush(c.brush, c.excluded), c.next) << c.what;

    ASSERT_TRUE(brushes.copyBrush(0, 5, 1, false, b2));
    // b2 now stands beside b1 in group 5, but that group is excluded and the groups after it are
    // empty, so the search goes back to group 4.
    EXPECT_EQ(brushes.getNextBrush(b1, 5), a2) << "an excluded group is skipped though it holds more";
    // With b1 in the last group and that group excluded, the search runs backwards over empty
    // group 6 to group 5, which still holds b2.
    ASSERT_TRUE(brushes.moveBrush(b1, 7, TpBrushManager::kAtEnd));
    EXPECT_EQ(brushes.getNextBrush(b1, 7), b2) << "after the last group, the nearest before it";

    // Nothing remains once every other group is gone.
    while (brushes.getGroupCount() > 1)
        ASSERT_TRUE(brushes.deleteGroup(0));
    // The seven groups before it are gone, so b1's group has moved from index 7 to 0. With b1
    // alone in it there is nothing to select next, and the answer is 0.
    EXPECT_EQ(brushes.getGroupIndex(b1), 0);
    EXPECT_EQ(brushes.getNextBrush(b1, TpBrushManager::kNoGroup), 0u);

    // With no group at all the menus still get every brush of the library.
    ASSERT_TRUE(brushes.deleteGroup(0));
    EXPECT_EQ(brushes.getAnyBrushId(), 0u);
    // With no group left, getAnyPreset still gives a preset, one with an empty id, so callers get
    // something to draw with although getAnyBrushId answers 0.
    EXPECT_EQ(utf8(brushes.getAnyPreset()->getId()), "") << "a copy of the small pen";
    sHeard.clear();
    brushes.addCustomBrushesToMM();
    // Without groups the registration goes through the brush table, where each brush stands once:
    // 25, against 27 when it goes by position.
    EXPECT_EQ(sHeard.size(), 25u) << "the factory's brush table";
}

TEST_F(BrushLibrary, TheMarkingMenusHearOfEveryBrushThatComesAndGoes)
{
    // Set before the start and kept until TearDown, so that brushes are added and removed under
    // the same command ids.
    TpBrushManager::setStockCommandLookup(&stockPencil);
    ASSERT_TRUE(start());
    sHeard.clear();
    uint32_t made = 0, copy = 0, twin = 0;
    ASSERT_TRUE(brushes.createBrush(BrushPreset::Brush, 0, 0, made));
    ASSERT_TRUE(brushes.copyBrush(0, 0, 0, false, copy));
    // With true the copy gets the name of a newly made brush; with false, as just above, it is
    // named after its source, Pencil copy.
    ASSERT_TRUE(brushes.copyBrush(0, 1, 0, true, twin));
    EXPECT_EQ(sHeard, (std::vector<std::string>{"+10000 Do-It-Yourself Brush @", "+10001 Pencil copy @",
                                                 "+10002 Do-It-Yourself Brush @"}));
    EXPECT_EQ(utf8(brushes.getPresetById(copy)->getPersonalizedName()), "Pencil copy");

    sHeard.clear();
    ASSERT_TRUE(brushes.deleteBrush(0));
    ASSERT_TRUE(brushes.deleteBrush(copy));
    // The removal has to name the command the menus know: 509 for the pencil and not its brush id
    // 0, or the entry would stay in the menus.
    EXPECT_EQ(sHeard, (std::vector<std::string>{"-509", "-10001"})) << "the pencil by its stock command";
    EXPECT_EQ(brushes.getGroupIndex(0), -1) << "the factory pencil is in no group";
    EXPECT_FALSE(brushes.isValid(copy));
    EXPECT_FALSE(brushes.deleteBrush(copy));

    sHeard.clear();
    // Taken before the reset, which is due to remove one record for each position: 27 from the
    // factory, plus three made, less two deleted, is 28.
    const uint64_t total = brushes.getTotalBrushCount();
    brushes.setSuspendReset(true);
    brushes.reset();
    EXPECT_TRUE(sHeard.empty()) << "a suspended reset does nothing";
    brushes.setSuspendReset(false);
    brushes.reset();
    // 28 removals and then 27 additions for the factory's positions, 55 in all. The check that
    // follows shows that no addition comes before the last removal, so no new record can be taken
    // out again by mistake.
    EXPECT_EQ(sHeard.size(), total + 27);
    EXPECT_EQ(std::count_if(sHeard.begin(), sHeard.begin() + long(total),
                            [](const std::string& s) { return s[0] == '-'; }),
              long(total))
        << "every record goes first";
    EXPECT_EQ(brushes.getGroupIndex(0), 0) << "the factory pencil is back";
    EXPECT_FALSE(brushes.isValid(made));
    uint32_t after = 0;
    ASSERT_TRUE(brushes.createBrush(BrushPreset::Brush, 0, 0, after));
    // Ids 10000 to 10002 were given out above. The reset drops those brushes but not their entries
    // in the command map, so numbering goes on and an old menu entry cannot come to mean a new
    // brush.
    EXPECT_EQ(after, 10003u) << "no id of a brush that went is given to another";
}

TEST_F(BrushLibrary, ChangesSurviveARestart)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(brushes.insertGroup(L"Inks", 1));
    uint32_t made = 0, copy = 0, gone = 0;
    ASSERT_TRUE(brushes.createBrush(BrushPreset::Marker, 1, 0, made));
    ASSERT_TRUE(brushes.copyBrush(0, copy, 1, made, false));
    // A brush that is deleted again below, to show that the positions of the others close up and
    // that it does not come back after the restart.
    ASSERT_TRUE(brushes.copyBrush(10, 1, 0, true, gone));
    // Given a brush instead of an index, moveBrush puts the copy in front of it. Once the
    // ballpoint pen is at the end and the extra copy is deleted, the order is copy, made, 4.
    ASSERT_TRUE(brushes.moveBrush(copy, 1, made));
    ASSERT_TRUE(brushes.moveBrush(4, 1, TpBrushManager::kAtEnd)) << "the ballpoint pen";
    ASSERT_TRUE(brushes.deleteBrush(gone));
    // Moving the first group to index 3 brings Inks from index 1 to 0, which is the index used
    // from here on.
    ASSERT_TRUE(brushes.moveGroup(0, 3));
    brushes.setGroupDisplayName(0, L"Inked");
    // The quick set is chosen by the group's stored name, Inks, although the group now shows as
    // Inked.
    brushes.setQuickBrushSet(L"Inks");
    ASSERT_TRUE(brushes.isQuickBrushSet(0));
    EXPECT_TRUE(brushes.isQuickBrush(made));
    const std::string before = state();
    EXPECT_NE(before.find("Inked: " + std::to_string(copy) + "=Pencil copy " + std::to_string(made) +
                          "=Do-It-Yourself Brush 4=Ballpoint Pen"),
              std::string::npos)
        << before;
    // Writes the command map. start clears the map in memory, so without this the brushes could
    // come back with other ids, and the state compared below contains the ids.
    brushes.store(prefs());

    ASSERT_TRUE(start());
    EXPECT_EQ(state(), before);
    EXPECT_EQ(shell("sqlite3 '" + prefsPath() + "/UserBrushes_v100.sqlite3' 'PRAGMA integrity_check'"), "ok\n");
}

TEST_F(BrushLibrary, TheLibraryAsShownIsExportedAsOneFileThatLoads)
{
    ASSERT_TRUE(start());
    uint32_t made = 0;
    ASSERT_TRUE(brushes.insertGroup(L"Inks", 0));
    ASSERT_TRUE(brushes.createBrush(BrushPreset::Marker, 0, 0, made));
    // The hard eraser is a factory brush, so the export has to honour a deletion made by the user
    // and not simply copy the factory's table.
    ASSERT_TRUE(brushes.deleteBrush(10));
    const std::string shown = state();
    const uint64_t positions = brushes.getTotalBrushCount();

    const IString out = path("export/library.sqlite3");
    // A folder of its own, so that its listing shows any journal or temporary file the export
    // might leave behind.
    std::system(("mkdir '" + m_root + "/export'").c_str());
    ASSERT_TRUE(brushes.saveAs(out, true)) << utf8(brushes.getErrorMessage());
    EXPECT_EQ(shell("ls -A '" + m_root + "/export'"), "library.sqlite3\n") << "nothing left beside it";
    EXPECT_EQ(shell("sqlite3 '" + m_root + "/export/library.sqlite3' 'PRAGMA integrity_check'"), "ok\n");
    EXPECT_EQ(shell("sqlite3 '" + m_root + "/export/library.sqlite3' 'SELECT count(*) FROM Brush'"), "26\n")
        << "every brush shown once: the factory's 25 without the hard eraser, and the new one";

    sHeard.clear();
    // No preference folder is passed, so the exported file stands alone, with no user library over
    // it.
    ASSERT_TRUE(brushes.loadFromFile(out, IString(), true)) << utf8(brushes.getErrorMessage());
    EXPECT_TRUE(brushes.isWithoutUserFolder());
    EXPECT_EQ(state(), shown) << "the same groups, brushes, ids and quick set";
    // One removal for each position of the library shown before and one addition for each position
    // of the new one. Both show the same groups, hence twice the count.
    EXPECT_EQ(sHeard.size(), 2 * positions) << "the old library's records go, the new one's come";
    EXPECT_TRUE(brushes.saveAs(path("export/again.sqlite3"), true)) << "a library standing alone writes itself";
    EXPECT_FALSE(brushes.saveAs(path("export"), true)) << "a folder is not replaced";
}

} // namespace

namespace {

using namespace pictures;

// The colour expected wherever the mask does not reach, so a picture drawn outside its square
// shows up as a wrong pixel.
const Pixel kGrey = rgba(100, 100, 100, 255);

// The texture pictures' background (grey) and masks (a centred opaque
// square of 80 % of the side), at 100 and 200 pixels; everything else from
// the resource folder.
struct PictureResources : ServedResources {
    PictureResources()
    {
        for (int size : {100, 200}) {
            const std::string suffix = size == 100 ? ".png" : "@2x.png";
            add("palette_customTexture_background" + suffix, solid(size, size, kGrey));
            // The mask starts out fully transparent, and the loops make the middle opaque. At 100
            // pixels that covers 10 to 89, at 200 pixels 20 to 179, so 80 and 160 pixels a side.
            qo::Reference<ilVQMemoryImg> mask = solid(size, size, 0);
            for (int y = size / 10; y < size * 9 / 10; ++y)
                for (int x = size / 10; x < size * 9 / 10; ++x)
                    reinterpret_cast<Pixel*>(mask->getData())[x + y * size] = rgba(0, 0, 0, 255);
            add("palette_customTexture_mask" + suffix, mask);
        }
    }
};

// A picture of size pixels: inside the mask's square the given pixel, the
// grey background elsewhere.
bool isRoundIcon(ilVQMemoryImg* icon, int size, Pixel inside, std::string& why)
{
    // The null check has to come first, since the rest of the condition reads the image. Four
    // channels are required because the comparison below reads whole pixels.
    if (!icon || icon->getSize().x != size || icon->getSize().y != size || icon->getSize().c != 4) {
        why = "no icon of " + std::to_string(size) + " pixels";
        return false;
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The same bounds as in the mask. If one is changed the other has to follow, or pixels
            // at the edge are compared with the wrong colour.
            const bool in = x >= size / 10 && x < size * 9 / 10 && y >= size / 10 && y < size * 9 / 10;
            if (at(*icon, x, y) != (in ? inside : kGrey)) {
                why = "wrong at " + std::to_string(x) + ", " + std::to_string(y);
                return false;
            }
        }
    return true;
}

} // namespace

// The picture of a brush, in the order the manager looks for it: its
// texture's picture, its own icon, the icon of its media type.
TEST_F(BrushLibrary, ABrushShowsItsTextureItsOwnIconOrItsMediasIcon)
{
    ASSERT_TRUE(brushes.load(prefs()));
    // The texture pictures' generator reads its resources on first use, here.
    PictureResources pictures;
    const unsigned cmdId = brushes.getBrushIdAt(0, 0);
    qo::Reference<BrushPreset> brush = brushes.getPresetById(cmdId);
    ASSERT_TRUE(brush);
    const PaintColor blue(0, 0, 1, 1);

    // A colour texture whose alpha carries the shape: opaque red.
    const IString shapeId = brushes.addTexture(solid(160, 160, rgba(255, 0, 0, 255)).get(), IString(), 2, true);
    ASSERT_FALSE(shapeId.isEmpty());
    const IString eraserIcon(L"palette_hardEraser");
    // The cases below compare against this icon, so a library without it has to stop the test
    // here.
    ASSERT_TRUE(brushes.loadIcon(eraserIcon, false, true)) << "the factory library's icon";

    struct Case {
        const char* name;
        bool useTexture;
        int textureType;
        const wchar_t* iconId;
        int mediaType;
        // Either a round icon with this inside, or the library icon named.
        Pixel inside;
        // When null, the result is checked as a round icon against inside; otherwise inside is
        // ignored and the pixels must equal those of the named icon.
        const wchar_t* libraryIcon;
    } cases[] = {
        {"shape texture in the caller's colour", true, 1, L"palette_fine", 0, rgba(0, 0, 255, 255), nullptr},
        {"texture not shown: the brush's icon", false, 1, L"palette_fine", 0, 0, L"palette_fine"},
        {"no icon of that id: the media's, in another case", false, 1, L"nowhere", 6, 0, L"palette_hardEraser"},
        {"texture of no picture: the placeholder", true, 0, L"palette_fine", 0, rgba(0, 0, 0, 255), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are changed on the preset the manager handed out and are not saved.
        // loadIcon by id sees them at once, so both work on the same object.
        brush->setUseTextureIcon(c.useTexture);
        brush->setTextureId(shapeId, BrushPreset::BrushTextureType(c.textureType));
        brush->setIconId(IString(c.iconId));
        brush->setMediaType(BrushPreset::MediaType(c.mediaType));
        // The small icon is 100 pixels and the large one 200, each built from its own pair of
        // background and mask.
        for (bool large : {false, true}) {
            const qo::Reference<ilVQMemoryImg> icon = brushes.loadIcon(cmdId, large, true, blue);
            std::string why;
            if (c.libraryIcon)
                EXPECT_TRUE(samePixels(icon.get(), brushes.loadIcon(IString(c.libraryIcon), large, true).get())) << large;
            else
                EXPECT_TRUE(isRoundIcon(icon.get(), large ? 200 : 100, c.inside, why)) << large << ": " << why;
        }
    }
    // Compares addresses, not pixels. The brush still has the settings of the last case, so both
    // calls give the placeholder, and it has to be the same image each time.
    EXPECT_EQ(brushes.loadIcon(cmdId, false, true, blue).get(), brushes.loadIcon(cmdId, false, true, blue).get())
        << "one placeholder";

    // The library holds no icon of the pen's media: the program's drawn one
    // shows, upright when asked.
    std::system(("cp '" DEVURO_RESOURCES_FOLDER "/palette_pen.png' '" DEVURO_RESOURCES_FOLDER "/palette_pen@2x.png' '" +
                 m_root + "/Resources/'").c_str());
    brush->setUseTextureIcon(false);
    // With the texture off and no icon id, the first two places to look give nothing, which leaves
    // the icon of the media type.
    brush->setIconId(IString());
    brush->setMediaType(BrushPreset::MediaType(1));
    // If the library had this icon it would be found before the program's file, and the
    // comparisons below would not test the drawn one.
    ASSERT_FALSE(brushes.loadIcon(IString(L"palette_pen"), false, true)) << "not in the library";
    for (bool large : {false, true}) {
        const qo::Reference<ilVQMemoryImg> drawn = qoQuickTimeImageIO::toIlVQMemoryImg(
            path(large ? "Resources/palette_pen@2x.png" : "Resources/palette_pen.png"));
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(samePixels(brushes.loadIcon(cmdId, large, true, blue).get(), drawn.get())) << large;
        const qo::Reference<ilVQMemoryImg> upright = brushes.loadIcon(cmdId, large, false, blue);
        // Flips the picture in place, so it has to come after the comparison with the unflipped
        // icon. The next pass of the loop reads its own picture from the file.
        drawn->VerticalFlip();
        EXPECT_TRUE(samePixels(upright.get(), drawn.get())) << large;
    }
    EXPECT_FALSE(brushes.loadIcon(99999, false, true, blue)) << "a brush of no group";

    brush->setMediaType(BrushPreset::MediaType(10));
    EXPECT_EQ(utf8(TpBrushManager::getBaseNameForMediaType(*brush)), "palette_custombrush");
}

TEST_F(BrushLibrary, ATextureOfAnIdAndTypeHeldIsReusedAndOfAnotherTypeGetsAFreshId)
{
    ASSERT_TRUE(brushes.load(prefs()));
    // Counts what the library lists, so a texture stored a second time shows even when the id
    // returned looks right.
    const auto textureCount = [this] {
        std::vector<IString> ids, names;
        brushes.getTextureIds(ids, names);
        return ids.size();
    };
    const qo::Reference<ilVQMemoryImg> image = solid(4, 4, rgba(9, 9, 9, 255));
    const IString first = brushes.addTexture(image.get(), IString(), 1, true);
    ASSERT_FALSE(first.isEmpty());
    const size_t count = textureCount();

    // The id and the type both match a texture already held, so its id comes back and nothing is
    // stored.
    EXPECT_EQ(utf8(brushes.addTexture(image.get(), first, 1, true)), utf8(first));
    EXPECT_EQ(textureCount(), count) << "nothing stored";

    // The same id with another type must not overwrite the first texture, since brushes may refer
    // to it. It is stored under a new id, and the first keeps type 1.
    const IString other = brushes.addTexture(image.get(), first, 2, true);
    EXPECT_FALSE(other.isEmpty());
    EXPECT_NE(utf8(other), utf8(first));
    EXPECT_EQ(textureCount(), count + 1);
    EXPECT_EQ(brushes.getTextureImageType(first), 1u);
    EXPECT_EQ(brushes.getTextureImageType(other), 2u);

    EXPECT_TRUE(brushes.addTexture(nullptr, IString(), 1, true).isEmpty());
}

// Icons and textures the user adds go to the user's library, keep their
// personalised names, and leave with a rename or delete; the factory's own
// icons stay internal.
TEST_F(BrushLibrary, TheUsersIconsAndTexturesAreAddedRenamedListedAndDeleted)
{
    ASSERT_TRUE(brushes.load(prefs()));
    std::vector<IString> ids, names;
    // With true the list holds internal icons alone, here those of the factory library; with false
    // the user's are listed too.
    brushes.getIconIds(ids, names, true);
    ASSERT_FALSE(ids.empty()) << "the factory library's icons";
    const IString factoryIcon = ids.front();
    EXPECT_TRUE(brushes.isInternalIcon(factoryIcon));

    // The two sizes are given as separate images, 8 and 16 pixels, so the width of the loaded icon
    // tells which of them was returned.
    const IString icon = brushes.addIcon(solid(8, 8, rgba(1, 2, 3, 255)).get(),
                                         solid(16, 16, rgba(1, 2, 3, 255)).get(), IString(L"Mine"), true);
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_TRUE(brushes.existsIcon(icon));
    EXPECT_FALSE(brushes.isInternalIcon(icon));
    EXPECT_EQ(brushes.loadIcon(icon, true, true)->getSize().x, 16);
    EXPECT_EQ(utf8(brushes.getIconPersonalizedName(icon)), "Mine");
    // A half-transparent icon comes back as it was given, premultiplied,
    // in this run and from the library file in the next.
    const IString faint = brushes.addIcon(solid(8, 8, rgba(40, 20, 10, 100)).get(), nullptr, IString(), true);
    ASSERT_FALSE(faint.isEmpty());
    EXPECT_TRUE(samePixels(brushes.loadIcon(faint, false, true).get(), solid(8, 8, rgba(40, 20, 10, 100)).get()));
    // The check before this may be answered from memory; after a restart the pixels have to come
    // from the library file.
    ASSERT_TRUE(start());
    EXPECT_TRUE(samePixels(brushes.loadIcon(faint, false, true).get(), solid(8, 8, rgba(40, 20, 10, 100)).get()))
        << "after a restart";

    // Gives the name under which an icon is listed, or "-" when it is not. The list starts with a
    // stale entry, so a getIconIds that appended instead of replacing would be noticed.
    const auto listed = [this](bool internalOnly, const IString& id) {
        std::vector<IString> ids{IString(L"stale")}, names;
        brushes.getIconIds(ids, names, internalOnly);
        EXPECT_EQ(ids.size(), names.size());
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return utf8(names[i]);
        return std::string("-");
    };
    EXPECT_EQ(listed(false, icon), "Mine");
    EXPECT_EQ(listed(true, icon), "-") << "an added icon is not internal";
    EXPECT_EQ(listed(false, IString(L"stale")), "-") << "ids emptied first";

    // Renaming changes the personal name and not the id, so brushes that refer to the icon keep
    // it.
    EXPECT_TRUE(brushes.renameIcon(icon, IString(L"Renamed")));
    EXPECT_EQ(listed(false, icon), "Renamed");
    EXPECT_FALSE(brushes.renameIcon(IString(L"nowhere"), IString(L"x")));

    const IString texture = brushes.addTexture(solid(4, 4, rgba(9, 9, 9, 255)).get(), IString(), 1, true);
    ASSERT_FALSE(texture.isEmpty());
    EXPECT_TRUE(brushes.renameTexture(texture, IString(L"Grain")));
    EXPECT_EQ(utf8(brushes.getTexturePersonalizedName(texture)), "Grain");

    // Both survive a restart, then go.
    ASSERT_TRUE(start());
    EXPECT_EQ(listed(false, icon), "Renamed");
    EXPECT_EQ(utf8(brushes.getTexturePersonalizedName(texture)), "Grain");
    EXPECT_TRUE(brushes.deleteIcon(icon));
    EXPECT_FALSE(brushes.existsIcon(icon));
    EXPECT_FALSE(brushes.deleteIcon(icon)) << "gone already";
    EXPECT_TRUE(brushes.deleteTexture(texture));
    // Type 0 means that there is no such texture; those added in these tests have type 1 or 2.
    EXPECT_EQ(brushes.getTextureImageType(texture), 0u);
    EXPECT_FALSE(brushes.deleteTexture(texture));
    EXPECT_TRUE(brushes.isInternalIcon(factoryIcon)) << "untouched";
}

// Textures no brush of the user's library uses are dropped by a vacuum; a
// brush's own stays.
TEST_F(BrushLibrary, AVacuumDropsTheUsersTexturesNoBrushUses)
{
    ASSERT_TRUE(brushes.load(prefs()));
    const IString unused = brushes.addTexture(solid(4, 4, rgba(9, 9, 9, 255)).get(), IString(), 1, true);
    const IString used = brushes.addTexture(solid(4, 4, rgba(7, 7, 7, 255)).get(), IString(), 1, true);
    uint32_t cmdId = 0;
    ASSERT_TRUE(brushes.createBrush(BrushPreset::Brush, 0, 0, cmdId)) << utf8(brushes.getErrorMessage());
    qo::Reference<BrushPreset> brush = brushes.getPresetById(cmdId);
    brush->setTextureId(used, BrushPreset::BrushTextureType(1));
    // The vacuum goes by the brushes of the user's library, so the brush has to be saved with its
    // new texture id before the texture counts as used.
    ASSERT_TRUE(brushes.save(brush.get()));

    brushes.vacuumTextures();
    // The two textures differ in nothing but their grey and the brush that uses one of them, so
    // the type falling to 0 for the first alone shows that use is what decides.
    EXPECT_EQ(brushes.getTextureImageType(unused), 0u);
    EXPECT_EQ(brushes.getTextureImageType(used), 1u);
}

TEST_F(BrushLibrary, WithoutALibraryTheStoreAnswersNothing)
{
    // SetUp has emptied the manager and this test loads nothing, so each call meets a manager
    // without a library.
    const qo::Reference<ilVQMemoryImg> image = solid(4, 4, rgba(9, 9, 9, 255));
    EXPECT_TRUE(brushes.addIcon(image.get(), image.get(), IString(L"x"), true).isEmpty());
    std::vector<IString> ids{IString(L"stale")}, names;
    brushes.getIconIds(ids, names, false);
    // The list is emptied even without a library, unlike the records of getMMData, which are then
    // left as they were.
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(brushes.renameTexture(IString(L"t"), IString(L"x")));
    EXPECT_FALSE(brushes.deleteIcon(IString(L"t")));
    EXPECT_FALSE(brushes.isInternalIcon(IString(L"palette_pen")));
    // Has no result to check; it just has to return when there is no library to clean.
    brushes.vacuumTextures();
}
