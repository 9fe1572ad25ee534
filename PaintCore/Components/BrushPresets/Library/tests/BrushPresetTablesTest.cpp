/*
 * Runs the brush, brush set and membership tables against small SQLite files and checks two places
 * after a change: the loaded objects and the stored rows. Brush sets are also tried alone, with no
 * database behind them. Objects are flattened to short strings, so one comparison covers ids,
 * sequence and order numbers, while rows are read back as SQL text. The database tests open a file
 * first and reach its tables through BrushPresetDb. Many steps build on the state left by the step
 * before, so the sequence of statements matters.
 */
#include <functional>
#include <sqlite3.h>

#include "BrushPresetTestAccess.h"
#include "LibraryTestSupport.h"

namespace {

using Flags = BrushPresetTableBase::Flags;
// A call with both flags is expected to change the stored rows and the loaded objects alike, so a
// test can look in either place.
constexpr int kBoth = Flags::kDatabase | Flags::kMemory;
// As a position this means append: inserting into a set of four rows with it gives the new row the
// number 5.
constexpr unsigned long kEnd = BrushPresetTableBase::kAtEnd;

// Joins the ids in the table's own sequence, so a comparison checks order as well as content. An
// empty table gives an empty string.
std::string idsOf(const BrushPresetTable& table)
{
    std::string ids;
    for (size_t i = 0; i < table.getBrushCount(); ++i)
        ids += (i ? " " : "") + toStd(table.getBrushAt(i)->getId());
    return ids;
}

// Brush ids of a set with their orders: "a@1 b@2".
std::string itemsOf(const BrushPresetSet& set)
{
    std::string text;
    for (const qo::Reference<BrushPresetSet::BrushItemInfo>& item : set.getItems()) {
        char order[32];
        // %g drops trailing zeros, so an order of 10 prints as 10 here, while rows read back
        // through SQL show it as 10.0.
        std::snprintf(order, sizeof order, "%g", item->m_order);
        text += (text.empty() ? "" : " ") + toStd(item->m_brushId) + "@" + order;
    }
    return text;
}

// Sets are listed in their sequence in memory, not sorted by the printed number, so a wrong
// position and a wrong number both show.
std::string setsOf(const BrushPresetSetTable& table)
{
    std::string text;
    for (size_t i = 0; i < table.getBrushSetCount(); ++i) {
        const qo::Reference<BrushPresetSet> set = table.getBrushSetAt(i);
        char order[32];
        std::snprintf(order, sizeof order, "%g", set->m_order);
        text += (i ? " " : "") + toStd(set->m_uuid) + "@" + order;
    }
    return text;
}

// The brush belongs to no table, so a test can hand it to a set or a membership call without a row
// behind it.
qo::Reference<BrushPreset> brushWithId(const wchar_t* id)
{
    qo::Reference<BrushPreset> brush(new BrushPreset(nullptr));
    brush->setId(id);
    return brush;
}

class Tables : public LibraryTest
{
};

// Covers the id index: loading fills it, and a delete takes away the row, the list entry and the
// index entry together.
TEST_F(Tables, BrushTableLoadsIndexesAndDeletes)
{
    BrushPresetDb db;
    openStandAlone(db);
    BrushPresetTable& brushes = db.getBrushTable();
    EXPECT_EQ(idsOf(brushes), "pencil ink chalk marker");
    EXPECT_EQ(brushes.getBrushAt(0)->getBrushTable(), &brushes);
    EXPECT_EQ(idsOf(db.getCustomBrushDefaultsTable()), "Custom_A");

    // A row the memory does not know is not deleted through the index.
    runSql("library.sqlite3", "INSERT INTO Brush (id) VALUES ('stranger')");
    // Success does not mean that a row was deleted, which is why the row count is checked
    // separately.
    EXPECT_TRUE(brushes.deleteBrush(L"stranger", Flags::kDatabase));
    EXPECT_EQ(rowCount("Brush WHERE id = 'stranger'"), "1");
    // An empty id is refused, unlike an id that is merely unknown.
    EXPECT_FALSE(brushes.deleteBrush(L"", kBoth));

    // This reference keeps the brush alive after the table lets go of it, so its table pointer can
    // still be read below.
    const qo::Reference<BrushPreset> chalk = brushes.findBrush(L"chalk");
    ASSERT_TRUE(brushes.deleteBrush(L"chalk", kBoth));
    EXPECT_EQ(rowCount("Brush WHERE id = 'chalk'"), "0");
    EXPECT_EQ(idsOf(brushes), "pencil ink marker");
    EXPECT_TRUE(brushes.findBrush(L"chalk").isNull());
    EXPECT_EQ(chalk->getBrushTable(), &brushes) << "a removed brush keeps its table";

    // Reading one row again leaves nothing of the old values behind.
    const qo::Reference<BrushPreset> ink = brushes.findBrush(L"ink");
    ink->setPersonalizedName(L"Edited");
    ink->setExtraParam(L"dilution", 0.5f, false);
    // The two edits were made in the object alone, so the reload must undo both: the name is empty
    // again and the added parameter is gone, while the stamp is there.
    ASSERT_TRUE(brushes.loadBrush(*ink));
    EXPECT_TRUE(ink->getPersonalizedName().isEmpty());
    EXPECT_TRUE(ink->getExtraParams().empty());
    EXPECT_FALSE(BrushPresetTestAccess::stampData(*ink, 0).isNull());

    // No row has this id, so the read fails, and it must fail without touching the object: the
    // name set here survives.
    qo::Reference<BrushPreset> ghost(new BrushPreset(&brushes));
    ghost->setId(L"ghost");
    ghost->setPersonalizedName(L"Unchanged");
    EXPECT_FALSE(brushes.loadBrush(*ghost));
    EXPECT_EQ(toStd(ghost->getPersonalizedName()), "Unchanged");
}

// The brush's own id wins, then its name translated from a remapped built-in name, then the name
// as it is. With neither id nor name nothing is inserted.
TEST_F(Tables, BrushRowIdsComeFromTheBrushOrItsName)
{
    struct Case {
        const char* name;
        const wchar_t* id;
        const wchar_t* builtInName;
        bool inserted;
        const char* storedId;
    };
    const Case cases[] = {
        {"its own id", L"own", L"Erasers_Hard", true, "own"},
        {"a remapped built-in name", L"", L"Erasers_Hard", true, "Hard Eraser"},
        {"an unmapped name", L"", L"Something", true, "Something"},
        {"neither", L"", L"", false, ""},
    };
    BrushPresetDb db;
    openStandAlone(db);
    BrushPresetTable& brushes = db.getBrushTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> p(new BrushPreset(nullptr));
        p->setId(c.id);
        p->setName(c.builtInName);
        EXPECT_EQ(brushes.insertBrushRow(p.get()), c.inserted);
        // The chosen id is also written back into the brush: Erasers_Hard with an empty id becomes
        // Hard Eraser in the object as well as in the row.
        EXPECT_EQ(toStd(p->getId()), c.storedId);
        if (c.inserted) {
            EXPECT_EQ(rowCount("Brush WHERE id = '" + std::string(c.storedId) + "'"), "1");
        }
    }
    // Four rows came with the library, and three of the four cases add one.
    EXPECT_EQ(rowCount("Brush"), "7");
}

