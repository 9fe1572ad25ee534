/*
 * Checks the tables that BrushPresetDb makes and the row operations they share. The Schema fixture
 * opens a new library file, in which no table exists until something creates or writes it. Layouts
 * are compared with a golden text file, and results are read back either over the library's own
 * connection or with the shell helper on the file. Tests that need a file made by other means
 * close the database first and open it again, since a table's existence is answered from the
 * database's own registry. The last test needs no file at all.
 */
#include <fstream>
#include <map>
#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetStatement.h"
#include "PresetTestSupport.h"
#include "PresetUtils.h"

namespace {

// getTableList() must return the tables in exactly this order; the test compares position by
// position. A new table has to be added here, in tables.golden and in the counts of 13.
const char* const kWalkOrder[] = {"BrushFactoryDefaults", "Brush", "CustomBrushDefaults", "CustomBrush",
                                  "BrushSetFactoryDefaults", "BrushSet", "Brush_BrushSet_Map",
                                  "Brush_BrushSet_MapFactoryDefaults", "BrushFavoritesFactoryDefaults",
                                  "BrushFavorites", "Icons", "Textures", "Configurations"};

// "table|cid|name|type|notnull|default|pk" lines of every table, as the shell prints them.
std::map<std::string, std::string> goldenTableInfo()
{
    std::map<std::string, std::string> golden;
    // A file that can't be opened gives an empty map and no error here. The callers' check for 13
    // tables catches it.
    std::ifstream in(std::string(BRUSHPRESETS_TEST_DATA) + "/tables.golden");
    std::string line;
    while (std::getline(in, line)) {
        // The line T|0|id|TEXT|0||0 gives the key T and the row 0|id|TEXT|0||0. Each line needs at
        // least one bar: without it the second substr would start past the end and throw.
        const std::string table = line.substr(0, line.find('|'));
        std::string& rows = golden[table];
        // Line breaks go between rows only, as in tableInfo(), so the two texts can be compared
        // directly.
        rows += (rows.empty() ? "" : "\n") + line.substr(table.size() + 1);
    }
    return golden;
}

std::string tableInfo(BrushPresetDb& db, const std::string& table)
{
    PresetStatement info(db.getSqliteDb(), L"SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    PresetUtils::bindTextColumn(info.get(), 1, toIString(table), &db);
    std::string rows;
    while (info.step() == SQLITE_ROW) {
        if (!rows.empty())
            rows += "\n";
        // Result columns count from 0, while the parameter bound above has index 1. A NULL default
        // value becomes an empty field, as in 0|id|TEXT|0||0.
        for (int column = 0; column < 6; ++column) {
            qoString::IString value;
            PresetUtils::getColumnValue(column, value, info.get(), &db);
            rows += (column ? "|" : "") + toStd(value);
        }
    }
    return rows;
}

long long countRows(BrushPresetDb& db, const char* sql, const qoString::IString& value)
{
    PresetStatement count(db.getSqliteDb(), toIString(sql));
    PresetUtils::bindTextColumn(count.get(), 1, value, &db);
    // Stays -1 when the statement gives no row, so a failed query can't pass for a count of 0.
    long long n = -1;
    if (count.step() == SQLITE_ROW)
        PresetUtils::getColumnValue(0, n, count.get(), &db);
    return n;
}

class Schema : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // an open database.
        ASSERT_TRUE(m_db.open(wide("library.sqlite3"), qoString::IString()));
    }

    BrushPresetDb m_db;
};

TEST_F(Schema, ThirteenTablesInWalkOrderWithTheirExactColumns)
{
    const std::map<std::string, std::string> golden = goldenTableInfo();
    ASSERT_EQ(golden.size(), 13u);
    ASSERT_EQ(m_db.getTableList().size(), 13u);
    // The tables are created one at a time. As each must be missing before its own turn, this also
    // shows that creating one doesn't create a later one.
    for (size_t i = 0; i < 13; ++i) {
        BrushPresetTableBase* table = m_db.getTableList()[i];
        const std::string name = toStd(table->getName());
        SCOPED_TRACE(name);
        EXPECT_EQ(name, kWalkOrder[i]);
        EXPECT_EQ(m_db.findTable(table->getName()), table);
        EXPECT_FALSE(table->existsTable()) << "no table before the first write";
        ASSERT_TRUE(table->createTable());
        EXPECT_TRUE(table->existsTable());
        // golden is const, so the next line needs at(), which throws for an unknown name. This
        // check ends the test cleanly first.
        ASSERT_TRUE(golden.count(name));
        EXPECT_EQ(tableInfo(m_db, name), golden.at(name));
    }
    EXPECT_EQ(m_db.getBrushTable().getColumnNames().size(), size_t(BrushPresetTable::kColumnCount));
    // SQLite keeps the column part of a CREATE TABLE text as written, so the run of spaces belongs
    // to the expected value.
    EXPECT_EQ(shell(path("library.sqlite3"), "SELECT sql FROM sqlite_master WHERE name = 'Configurations'"),
              "CREATE TABLE [Configurations] ([Name] STRING,                     [Value] STRING)");
}

