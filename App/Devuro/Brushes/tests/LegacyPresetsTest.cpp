// The brush presets of earlier versions: what the reader of their file takes,
// and their migration into a copy of the factory library at the first start,
// tried again at the next start when it failed.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "BrushLibraryFixture.h"
#include "BrushPreset.h"
#include "BrushPresetSet.h"
#include "TpBrushCmds.h"
#include "TpBrushManager.h"
#include "TpBrushPresetIO.h"
#include "TpBrushPresets.h"
#include "qoAlertMessage.h"

namespace {

// Counts the message boxes and answers each with its first button.
class CountingPresenter : public qoAlertMessage::Presenter
{
public:
    int present(const qoAlertMessage::Alert&) override
    {
        ++m_shown;
        return 0;
    }
    // Starts at 0 for each test, as the presenter is a member of the fixture; a test may set it
    // back to count from a later point.
    int m_shown = 0;
};

// The body goes in as it is and the root element is always closed, so a test gets a broken file by
// leaving an element open inside the body.
std::string legacyFile(const std::string& version, const std::string& body)
{
    return "<?xml version=\"1.0\"?><brushPresets version=\"" + version + "\">" + body + "</brushPresets>";
}

// What is passed as more comes after the standard brushParameters element, so a second element of
// that kind is read later and its values win.
std::string brush(const std::string& name, unsigned id, const std::string& media, const std::string& more = "")
{
    return "<brush name=\"" + name + "\"><mediaType value=\"" + media + "\" cmdId=\"" + std::to_string(id) +
           "\"/><brushParameters minRadius=\"2\" maxRadius=\"6\" minOpacity=\"0.5\" maxOpacity=\"1\" squish=\"1\"/>" +
           more + "</brush>";
}

class LegacyPresets : public BrushLibrary
{
protected:
    void SetUp() override
    {
        BrushLibrary::SetUp();
        TpBrushPresets::theOne().removeAll();
        // The presenter installed before is kept for TearDown. This one dies with the fixture, so
        // leaving it installed would leave a dangling pointer behind.
        m_previous = qoAlertMessage::setPresenter(&m_presenter);
    }
    void TearDown() override
    {
        qoAlertMessage::setPresenter(m_previous);
        TpBrushPresets::theOne().removeAll();
        BrushLibrary::TearDown();
    }
    std::string legacyPath() const { return prefsPath() + "/brushPresets.xml"; }
    // The file of that text read into the emptied set.
    bool read(const std::string& text)
    {
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before the reader opens it.
        std::ofstream(legacyPath()) << text;
        TpBrushPresets::theOne().removeAll();
        TpBrushPresetIO file;
        file.ourSetLocation(qoOS::Filename(prefs()));
        return file.read(TpBrushPresets::theOne());
    }
    // The group whose stored name that is, or null.
    qo::Reference<BrushPresetSet> groupNamed(const char* name) const
    {
        // The match is exact, letter case included, and the first group that fits is returned;
        // null entries are passed over.
        for (uint64_t g = 0; g < brushes.getGroupCount(); ++g)
            if (const qo::Reference<BrushPresetSet> group = brushes.getGroupAt(g))
                if (utf8(group->m_name) == name)
                    return group;
        return nullptr;
    }