// Two rows share the name Still and the uuid keeps them apart: both are found by id, while the
// lookup by name yields the row inserted last.
TEST_F(Tables, OlderBrushTablesAreIndexedByUuidAndTheLaterNameWins)
{
    buildFromScript("old.sqlite3", "rows_v8.sql",
                    "INSERT INTO Brush (uuid, name, maximumRadius) VALUES ('u-second', 'Still', 3);");
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("old.sqlite3"), qoString::IString()));
    // The rows are read in their old layout; no migrate call comes before this.
    ASSERT_TRUE(db.loadBrushes());
    BrushPresetTable& brushes = db.getBrushTable();
    EXPECT_FALSE(brushes.findBrush(L"u-still").isNull());
    EXPECT_FALSE(brushes.findBrush(L"u-second").isNull());
    EXPECT_EQ(brushes.findBrushByName(L"Still"), brushes.findBrush(L"u-second"));
}

TEST_F(Tables, BrushTableResetAndMigration)
{
    BrushPresetDb db;
    openStandAlone(db);
    BrushPresetTable& brushes = db.getBrushTable();
    EXPECT_FALSE(brushes.resetTo(db.getCustomBrushTable(), kBoth)) << "not a default table";
    // A refused reset must leave the existing rows in place.
    EXPECT_EQ(rowCount("Brush"), "4");

    ASSERT_TRUE(brushes.resetTo(db.getBrushFactoryDefaultsTable(), kBoth));
    EXPECT_EQ(ask("SELECT id, maximumRadius, personalizedName, thumbnail FROM Brush WHERE id = 'pencil'"),
              "pencil|3.0||GreyIcon");
    // IS treats two NULLs as equal where = would not, so a brush without a stamp on either side
    // still counts towards the 4.
    EXPECT_EQ(ask("SELECT count(*) FROM Brush b JOIN BrushFactoryDefaults f ON b.id = f.id "
                  "WHERE b.stamp1 IS f.stamp1"),
              "4")
        << "the stamps come with the rows";
    // Looked up after the reset rather than kept from before, so the test does not depend on
    // whether the reset reuses the objects.
    const qo::Reference<BrushPreset> pencil = brushes.findBrush(L"pencil");
    EXPECT_FLOAT_EQ(pencil->getRadius().maximum, 3);
    EXPECT_TRUE(pencil->getPersonalizedName().isEmpty());
    EXPECT_EQ(BrushPresetTestAccess::stampData(*brushes.findBrush(L"ink"), 0)->getDataSize(),
              BrushPresetTestAccess::stampData(*db.getBrushFactoryDefaultsTable().findBrush(L"ink"), 0)->getDataSize());

    // Migrating a current table rewrites it from memory; a reset request empties it.
    ASSERT_EQ(brushes.migrate(db.getMigrateContext()), 0);
    EXPECT_EQ(rowCount("Brush"), "4");
    EXPECT_EQ(ask("SELECT maximumRadius FROM Brush WHERE id = 'pencil'"), "3.0");
    db.getMigrateContext().setResetTableContents(true);
    // migrate answers 0 when it succeeds, here and in the set and membership tables.
    EXPECT_EQ(brushes.migrate(db.getMigrateContext()), 0);
    // The database's tables are migrated with this same context, so the flag is taken back at
    // once. Left on, it would ask a later migrate for an empty table too.
    db.getMigrateContext().setResetTableContents(false);
    EXPECT_EQ(rowCount("Brush"), "0");
    // The rows are gone, but the table itself remains with its 46 columns.
    EXPECT_EQ(ask("SELECT count(*) FROM pragma_table_info('Brush')"), "46");
    EXPECT_EQ(brushes.getBrushCount(), 0u);
}

