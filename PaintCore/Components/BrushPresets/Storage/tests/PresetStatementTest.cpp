/*
 * Compares the two ways to make a PresetStatement: from a raw SQLite handle, which gives a
 * statement of its own, and from a PresetDatabase, which lends a kept one and takes it back when
 * the object is destroyed. The tests cover leftover bindings, reuse of the same handle, and the
 * moments when kept statements must be dropped: a rollback and a change of connection.
 */
#include <sqlite3.h>

#include "PlainDatabase.h"
#include "PresetSavepoint.h"
#include "PresetStatement.h"
#include "PresetTestSupport.h"
#include "PresetUtils.h"

namespace {

class KeptStatements : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        ASSERT_TRUE(m_db.open(wide("library.sqlite3")));
        ASSERT_EQ(sqlite3_exec(m_db.getSqliteDb(), "CREATE TABLE Own (id TEXT, size REAL, note TEXT);"
                                                   "CREATE TABLE Kept (id TEXT, size REAL, note TEXT)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        m_db.refreshTableRegistry();
    }

    PlainDatabase m_db;
};

// One row's writes, the last parameter left unbound when there is no note.
struct Row {
    const char* name;
    const wchar_t* id;
    double size;
    const wchar_t* note;
};

// Leaves parameter 3 alone when there is no note. SQLite keeps bindings across a reset, so a
// reused statement would write the previous row's note unless its bindings were cleared.
void insert(PresetStatement& statement, const Row& row, const PresetDatabase& db)
{
    ASSERT_TRUE(statement.isPrepared());
    EXPECT_EQ(PresetUtils::bindTextColumn(statement.get(), 1, row.id, &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_bind_double(statement.get(), 2, row.size), SQLITE_OK);
    if (row.note) {
        EXPECT_EQ(PresetUtils::bindTextColumn(statement.get(), 3, row.note, &db), SQLITE_OK);
    }
    EXPECT_EQ(statement.step(), SQLITE_DONE);
}

TEST_F(KeptStatements, WriteTheRowsFreshStatementsWrite)
{
    // The order matters: each row without a note follows one that bound it, which is when a stale
    // binding would show.
    const Row rows[] = {
        {"all bound", L"a", 1.5, L"first"},
        {"the note left unbound after one was bound", L"b", 2.0, nullptr},
        {"bound again", L"c", -0.25, L"third"},
        {"unbound twice", L"d", 1e300, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PresetStatement own(m_db.getSqliteDb(), L"INSERT INTO Own VALUES(?, ?, ?)");
        insert(own, row, m_db);
        PresetStatement kept(m_db, L"INSERT INTO Kept VALUES(?, ?, ?)");
        insert(kept, row, m_db);
    }
    m_db.close();
    // quote() renders NULL, text and numbers differently, so the comparison also catches a wrong
    // type, such as an empty text in place of NULL.
    const std::string dump = "SELECT quote(id), quote(size), quote(note) FROM ";
    EXPECT_EQ(shell(path("library.sqlite3"), dump + "Kept"), shell(path("library.sqlite3"), dump + "Own"));
    EXPECT_EQ(shell(path("library.sqlite3"), "SELECT count(*) FROM Kept WHERE note IS NULL"), "2");
}

TEST_F(KeptStatements, AreOnePreparedStatementReused)
{
    sqlite3_stmt* first = nullptr;
    {
        PresetStatement count(m_db, L"SELECT count(*) FROM Kept");
        // The pointer outlives the block only to be compared; leaving the block gives the
        // statement back.
        first = count.get();
        ASSERT_EQ(count.step(), SQLITE_ROW);
    }
    {
        PresetStatement count(m_db, L"SELECT count(*) FROM Kept");
        EXPECT_EQ(count.get(), first);
        // Left on a row by its last user, it starts again from the first.
        ASSERT_EQ(count.step(), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count.get(), 0), 0);
        // The same text while it is lent: a statement of its own.
        PresetStatement nested(m_db, L"SELECT count(*) FROM Kept");
        EXPECT_NE(nested.get(), first);
        EXPECT_EQ(nested.step(), SQLITE_ROW);
    }
}

TEST_F(KeptStatements, AreDroppedWhenTheSchemaMayHaveBeenRolledBack)
{
    {
        PresetSavepoint savepoint(&m_db);
        ASSERT_TRUE(savepoint.isActive());
        ASSERT_EQ(sqlite3_exec(m_db.getSqliteDb(), "CREATE TABLE Passing (id TEXT)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Declared after the savepoint and so destroyed first: the statement is back with the
        // database before the rollback runs.
        PresetStatement write(m_db, L"INSERT INTO Passing VALUES('x')");
        EXPECT_EQ(write.step(), SQLITE_DONE);
    } // rolled back: the table is gone
    // Asked for the statement after null, SQLite returns the connection's first one, so null means
    // that none is left, not even an idle one.
    EXPECT_EQ(sqlite3_next_stmt(m_db.getSqliteDb(), nullptr), nullptr) << "no statement of the old schema is kept";
    PresetStatement again(m_db, L"INSERT INTO Passing VALUES('x')");
    EXPECT_FALSE(again.isPrepared()) << "as for a statement of its own: the table does not exist";
}

TEST_F(KeptStatements, LentAcrossACloseAreFinalised)
{
    {
        PresetStatement lent(m_db, L"SELECT count(*) FROM Kept");
        ASSERT_TRUE(lent.isPrepared());
        // Switches m_db to another file while lent still holds a statement of the first
        // connection. The table created next has the same name, so the same SQL text would be
        // valid there too.
        ASSERT_TRUE(m_db.open(wide("other.sqlite3")));
        ASSERT_EQ(sqlite3_exec(m_db.getSqliteDb(), "CREATE TABLE Kept (id TEXT)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // The statement of the closed connection is not kept for the new one.
    EXPECT_EQ(m_db.takeStatement(L"SELECT count(*) FROM Kept"), nullptr);
    EXPECT_EQ(sqlite3_next_stmt(m_db.getSqliteDb(), nullptr), nullptr);
}

} // namespace
