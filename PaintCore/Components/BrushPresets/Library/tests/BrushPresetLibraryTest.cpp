/*
 * Tests the library as its callers use it, first as one stand-alone file and then as a factory
 * file paired with a user file. The StandAlone tests change brushes, sets, icons, textures and
 * favourites and compare the objects in memory with the rows in the file. The Pair tests check
 * that lookups prefer the user's copy, that changes go to the user file and that the factory file
 * keeps its exact bytes. In a pair the main object holds the factory tables, and getDeltaDb()
 * gives the library of the user file.
 */
#include <functional>
#include <sqlite3.h>

#include "BrushPresetTestAccess.h"
#include "LibraryTestSupport.h"
#include "PresetUtils.h"
#include "ilVQMemoryImg.h"
#include "qoUuid.h"

namespace {

constexpr unsigned long kEnd = BrushPresetDb::kAtEnd;

qoString::IString compactUuid()
{
    qoOS::Uuid uuid;
    uuid.generate();
    return qoString::IString(uuid.asCompactString(), qoString::UTF8);
}

// Every other id looks like a number.
qoString::IString numbersFirst()
{
    // In each group of four calls, the first and third give 32 digits, the second gives 1E and 30
    // digits, which reads as a number with an exponent, and the fourth gives a generated uuid. The
    // counter is static, so it runs on from one test to the next.
    static int calls = 0;
    qoString::IString id;
    if (++calls % 2)
        id.format(L"%032d", calls);
    else
        id.format(L"1E%030d", calls);
    return calls % 4 == 0 ? compactUuid() : id;
}

// "Custom_" and then digits of the given kind; any length for 0.
bool isCustomId(const std::string& id, size_t digits, bool hexOnly)
{
    const std::string prefix = "Custom_";
    // The prefix alone is not an id; at least one character must follow it.
    if (id.compare(0, prefix.size(), prefix) != 0 || id.size() == prefix.size())
        return false;
    const std::string rest = id.substr(prefix.size());
    if (digits && rest.size() != digits)
        return false;
    // Only upper-case hexadecimal digits pass. With hexOnly false, whatever follows the prefix is
    // accepted.
    return !hexOnly || rest.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// Joins the brush ids with single spaces in the order of the set, as in "ink marker Custom_A", so
// one comparison checks both membership and order. An empty set gives an empty string.
std::string setItems(const qo::Reference<BrushPresetSet>& set)
{
    std::string text;
    for (const qo::Reference<BrushPresetSet::BrushItemInfo>& item : set->getItems())
        text += (text.empty() ? "" : " ") + toStd(item->m_brushId);
    return text;
}

// One channel, two by two pixels. The tests using it look at ids, flags and names, not at pixels,
// so none are filled in.
qo::Reference<ilVQMemoryImg> greyImage()
{
    return new ilVQMemoryImg(ilSize(2, 2, 1, 1), ilUChar, ilInterleaved);
}

// Each test starts with m_db open on library.sqlite3 as a single library, where built-in and
// user-made brushes are written to the same file.
class StandAlone : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        openStandAlone(m_db);
    }

    // Rows of the tables a new brush can touch.
    std::string counts() const
    {
        // The answer is one line of six numbers separated by bars: brushes, their factory copies,
        // custom brushes, their defaults, set memberships and the factory memberships.
        return ask("SELECT (SELECT count(*) FROM Brush), (SELECT count(*) FROM BrushFactoryDefaults), "
                   "(SELECT count(*) FROM CustomBrush), (SELECT count(*) FROM CustomBrushDefaults), "
                   "(SELECT count(*) FROM Brush_BrushSet_Map), (SELECT count(*) FROM Brush_BrushSet_MapFactoryDefaults)");
    }

    BrushPresetDb m_db;
};