TEST_F(Schema, TableFlagsAndBrushTablesOfTheMaps)
{
    struct Case {
        const char* name;
        bool isDefault, isCustom;
    };
    // The two flags are independent: CustomBrushDefaults has both and Brush has neither.
    const Case cases[] = {{"Brush", false, false},         {"CustomBrush", false, true},
                          {"CustomBrushDefaults", true, true}, {"BrushFactoryDefaults", true, false},
                          {"BrushSetFactoryDefaults", true, false}, {"BrushFavoritesFactoryDefaults", true, false},
                          {"Icons", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrushPresetTableBase* table = m_db.findTable(toIString(c.name));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->isDefault(), c.isDefault);
        EXPECT_EQ(table->isCustom(), c.isCustom);
        EXPECT_EQ(table->getDb(), &m_db);
    }
    // Each map table finds its brushes in the brush table of its own side, so factory maps never
    // resolve against the user's brushes.
    EXPECT_EQ(m_db.getBrushSetMapTable().getBrushTable(), &m_db.getBrushTable());
    EXPECT_EQ(m_db.getBrushSetMapFactoryDefaultsTable().getBrushTable(), &m_db.getBrushFactoryDefaultsTable());
}

TEST_F(Schema, RegistryDecidesWhetherATableIsCreatedOrDropped)
{
    BrushPresetIconTable& icons = m_db.getIconTable();
    EXPECT_TRUE(icons.deleteAllRows()) << "nothing to delete";
    EXPECT_TRUE(icons.dropTable()) << "nothing to drop";
    EXPECT_FALSE(icons.existsTable());

    // The registry must be filled anew. The table is made over another connection while the
    // library is closed, and opening it again makes it known.
    m_db.close();
    // One TEXT column is deliberately unlike the library's own layout, so a createTable() that did
    // run would show in the columns read below.
    runSql("library.sqlite3", "CREATE TABLE Icons (id TEXT)");
    ASSERT_TRUE(m_db.open(wide("library.sqlite3"), qoString::IString()));
    ASSERT_TRUE(icons.existsTable());
    EXPECT_TRUE(icons.createTable()) << "known to the registry: nothing runs";
    EXPECT_EQ(tableInfo(m_db, "Icons"), "0|id|TEXT|0||0");
    EXPECT_TRUE(icons.dropTable());
    EXPECT_FALSE(icons.existsTable());
    EXPECT_EQ(shell(path("library.sqlite3"), "SELECT count(*) FROM sqlite_master"), "0");
}

TEST_F(Schema, ValuesAreBoundNeverSplicedIntoTheText)
{
    BrushPresetTable& brushes = m_db.getBrushTable();
    // Quotes, brackets, semicolons and parameter marks, each of which would change or break a
    // statement if the id were pasted into its text.
    const char* const ids[] = {"a'];DROP TABLE Brush;--", "say \"hi\"", "[bracket]", "semi;colon", "@id ?1"};
    for (const char* text : ids) {
        SCOPED_TRACE(text);
        const qoString::IString id = toIString(text);
        // Nothing has created Brush yet, so the first insert also has to make the table.
        ASSERT_TRUE(brushes.insertStringIdRow(id, L"id", false, nullptr, 0));
        EXPECT_EQ(countRows(m_db, "SELECT count(*) FROM Brush WHERE id = ?", id), 1);
        ASSERT_TRUE(brushes.deleteStringIdRow(id, L"id"));
        EXPECT_EQ(countRows(m_db, "SELECT count(*) FROM Brush WHERE id = ?", id), 0);
    }
    EXPECT_EQ(shell(path("library.sqlite3"), "SELECT name FROM sqlite_master WHERE name = 'Brush'"), "Brush");
    // SQL can't bind a column name, so it does go into the statement text. Anything but a known
    // name must therefore be refused.
    EXPECT_FALSE(brushes.insertStringIdRow(L"x", L"id) VALUES('y'); --", false, nullptr, 0))
        << "column names are fixed words";
}