TEST_F(Tables, MissingTablesReadAsEmpty)
{
    buildFromScript("bare.sqlite3", "versioned.sql", "PRAGMA user_version = 100;");
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("bare.sqlite3"), qoString::IString()));
    // An absent table counts as one without rows, so both loads succeed and the counts are 0.
    EXPECT_TRUE(db.loadBrushes());
    EXPECT_TRUE(db.loadBrushSets(BrushPresetDb::kCurrentTier));
    EXPECT_EQ(db.getBrushCount(), 0u);
    EXPECT_EQ(db.getBrushSetCount(), 0u);

    // A table object made on its own has nowhere to read from. That is a failure, unlike the
    // absent tables above.
    BrushPresetSetTable unnamed;
    EXPECT_FALSE(unnamed._load()) << "no database, no name";
}

// An item has a position in the list and an order number, and the two are independent until
// sortBrushes brings them together: a move changes the position alone, and setting the order of a
// present id changes the number alone.
TEST(BrushSet, OrdersPositionsAndMoves)
{
    BrushPresetSet set(L"uuid", L"Set", 1, L"");
    // A positive order is kept as given. A brush added without one gets the new item count, so d
    // becomes 4 although 30 is already in use.
    set.addBrushId(L"a", 10);
    set.addBrushId(L"b", 20);
    set.addBrushId(L"c", 30);
    set.addBrush(brushWithId(L"d"));
    EXPECT_EQ(itemsOf(set), "a@10 b@20 c@30 d@4") << "an added brush counts, whatever the orders";

    struct Step {
        const char* name;
        // A lambda that ends in return true has no result of its own to test; for those steps the
        // items string is the real check.
        std::function<bool(BrushPresetSet&)> run;
        bool result;
        const char* items;
    };
    // The steps share one set and run in sequence, so a step put in the middle changes the strings
    // after it. An order of 0 becomes the new count when appending and the position plus one when
    // inserting at an index: h at 0 gets 1, and i, appended as the seventh item, gets 7.
    const Step steps[] = {
        {"order 0 counts", [](BrushPresetSet& s) { s.addBrushId(L"e", 0); return true; }, true,
         "a@10 b@20 c@30 d@4 e@5"},
        {"negative order counts", [](BrushPresetSet& s) { s.addBrushId(L"f", -5); return true; }, true,
         "a@10 b@20 c@30 d@4 e@5 f@6"},
        {"a small order stays", [](BrushPresetSet& s) { s.addBrushId(L"g", 0.5); return true; }, true,
         "a@10 b@20 c@30 d@4 e@5 f@6 g@0.5"},
        {"remove", [](BrushPresetSet& s) { return s.removeBrush(L"f"); }, true, "a@10 b@20 c@30 d@4 e@5 g@0.5"},
        {"remove an absent id", [](BrushPresetSet& s) { return s.removeBrush(L"zz"); }, true,
         "a@10 b@20 c@30 d@4 e@5 g@0.5"},
        {"delete the last", [](BrushPresetSet& s) { return s.deleteBrushAt(-1); }, true, "a@10 b@20 c@30 d@4 e@5"},
        {"delete out of range", [](BrushPresetSet& s) { return s.deleteBrushAt(5); }, false, "a@10 b@20 c@30 d@4 e@5"},
        {"insert at 0 with its position's order", [](BrushPresetSet& s) { return s.insertAt(brushWithId(L"h").get(), 0, 0); },
         true, "h@1 a@10 b@20 c@30 d@4 e@5"},
        {"insert past the end", [](BrushPresetSet& s) { return s.insertAt(brushWithId(L"i").get(), 7, 0); }, false,
         "h@1 a@10 b@20 c@30 d@4 e@5"},
        {"insert at -1 appends", [](BrushPresetSet& s) { return s.insertAt(brushWithId(L"i").get(), -1, 0); }, true,
         "h@1 a@10 b@20 c@30 d@4 e@5 i@7"},
        {"insert a null brush", [](BrushPresetSet& s) { return s.insertAt(nullptr, 0, 1); }, false,
         "h@1 a@10 b@20 c@30 d@4 e@5 i@7"},
        {"move to a position", [](BrushPresetSet& s) { return s.moveBrush(L"h", 2); }, true,
         "a@10 b@20 h@1 c@30 d@4 e@5 i@7"},
        {"move to the end", [](BrushPresetSet& s) { return s.moveBrush(L"a", -1); }, true,
         "b@20 h@1 c@30 d@4 e@5 i@7 a@10"},
        {"move an absent id", [](BrushPresetSet& s) { return s.moveBrush(L"zz", 0); }, true,
         "b@20 h@1 c@30 d@4 e@5 i@7 a@10"},
        {"move to the count", [](BrushPresetSet& s) { return s.moveBrush(L"b", 7); }, false,
         "b@20 h@1 c@30 d@4 e@5 i@7 a@10"},
        {"order of an absent id appends", [](BrushPresetSet& s) { s.setBrushOrder(L"j", 2.5); return true; }, true,
         "b@20 h@1 c@30 d@4 e@5 i@7 a@10 j@2.5"},
        {"sort", [](BrushPresetSet& s) { s.sortBrushes(); return true; }, true, "h@1 j@2.5 d@4 e@5 i@7 a@10 b@20 c@30"},
    };
    // For moveBrush the target is the final position: h moved to 2 has two items before it. With
    // seven items the last valid position is 6, so 7 is refused, while -1 means the end. An absent
    // id is no failure for a move or a removal.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.run(set), step.result);
        EXPECT_EQ(itemsOf(set), step.items);
    }
    // After the sort the list begins h, j, d.
    EXPECT_EQ(set.getIndexOfBrush(L"d"), 2u);
    EXPECT_EQ(set.getIndexOfBrush(L"zz"), BrushPresetSet::kNotFound);
    EXPECT_TRUE(set.contains(L"j"));
    EXPECT_FALSE(set.contains(L"f"));

    // Setting 99 in the copy must not reach the original's item. It does not sort the copy either,
    // so position 0 is still h in both sets.
    qo::Reference<BrushPresetSet> copy = set.clone();
    copy->setBrushOrder(L"h", 99);
    EXPECT_EQ(set.getItems()[0]->m_order, 1) << "a clone has items of its own";
    EXPECT_EQ(copy->getBrushAt(0), set.getBrushAt(0)) << "and the same brushes";
    // Two null references would compare equal as well, so this makes the comparison above mean
    // something.
    EXPECT_FALSE(copy->getBrushAt(0).isNull());
    // Position 1 is j, which came in by id through setBrushOrder and has no brush object yet.
    EXPECT_TRUE(set.getBrushAt(1).isNull()) << "without an owner nothing is looked up";
    EXPECT_TRUE(set.getBrushAt(99).isNull());
    EXPECT_FALSE(set.save()) << "no owner";

    // replaceBrush matches by id: it gives j's item this object, and it does not add an id that
    // the set lacks.
    const qo::Reference<BrushPreset> other = brushWithId(L"j");
    EXPECT_TRUE(set.replaceBrush(other));
    EXPECT_EQ(set.find(L"j"), other);
    EXPECT_FALSE(set.replaceBrush(brushWithId(L"zz")));
}