TEST_F(StandAlone, LookupsTakeTheTablesInTurn)
{
    // Each case carries its own lookup, so searches through different functions share one check.
    // The table tells where the brush must come from.
    struct Case {
        const char* name;
        std::function<qo::Reference<BrushPreset>()> find;
        BrushPresetTable* table; // null: nothing found
    };
    BrushPresetDb& db = m_db;
    const Case cases[] = {
        {"built-in", [&] { return db.findBrush(L"ink"); }, &db.getBrushTable()},
        {"user-made", [&] { return db.findBrush(L"Custom_A"); }, &db.getCustomBrushTable()},
        {"ids without case", [&] { return db.findBrush(L"INK"); }, nullptr},
        {"custom only", [&] { return db._findBrush(L"ink", 1); }, nullptr},
        {"built-in only", [&] { return db._findBrush(L"Custom_A", 2); }, nullptr},
        {"factory default", [&] { return db.findDefaultBrush(L"ink"); }, &db.getBrushFactoryDefaultsTable()},
        {"custom default", [&] { return db.findDefaultBrush(L"Custom_A"); }, &db.getCustomBrushDefaultsTable()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<BrushPreset> found = c.find();
        if (!c.table) {
            EXPECT_TRUE(found.isNull());
            continue;
        }
        ASSERT_FALSE(found.isNull());
        // A brush and its defaults share an id, so only the address of the table shows which of
        // the two was returned.
        EXPECT_EQ(found->getBrushTable(), c.table);
    }
    // Four is the number of built-in brushes; the user-made Custom_A is not counted.
    EXPECT_EQ(db.getBrushCount(), 4u);
    EXPECT_EQ(db.getBrushSetCount(), 3u);
    EXPECT_EQ(db.findBrushSetByName(L"Inking"), db.getBrushSetAt(1));
}

TEST_F(StandAlone, NewBrushesWriteEveryTableOfTheirKind)
{
    EXPECT_EQ(counts(), "4|4|1|1|6|5");

    qo::Reference<BrushPreset> builtIn(new BrushPreset(nullptr));
    builtIn->setName(L"Newbie");
    // Position 1 puts the brush between pencil and chalk, in the set itself and in its factory
    // copy.
    ASSERT_EQ(m_db.addBrush(builtIn, L"set-sketch", false, 1, nullptr, false), builtIn);
    EXPECT_EQ(toStd(builtIn->getId()), "Newbie") << "a built-in brush without id is stored under its name";
    EXPECT_EQ(counts(), "5|5|1|1|7|6") << "the brush, its factory copy and both memberships";
    EXPECT_EQ(setItems(m_db.getBrushSetTable(false).findBrushSet(L"set-sketch")), "pencil Newbie chalk marker");
    EXPECT_EQ(setItems(m_db.getBrushSetTable(true).findBrushSet(L"set-sketch")), "pencil Newbie chalk marker");
    EXPECT_EQ(m_db.getBrushTable().findBrush(L"Newbie"), builtIn);

    // A known id only joins the set.
    qo::Reference<BrushPreset> again(new BrushPreset(nullptr));
    again->setId(L"ink");
    // The call returns the brush already held, not the object passed in. Only the last two counts
    // grow, from 7 and 6 to 8 and 7.
    EXPECT_EQ(m_db.addBrush(again, L"set-empty", false, kEnd, nullptr, false), m_db.findBrush(L"ink"));
    EXPECT_EQ(counts(), "5|5|1|1|8|7");
    EXPECT_TRUE(m_db.addBrush(again, L"no-such-set", false, kEnd, nullptr, false).isNull());

    // From here on ids come from compactUuid(), so the new brush can be checked for "Custom_" and
    // 32 hexadecimal digits.
    ScopedUuidCreator uuids(&compactUuid);
    const qo::Reference<BrushPreset> pencil =
        m_db.createBrush(BrushPreset::Brush, L"set-empty", L"Fresh", kEnd, L"GreyIcon");
    ASSERT_FALSE(pencil.isNull());
    EXPECT_TRUE(isCustomId(toStd(pencil->getId()), 32, true)) << toStd(pencil->getId());
    EXPECT_EQ(pencil->getMediaType(), BrushPreset::kUnsetMediaType);
    EXPECT_EQ(toStd(pencil->getIconId()), "GreyIcon");
    // A user-made brush adds one row to CustomBrush, one to its defaults and one to each
    // membership table; the built-in tables stay at 5.
    EXPECT_EQ(counts(), "5|5|2|2|9|8");
    EXPECT_EQ(ask("SELECT personalizedName, mediaType FROM CustomBrushDefaults WHERE id = '" + toStd(pencil->getId()) +
                  "'"),
              "Fresh|2147483647");

    const qo::Reference<BrushPreset> smear = m_db.createBrush(BrushPreset::Smear, L"set-empty", L"", kEnd, L"");
    ASSERT_FALSE(smear.isNull());
    // A smear brush keeps its media type, whereas the plain brush above is stored with the unset
    // value, 2147483647.
    EXPECT_EQ(smear->getMediaType(), BrushPreset::Smear);
    EXPECT_TRUE(smear->isCustomizable());
    EXPECT_TRUE(m_db.createBrush(BrushPreset::Pen, L"set-empty", L"", kEnd, L"").isNull()) << "no default brush";
    EXPECT_TRUE(m_db.createBrush(BrushPreset::Brush, L"no-such-set", L"", kEnd, L"").isNull());
}

TEST_F(StandAlone, DuplicatesNeedDefaults)
{
    // The orphan has a row in Brush but none in BrushFactoryDefaults. It is added behind the back
    // of m_db, so a second library is opened to see it.
    runSql("library.sqlite3", "INSERT INTO Brush (id, mediaType) VALUES ('orphan', 2)");
    BrushPresetDb db;
    reopen(db);
    EXPECT_TRUE(db.duplicateBrush(L"orphan", L"set-ink", L"", kEnd, true, L"").isNull());
    EXPECT_TRUE(db.duplicateBrush(L"nobody", L"set-ink", L"", kEnd, true, L"").isNull());

    // Position 0 puts the copy in front of the brush it was made from. The icon id given does not
    // exist, so the copy keeps the icon of its source.
    const qo::Reference<BrushPreset> copy = db.duplicateBrush(L"ink", L"set-ink", L"Copy", 0, true, L"NoIcon");
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(copy->isCustom());
    EXPECT_TRUE(copy->isCustomizable());
    EXPECT_EQ(toStd(copy->getIconId()), "FactoryIcon") << "an unknown icon is not taken";
    EXPECT_EQ(copy->getMediaType(), BrushPreset::kUnsetMediaType);
    EXPECT_EQ(setItems(db.getBrushSetTable(false).findBrushSet(L"set-ink")),
              toStd(copy->getId()) + " ink marker Custom_A");
    EXPECT_EQ(ask("SELECT personalizedName, length(stamp1) > 0 FROM CustomBrushDefaults WHERE id = '" +
                  toStd(copy->getId()) + "'"),
              "Copy|1")
        << "the defaults keep the stamps";
}

TEST_F(StandAlone, DeletingABuiltInBrushKeepsItsFactoryCopy)
{
    // The marker belongs to two sets, and both lists in memory must lose it along with the rows of
    // the map.
    ASSERT_TRUE(m_db.deleteBrush(L"marker"));
    EXPECT_EQ(rowCount("Brush WHERE id = 'marker'"), "0");
    EXPECT_EQ(rowCount("BrushFactoryDefaults WHERE id = 'marker'"), "1");
    EXPECT_EQ(rowCount("Brush_BrushSet_Map WHERE brushUUID = 'marker'"), "0");
    EXPECT_EQ(setItems(m_db.getBrushSetTable(false).findBrushSet(L"set-sketch")), "pencil chalk");
    EXPECT_EQ(setItems(m_db.getBrushSetTable(false).findBrushSet(L"set-ink")), "ink Custom_A");
    EXPECT_FALSE(m_db.findDefaultBrush(L"marker").isNull());

    ASSERT_TRUE(m_db.deleteBrush(L"Custom_A"));
    // Custom_A is the only user-made brush, so both tables end up empty. A custom brush leaves no
    // defaults behind, unlike a built-in one.
    EXPECT_EQ(rowCount("CustomBrush"), "0");
    EXPECT_EQ(rowCount("CustomBrushDefaults"), "0");
    EXPECT_FALSE(m_db.deleteBrush(L"nobody"));
}

TEST_F(StandAlone, ResetsHonourTheirType)
{
    struct Case {
        const char* name;
        BrushPreset::BrushResetType type;
        bool keepName;
        const char* row;  // maximumRadius, personalizedName, thumbnail of the pencil
        bool ownStamp;    // the ink keeps its own stamp
    };
    // The pencil starts with radius 9.0, the name "My pencil" and FactoryIcon; its defaults are
    // 3.0, no name and GreyIcon. Resetting the parameters, for example, changes only the radius
    // and gives "3.0|My pencil|FactoryIcon". The last column tells whether the ink still has its
    // own stamp, which goes whenever the parameters are reset.
    const Case cases[] = {
        {"icon only", BrushPreset::kResetIcon, false, "9.0|My pencil|GreyIcon", true},
        {"name only", BrushPreset::kResetPersonalizedName, false, "9.0||FactoryIcon", true},
        {"parameters", BrushPreset::kResetParameters, false, "3.0|My pencil|FactoryIcon", false},
        {"all with the name kept", BrushPreset::kResetAll, true, "3.0|My pencil|GreyIcon", false},
        {"all", BrushPreset::kResetAll, false, "3.0||GreyIcon", false},
    };
    // Read before the first case, so that later stamps can be compared with the one the ink
    // started with.
    const std::string ownStamp = ask("SELECT hex(stamp1) FROM Brush WHERE id = 'ink'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrushPresetDb db;
        // Each case expects the starting values again, so the library is set up anew and no reset
        // builds on an earlier one.
        openStandAlone(db);
        ASSERT_TRUE(db.resetBrush(L"pencil", c.keepName, c.type));
        // The pencil is reset through the library and the ink through the brush itself, so both
        // ways in are covered.
        ASSERT_TRUE(db.findBrush(L"ink")->reset(c.keepName, c.type));
        EXPECT_EQ(ask("SELECT maximumRadius, personalizedName, thumbnail FROM Brush WHERE id = 'pencil'"), c.row);
        EXPECT_EQ(ask("SELECT hex(stamp1) FROM Brush WHERE id = 'ink'") == ownStamp, c.ownStamp);
        // A library opened afresh knows only what the file holds; equal descriptions mean the
        // reset left nothing in memory unsaved.
        BrushPresetDb fresh;
        reopen(fresh);
        EXPECT_EQ(describe(db), describe(fresh)) << "memory holds what the file holds";
    }
    EXPECT_FALSE(m_db.resetBrush(L"nobody", false, BrushPreset::kResetAll));
}

TEST_F(StandAlone, MovesAndReorders)
{
    // The dump taken here must be unchanged after two moves that lead nowhere.
    const std::string rows = ask(".dump Brush_BrushSet_Map");
    // Positions are counted with the brush still in place: the pencil stands at 0, so a move to 1
    // puts it where it already is.
    EXPECT_TRUE(m_db.moveBrush(L"pencil", 0, 1)) << "just after itself";
    EXPECT_TRUE(m_db.moveBrush(L"marker", 0, kEnd)) << "the last one to the end";
    EXPECT_EQ(ask(".dump Brush_BrushSet_Map"), rows);

    ASSERT_TRUE(m_db.moveBrush(L"marker", 0, 0));
    EXPECT_EQ(setItems(m_db.getBrushSetAt(0)), "marker pencil chalk");
    // Sorting by setIndex checks the stored order without depending on the exact index values.
    EXPECT_EQ(ask("SELECT group_concat(brushUUID) FROM (SELECT * FROM Brush_BrushSet_Map WHERE setUUID = 'set-sketch' "
                  "ORDER BY setIndex)"),
              "marker,pencil,chalk");
    // Set 2 was empty, so chalk becomes its only brush and leaves the first set.
    ASSERT_TRUE(m_db.moveBrush(L"chalk", 2, kEnd));
    EXPECT_EQ(setItems(m_db.getBrushSetAt(0)), "marker pencil");
    EXPECT_EQ(setItems(m_db.getBrushSetAt(2)), "chalk");
    EXPECT_FALSE(m_db.moveBrush(L"chalk", 3, 0)) << "no such set";
    EXPECT_FALSE(m_db.moveBrush(L"nobody", 0, 0));

    EXPECT_EQ(toStd(m_db.getQuickBrushSetName()), "Sketching") << "nothing stored: the first set";
    // Until now the quick set was simply the first one. Moving that set to the end would silently
    // make another one the quick set, so its name is stored during the reorder.
    ASSERT_TRUE(m_db.reorderBrushSet(0, kEnd));
    EXPECT_EQ(toStd(m_db.getBrushSetAt(2)->m_name), "Sketching");
    EXPECT_EQ(ask("SELECT Value FROM Configurations WHERE Name = 'QuickBrushSet'"), "Sketching")
        << "the quick set keeps its identity";
    EXPECT_EQ(m_db.getQuickBrushSet(), m_db.getBrushSetAt(2));
    // "My inks" is the personal name of set-ink, so the lookup must accept that name as well as
    // the set's own. A quick set remembered from the line above would give the wrong answer.
    ASSERT_TRUE(m_db.setQuickBrushSetName(L"My inks"));
    EXPECT_EQ(m_db.getQuickBrushSet(), m_db.getBrushSetTable(false).findBrushSet(L"set-ink"))
        << "found by its personal name, the cache dropped";
}

TEST_F(StandAlone, SetsAreCreatedInBothTablesAndDeletedWithTheirOwnBrushes)
{
    // Most ids from numbersFirst() look like numbers, so the new set gets a usable id only if such
    // ids are refused and drawn again.
    ScopedUuidCreator uuids(&numbersFirst);
    // The empty name is replaced by a generated "Custom_" name, position 1 puts the set second,
    // and the tier -1 stands for the current one, here 20.
    const qo::Reference<BrushPresetSet> set = m_db.createBrushSet(L"", L"Mine", L"", 1, -1);
    ASSERT_FALSE(set.isNull());
    EXPECT_FALSE(PresetUtils::isNumericText(set->m_uuid)) << toStd(set->m_uuid);
    EXPECT_TRUE(isCustomId(toStd(set->m_name), 0, false)) << toStd(set->m_name);
    EXPECT_EQ(set->m_tier, 20) << "the current tier";
    EXPECT_EQ(ask("SELECT count(*) FROM BrushSet WHERE uuid = '" + toStd(set->m_uuid) + "'"), "1");
    EXPECT_EQ(ask("SELECT [index] FROM BrushSetFactoryDefaults WHERE uuid = '" + toStd(set->m_uuid) + "'"), "2.0");
    // Ordered by id, the new row comes last. It has taken index 2.0, and the two sets behind it
    // now have 3.0 and 4.0.
    EXPECT_EQ(ask("SELECT group_concat([index]) FROM (SELECT * FROM BrushSet ORDER BY id)"), "1.0,3.0,4.0,2.0");
    EXPECT_EQ(m_db.getBrushSetAt(1), set);
    // The two tables must not share one object, or the rename that follows would change the
    // factory defaults in memory too.
    EXPECT_NE(m_db.getBrushSetTable(true).getBrushSetAt(1), set) << "an equal set of its own";

    set->m_personalizedName = L"Renamed";
    ASSERT_TRUE(set->save());
    EXPECT_EQ(ask("SELECT personalizedName FROM BrushSet WHERE uuid = '" + toStd(set->m_uuid) + "'"), "Renamed");

    // The marker is in the inking set too: it stays, and only leaves this set.
    ASSERT_TRUE(m_db.deleteBrushSet(0, true));
    // Pencil and chalk were in no other set, so they are deleted with it.
    EXPECT_EQ(ask("SELECT group_concat(id) FROM Brush"), "ink,marker");
    EXPECT_EQ(rowCount("Brush_BrushSet_Map WHERE setUUID = 'set-sketch'"), "0");
    EXPECT_EQ(setItems(m_db.getBrushSetTable(false).findBrushSet(L"set-ink")), "ink marker Custom_A");
    EXPECT_TRUE(m_db.getBrushSetTable(false).findBrushSet(L"set-sketch").isNull());
    // Four are the three sets of the fixture and the one created above.
    EXPECT_EQ(rowCount("BrushSetFactoryDefaults"), "4") << "factory sets stay for a reset";

    // The new set has moved up to position 0. It goes this time, leaving the inking set and the
    // empty one.
    ASSERT_TRUE(m_db.deleteBrushSet(0, false));
    EXPECT_EQ(rowCount("BrushSet"), "2");
    EXPECT_FALSE(m_db.deleteBrushSet(5, false));
}

TEST_F(StandAlone, IconsTexturesAndFavourites)
{
    qoString::IString id;
    // The id is passed in empty and comes back filled. No high-resolution image is given, so its
    // column stays null.
    ASSERT_TRUE(m_db.addIcon(greyImage(), nullptr, id, L"Drawn", false, true));
    EXPECT_FALSE(id.isEmpty()) << "a new id for the caller";
    EXPECT_EQ(ask("SELECT flags, personalizedName, typeof(imgHD) FROM Icons WHERE id = '" + toStd(id) + "'"),
              "1|Drawn|null");
    EXPECT_FALSE(m_db.isInternalIcon(id));
    EXPECT_TRUE(m_db.isInternalIcon(L"GreyIcon"));

    qoString::IString textureId;
    // The type given is 18, or 16 + 2; only the low four bits are kept, so the row holds 2.
    ASSERT_TRUE(m_db.addTexture(greyImage(), textureId, 18, L"Rough", false));
    EXPECT_EQ(ask("SELECT flags FROM Textures WHERE id = '" + toStd(textureId) + "'"), "2");
    // The texture table ignores case, so this id counts as taken by FactoryTexture. Callers must
    // use the id as it is after the call, not the one they passed.
    qoString::IString taken = L"factorytexture";
    ASSERT_TRUE(m_db.addTexture(greyImage(), taken, 1, L"", false));
    EXPECT_NE(toStd(taken), "factorytexture") << "a held id gives the texture a new one, which the caller learns";
    EXPECT_EQ(m_db.getTextureImageType(taken), 1u);

    unsigned type = 99;
    ASSERT_NE(m_db.getTexture(L"FactoryTexture", &type, false), nullptr);
    EXPECT_EQ(type, 2u) << "flags 18: the low four bits";
    EXPECT_EQ(m_db.getTextureImageType(L"FactoryTexture"), 2u);
    EXPECT_EQ(toStd(m_db.getTexturePersonalizedName(L"FACTORYTEXTURE")), "Paper");

    const std::string textures = ask(".dump Textures");
    m_db.vacuumTextures();
    EXPECT_EQ(ask(".dump Textures"), textures) << "no user database, nothing to vacuum";

    // With true, only the current favourites are written and the factory defaults still hold
    // pencil. With false, as in the next call, the defaults are replaced as well. The query joins
    // each id to its palette index, which starts at 1.
    ASSERT_TRUE(m_db.setBrushPalette({L"chalk", L"marker"}, true, 20));
    EXPECT_EQ(ask("SELECT group_concat(brushUUID || paletteIndex) FROM BrushFavorites"), "chalk1,marker2");
    EXPECT_EQ(ask("SELECT group_concat(brushUUID) FROM BrushFavoritesFactoryDefaults"), "pencil");
    ASSERT_TRUE(m_db.setBrushPalette({L"ink"}, false, 20));
    EXPECT_EQ(ask("SELECT group_concat(brushUUID) FROM BrushFavoritesFactoryDefaults"), "ink");
    EXPECT_FALSE(m_db.createDeltaBrushPalette()) << "no user database";

    // A brush's defaults give it the images its own row lacks.
    const qo::Reference<BrushPreset> pencil = m_db.findBrush(L"pencil");
    EXPECT_EQ(pencil->_getIcon(false, false, false), m_db.getIcon(L"GreyIcon", false, false));
    EXPECT_EQ(m_db.getDefaultBrushIcon(pencil.get(), false, false), m_db.getIcon(L"GreyIcon", false, false));
    unsigned defaultType = 0;
    EXPECT_EQ(m_db.getDefaultBrushTexture(m_db.findBrush(L"ink").get(), defaultType, false),
              m_db.getTexture(L"FactoryTexture", nullptr, false));
    EXPECT_EQ(defaultType, 2u);
}

// Each test starts with m_db open on factory.sqlite3, with the user file of the folder "user"
// reached through getDeltaDb().
class Pair : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        openPair(m_db);
    }

    BrushPresetDb m_db;
};

