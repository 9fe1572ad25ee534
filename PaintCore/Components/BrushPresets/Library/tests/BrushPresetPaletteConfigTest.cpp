/*
 * Checks how the favorites palette, the quick brush set setting and the migration context keep
 * their cached state in step with an SQLite file. Tests change a palette or a configuration
 * through a BrushPresetDb, then compare the object's own items with rows read from the file by the
 * shell. The numeric target argument decides whether a change reaches the file, the cache or both,
 * so several tests check the two sides separately. The migration context is also tested alone, as
 * a plain set of lookups without a database.
 */
#include <filesystem>
#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetTestSupport.h"

namespace {

using Ids = std::vector<qoString::IString>;

// Writes items in the form the shell prints rows, one per line with bars between the fields, so
// one literal can check both memory and file. An item for ink at index 1 and tier 7 becomes
// "ink|1|7". The newline goes before every item but the first, which leaves no trailing one.
std::string itemsOf(const BrushPresetPalette& palette)
{
    std::string text;
    for (const qo::Reference<BrushPresetPalette::Item>& item : palette.getItems())
        text += (text.empty() ? "" : "\n") + toStd(item->m_brushId) + "|" + std::to_string(item->m_paletteIndex) +
                "|" + std::to_string(item->m_tier);
    return text;
}

// Each test starts with library.sqlite3 open and without a favorites table. A test that needs
// prepared contents closes m_db first, builds or edits a file, and opens it again.
class Favorites : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        ASSERT_TRUE(m_db.open(wide("library.sqlite3"), qoString::IString()));
    }

    // If the table is missing, the text returned is the shell's error message;
    // ResetToCopiesRowsAndItems relies on that.
    std::string rows() { return shell(path("library.sqlite3"), "SELECT * FROM BrushFavorites"); }

    BrushPresetDb m_db;
};

TEST_F(Favorites, SetBrushesWritesIndexesInOrder)
{
    BrushPresetPalette& palette = m_db.getFavoritesTable();
    ASSERT_TRUE(palette.load(20));
    // Stored indexes are the list position plus one, so chalk at position 1 gets index 2, while
    // getIdAt counts from 0. The tier 7 is given to every row.
    ASSERT_TRUE(palette.setBrushes(Ids{L"ink", L"chalk", L"pencil"}, 7));
    EXPECT_EQ(rows(), "ink|1|7\nchalk|2|7\npencil|3|7");
    EXPECT_EQ(itemsOf(palette), "ink|1|7\nchalk|2|7\npencil|3|7");
    EXPECT_EQ(toStd(palette.getIdAt(1)), "chalk");

    // The current tier is the 20 passed to load above, which is why -1 is stored as 20.
    ASSERT_TRUE(palette.setBrushes(Ids{L"marker"}, -1));
    EXPECT_EQ(rows(), "marker|1|20") << "every old row goes; -1 takes the current tier";
    ASSERT_TRUE(palette.setBrushes(Ids{}, -1));
    EXPECT_EQ(rows(), "");
    EXPECT_EQ(palette.getSize(), 0u);
}

TEST_F(Favorites, AFailedRewriteKeepsTheOldList)
{
    m_db.close();
    buildFromScript("library.sqlite3", "faults.sql", "INSERT INTO BrushFavorites VALUES('ink', 1, 20);");
    ASSERT_TRUE(m_db.open(wide("library.sqlite3"), qoString::IString()));
    BrushPresetPalette& palette = m_db.getFavoritesTable();
    ASSERT_TRUE(palette.load(20));

    // The refused id stands in the middle, so the failure comes with chalk ahead of it in the
    // list. Neither a new row nor the loss of ink may remain, in the file or in memory.
    EXPECT_FALSE(palette.setBrushes(Ids{L"chalk", L"poison", L"pencil"}, 20));
    EXPECT_EQ(rows(), "ink|1|20");
    EXPECT_EQ(itemsOf(palette), "ink|1|20");

    // Inside a caller's transaction the rewrite rolls back alone.
    ASSERT_EQ(m_db.beginTransaction(), SQLITE_OK);
    // This setting is a witness: written earlier in the same transaction, it must still be there
    // after the palette's rewrite fails and the caller commits.
    ASSERT_TRUE(m_db.getConfig().setQuickBrushSetName(L"Inking", 3));
    EXPECT_FALSE(palette.setBrushes(Ids{L"poison"}, 20));
    // SQLite reports 0 while a transaction is open. A rewrite that rolled back the whole
    // transaction would make this 1, and the commit below would have nothing to commit.
    EXPECT_EQ(sqlite3_get_autocommit(m_db.getSqliteDb()), 0) << "the caller's transaction goes on";
    ASSERT_EQ(m_db.commitTransaction(), SQLITE_OK);
    EXPECT_EQ(rows(), "ink|1|20");
    EXPECT_EQ(shell(path("library.sqlite3"), "SELECT Value FROM Configurations"), "Inking");
}