// The target index counts in the list before the removal: a moved from 0 to 2 lands in front of c
// and ends at index 1. moveBrush differs, since its index is the final position.
TEST(BrushSet, MoveBrushIdLandsBeforeTheTarget)
{
    struct Case {
        const char* name;
        unsigned long from, to;
        const char* result;
    };
    // ~0UL means the end. The other indexes outside the four ids, 5 as a target and 4 as a source,
    // leave the list as it was.
    const Case cases[] = {
        {"towards the end", 0, 2, "b a c d"},     {"towards the front", 3, 1, "a d b c"},
        {"to the end", 1, ~0UL, "a c d b"},       {"past the end", 1, 5, "a b c d"},
        {"onto itself", 2, 2, "a b c d"},         {"from past the end", 4, 0, "a b c d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qoString::IString> ids = {L"a", L"b", L"c", L"d"};
        BrushPresetSet::moveBrushId(ids, c.from, c.to);
        std::string text;
        for (const qoString::IString& id : ids)
            text += (text.empty() ? "" : " ") + toStd(id);
        EXPECT_EQ(text, c.result);
    }
}

TEST_F(Tables, SetsLoadResolveAndRenumber)
{
    BrushPresetDb db;
    openStandAlone(db);
    BrushPresetSetTable& sets = db.getBrushSetTable(false);
    EXPECT_EQ(setsOf(sets), "set-sketch@1 set-ink@2 set-empty@3");
    const qo::Reference<BrushPresetSet> sketch = sets.findBrushSet(L"set-sketch");
    EXPECT_EQ(itemsOf(*sketch), "pencil@1 chalk@2 marker@3");
    EXPECT_EQ(sketch->getBrushAt(1), db.getBrushTable().findBrush(L"chalk")) << "looked up when asked for";
    EXPECT_EQ(sets.findBrushSetByName(L"My inks"), sets.findBrushSet(L"set-ink")) << "by its personal name";
    EXPECT_EQ(sets.findBrushSetByName(L"Empty"), sets.findBrushSet(L"set-empty"));

    qo::Reference<BrushPresetSet> added(new BrushPresetSet(L"set-new", L"New", -1, L""));
    // The set's own order of -1 does not survive. Inserted at position 1 with renumbering on, it
    // becomes 2, and the two sets behind it move on to 3 and 4.
    ASSERT_TRUE(sets.createBrushSet(added.get(), 1, kBoth, true));
    EXPECT_EQ(ask("SELECT uuid, [index] FROM BrushSet ORDER BY [index]"),
              "set-sketch|1.0\nset-new|2.0\nset-ink|3.0\nset-empty|4.0");
    EXPECT_EQ(setsOf(sets), "set-sketch@1 set-new@2 set-ink@3 set-empty@4");
    EXPECT_EQ(added->getOwner(), &sets);
    EXPECT_EQ(added->m_id, 4) << "the new row's id";

    qo::Reference<BrushPresetSet> placed(new BrushPresetSet(L"set-placed", L"Placed", 7.5, L""));
    // With the last argument false nothing is renumbered: the set keeps its 7.5 and the others
    // keep their numbers.
    ASSERT_TRUE(sets.createBrushSet(placed.get(), kEnd, kBoth, false));
    EXPECT_EQ(ask("SELECT [index] FROM BrushSet WHERE uuid = 'set-placed'"), "7.5");
    // This query does not sort, so the numbers follow the rows as they were added and set-new's
    // 2.0 comes last.
    EXPECT_EQ(ask("SELECT group_concat([index]) FROM BrushSet WHERE uuid <> 'set-placed'"), "1.0,3.0,4.0,2.0");

    struct Case {
        const char* name;
        unsigned long from, to;
        bool result;
        const char* sets;
    };
    // The target counts before the removal, so 2 to 3 changes nothing, and such a move leaves even
    // 7.5 alone. A real move renumbers the whole table from 1, which turns 7.5 into 4. A target
    // past the end means the end, but a source past the end fails. The cases run on one table in
    // sequence.
    const Case cases[] = {
        {"onto itself", 0, 0, true, "set-sketch@1 set-new@2 set-ink@3 set-empty@4 set-placed@7.5"},
        {"just after itself", 2, 3, true, "set-sketch@1 set-new@2 set-ink@3 set-empty@4 set-placed@7.5"},
        {"from past the end", 5, 0, false, "set-sketch@1 set-new@2 set-ink@3 set-empty@4 set-placed@7.5"},
        {"first to the end", 0, 9, true, "set-new@1 set-ink@2 set-empty@3 set-placed@4 set-sketch@5"},
        {"last to the front", 4, 0, true, "set-sketch@1 set-new@2 set-ink@3 set-empty@4 set-placed@5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sets.reorder(c.from, c.to, kBoth), c.result);
        EXPECT_EQ(setsOf(sets), c.sets);
    }
    // The inner query sorts the rows before they are joined; the stored numbers must match those
    // in memory after the last case.
    EXPECT_EQ(ask("SELECT group_concat(uuid || '@' || [index], ' ') FROM (SELECT * FROM BrushSet ORDER BY [index])"),
              "set-sketch@1.0 set-new@2.0 set-ink@3.0 set-empty@4.0 set-placed@5.0");

    // The row goes while the set stays loaded at position 3, so the delete finds nothing in the
    // file but must still drop the set from memory.
    runSql("library.sqlite3", "DELETE FROM BrushSet WHERE uuid = 'set-empty'");
    EXPECT_TRUE(sets.deleteBrushSet(3, kBoth)) << "no row to delete is no failure";
    EXPECT_FALSE(sets.deleteBrushSet(9, kBoth));
    EXPECT_TRUE(sets.findBrushSet(L"set-empty").isNull());
}

// The old table has no index, op or personal name column. Loading numbers the sets from 1 by row
// and gives the missing fields empty or zero values.
TEST_F(Tables, OlderSetTablesTakeTheirRowOrder)
{
    buildFromScript("old.sqlite3", "rows_v8.sql",
                    "CREATE TABLE BrushSet ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, "
                    "[state] TEXT, [tier] INTEGER DEFAULT 0);"
                    "INSERT INTO BrushSet (name, uuid, state, tier) VALUES ('C', 'c', 's', 10), ('A', 'a', 's', 20), "
                    "('B', 'b', 's', 0);");
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("old.sqlite3"), qoString::IString()));
    ASSERT_TRUE(db.loadBrushSets(BrushPresetDb::kCurrentTier));
    BrushPresetSetTable& sets = db.getBrushSetTable(false);
    EXPECT_EQ(setsOf(sets), "c@1 a@2 b@3");
    EXPECT_TRUE(sets.getBrushSetAt(0)->m_personalizedName.isEmpty());
    EXPECT_EQ(sets.getBrushSetAt(0)->m_op, 0);
    EXPECT_EQ(sets.getBrushSetAt(0)->m_tier, 10);

    // Migration stores the numbers from 0 by row, so the first row gets 0.0 where loading gave the
    // same set 1.
    ASSERT_EQ(sets.migrate(db.getMigrateContext()), 0);
    EXPECT_EQ(shell(path("old.sqlite3"), "SELECT name, uuid, state, tier, [index], op FROM BrushSet ORDER BY id"),
              "C|c|s|10|0.0|0\nA|a|s|20|1.0|0\nB|b|s|0|2.0|0");
    EXPECT_TRUE(db.getMigrateContext().isCurTierBrushSetUuid(L"a"));

    db.getMigrateContext().setResetTableContents(true);
    EXPECT_EQ(sets.migrate(db.getMigrateContext()), 0);
    db.getMigrateContext().setResetTableContents(false);
    // The old table had five columns. Emptying it still leaves the newer layout of 8.
    EXPECT_EQ(shell(path("old.sqlite3"), "SELECT count(*) FROM BrushSet; SELECT count(*) FROM pragma_table_info('BrushSet')"),
              "0\n8");
}

