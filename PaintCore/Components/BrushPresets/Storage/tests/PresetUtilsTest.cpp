/*
 * Checks the column getters, text binding and UTF-16 converter of PresetUtils against real SQLite
 * rows. Most getter cases fill the output with a different value first, so a getter that writes
 * nothing is noticed. The text test writes and reads through files of three encodings, each
 * reopened or built beforehand, because the encoding the database reports decides how text is
 * passed to SQLite.
 */
#include <cstring>
#include <sqlite3.h>

#include "PlainDatabase.h"
#include "PresetStatement.h"
#include "PresetTestSupport.h"
#include "PresetUtils.h"

namespace {

class ColumnAccess : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        ASSERT_TRUE(m_db.open(wide("library.sqlite3")));
    }

    PlainDatabase m_db;
};

TEST_F(ColumnAccess, TypedGettersReadTheCurrentRow)
{
    // A single row holds all the inputs, so the column numbers used below are positions in this
    // list, counted from 0.
    PresetStatement row(m_db.getSqliteDb(), L"SELECT 2, 1, 0, NULL, -1, 9000000000, 0.1, 'seven'");
    ASSERT_EQ(row.step(), SQLITE_ROW);
    sqlite3_stmt* s = row.get();

    struct BoolCase {
        const char* name;
        int column;
        bool expected;
    };
    const BoolCase bools[] = {{"2 is not true", 0, false}, {"1 is true", 1, true}, {"0", 2, false}, {"NULL", 3, false}};
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(c.name);
        // Starts from the opposite of the expected value, so a getter that leaves it alone fails.
        bool value = !c.expected;
        PresetUtils::getColumnValue(c.column, value, s, &m_db);
        EXPECT_EQ(value, c.expected);
    }

    int i = 5;
    PresetUtils::getColumnValue(3, i, s, &m_db);
    EXPECT_EQ(i, 0) << "NULL reads as 0";
    unsigned int u = 0;
    PresetUtils::getColumnValue(4, u, s, &m_db);
    // -1 converted to 32 unsigned bits wraps to the largest value.
    EXPECT_EQ(u, 0xFFFFFFFFu);
    long long big = 0;
    PresetUtils::getColumnValue(5, big, s, &m_db);
    // Needs more than 32 bits, so reading it through a plain int would lose the upper part.
    EXPECT_EQ(big, 9000000000LL);
    float f = 0;
    PresetUtils::getColumnValue(6, f, s, &m_db);
    EXPECT_EQ(f, 0.1f);
    double d = 0;
    PresetUtils::getColumnValue(6, d, s, &m_db);
    // The literal 0.1 is a double in SQLite; narrowed to float and widened again it is about
    // 0.1000000015, which is not equal to 0.1.
    EXPECT_EQ(d, double(0.1f)) << "values are stored from floats";
    qoString::IString text(L"stale");
    PresetUtils::getColumnValue(3, text, s, &m_db);
    EXPECT_TRUE(text.isEmpty()) << "NULL reads as the empty text";
    PresetUtils::getColumnValue(7, text, s, nullptr);
    EXPECT_TRUE(text.isEmpty()) << "no database, no text";
}

TEST_F(ColumnAccess, BlobReadsCopyOrEmptyTheReference)
{
    PresetStatement row(m_db.getSqliteDb(), L"SELECT NULL, X'', X'00FF7F'");
    ASSERT_EQ(row.step(), SQLITE_ROW);
    struct Case {
        const char* name;
        int column;
        bool copied; // else the reference is emptied
    };
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, and both are
    // expected to empty the reference.
    const Case cases[] = {{"NULL empties", 0, false}, {"zero length empties", 1, false}, {"bytes copied", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<qoData> data = toData("stale stamp");
        PresetUtils::getColumnValue(c.column, data, row.get(), &m_db);
        if (!c.copied) {
            EXPECT_TRUE(data.isNull());
        } else {
            ASSERT_FALSE(data.isNull());
            // The length is given on both sides because the first byte is zero and would end a C
            // string at once.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(data->getDataPtr()), data->getDataSize()),
                      std::string("\x00\xFF\x7F", 3));
        }
    }
}