TEST_F(Pair, TheUserCopyComesFirst)
{
    const qo::Reference<BrushPreset> ink = m_db.findBrush(L"ink");
    ASSERT_FALSE(ink.isNull());
    // Both files hold a brush with the id "ink"; the address of its table shows that the user's
    // one was returned.
    EXPECT_EQ(ink->getBrushTable(), &m_db.getDeltaDb()->getBrushTable());
    EXPECT_EQ(toStd(ink->getPersonalizedName()), "Wide ink");
    EXPECT_EQ(m_db.findDefaultBrush(L"Custom_U")->getBrushTable(), &m_db.getDeltaDb()->getCustomBrushDefaultsTable());
    EXPECT_EQ(m_db.getBrushCount(), 4u) << "the factory's brush table only";
}

TEST_F(Pair, TheFirstSaveOfABuiltInBrushStoresAUserCopy)
{
    // The whole factory file is kept as bytes and compared at the end, so a write to any part of
    // it would show.
    const std::string factory = readBytes("factory.sqlite3");
    const qo::Reference<BrushPreset> marker = m_db.findBrush(L"marker");
    ASSERT_EQ(marker->getBrushTable(), &m_db.getBrushTable());
    marker->setPersonalizedName(L"Edited");
    marker->setRadius({1, 33});
    // The brush belongs to the factory table, so saving it creates a second object in the user
    // table and gives this one its factory values back. Code holding the old reference has to look
    // the brush up again to see the edit.
    ASSERT_TRUE(marker->save());

    EXPECT_EQ(shell(userFile(), "SELECT personalizedName, maximumRadius FROM Brush WHERE id = 'marker'"), "Edited|33.0");
    EXPECT_TRUE(marker->getPersonalizedName().isEmpty()) << "the factory brush shows its factory values again";
    EXPECT_FLOAT_EQ(marker->getRadius().maximum, 16);
    const qo::Reference<BrushPreset> copy = m_db.findBrush(L"marker");
    EXPECT_EQ(copy->getBrushTable(), &m_db.getDeltaDb()->getBrushTable());
    EXPECT_EQ(toStd(copy->getPersonalizedName()), "Edited");
    EXPECT_EQ(shell(userFile(), "SELECT count(*) FROM sqlite_master WHERE name = 'BrushFactoryDefaults'"), "0")
        << "no factory copy in the user file";

    copy->setPersonalizedName(L"Again");
    // The brush now belongs to the user file, so this save changes the row that is already there.
    ASSERT_TRUE(copy->save());
    EXPECT_EQ(shell(userFile(), "SELECT personalizedName FROM Brush WHERE id = 'marker'"), "Again");
    EXPECT_EQ(readBytes("factory.sqlite3"), factory) << "the factory file is never written";
}

