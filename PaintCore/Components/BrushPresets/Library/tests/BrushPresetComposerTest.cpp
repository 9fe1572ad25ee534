/*
 * Checks how the change rows of a user file are laid over the sets of a factory file, and which
 * rows each edit leaves behind. Tests seed rows by SQL or edit through the database, then compare
 * compact texts of the composed sets and of the stored rows. Several reopen the files in a second
 * database to show that the rows alone give the same result. In these rows op 1 adds, 2 removes, 3
 * moves and 4 edits a set in place.
 */
#include <cstdio>
#include <sqlite3.h>

#include "LibraryTestSupport.h"

namespace {

constexpr unsigned long kEnd = BrushPresetDb::kAtEnd;

// The factory of library.sql as the composer sees it with no user rows.
const char* const kFactoryView =
    "Sketching(,0,1): pencil@1 chalk@2 marker@3 | Inking(,0,2): ink@1 marker@2 | Empty(,0,3):";

// The SHA-256 of a file as sha256sum prints it.
std::string sha256(const std::string& file)
{
    std::string digest;
    // The quotes keep a path with spaces in one argument. If the pipe cannot be opened, the result
    // is the empty text.
    if (std::FILE* pipe = ::popen(("sha256sum '" + file + "'").c_str(), "r")) {
        char buffer[128];
        while (std::fgets(buffer, sizeof buffer, pipe))
            digest += buffer;
        ::pclose(pipe);
    }
    // The digest is 32 bytes, so 64 hex digits; the file name printed after it is cut off.
    return digest.substr(0, 64);
}

// Fixture that seeds the user file and reads its change rows back. Rows are listed by rowid, so
// the expected texts also tell an update from a replacement: an updated row keeps its place, while
// one deleted and inserted again moves to the end.
class Composer : public LibraryTest
{
protected:
    // A pair whose user file holds the set and map tables with these rows.
    void openWithRows(BrushPresetDb& db, const std::string& rows, const std::string& factorySql = "")
    {
        // The table definitions go in front, as the INSERT statements in rows need their tables.
        openPair(db, factorySql, std::string(kUserSetTables) + rows);
    }
    // The user file's change rows, "brush>set@order/op" and "set@order/op".
    std::string mapRows() const
    {
        return ask("SELECT group_concat(brushUUID || '>' || setUUID || '@' || setIndex || '/' || op, ' ') FROM "
                   "(SELECT * FROM Brush_BrushSet_Map ORDER BY rowid)");
    }
    std::string setRows() const
    {
        return ask("SELECT group_concat(name || '@' || [index] || '/' || op, ' ') FROM "
                   "(SELECT * FROM BrushSet ORDER BY rowid)");
    }
};

// A composed set reads name(personal name,op,order): brush@order, with op 0 for a set that has no
// change row. The set added with index 2.5 shows as Mine(My set,1,2.5) and sorts between Inking at
// 2 and Empty at 3. For a moved set the order and personal name come from the user's row and the
// name from the factory, so 'Renamed' does not appear.
TEST_F(Composer, TheUserRowsAreLaidOverTheFactorySets)
{
    const std::string userSet = "INSERT INTO BrushSet (name, uuid, state, tier, [index], personalizedName, op) VALUES ";
    const std::string member = "INSERT INTO Brush_BrushSet_Map VALUES ";
    // A membership row names only the target set. With op 3, chalk put into set-ink at 1.5 also
    // leaves Sketching, whereas op 1 into set-empty keeps it in both.
    const struct {
        const char* name;
        std::string rows;
        const char* expected;
    } cases[] = {
        {"no user rows", "", kFactoryView},
        {"set op 2 removes a factory set", userSet + "('Inking', 'set-ink', '[common]', 20, 0, '', 2);",
         "Sketching(,0,1): pencil@1 chalk@2 marker@3 | Empty(,0,3):"},
        {"set op 1 adds the user's set with its brushes",
         userSet + "('Mine', 'set-mine', '[common]', 20, 2.5, 'My set', 1);" + member +
             "('Custom_U', 'set-mine', 50, 1);",
         "Sketching(,0,1): pencil@1 chalk@2 marker@3 | Inking(,0,2): ink@1 marker@2 | Mine(My set,1,2.5): "
         "Custom_U@50 | Empty(,0,3):"},
        {"set op 3 moves a factory set and keeps its name",
         userSet + "('Renamed', 'set-sketch', '[common]', 20, 3.5, 'Moved', 3);",
         "Inking(,0,2): ink@1 marker@2 | Empty(,0,3): | Sketching(Moved,3,3.5): pencil@1 chalk@2 marker@3"},
        {"set op 4 edits a factory set in place", userSet + "('Inking', 'set-ink', '[common]', 20, 2, 'Edited', 4);",
         "Sketching(,0,1): pencil@1 chalk@2 marker@3 | Inking(Edited,4,2): ink@1 marker@2 | Empty(,0,3):"},
        {"membership op 1 adds a brush", member + "('chalk', 'set-empty', 50, 1);",
         "Sketching(,0,1): pencil@1 chalk@2 marker@3 | Inking(,0,2): ink@1 marker@2 | Empty(,0,3): chalk@50"},
        {"membership op 2 removes a brush", member + "('marker', 'set-ink', 0, 2);",
         "Sketching(,0,1): pencil@1 chalk@2 marker@3 | Inking(,0,2): ink@1 | Empty(,0,3):"},
        {"membership op 3 moves a brush out of the set that held it", member + "('chalk', 'set-ink', 1.5, 3);",
         "Sketching(,0,1): pencil@1 marker@3 | Inking(,0,2): ink@1 chalk@1.5 marker@2 | Empty(,0,3):"},
        {"membership op 3 within its set reorders it", member + "('pencil', 'set-sketch', 2.5, 3);",
         "Sketching(,0,1): chalk@2 pencil@2.5 marker@3 | Inking(,0,2): ink@1 marker@2 | Empty(,0,3):"},
        {"a row of a set that is not composed is ignored", member + "('chalk', 'set-gone', 1, 1);", kFactoryView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrushPresetDb db;
        openWithRows(db, c.rows);
        EXPECT_EQ(describeComposed(db), c.expected);
    }
}

TEST_F(Composer, FactoryBrushesShowTheUsersCopies)
{
    BrushPresetDb db;
    openPair(db);
    qo::Reference<BrushPresetSet> set;
    // findBrush fills set with the set that holds the brush, which the name check below relies on.
    const qo::Reference<BrushPreset> ink = db.getComposer().findBrush(L"ink", set);
    ASSERT_FALSE(ink.isNull());
    EXPECT_EQ(ink->getBrushTable(), &db.getDeltaDb()->getBrushTable()) << "the user's copy takes the factory's place";
    EXPECT_EQ(toStd(set->m_name), "Inking");
    // The pencil has no copy in the user file, so it still comes from the factory's table.
    EXPECT_EQ(db.getComposer().findBrush(L"pencil", set)->getBrushTable(), &db.getBrushTable());
    EXPECT_EQ(toStd(db.getComposer().findBrushSetByName(L"Inking")->m_uuid), "set-ink");
    EXPECT_TRUE(db.getComposer().findBrushSetByName(L"My inks").isNull()) << "by name, not by personal name";
}

TEST_F(Composer, NewOrdersAreMidpoints)
{
    // With no factory sets the first order is 50. Appending takes the middle between the last
    // order and 100, (50 + 100) / 2 = 75, and inserting in front the middle between 0 and the
    // first order, 25.
    BrushPresetDb empty;
    openPair(empty, "DELETE FROM BrushSetFactoryDefaults;");
    ASSERT_FALSE(empty.createBrushSet(L"First", L"", L"", kEnd, -1).isNull());
    ASSERT_FALSE(empty.createBrushSet(L"Second", L"", L"", kEnd, -1).isNull());
    ASSERT_FALSE(empty.createBrushSet(L"Before", L"", L"", 0, -1).isNull());
    EXPECT_EQ(setRows(), "First@50.0/1 Second@75.0/1 Before@25.0/1") << "an empty list gives 50";

    BrushPresetDb db;
    openPair(db);
    // The last factory set is at 3, so appending gives (3 + 100) / 2 = 51.5. Position 1 lies
    // between orders 1 and 2 and gives 1.5.
    ASSERT_FALSE(db.createBrushSet(L"Last", L"", L"", kEnd, -1).isNull());
    ASSERT_FALSE(db.createBrushSet(L"Between", L"", L"", 1, -1).isNull());
    EXPECT_EQ(setRows(), "Last@51.5/1 Between@1.5/1");
    BrushPresetDb fresh;
    reopen(fresh);
    EXPECT_EQ(describeComposed(fresh), describeComposed(db));
}

TEST_F(Composer, CrowdedInsertsRespaceOnlyTheAdjustableRun)
{
    BrushPresetDb db;
    openPair(db);
    // 25 brushes, each put right after the pencil: the gap to it halves each time.
    for (int i = 0; i < 25; ++i)
        ASSERT_FALSE(db.createBrush(BrushPreset::Brush, L"set-sketch", L"", 1, L"").isNull()) << i;

    // Halving the gap of 1 between pencil and chalk 25 times would leave 1/2^25, about 3e-8. The
    // gaps asked for below are above 1e-6, so the orders must have been spread out again on the
    // way.
    const qo::Reference<BrushPresetSet> sketch = db.getComposer().findBrushSet(L"set-sketch");
    ASSERT_EQ(sketch->getBrushCount(), 28u);
    const auto& items = sketch->getItems();
    EXPECT_EQ(toStd(items.front()->m_brushId), "pencil");
    EXPECT_EQ(toStd(items[26]->m_brushId), "chalk");
    // Items 1 to 25 are the new brushes and 26 is the chalk, whose order stays 2. The new ones
    // must therefore stay below 2, while the gap up to the chalk is checked as well.
    for (size_t i = 1; i < 27; ++i) {
        EXPECT_GT(items[i]->m_order - items[i - 1]->m_order, 1e-6) << "between " << i - 1 << " and " << i;
        if (i < 26) {
            EXPECT_LT(items[i]->m_order, 2.0) << i;
        }
    }
    EXPECT_EQ(ask("SELECT count(*) FROM Brush_BrushSet_Map WHERE brushUUID IN ('pencil', 'chalk', 'marker')"), "0")
        << "factory orders are never written";
    BrushPresetDb fresh;
    reopen(fresh);
    EXPECT_EQ(describeComposed(fresh), describeComposed(db)) << "the file holds the new orders";
}

TEST_F(Composer, OrdersBeyondTheLastBoundStillAppendAtTheEnd)
{
    // 120 factory sets and 120 brushes in the first, numbered 1, 2, 3 ... as
    // an export writes them.
    const std::string factory =
        "WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
        "INSERT INTO BrushSetFactoryDefaults (name, uuid, state, tier, [index], personalizedName, op) "
        "SELECT 'Set' || i, 'set-' || i, '[common]', 20, i, '', 0 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 117) "
        "INSERT INTO Brush (id) SELECT 'b' || i FROM n;"
        "INSERT INTO BrushFactoryDefaults SELECT * FROM Brush WHERE id LIKE 'b%';"
        "INSERT INTO Brush_BrushSet_MapFactoryDefaults SELECT id, 'set-sketch', rowid, 0 FROM Brush WHERE id LIKE 'b%';";
    // The SQL adds sets 4 to 120 to the three already there, and 117 brushes to the three of the
    // first set, which makes 120 of each.
    BrushPresetDb db;
    openPair(db, factory);
    ASSERT_EQ(db.getBrushSetCount(), 120u);
    ASSERT_FALSE(db.createBrushSet(L"Appended", L"", L"", kEnd, -1).isNull());
    ASSERT_FALSE(db.createBrush(BrushPreset::Brush, L"set-sketch", L"", kEnd, L"").isNull());
    // The middle between 120 and the usual bound of 100 would be 110, in front of existing sets.
    // With 121 as the bound it is 120.5.
    EXPECT_EQ(setRows(), "Appended@120.5/1") << "between the last order and one past it";

    BrushPresetDb fresh;
    reopen(fresh);
    EXPECT_EQ(toStd(fresh.getBrushSetAt(120)->m_name), "Appended") << "it sorts after the 120 factory sets";
    const qo::Reference<BrushPresetSet> sketch = fresh.getComposer().findBrushSet(L"set-sketch");
    ASSERT_EQ(sketch->getBrushCount(), 121u);
    // Ids of newly created brushes begin with Custom_, which is how the appended one is recognised
    // at the end.
    EXPECT_TRUE(toStd(sketch->getItems().back()->m_brushId).rfind("Custom_", 0) == 0) << "and the brush after 120";
}

TEST_F(Composer, SetEditsWriteChangeRows)
{
    BrushPresetDb db;
    openWithRows(db, "");
    // The target counts places in the list before the move: 0 is where the set stands and 1 is in
    // front of Inking, which already follows it. Neither changes the order, so no row is written.
    EXPECT_TRUE(db.reorderBrushSet(0, 0)) << "onto its own place";
    EXPECT_TRUE(db.reorderBrushSet(0, 1)) << "just before its successor";
    EXPECT_EQ(setRows(), "");

    ASSERT_TRUE(db.reorderBrushSet(0, kEnd));
    EXPECT_EQ(setRows(), "Sketching@51.5/3") << "a factory set moved";
    // The list is now Inking 2, Empty 3, Sketching 51.5. Mine goes in front, and its move to place
    // 2 puts it between Inking and Empty, at 2.5.
    const qo::Reference<BrushPresetSet> mine = db.createBrushSet(L"Mine", L"", L"", 0, -1);
    ASSERT_FALSE(mine.isNull());
    ASSERT_TRUE(db.reorderBrushSet(0, 2));
    EXPECT_EQ(setRows(), "Sketching@51.5/3 Mine@2.5/1") << "a user set keeps op 1";

    // Saving a factory set that has no row yet writes one with op 4 and the factory's order; the
    // second save has to update that row instead of adding another.
    const qo::Reference<BrushPresetSet> inking = db.getComposer().findBrushSet(L"set-ink");
    inking->m_personalizedName = L"Mine too";
    ASSERT_TRUE(inking->save());
    EXPECT_EQ(ask("SELECT [index], op, personalizedName FROM BrushSet WHERE uuid = 'set-ink'"), "2.0|4|Mine too");
    inking->m_personalizedName = L"Again";
    ASSERT_TRUE(inking->save());
    EXPECT_EQ(ask("SELECT count(*), max(personalizedName) FROM BrushSet WHERE uuid = 'set-ink'"), "1|Again");

    // Deleting: a user set loses its row; factory sets keep one with op 2.
    const std::string before = describeComposed(db);
    // Each deletion closes the gap in the list, Inking 2, Mine 2.5, Empty 3, Sketching 51.5. That
    // is why index 0 means Inking first and Empty after it.
    ASSERT_TRUE(db.deleteBrushSet(1, false)); // Mine
    ASSERT_TRUE(db.deleteBrushSet(0, false)); // Inking, op 4
    ASSERT_TRUE(db.deleteBrushSet(0, false)); // Empty, op 0
    EXPECT_EQ(ask("SELECT group_concat(name || '@' || [index] || '/' || op, ' ') FROM BrushSet"),
              "Sketching@51.5/3 Inking@0.0/2 Empty@0.0/2");
    // Empty held no brushes, so only Inking's two memberships leave rows.
    EXPECT_EQ(mapRows(), "ink>set-ink@0.0/2 marker>set-ink@0.0/2") << "the factory memberships are removed too";
    EXPECT_EQ(describeComposed(db), "Sketching(,3,51.5): pencil@1 chalk@2 marker@3");
    BrushPresetDb fresh;
    reopen(fresh);
    EXPECT_EQ(describeComposed(fresh), describeComposed(db));
    EXPECT_NE(describeComposed(db), before);
}

TEST_F(Composer, BrushEditsWriteChangeRows)
{
    const std::string rows = "INSERT INTO Brush_BrushSet_Map VALUES ('Custom_U', 'set-empty', 50, 1), "
                             "('chalk', 'set-ink', 1.5, 3);";
    BrushPresetDb db;
    openWithRows(db, rows);
    EXPECT_EQ(describeComposed(db), "Sketching(,0,1): pencil@1 marker@3 | Inking(,0,2): ink@1 chalk@1.5 marker@2 | "
                                    "Empty(,0,3): Custom_U@50");

    EXPECT_TRUE(db.moveBrush(L"ink", 1, 1)) << "just before its successor: nothing moves";
    EXPECT_EQ(mapRows(), "Custom_U>set-empty@50.0/1 chalk>set-ink@1.5/3");

    // Empty holds Custom_U at 50, so appending gives (50 + 100) / 2 = 75.
    ASSERT_TRUE(db.moveBrush(L"pencil", 2, kEnd)) << "a factory member to another set";
    EXPECT_EQ(mapRows(), "Custom_U>set-empty@50.0/1 chalk>set-ink@1.5/3 pencil>set-empty@75.0/3");
    // In front of ink at 1 the order is (0 + 1) / 2 = 0.5. The row keeps op 1, as the factory has
    // no membership of this brush to move.
    ASSERT_TRUE(db.moveBrush(L"Custom_U", 1, 0)) << "a brush the user added";
    EXPECT_EQ(mapRows(), "chalk>set-ink@1.5/3 pencil>set-empty@75.0/3 Custom_U>set-ink@0.5/1");

    // The op 3 row was what kept chalk out of Sketching. Once it becomes op 2 for set-ink, a
    // second op 2 row for set-sketch is needed, or the factory membership would show again.
    ASSERT_TRUE(db.deleteBrush(L"chalk")) << "moved in: op 3 becomes op 2";
    ASSERT_TRUE(db.deleteBrush(L"marker")) << "a factory member of the first set that holds it";
    EXPECT_EQ(mapRows(), "chalk>set-ink@0.0/2 pencil>set-empty@75.0/3 Custom_U>set-ink@0.5/1 "
                         "chalk>set-sketch@0.0/2 marker>set-sketch@0.0/2")
        << "a brush moved in and deleted stays out of the set it came from";
    ASSERT_TRUE(db.deleteBrush(L"Custom_U")) << "made by the user: the brush goes with it";
    // The two counts are joined as text, so "00" means that both tables are empty.
    EXPECT_EQ(shell(userFile(), "SELECT (SELECT count(*) FROM CustomBrush) || (SELECT count(*) FROM "
                                "CustomBrushDefaults)"),
              "00");
    EXPECT_TRUE(db.getDeltaDb()->getCustomBrushTable().findBrush(L"Custom_U").isNull());
    EXPECT_EQ(describeComposed(db), "Sketching(,0,1): | Inking(,0,2): ink@1 marker@2 | Empty(,0,3): pencil@75");
    BrushPresetDb fresh;
    reopen(fresh);
    EXPECT_EQ(describeComposed(fresh), describeComposed(db));
}

TEST_F(Composer, ABuiltInBrushTheUserAddedLeavesOnlyItsMembership)
{
    BrushPresetDb db;
    openWithRows(db, "INSERT INTO Brush (id, mediaType) VALUES ('loose', 1);"
                     "INSERT INTO Brush_BrushSet_Map VALUES ('loose', 'set-empty', 50, 1);");
    // The factory has no membership of this brush, so the op 1 row is simply deleted and no op 2
    // row takes its place.
    ASSERT_TRUE(db.deleteBrush(L"loose"));
    EXPECT_EQ(mapRows(), "");
    EXPECT_EQ(ask("SELECT count(*) FROM Brush WHERE id = 'loose'"), "1") << "the brush itself stays";
    EXPECT_FALSE(db.getComposer().findBrushSet(L"set-empty")->contains(L"loose"));
}

TEST_F(Composer, TheFactoryFileIsNeverWritten)
{
    const auto sha = [this]() { return sha256(path("factory.sqlite3")); };
    BrushPresetDb db;
    openPair(db);
    const std::string factory = readBytes("factory.sqlite3");
    const std::string before = sha();

    // Edits of sets, brushes and memberships follow, each of which has to end up in the user file.
    // The reset comes last, as it brings the factory view back.
    ASSERT_FALSE(db.createBrushSet(L"Mine", L"", L"", 1, -1).isNull());
    ASSERT_FALSE(db.createBrush(BrushPreset::Brush, L"set-sketch", L"", 0, L"").isNull());
    ASSERT_TRUE(db.moveBrush(L"chalk", 1, kEnd));
    ASSERT_TRUE(db.reorderBrushSet(0, kEnd));
    ASSERT_TRUE(db.deleteBrush(L"marker"));
    ASSERT_TRUE(db.deleteBrushSet(2, false));
    db.findBrush(L"pencil")->setPersonalizedName(L"Mine");
    ASSERT_TRUE(db.findBrush(L"pencil")->save());
    ASSERT_TRUE(db.getBrushSetAt(0)->save());
    ASSERT_TRUE(db.resetAll());
    EXPECT_EQ(describeComposed(db), kFactoryView) << "the reset shows the factory sets";

    EXPECT_EQ(sha(), before);
    EXPECT_EQ(readBytes("factory.sqlite3"), factory);
    // Runs SQL straight on the factory's connection, so the refusal comes from SQLite itself and
    // not from a check in the database class.
    EXPECT_NE(sqlite3_exec(db.getSqliteDb(), "CREATE TABLE Intruder (x)", nullptr, nullptr, nullptr), SQLITE_OK)
        << "its connection is read-only";
}

} // namespace