    CountingPresenter m_presenter;
    qoAlertMessage::Presenter* m_previous = nullptr;
};

TEST_F(LegacyPresets, VersionsUpToOnePointFourAreRead)
{
    // 1.4 is the last version taken. "1" and "1." are refused although 1 is below 1.4: the number
    // after the point has to be there.
    const struct
    {
        const char* version;
        bool read;
    } cases[] = {{"1.4", true}, {"0.9", true}, {"1.5", false}, {"2.0", false}, {"1", false}, {"1.", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // read() empties the set beforehand, so the count below belongs to this version alone, and
        // a refused file must leave no group behind.
        EXPECT_EQ(read(legacyFile(c.version, "<group name=\"G\">" + brush("Pen", 1, "pen") + "</group>")), c.read);
        EXPECT_EQ(TpBrushPresets::theOne().getGroupCount(), c.read ? 1u : 0u);
    }
}

TEST_F(LegacyPresets, TheReaderTakesTheRecordsAsTheFileHasThem)
{
    // Of the five brushes in "G" the flood fill is dropped, so "Meta" is at index 3 and not 4.
    ASSERT_TRUE(read(legacyFile(
        "1.4", brush("Loose", 3, "pen") +
                   "<group name=\"G\">" +
                   brush("Swapped", 4, "pen", "<brushParameters minRadius=\"5\" maxRadius=\"2\"/>") +
                   brush("Soft", 5, "softEraser") +
                   brush("Restyled", 6, "softEraser", "<strokeParameters stampBlendStyle=\"normal\"/>") +
                   brush("Fill", 7, "floodFill") +
                   brush("Meta", 8, "pen",
                         "<metaParameter name=\"Wetness\" value=\"0.2\"/><metaParameter name=\"wetness\" value=\"0.7\"/>") +
                   "</group><quickGroup><cmdId value=\"4\"/><cmdId value=\"99\"/></quickGroup>")));
    const TpBrushPresets& set = TpBrushPresets::theOne();
    ASSERT_EQ(set.getGroupCount(), 2u);
    EXPECT_EQ(utf8(set.getGroup(0).getName()), "Set 01") << "the brush outside a group";
    ASSERT_EQ(set.getGroup(1).getBrushCount(), 4u) << "the flood fill is not added";
    const qoBrushPreset& swapped = set.getGroup(1).getBrush(0)->getPreset();
    // The second element's 5 and 2 replace the 2 and 6 written by brush(), and are then put in
    // order as 2 and 5.
    EXPECT_FLOAT_EQ(swapped.minRadius, 2);
    EXPECT_FLOAT_EQ(swapped.maxRadius, 5);
    const qoBrushPreset& soft = set.getGroup(1).getBrush(1)->getPreset();
    EXPECT_EQ(soft.mediaType, qoBrushPreset::kSoftEraser);
    // The file gives this brush no stroke element, so the eraser style follows from its media type
    // alone.
    EXPECT_EQ(soft.stampBlendStyle, StrokeParameters::eStampBlendEraser);
    EXPECT_EQ(set.getGroup(1).getBrush(2)->getPreset().stampBlendStyle, StrokeParameters::eStampBlendNormal)
        << "a later stroke element sets the style again";
    const qoBrushPreset& meta = set.getGroup(1).getBrush(3)->getPreset();
    // "Wetness" and "wetness" are one parameter, and the later value, 0.7, replaces 0.2.
    ASSERT_EQ(meta.metaParams.size(), 1u);
    EXPECT_FLOAT_EQ(meta.metaParams.begin()->second.value, 0.7f);
    ASSERT_EQ(set.getQuickBrushes().getBrushCount(), 1u) << "an id no brush has is not a quick brush";
    EXPECT_EQ(set.getQuickBrushes().getBrush(0), 4u);
}

TEST_F(LegacyPresets, TheFirstStartBringsTheBrushesOverAndAFailedOneIsTriedAgain)
{
    // The migration runs from within start(), so it has to be registered before the first call.
    TpBrushManager::setLegacyMigration(&TpBrushPresets::migrateLegacyFile);
    // The group is never closed, which makes the whole file malformed.
    std::ofstream(legacyPath()) << legacyFile("1.4", "<group name=\"Basic\">" + brush("Nib", 150, "pen"));
    // A failed migration does not stop the library from starting; it costs one message, and no
    // group comes over.
    ASSERT_TRUE(start()) << "a cut file";
    EXPECT_EQ(m_presenter.m_shown, 1) << "the user is told";
    EXPECT_FALSE(groupNamed("Mine"));

    std::ofstream(legacyPath()) << legacyFile(
        "1.4", "<group name=\"Basic\">" + brush("Nib", 150, "pen") + brush("Quill", 10005, "pen") +
                   "</group><group name=\"Mine\">" + brush("QUILL", 10006, "pen") + brush("quill", 10007, "pen") +
                   "</group><quickGroup><cmdId value=\"10005\"/></quickGroup>");
    ASSERT_TRUE(start());
    EXPECT_EQ(m_presenter.m_shown, 1) << "the next start succeeds";
    // The delta library beside the legacy file keeps the factory group's id
    // and numbers names that differ in case alone.
    const std::string delta = "sqlite3 '" + prefsPath() + "/brushPresets.sqlite3' ";
    EXPECT_EQ(shell(delta + "\"SELECT name FROM BrushSet WHERE uuid = '349D3148430CEF2EF328DC891787B36F'\""),
              "Basic\n");
    const std::string mineId = shell(delta + "\"SELECT uuid FROM BrushSet WHERE name = 'Mine'\"");
    // Counts 32 characters of id and the line break that sqlite3 prints after it.
    EXPECT_EQ(mineId.size(), 33u) << "a new compact id: " << mineId;
    // "Quill", "QUILL" and "quill" clash, so the first keeps its name and the others become
    // "QUILL1" and "quill2". The index is the position within a group: "Nib" and "QUILL1" are both
    // first in theirs, and capitals sort before small letters.
    EXPECT_EQ(shell(delta + "\"SELECT brushUUID FROM Brush_BrushSet_Map ORDER BY setIndex, brushUUID\""),
              "Nib\nQUILL1\nQuill\nquill2\n");

    // In the library: the groups with their brushes, the command of the
    // custom brush re-pointed at it.
    const qo::Reference<BrushPresetSet> basic = groupNamed("Basic"), mine = groupNamed("Mine");
    ASSERT_TRUE(basic && mine);
    ASSERT_EQ(basic->getBrushCount(), 2u);
    EXPECT_EQ(mine->getBrushCount(), 2u);
    const qo::Reference<BrushPreset> nib = basic->getBrushAt(0); // legacy "Nib"
    // The file calls this brush a pen; its style and sub media type come from its id, 150.
    EXPECT_EQ(nib->getStampBlendStyle(), StrokeParameters::eStampBlendSmudge) << "legacy brush 150";
    EXPECT_EQ(nib->getSubMediaType(), 20);
    const qo::Reference<BrushPreset> quill = brushes.getPresetById(10005);
    ASSERT_TRUE(quill) << "command 10005 names a brush";
    EXPECT_EQ(utf8(quill->getId()), utf8(basic->getBrushAt(1)->getId()));

    // Set back so that the check below counts only this third start.
    m_presenter.m_shown = 0;
    ASSERT_TRUE(start());
    EXPECT_EQ(groupNamed("Mine")->getBrushCount(), 2u) << "once only";
    EXPECT_EQ(m_presenter.m_shown, 0);
}

TEST_F(LegacyPresets, TheDeltaLibraryTakesTheSetAsTheLibraryStoresIt)
{
    // A group of a factory group's name in other letters with a
    // do-it-yourself brush, a quick brush that names none, and a stale delta
    // that cannot be deleted.
    TpBrushManager::setLegacyMigration(&TpBrushPresets::migrateLegacyFile);
    // Asked from the class rather than spelled out, so the file holds the very name that goes with
    // kCustom.
    const std::string custom = utf8(qoBrushPreset::sGetMediaTypeName(qoBrushPreset::kCustom));
    std::ofstream(legacyPath()) << legacyFile("1.4", "<group name=\"basic\">" + brush("Diy", 10009, custom) +
                                                         "</group><quickGroup><cmdId value=\"10009\"/>"
                                                         "<cmdId value=\"42\"/></quickGroup>");
    // A folder with something in it stands where the delta library would go. It cannot be removed
    // like a file, so the library has to move on to "brushPresets_1.sqlite3".
    std::system(("mkdir -p '" + prefsPath() + "/brushPresets.sqlite3/keep'").c_str());
    ASSERT_TRUE(start());
    EXPECT_EQ(m_presenter.m_shown, 0) << "it went";
    const std::string delta = "sqlite3 '" + prefsPath() + "/brushPresets_1.sqlite3' ";
    EXPECT_TRUE(exists(prefsPath() + "/brushPresets_1.sqlite3")) << "the next free name";
    const std::string uuid = shell(delta + "\"SELECT uuid FROM BrushSet WHERE name = 'basic'\"");
    EXPECT_EQ(uuid.size(), 33u);
    // "basic" is not the factory's "Basic", so the group gets an id of its own, unlike in the test
    // above, where the spelling agrees.
    EXPECT_NE(uuid, "349D3148430CEF2EF328DC891787B36F\n") << "names match in their letters' case";
    EXPECT_EQ(shell(delta + "\"SELECT mediaType, customizable FROM Brush WHERE id = 'Diy'\""), "2147483647|1\n");
    // The quick group lists 10009 and 42, but no brush has the id 42, so only "Diy" is stored.
    EXPECT_EQ(shell(delta + "\"SELECT brushUUID FROM BrushFavorites ORDER BY paletteIndex\""), "Diy\n")
        << "the quick brushes are the palette";
}

} // namespace
