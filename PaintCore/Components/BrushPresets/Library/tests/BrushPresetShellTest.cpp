/*
 * Writes a library through BrushPresetDb, closes it and reads the file back with the shell helper:
 * first the settings of the file, then each table's columns against the golden list, and last the
 * rows written.
 */
#include <fstream>
#include <map>

#include "BrushPresetDb.h"
#include "PresetTestSupport.h"

namespace {

class ShellReadBack : public PresetTest
{
};

// Another program reading the file finds what the library wrote.
TEST_F(ShellReadBack, FileReadsBackWithTheSqliteShell)
{
    {
        // The inner block closes the database before the shell looks, so only what reached the
        // file counts.
        BrushPresetDb db;
        ASSERT_TRUE(db.open(wide("library.sqlite3"), qoString::IString()));
        for (BrushPresetTableBase* table : db.getTableList())
            ASSERT_TRUE(table->createTable());
        ASSERT_TRUE(db.getConfig().setQuickBrushSetName(L"Sketching", 3));
        ASSERT_TRUE(db.getFavoritesTable().setBrushes({L"ink", L"chalk"}, 20));
    }
    const std::string file = path("library.sqlite3");
    EXPECT_EQ(shell(file, "pragma encoding; pragma user_version; pragma journal_mode; pragma integrity_check"),
              "UTF-16le\n100\ndelete\nok");

    std::ifstream golden(std::string(BRUSHPRESETS_TEST_DATA) + "/tables.golden");
    std::map<std::string, std::string> expected;
    std::string line;
    while (std::getline(golden, line)) {
        const std::string table = line.substr(0, line.find('|'));
        std::string& rows = expected[table];
        rows += (rows.empty() ? "" : "\n") + line.substr(table.size() + 1);
    }
    // Also catches a golden file that could not be read, which would leave the loop with nothing
    // to compare.
    ASSERT_EQ(expected.size(), 13u);
    for (const auto& [table, rows] : expected) {
        SCOPED_TRACE(table);
        EXPECT_EQ(shell(file, "pragma table_info(" + table + ")"), rows);
    }
    // Favourites get positions from 1 in the order given, with the tier 20 last.
    EXPECT_EQ(shell(file, "SELECT * FROM Configurations; SELECT * FROM BrushFavorites"),
              "QuickBrushSet|Sketching\nink|1|20\nchalk|2|20");
}

} // namespace