TEST_F(Tables, SetMigrationFailsWhenTheOldRowsCannotBeRead)
{
    buildFromScript("old.sqlite3", "rows_v8.sql",
                    "CREATE TABLE BrushSet ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT);");
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("old.sqlite3"), qoString::IString()));
    // The table goes behind the registry's back: its rows cannot be read.
    runSql("old.sqlite3", "DROP TABLE BrushSet");
    // Any value but 0 is a failure; a table that cannot be read must not pass for an empty one.
    EXPECT_NE(db.getBrushSetTable(false).migrate(db.getMigrateContext()), 0);
}

TEST_F(Tables, MembershipsInsertMoveAndDelete)
{
    BrushPresetDb db;
    openStandAlone(db);
    BrushPresetSetMapTable& map = db.getBrushSetMapTable(false);
    BrushPresetSetTable& sets = db.getBrushSetTable(false);
    const qo::Reference<BrushPresetSet> sketch = sets.findBrushSet(L"set-sketch");
    // Shows one set's rows as brush@number/op, sorted by number. Numbers are those in the file,
    // which can differ from the loaded set's.
    const std::string sketchRows = "SELECT group_concat(brushUUID || '@' || setIndex || '/' || op, ' ') FROM "
                                   "(SELECT * FROM Brush_BrushSet_Map WHERE setUUID = 'set-sketch' ORDER BY setIndex)";

    EXPECT_FALSE(map.insertAt(brushWithId(L"x").get(), L"set-sketch", 4, kBoth, 0, -1)) << "past the end";
    EXPECT_FALSE(map.insertAt(brushWithId(L"x").get(), L"no-set", 0, kBoth, 0, -1));
    EXPECT_FALSE(map.insertAt(brushWithId(L"").get(), L"set-sketch", 0, kBoth, 0, -1));
    EXPECT_EQ(ask(sketchRows), "pencil@1.0/0 chalk@2.0/0 marker@3.0/0");

    // The file renumbers the whole set, so chalk goes from 2 to 3. In memory ink gets 2 from its
    // position while chalk keeps its 2, so the two share a number for now.
    ASSERT_TRUE(map.insertAt(db.getBrushTable().findBrush(L"ink").get(), L"set-sketch", 1, kBoth, 0, -1));
    EXPECT_EQ(ask(sketchRows), "pencil@1.0/0 ink@2.0/0 chalk@3.0/0 marker@4.0/0");
    EXPECT_EQ(itemsOf(*sketch), "pencil@1 ink@2 chalk@2 marker@3") << "the set's other orders stay";

    ASSERT_TRUE(map.insertAt(brushWithId(L"tail").get(), L"set-sketch", kEnd, kBoth, 0, -1));
    EXPECT_EQ(ask(sketchRows), "pencil@1.0/0 ink@2.0/0 chalk@3.0/0 marker@4.0/0 tail@5.0/0");

    // With an op of 1 and an order of 2.5 given, the row is stored under a set uuid that is not
    // loaded, and both values are kept as passed.
    ASSERT_TRUE(map.insertAt(brushWithId(L"delta").get(), L"elsewhere", 0, kBoth, 1, 2.5));
    EXPECT_EQ(ask("SELECT setIndex, op FROM Brush_BrushSet_Map WHERE brushUUID = 'delta'"), "2.5|1");

    // The target counts before the removal: position 2 is chalk, so pencil lands in front of it as
    // the second item. The move also renumbers the loaded set, which ends the shared number left
    // by the insert.
    ASSERT_TRUE(map.moveItem(L"pencil", L"set-sketch", 2, kBoth, 0, 0, 0));
    EXPECT_EQ(ask(sketchRows), "ink@1.0/0 pencil@2.0/0 chalk@3.0/0 marker@4.0/0 tail@5.0/0");
    EXPECT_EQ(itemsOf(*sketch), "ink@1 pencil@2 chalk@3 marker@4 tail@5");
    EXPECT_FALSE(map.moveItem(L"pencil", L"set-sketch", 7, kBoth, 0, 0, 0));
    EXPECT_FALSE(map.moveItem(L"absent", L"set-sketch", 0, kBoth, 0, 0, 0));

    // The dump holds all rows of the table, so a change in any set would show.
    const std::string before = ask(".dump Brush_BrushSet_Map");
    EXPECT_TRUE(map.moveItem(L"pencil", L"set-sketch", 0, kBoth, 3, 2, 9)) << "a removed brush moves nowhere";
    EXPECT_EQ(ask(".dump Brush_BrushSet_Map"), before);
    // Here the row lands in another set, with the given op 3 and order 0.5 stored as they are.
    ASSERT_TRUE(map.moveItem(L"pencil", L"set-ink", 0, kBoth, 3, 0, 0.5));
    EXPECT_EQ(ask("SELECT setIndex, op FROM Brush_BrushSet_Map WHERE setUUID = 'set-ink' AND brushUUID = 'pencil'"),
              "0.5|3");

    // Starting at -1 shows that the 0 is written by the call: a membership without a row is a
    // success with op 0.
    int op = -1;
    EXPECT_TRUE(map.getRecordOp(L"nobody", L"set-ink", op));
    EXPECT_EQ(op, 0);
    EXPECT_TRUE(map.getRecordOp(L"delta", L"elsewhere", op));
    EXPECT_EQ(op, 1);

    // An empty set uuid means all sets, in the file and in memory, while an unknown one is a
    // failure.
    ASSERT_TRUE(map.deleteItem(L"marker", L"", kBoth));
    EXPECT_EQ(rowCount("Brush_BrushSet_Map WHERE brushUUID = 'marker'"), "0");
    EXPECT_FALSE(sketch->contains(L"marker"));
    EXPECT_FALSE(sets.findBrushSet(L"set-ink")->contains(L"marker")) << "every set";
    EXPECT_FALSE(map.deleteItem(L"ink", L"no-set", kBoth));

    BrushPresetSetMapTable::ItemList rows;
    // load appends to the caller's list, so a caller that wants fresh rows has to clear it first.
    ASSERT_TRUE(map.load(rows));
    const size_t once = rows.size();
    ASSERT_TRUE(map.load(rows));
    EXPECT_EQ(rows.size(), 2 * once) << "the list is not emptied";
    EXPECT_EQ(map.getTableRowCount(), unsigned(once));
}

