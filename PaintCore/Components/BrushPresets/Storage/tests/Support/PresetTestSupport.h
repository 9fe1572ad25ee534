#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qoData.h"
#include "qoIString.h"

struct sqlite3;

// A fresh temporary folder per test, removed afterwards, with helpers that reach
// the files around the code under test: SQLite directly, the sqlite3 shell and
// plain bytes.
class PresetTest : public ::testing::Test
{
public:
    // The folder of the SQL scripts, set by the test program before its tests run.
    static void setScriptFolder(const std::string& folder) { s_scriptFolder = folder; }

protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& relative) const { return m_root + "/" + relative; }
    qoString::IString wide(const std::string& relative) const;
    std::string folder() const { return m_root; }

    // Runs a script of the tests' data folder, then the extra SQL, on the file
    // (created when missing) through a connection of its own.
    void buildFromScript(const std::string& file, const std::string& script, const std::string& extraSql = "");
    void runSql(const std::string& file, const std::string& sql);

    std::string readBytes(const std::string& relative) const; // "<missing>" when absent
    void writeBytes(const std::string& relative, const std::string& bytes) const;
    bool exists(const std::string& relative) const;

    // Damage of a file, each the smallest change that shows a kind of it.
    // The first page of a table or index overwritten with bytes no page holds.
    void overwriteRootPage(const std::string& file, const std::string& name);
    // Text of the named object's first page (page 1, the schema, for an
    // empty name) replaced by text of the same length, in the file's
    // encoding: an index key, a statement of the schema.
    void replaceOnRootPage(const std::string& file, const std::string& name, const std::string& from,
                           const std::string& to);
    // The change counter of the file raised, as another writer raises it, so
    // that a connection open on the file reads its pages afresh.
    void raiseChangeCounter(const std::string& file);

    std::string m_root;

private:
    static std::string s_scriptFolder;
};

qoString::IString toIString(const std::string& utf8);
std::string toStd(const qoString::IString& text);

// What the sqlite3 shell prints for the SQL on the file, lines joined by "\n".
std::string shell(const std::string& file, const std::string& sql);

// Counts the statements a connection runs whose text holds a word.
class StatementCounter
{
public:
    StatementCounter(sqlite3* db, const std::string& word);
    ~StatementCounter();
    int count() const { return m_count; }
    const std::vector<std::string>& texts() const { return m_texts; }
    void reset() { m_count = 0; m_texts.clear(); }

private:
    static int onTrace(unsigned type, void* context, void* statement, void* text);

    sqlite3* m_db;
    std::string m_word;
    int m_count = 0;
    std::vector<std::string> m_texts;
};

// PNG bytes of any colour type and bit depth; samples in file order (16-bit
// samples as two bytes, high byte first), one row after the other.
std::string makePng(int width, int height, int colorType, int bitDepth, const std::vector<unsigned char>& samples,
                    bool interlaced = false);
qo::Reference<qoData> toData(const std::string& bytes);