TEST_F(Pair, AFailedFirstSaveLosesNoChange)
{
    // The trigger fires only for a row that exists, and the user file has no marker yet. The
    // failure therefore comes after the new row was inserted, and the count of 0 at the end shows
    // that the insert was undone.
    runSql("user/UserBrushes_v100.sqlite3", "CREATE TRIGGER refuse BEFORE UPDATE OF stamp1 ON Brush "
                                            "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
    const qo::Reference<BrushPreset> marker = m_db.findBrush(L"marker");
    marker->setPersonalizedName(L"Edited");
    EXPECT_FALSE(marker->save());
    EXPECT_EQ(toStd(marker->getPersonalizedName()), "Edited") << "the change is still there to save again";
    // The lookup still returns the factory object, so no half-made user copy has been left in
    // memory.
    EXPECT_EQ(m_db.findBrush(L"marker"), marker);
    EXPECT_EQ(shell(userFile(), "SELECT count(*) FROM Brush WHERE id = 'marker'"), "0");
}

TEST_F(Pair, AUserFileThatCannotBeReadFailsTheLoad)
{
    // The new table has the right name but other columns. The file still opens; the fault shows
    // only when the brushes are loaded, and the error names the table.
    runSql("user/UserBrushes_v100.sqlite3", "DROP TABLE CustomBrush; CREATE TABLE CustomBrush (id, colour, size);");
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("factory.sqlite3"), wide("user")));
    EXPECT_FALSE(db.loadBrushes()) << "the user's brushes would be missing";
    EXPECT_NE(toStd(BrushPresetDb::getError()).find("\"CustomBrush\""), std::string::npos);
}