TEST_F(Tables, MembershipResetNumbersEachSet)
{
    BrushPresetDb db;
    openStandAlone(db);
    // Spreading the defaults to 10, 20 and 30 makes copied numbers and fresh ones easy to tell
    // apart.
    runSql("library.sqlite3", "UPDATE Brush_BrushSet_MapFactoryDefaults SET setIndex = setIndex * 10");
    BrushPresetSetMapTable& map = db.getBrushSetMapTable(false);
    // A rename with an empty new id changes nothing: ink stays ink, while pencil becomes Pencil 2.
    const BrushPresetSetMapTable::Renames renames = {{L"pencil", L"Pencil 2"}, {L"ink", L""}};
    // The last argument asks for numbers from 1 within each set, so 10, 20, 30 become 1, 2, 3 and
    // the count starts again for the other set.
    ASSERT_TRUE(map.resetTo(db.getBrushSetMapTable(true), false, kBoth, &renames, true));
    EXPECT_EQ(ask("SELECT group_concat(brushUUID || '>' || setUUID || '@' || setIndex, ' ') FROM "
                  "(SELECT * FROM Brush_BrushSet_Map ORDER BY setUUID, setIndex)"),
              "ink>set-ink@1.0 marker>set-ink@2.0 Pencil 2>set-sketch@1.0 chalk>set-sketch@2.0 marker>set-sketch@3.0");
    // Without renumbering the defaults' own numbers are copied, and without renames the ids stay
    // too.
    ASSERT_TRUE(map.resetTo(db.getBrushSetMapTable(true), false, Flags::kDatabase, nullptr, false));
    EXPECT_EQ(ask("SELECT group_concat(setIndex) FROM Brush_BrushSet_Map"), "10.0,20.0,30.0,10.0,20.0");
}