TEST_F(Schema, IdsCompareWithoutCase)
{
    struct Case {
        const char* name;
        BrushPresetTableBase* table;
    };
    const Case cases[] = {{"Brush", &m_db.getBrushTable()}, {"Icons", &m_db.getIconTable()},
                          {"Textures", &m_db.getTextureTable()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The insert, the count and the delete each use another spelling, so the rule is checked
        // for the key as well as for lookups.
        ASSERT_TRUE(c.table->insertStringIdRow(L"MixedCase", L"id", false, nullptr, 0));
        EXPECT_FALSE(c.table->insertStringIdRow(L"mixedcase", L"id", false, nullptr, 0)) << "same key";
        qoString::IString sql;
        sql.format(L"SELECT count(*) FROM %S WHERE id = ?", c.table->getName().asWChar());
        EXPECT_EQ(countRows(m_db, toStd(sql).c_str(), L"MIXEDCASE"), 1);
        EXPECT_TRUE(c.table->deleteStringIdRow(L"MIXEDCASE", L"id"));
        EXPECT_EQ(countRows(m_db, toStd(sql).c_str(), L"MixedCase"), 0);
    }
}

TEST_F(Schema, InsertCanReadBackTheNewRowId)
{
    BrushPresetSetTable& sets = m_db.getBrushSetTable();
    // Both start at -1, which no insert here returns, so an id that was not written back would
    // show.
    long long first = -1, second = -1;
    ASSERT_TRUE(sets.insertStringIdRow(L"Sketching", L"name", true, &first, 0));
    ASSERT_TRUE(sets.insertStringIdRow(L"Inking", L"name", true, &second, 0));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Deleting a row that isn't there counts as success, unlike saving a preset whose row is
    // missing.
    EXPECT_TRUE(sets.deleteUuidRow(L"no such uuid"));
}

TEST_F(Schema, BindImageBindsPngBytesOrNull)
{
    // A column without a type has no affinity, so SQLite stores the value as it was bound and
    // typeof() reports just that.
    ASSERT_EQ(sqlite3_exec(m_db.getSqliteDb(), "CREATE TABLE T (b)", nullptr, nullptr, nullptr), SQLITE_OK);
    qo::Reference<ilVQMemoryImg> grey(new ilVQMemoryImg(ilSize(2, 1, 1, 1), ilUChar, ilInterleaved));
    qo::Reference<ilVQMemoryImg> twoChannels(new ilVQMemoryImg(ilSize(2, 1, 1, 2), ilUChar, ilInterleaved));
    struct Case {
        const char* name;
        ilVQMemoryImg* image;
        const char* data;
        int rc;
        const char* stored; // typeof of the stored value
    };
    const Case cases[] = {{"nothing binds NULL", nullptr, nullptr, SQLITE_OK, "null"},
                          {"data as it is", nullptr, "bytes", SQLITE_OK, "blob"},
                          {"image encoded", grey.get(), nullptr, SQLITE_OK, "blob"},
                          {"image that cannot be encoded", twoChannels.get(), nullptr, SQLITE_ERROR, "null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresetStatement insert(m_db.getSqliteDb(), L"INSERT INTO T VALUES(?)");
        qo::Reference<qoData> data = c.data ? toData(c.data) : nullptr;
        // data is passed by reference: it goes in as ready bytes, or comes back holding the bytes
        // encoded from the image.
        EXPECT_EQ(BrushPresetTableBase::bindImage(insert.get(), 1, c.image, data, false), c.rc);
        // The statement runs even after a failed bind. A parameter that was never bound is NULL,
        // which is why the last case stores null.
        ASSERT_EQ(insert.step(), SQLITE_DONE);
        EXPECT_EQ(shell(path("library.sqlite3"), "SELECT typeof(b) FROM T ORDER BY rowid DESC LIMIT 1"), c.stored);
        if (c.image && c.rc == SQLITE_OK) {
            EXPECT_FALSE(data.isNull()) << "the encoded bytes stay with the caller";
        }
    }
    qo::Reference<qoData> data;
    EXPECT_EQ(BrushPresetTableBase::bindImage(nullptr, 1, nullptr, data, false), SQLITE_ERROR);
}

TEST_F(Schema, ClearAllDeletesRowsBeforeMemory)
{
    m_db.close();
    // The row can't be deleted while its personalizedName is 'keep'. Renaming it to 'free' further
    // down lets the same call succeed.
    buildFromScript("library.sqlite3", "faults.sql",
                    "INSERT INTO Icons (id, personalizedName) VALUES('kept', 'keep');");
    ASSERT_TRUE(m_db.open(wide("library.sqlite3"), qoString::IString()));
    BrushPresetIconTable& icons = m_db.getIconTable();
    ASSERT_TRUE(m_db.loadIcons());
    ASSERT_EQ(icons.getCount(), 1u);

    // The rows go first and the memory only after that has worked, so after a failure the table
    // still matches the file.
    EXPECT_FALSE(icons.clearAll(3)) << "the deletion fails";
    EXPECT_EQ(icons.getCount(), 1u) << "memory untouched";

    ASSERT_TRUE(icons.setPersonalizedName(L"kept", L"free"));
    EXPECT_TRUE(icons.clearAll(3));
    EXPECT_EQ(icons.getCount(), 0u);
    EXPECT_EQ(shell(path("library.sqlite3"), "SELECT count(*) FROM Icons"), "0");
}

TEST(TableNames, OnlyPlainWordsAreFormattedIntoSql)
{
    BrushPresetDb db;
    BrushPresetConfig config;
    // In a debug build the call runs in a child process that must die with this message. With
    // NDEBUG it runs in this process, so the checks below see what it did to config.
    EXPECT_DEBUG_DEATH(config.setName(L"Configurations; DROP TABLE Brush", &db, false, false), "formatted into SQL");
#ifdef NDEBUG
    // The refused name isn't kept, and a table without a name can't be created.
    EXPECT_TRUE(config.getName().isEmpty());
    EXPECT_FALSE(config.createTable());
#endif
}

} // namespace