TEST_F(Favorites, LoadKeepsRowOrderAndTiers)
{
    m_db.close();
    // The rows are inserted out of index order and with tiers other than 20. The load must neither
    // sort by index nor replace a stored tier with the one passed in.
    runSql("library.sqlite3", "CREATE TABLE BrushFavorites (brushUUID STRING, paletteIndex, tier);"
                              "INSERT INTO BrushFavorites VALUES('c', 3, 1), ('a', 1, 2), ('b', 2, 3);");
    ASSERT_TRUE(m_db.open(wide("library.sqlite3"), qoString::IString()));
    BrushPresetPalette& palette = m_db.getFavoritesTable();
    ASSERT_TRUE(palette.load(20));
    EXPECT_EQ(itemsOf(palette), "c|3|1\na|1|2\nb|2|3");
    BrushPresetPalette::ItemList items;
    ASSERT_TRUE(palette.load(items));
    EXPECT_EQ(items.size(), 3u);
    EXPECT_TRUE(m_db.getFavoritesFactoryDefaultsTable().load(20)) << "a missing table is an empty palette";
    EXPECT_EQ(m_db.getFavoritesFactoryDefaultsTable().getSize(), 0u);
}

TEST_F(Favorites, OldFilesTakeTheCurrentTierAndMigrateToNewIds)
{
    m_db.close();
    buildFromScript("old.sqlite3", "old_favorites.sql");
    ASSERT_TRUE(m_db.open(wide("old.sqlite3"), qoString::IString()));
    BrushPresetPalette& palette = m_db.getFavoritesTable();
    ASSERT_TRUE(palette.load(20));
    EXPECT_EQ(itemsOf(palette), "old-uuid-1|1|20\nold-uuid-2|2|20");
    BrushPresetPalette::ItemList items;
    EXPECT_FALSE(palette.load(items)) << "a list copy needs the current layout";

    BrushPresetMigrateContext& context = m_db.getMigrateContext();
    // Just the second id gets a mapping. The first has none and must come through the migration
    // unchanged instead of being dropped.
    context.addBrushId(L"old-uuid-2", L"Pencil");
    // Zero means success here, as with SQLite's result codes.
    EXPECT_EQ(palette.migrate(context), 0);
    EXPECT_EQ(shell(path("old.sqlite3"), "SELECT * FROM BrushFavorites"), "old-uuid-1|1|20\nPencil|2|20");
    // Each line gives the column's position, name, type, not-null flag, default and primary key
    // flag. paletteIndex and tier therefore have no type and a default of 0.
    EXPECT_EQ(shell(path("old.sqlite3"), "pragma table_info(BrushFavorites)"),
              "0|brushUUID|STRING|0||0\n1|paletteIndex||0|0|0\n2|tier||0|0|0");
}

TEST_F(Favorites, MigrationWithAResetWritesNoOldItems)
{
    m_db.close();
    buildFromScript("old.sqlite3", "old_favorites.sql");
    ASSERT_TRUE(m_db.open(wide("old.sqlite3"), qoString::IString()));
    BrushPresetPalette& palette = m_db.getFavoritesTable();
    ASSERT_TRUE(palette.load(20));
    // The palette already holds two loaded items, so this shows that the flag outranks what is in
    // memory. Getting "0" and not an error text also shows that the table exists afterwards.
    m_db.getMigrateContext().setResetTableContents(true);
    EXPECT_EQ(palette.migrate(m_db.getMigrateContext()), 0);
    EXPECT_EQ(shell(path("old.sqlite3"), "SELECT count(*) FROM BrushFavorites"), "0");
}

TEST_F(Favorites, ResetToCopiesRowsAndItems)
{
    BrushPresetPalette& defaults = m_db.getFavoritesFactoryDefaultsTable();
    BrushPresetPalette& palette = m_db.getFavoritesTable();
    BrushPresetPalette::ItemList items{new BrushPresetPalette::Item(L"ink", 1, 5),
                                       new BrushPresetPalette::Item(L"chalk", 2, 6)};
    ASSERT_TRUE(defaults._save(items));
    ASSERT_TRUE(defaults.load(20));

    // Target 2 changes memory alone, so the file still has no table and rows() returns an error
    // text. Target 1 then writes the file. Taking them in this order lets each effect be seen by
    // itself.
    ASSERT_TRUE(palette.resetTo(defaults, 2));
    EXPECT_EQ(itemsOf(palette), "ink|1|5\nchalk|2|6");
    EXPECT_EQ(rows().find("no such table") != std::string::npos, true) << "memory only";
    ASSERT_TRUE(palette.resetTo(defaults, 1));
    EXPECT_EQ(rows(), "ink|1|5\nchalk|2|6");
    // Compares the references and not their contents, so the palettes may not hold the same item
    // object.
    EXPECT_NE(palette.getItems()[0], defaults.getItems()[0]) << "copies, not shared items";
    // Without a database handle the save reports failure.
    EXPECT_FALSE(BrushPresetPalette::save(items, nullptr, true));
}

class Settings : public PresetTest
{
protected:
    std::string rows() { return shell(path("library.sqlite3"), "SELECT * FROM Configurations"); }
};