TEST_F(Tables, MembershipMigrationDropsUnknownBrushes)
{
    buildFromScript("old.sqlite3", "rows_v8.sql",
                    "CREATE TABLE BrushSet ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, "
                    "[state] TEXT, [tier] INTEGER DEFAULT 0);"
                    "INSERT INTO BrushSet (name, uuid) VALUES ('S', 's');"
                    "CREATE TABLE Brush_BrushSet_Map (brushUUID STRING, setUUID STRING, setIndex);"
                    "INSERT INTO Brush_BrushSet_Map VALUES ('u-rotate', 's', 2), ('u-gone', 's', 1), "
                    "('u-still', 's', 3);");
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("old.sqlite3"), qoString::IString()));
    ASSERT_TRUE(db.loadBrushSets(BrushPresetDb::kCurrentTier));
    // The context translates old uuids to new brush ids and has to be filled before the
    // memberships migrate. u-gone is left out on purpose, so its row is dropped.
    BrushPresetMigrateContext& context = db.getMigrateContext();
    context.addBrushId(L"u-rotate", L"Rotating");
    context.addBrushId(L"u-still", L"Still");
    ASSERT_EQ(db.getBrushSetMapTable(false).migrate(context), 0);
    // The kept rows are not renumbered: they stay at 2 and 3 although the row with 1 is gone.
    // Their op becomes 0.
    EXPECT_EQ(shell(path("old.sqlite3"), "SELECT * FROM Brush_BrushSet_Map ORDER BY setIndex"),
              "Rotating|s|2.0|0\nStill|s|3.0|0");
}

} // namespace