TEST_F(Pair, ACalleeLeavesTheCallersTransactionToTheCaller)
{
    runSql("user/UserBrushes_v100.sqlite3", "CREATE TRIGGER refuse BEFORE UPDATE OF stamp1 ON Brush "
                                            "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
    BrushPresetDb& user = *m_db.getDeltaDb();
    // Begun on the main library, the transaction is open on the connection of the user file, as
    // the autocommit check below shows.
    ASSERT_EQ(m_db.beginTransaction(), 0);
    qo::Reference<BrushPreset> brush(new BrushPreset(nullptr));
    brush->setId(L"joined");
    EXPECT_FALSE(user._addBrushToTables(brush, L"", false, kEnd, true, nullptr, 0, -1));
    // SQLite answers 0 while a transaction is open. Had the failing call rolled everything back
    // itself, the answer would be 1 and the caller's own abort would have nothing to end.
    EXPECT_EQ(sqlite3_get_autocommit(user.getSqliteDb()), 0) << "the caller's transaction is still open";
    EXPECT_EQ(m_db.abortTransaction(), 0) << "and the caller rolls it back";
    EXPECT_EQ(shell(userFile(), "SELECT count(*) FROM Brush WHERE id = 'joined'"), "0");
    // The failed brush must be missing from memory too, not only from the file.
    EXPECT_TRUE(user.findBrush(L"joined").isNull());
}

TEST_F(Pair, ResetsOfUserBrushes)
{
    const std::string factory = readBytes("factory.sqlite3");
    BrushPresetDb& user = *m_db.getDeltaDb();

    // The values come from the brush's own row in CustomBrushDefaults, since the factory knows
    // nothing of a user-made brush.
    ASSERT_TRUE(m_db.resetBrush(L"Custom_U", false, BrushPreset::kResetParameters));
    EXPECT_EQ(shell(userFile(), "SELECT maximumRadius, texture FROM CustomBrush"), "6.0|UserTexture1");

    // Only the icon goes back to the factory's. The radius of 40.0 is the user's, so the row has
    // to stay.
    ASSERT_TRUE(m_db.resetBrush(L"ink", false, BrushPreset::kResetIcon));
    EXPECT_EQ(shell(userFile(), "SELECT thumbnail, maximumRadius FROM Brush WHERE id = 'ink'"), "FactoryIcon|40.0")
        << "a partial reset of a changed built-in brush is kept in the user file";

    // After a full reset nothing differs from the factory, so the row is deleted and the next
    // lookup falls through to the factory brush with its radius of 4.
    ASSERT_TRUE(user.getBrushTable().findBrush(L"ink")->reset(false, BrushPreset::kResetAll));
    EXPECT_EQ(shell(userFile(), "SELECT count(*) FROM Brush"), "0") << "the user copy goes";
    const qo::Reference<BrushPreset> ink = m_db.findBrush(L"ink");
    EXPECT_EQ(ink->getBrushTable(), &m_db.getBrushTable());
    EXPECT_FLOAT_EQ(ink->getRadius().maximum, 4);
    EXPECT_FALSE(m_db.resetBrush(L"marker", false, BrushPreset::kResetAll)) << "never changed";
    EXPECT_EQ(readBytes("factory.sqlite3"), factory);
}

TEST_F(Pair, IconsAndTexturesOfBothFiles)
{
    BrushPresetDb db;
    // The extra SQL adds 118 icons to the two of the factory script, which makes 120.
    openPair(db,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 118) "
             "INSERT INTO Icons (id) SELECT 'icon' || i FROM n;");
    ASSERT_EQ(db.getIconTable().getCount(), 120u);
    // Positions run through the factory's icons first and then the user's: 0 to 119, then 120 to
    // 122. Position 121 is thus the second user icon, and 123 is past the end.
    EXPECT_EQ(db.getIconCount(), 123u);
    ASSERT_FALSE(db.getIconAt(121).isNull());
    EXPECT_EQ(toStd(db.getIconAt(121)->getId()), "UserIcon2");
    EXPECT_TRUE(db.getIconAt(123).isNull());
    EXPECT_EQ(db.getTextureCount(), 6u);

    // For an id in both files the image and the name come from the user file, while the question
    // of being internal is answered from the factory's record.
    ilVQMemoryImg* grey = db.getIcon(L"GreyIcon", false, false);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getNumChans(), 4) << "the user's redrawn icon";
    EXPECT_TRUE(db.isInternalIcon(L"GreyIcon")) << "the factory's own flags";
    EXPECT_FALSE(db.isInternalIcon(L"UserIcon1"));
    EXPECT_TRUE(db.existsIcon(L"usericon1"));
    EXPECT_EQ(toStd(db.getIconPersonalizedName(L"GreyIcon")), "Redrawn");

    const std::string factory = readBytes("factory.sqlite3");
    qoString::IString id;
    // In a pair the new icon goes to the user file, as do the rename and the delete that follow.
    ASSERT_TRUE(db.addIcon(greyImage(), greyImage(), id, L"", false, true));
    EXPECT_EQ(shell(userFile(), "SELECT flags FROM Icons WHERE id = '" + toStd(id) + "'"), "1");
    ASSERT_TRUE(db.setIconPersonalizedName(id, L"Named"));
    ASSERT_TRUE(db.deleteIcon(L"UserIcon2"));
    EXPECT_FALSE(db.deleteIcon(L"FactoryIcon")) << "only the user file is written";

    // Removes the textures of the user file that no brush uses, from its rows and from its table
    // in memory.
    db.vacuumTextures();
    EXPECT_EQ(shell(userFile(), "SELECT group_concat(id) FROM Textures"), "UserTexture1,usertexture3")
        << "a texture of defaults only, and one named in another case, are in use";
    EXPECT_EQ(db.getDeltaDb()->getTextureTable().getCount(), 2u);
    EXPECT_EQ(readBytes("factory.sqlite3"), factory);
}