// The last argument selects the target: 1 is the file, 2 is the cache and 3 is both. After 3 both
// hold Inking; after 1 the file holds Marking while the cache still has Inking; after 2 the cache
// differs again. The final load replaces the cached name with the one in the file.
TEST_F(Settings, QuickBrushSetIsOneRow)
{
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("library.sqlite3"), qoString::IString()));
    BrushPresetConfig& config = db.getConfig();
    EXPECT_TRUE(config.load(-1)) << "no table: an empty configuration";
    EXPECT_TRUE(config.getQuickBrushSetName().isEmpty());
    // A setting without a name is refused.
    EXPECT_FALSE(config.set(qoString::IString(), L"x", 3));

    ASSERT_TRUE(config.setQuickBrushSetName(L"Sketching", 3));
    ASSERT_TRUE(config.setQuickBrushSetName(L"Inking", 3));
    EXPECT_EQ(rows(), "QuickBrushSet|Inking");

    ASSERT_TRUE(config.setQuickBrushSetName(L"Painting", 1));
    ASSERT_TRUE(config.setQuickBrushSetName(L"Marking", 1));
    EXPECT_EQ(rows(), "QuickBrushSet|Marking") << "written to the file alone, still one row";
    EXPECT_EQ(toStd(config.getQuickBrushSetName()), "Inking") << "cache untouched";

    ASSERT_TRUE(config.setQuickBrushSetName(L"Cache only", 2));
    EXPECT_EQ(toStd(config.getQuickBrushSetName()), "Cache only");
    EXPECT_EQ(rows(), "QuickBrushSet|Marking");
    ASSERT_TRUE(config.load(-1));
    EXPECT_EQ(toStd(config.getQuickBrushSetName()), "Marking");
}

TEST_F(Settings, AFailedReadIsReportedWithAnEmptyCache)
{
    buildFromScript("library.sqlite3", "broken_settings.sql");
    BrushPresetDb db;
    EXPECT_FALSE(db.open(wide("library.sqlite3"), qoString::IString())) << "the open reports it";
    EXPECT_NE(toStd(BrushPresetDb::getError()).find("settings"), std::string::npos);

    // The same object can open another file after the failed open.
    ASSERT_TRUE(db.open(wide("empty.sqlite3"), qoString::IString()));
    BrushPresetConfig& config = db.getConfig();
    // Besides filling the cache, this write makes the Configurations table that the SQL below
    // extends.
    ASSERT_TRUE(config.setQuickBrushSetName(L"Kept", 3));
    // The added column is computed when a row is read. For the row named broken it takes abs of
    // the smallest 64-bit integer, which has no positive counterpart, so SQLite stops with an
    // integer overflow. Other rows yield 0, so the read fails at a chosen row even though the
    // table itself is well formed.
    runSql("empty.sqlite3", "INSERT INTO Configurations VALUES('broken', 'x');"
                            "ALTER TABLE Configurations ADD COLUMN [Check] "
                            "AS (CASE WHEN Name = 'broken' THEN abs(-9223372036854775807 - 1) ELSE 0 END);");
    EXPECT_FALSE(config.load(-1));
    // The earlier name must not linger: a failed load ends with an empty cache, not with Kept.
    EXPECT_TRUE(config.getQuickBrushSetName().isEmpty());
}

TEST(MigrateContext, LookupsAndWhatClearKeeps)
{
    BrushPresetMigrateContext context;
    EXPECT_FALSE(context.needResetTableContents());
    // Filled beforehand to show that a failed lookup leaves the caller's string untouched.
    qoString::IString out(L"caller's");
    EXPECT_FALSE(context.getBrushId(L"never added", out));
    EXPECT_EQ(toStd(out), "caller's");

    context.addBrushId(L"old", L"first");
    // Adding a key again replaces its value, so the lookup below gives second.
    context.addBrushId(L"old", L"second");
    context.addBrushTexture(L"brush", L"texture");
    context.addBrushIcon(L"brush", L"icon");
    context.addCurTierBrushSetUuid(L"set-1");
    context.setResetTableContents(true);
    EXPECT_TRUE(context.getBrushId(L"old", out));
    EXPECT_EQ(toStd(out), "second");
    EXPECT_FALSE(context.getBrushId(L"OLD", out)) << "keys compare case by case";
    EXPECT_TRUE(context.getBrushTexture(L"brush", out));
    EXPECT_EQ(toStd(out), "texture");

    // Clearing drops the brush, texture and icon mappings but keeps the set uuids and the reset
    // flag, so a caller that wants the flag off has to turn it off itself.
    context.clear();
    EXPECT_FALSE(context.getBrushIcon(L"brush", out));
    EXPECT_FALSE(context.getBrushTexture(L"brush", out));
    EXPECT_FALSE(context.getBrushId(L"old", out));
    EXPECT_TRUE(context.isCurTierBrushSetUuid(L"set-1"));
    EXPECT_FALSE(context.isCurTierBrushSetUuid(L"set-2"));
    EXPECT_TRUE(context.needResetTableContents());
}

} // namespace