// Text goes in and comes back unchanged whatever the file's encoding, and an
// empty text stays a text.
TEST_F(ColumnAccess, TextRoundTripsInEveryEncoding)
{
    struct File {
        const char* name;
        const char* script; // null: a new file made by the library, opened again
        int encoding;
    };
    const File files[] = {{"UTF-8 file", "utf8_library.sql", PresetDatabase::kUTF8},
                          {"UTF-16le file", nullptr, PresetDatabase::kUTF16le},
                          {"UTF-16be file", "utf16be_library.sql", PresetDatabase::kUTF16be}};
    // Covers one-, two- and three-byte UTF-8, characters that need surrogate pairs in UTF-16, and
    // the empty text. The literal is split before "e" because the hex escape would otherwise take
    // that letter as another digit.
    const char* const texts[] = {"plain", "Gr\xC3\xBC\xC3\x9F" "e", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                 "non-BMP \xF0\x9D\x84\x9E \xF0\x9F\x8E\xA8", ""};
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        const std::string name = std::string(file.name) + ".sqlite3";
        PlainDatabase db;
        if (file.script) {
            buildFromScript(name, file.script);
        } else {
            ASSERT_TRUE(db.open(wide(name)));
            EXPECT_EQ(db.getEncoding(), PresetDatabase::kUTF8) << "a new file is written through UTF-8";
            db.close();
        }
        // The second open is what this case needs: the new file reported UTF-8 when created and is
        // expected to report UTF-16le from here on.
        ASSERT_TRUE(db.open(wide(name)));
        EXPECT_EQ(db.getEncoding(), file.encoding);
        ASSERT_EQ(sqlite3_exec(db.getSqliteDb(), "CREATE TABLE T (x)", nullptr, nullptr, nullptr), SQLITE_OK);
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            const qoString::IString value = toIString(text);
            PresetStatement insert(db.getSqliteDb(), L"INSERT INTO T VALUES(?)");
            ASSERT_EQ(PresetUtils::bindTextColumn(insert.get(), 1, value, &db), SQLITE_OK);
            ASSERT_EQ(insert.step(), SQLITE_DONE);
            // Picks the row just inserted, as the table keeps the earlier texts. typeof tells an
            // empty text from a NULL, which the getter would both return as empty.
            PresetStatement select(db.getSqliteDb(), L"SELECT x, typeof(x) FROM T WHERE rowid = last_insert_rowid()");
            ASSERT_EQ(select.step(), SQLITE_ROW);
            qoString::IString back, type;
            PresetUtils::getColumnValue(0, back, select.get(), &db);
            PresetUtils::getColumnValue(1, type, select.get(), &db);
            EXPECT_EQ(toStd(back), text);
            EXPECT_EQ(toStd(type), "text");
        }
    }
}

TEST(TextBinding, RefusedWithoutDatabase)
{
    // SQLite itself answers a null statement with SQLITE_MISUSE, so SQLITE_ERROR shows that the
    // missing database was refused before SQLite was called.
    EXPECT_EQ(PresetUtils::bindTextColumn(nullptr, 1, L"x", nullptr), SQLITE_ERROR);
}

TEST(UTF16Converter, ConvertsOncePerAttachedString)
{
    const qoString::IString empty;
    const qoString::IString clef(L"a\U0001D11E");
    PresetUtils::SQLiteIStringToUTF16Converter converter(nullptr);
    EXPECT_EQ(converter.getNativeUTF16(), nullptr);

    converter.attachString(&empty);
    const unsigned short* units = converter.getNativeUTF16();
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units[0], 0) << "an empty string is one zero unit";
    EXPECT_EQ(converter.getNativeUTF16(), units) << "converted once";

    // Attaching another string must discard the earlier conversion, or the next call would still
    // return the single zero unit.
    converter.attachString(&clef);
    units = converter.getNativeUTF16();
    // U+1D11E lies above 0xFFFF: less 0x10000 it is 0xD11E, whose upper ten bits (0x34) give
    // 0xD834 and lower ten (0x11E) give 0xDD1E.
    const unsigned short expected[] = {'a', 0xD834, 0xDD1E, 0};
    EXPECT_EQ(std::memcmp(units, expected, sizeof expected), 0);
}

} // namespace