TEST_F(Pair, TheFirstFavouritesChangeStartsFromTheFactory)
{
    const std::string factory = readBytes("factory.sqlite3");
    // The user file has no palette of its own yet, so the factory's two favourites are copied into
    // it with their indexes.
    ASSERT_TRUE(m_db.createDeltaBrushPalette());
    EXPECT_EQ(shell(userFile(), "SELECT group_concat(brushUUID || paletteIndex) FROM BrushFavorites"), "pencil1,ink2");
    EXPECT_EQ(m_db.getDeltaDb()->getFavoritesTable().getSize(), 2u);
    // The rows are removed by hand to show that a second call does not copy again: a palette the
    // user has emptied stays empty.
    runSql("user/UserBrushes_v100.sqlite3", "DELETE FROM BrushFavorites");
    EXPECT_TRUE(m_db.createDeltaBrushPalette()) << "the user file has its own palette";
    EXPECT_EQ(shell(userFile(), "SELECT count(*) FROM BrushFavorites"), "0");
    EXPECT_EQ(readBytes("factory.sqlite3"), factory);
}

TEST_F(Pair, FavouritesAreWrittenToTheUserFile)
{
    const std::string factory = readBytes("factory.sqlite3");
    // With false the factory defaults are written too, but to the table of that name in the user
    // file. The shell prints one line for each of the two queries.
    ASSERT_TRUE(m_db.setBrushPalette({L"chalk"}, false, 20));
    EXPECT_EQ(shell(userFile(), "SELECT group_concat(brushUUID) FROM BrushFavorites; "
                                "SELECT group_concat(brushUUID) FROM BrushFavoritesFactoryDefaults"),
              "chalk\nchalk");
    EXPECT_EQ(m_db.getDeltaDb()->getFavoritesTable().getSize(), 1u);
    EXPECT_EQ(m_db.getFavoritesTable().getSize(), 2u) << "the factory palette stays";
    EXPECT_EQ(readBytes("factory.sqlite3"), factory);
}

TEST(LibraryIds, NumericLookingIdsAreDrawnAgain)
{
    ScopedUuidCreator uuids(&numbersFirst);
    // Only one draw in four gives a uuid, so a single id can take up to four draws.
    for (int i = 0; i < 8; ++i) {
        const qoString::IString id = BrushPresetDb::createUuid();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_FALSE(PresetUtils::isNumericText(id)) << toStd(id);
    }
    struct Case {
        const char* text;
        bool numeric;
    };
    // Spaces around the number, a sign and a dot without digits on one side are all accepted. An
    // exponent needs digits on both sides of the letter, so "1e" and "E5" are plain text, as are
    // hexadecimal forms and a sign or dot alone.
    const Case cases[] = {{"007", true},      {"1e3", true},     {" -2.5 ", true}, {"1E030", true}, {".5", true},
                          {"5.", true},       {"12AB", false},   {"1e", false},    {"E5", false},   {"", false},
                          {"1e+5x", false},   {"0x10", false},   {"+", false},     {".", false}};
    for (const Case& c : cases)
        EXPECT_EQ(PresetUtils::isNumericText(toIString(c.text)), c.numeric) << c.text;
}

} // namespace
