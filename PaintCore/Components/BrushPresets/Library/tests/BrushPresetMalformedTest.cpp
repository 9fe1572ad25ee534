/*
 * Feeds broken preset libraries to the database code and checks that it reports failure, falls
 * back to defaults or refuses data, without changing the file. The tests build a library file from
 * an SQL script, open it through BrushPresetDb, load brushes, icons and then sets, and ask for
 * images. Failure cases compare a hash and a folder listing taken before opening with ones taken
 * after the database object is gone. The last test flips bytes in several seed libraries and has
 * SQLite judge each mutant that opens.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sqlite3.h>

#include "LibraryTestSupport.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

namespace {

// The file's SHA-256 in hexadecimal, as sha256sum prints it.
std::string sha256Of(const std::string& file)
{
    // A failed popen, or a command that prints nothing, leaves the line empty and so returns an
    // empty string. Callers must check for 64 characters, since two empty results would compare as
    // equal.
    std::FILE* pipe = popen(("sha256sum '" + file + "'").c_str(), "r");
    char line[160] = {};
    if (pipe) {
        if (!std::fgets(line, sizeof line, pipe))
            line[0] = '\0';
        pclose(pipe);
    }
    // The file name follows the digits in the output, so only the first 64 characters are kept.
    // Starting at position 0, substr accepts a shorter line without throwing.
    return std::string(line).substr(0, 64);
}

std::vector<std::string> folderListing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order, so two listings can be compared only once
    // sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// Asks the library for every image it can name: brush icons and textures by
// id and inline, stamps, and every icon and texture record.
int fetchEveryImage(BrushPresetDb& db)
{
    int found = 0;
    // Each comparison adds 1 when an image comes back, so the total is 0 only if every request
    // returned null. All four brush tables take part, not just the current one.
    for (BrushPresetTable* table : {&db.getBrushTable(), &db.getBrushFactoryDefaultsTable(), &db.getCustomBrushTable(),
                                    &db.getCustomBrushDefaultsTable()}) {
        for (size_t i = 0; i < table->getBrushCount(); ++i) {
            const qo::Reference<BrushPreset> brush = table->getBrushAt(i);
            unsigned type = 0;
            for (bool flipped : {false, true}) {
                found += brush->getIcon(false, flipped) != nullptr;
                found += brush->getIcon(true, flipped) != nullptr;
                found += brush->_getIcon(false, false, flipped) != nullptr;
                found += brush->getTexture(&type, flipped) != nullptr;
                found += brush->_getTexture(false, &type, flipped) != nullptr;
            }
            for (int s = 0; s < BrushPreset::kStampCount; ++s)
                found += brush->getStampImage(s) != nullptr;
        }
    }
    for (size_t i = 0; i < db.getIconCount(); ++i) {
        const auto icon = db.getIconAt(i);
        found += icon->getIcon(false, false) != nullptr;
        found += icon->getIcon(true, true) != nullptr;
    }
    for (size_t i = 0; i < db.getTextureCount(); ++i)
        found += db.getTextureAt(i)->getImg(true) != nullptr;
    return found;
}

class Malformed : public LibraryTest
{
};

TEST_F(Malformed, LibrariesThatCannotBeUsedFailClearlyAndStayAsTheyWere)
{
    // The fields loads, brushes and sets are compared only when the library opens; for a case that
    // must not open they are placeholders.
    struct Case {
        const char* name;
        const char* script;
        bool opens;
        bool loads;
        const char* error; // part of the error text; empty for none
        size_t brushes;
        size_t sets;
    };
    const Case cases[] = {
        {"a brush table of another layout", "malformed_schema.sql", true, false,
         "The brush library table \"Brush\" has columns this program cannot read.", 0, 0},
        {"no brush tables", "malformed_nobrush.sql", true, true, "", 0, 1},
        {"values of the wrong kind", "malformed_types.sql", true, true, "", 2, 1},
        {"huge blobs", "malformed_blobs.sql", true, true, "", 1, 0},
        {"a version this program does not know", "malformed_version.sql", false, false,
         "BrushPreset database version (9) is not supported!", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder to itself, so the listing shows exactly what opening this
        // library adds, such as a journal file beside it.
        const std::string folder = std::string("case-") + c.script;
        std::filesystem::create_directory(path(folder));
        const std::string file = folder + "/library.sqlite3";
        buildFromScript(file, c.script);
        const std::string sha256 = sha256Of(path(file));
        // Without this check, a hash command that failed both times would make the final
        // comparison pass on two empty strings.
        ASSERT_EQ(sha256.size(), 64u);
        const std::vector<std::string> listing = folderListing(path(folder));

        // Passing 1 resets SQLite's peak to the memory in use now, so the later reading belongs to
        // this case and not to an earlier one.
        sqlite3_memory_highwater(1);
        // The error text is shared rather than held per database, so it is cleared to keep one
        // case from passing on the message of the case before.
        BrushPresetDb::setError(L"");
        {
            // The inner scope destroys the database before the file is hashed and the folder
            // listed, so anything done while closing is covered too.
            BrushPresetDb db;
            const bool opened = db.open(wide(file), qoString::IString());
            EXPECT_EQ(opened, c.opens);
            if (opened) {
                // The chain stops at the first load that fails. The counts below are checked even
                // then, so a failed load must leave no brushes or sets behind.
                const bool loaded = db.loadBrushes() && db.loadIcons() && db.loadBrushSets(BrushPresetDb::kCurrentTier);
                EXPECT_EQ(loaded, c.loads);
                EXPECT_EQ(db.getBrushCount(), c.brushes);
                EXPECT_EQ(db.getBrushSetCount(), c.sets);
                EXPECT_EQ(fetchEveryImage(db), 0) << "no image here can be read";
                for (size_t i = 0; i < db.getBrushSetCount(); ++i)
                    for (unsigned long b = 0; b < db.getBrushSetAt(i)->getBrushCount(); ++b)
                        EXPECT_TRUE(db.getBrushSetAt(i)->getBrushAt(b).isNull()) << "a brush of no row";
            }
        }
        if (*c.error) {
            EXPECT_NE(toStd(BrushPresetDb::getError()).find(c.error), std::string::npos)
                << toStd(BrushPresetDb::getError());
        }
        // A 100 MiB blob is never brought into memory, by SQLite or by the library.
        // SQLite counts its memory unless it was built not to.
        const long long sqliteHighwater = sqlite3_memory_highwater(0);
        // The limit is 16 MiB, or 16,777,216 bytes, well below what a single copy of a 100 MiB
        // blob would take.
        if (sqliteHighwater > 0) {
            EXPECT_LT(sqliteHighwater, 16LL << 20);
        }

        EXPECT_EQ(sha256Of(path(file)), sha256) << "the file is not written";
        EXPECT_EQ(folderListing(path(folder)), listing) << "nothing is created";
    }
}

TEST_F(Malformed, ValuesOfTheWrongKindTakeTheirDefaults)
{
    buildFromScript("library.sqlite3", "malformed_types.sql");
    BrushPresetDb db;
    ASSERT_TRUE(loadLibrary(db, wide("library.sqlite3"), qoString::IString()));
    const qo::Reference<BrushPreset> words = db.findBrush(L"words");
    // This stops the test before the null reference would be dereferenced below.
    ASSERT_FALSE(words.isNull());
    EXPECT_FLOAT_EQ(words->getRadius().maximum, BrushPreset::s_RADIUS_RANGE.maximum);
    EXPECT_FLOAT_EQ(words->getFlow().minimum, 1);
    EXPECT_FLOAT_EQ(words->getHardness(), 1);
    EXPECT_TRUE(words->getExtraParams().empty());
    EXPECT_TRUE(words->getIconId().isEmpty());
    EXPECT_TRUE(db.findBrush(L"").get() != nullptr) << "a blob is no id: the brush has none";
    EXPECT_FLOAT_EQ(db.findBrush(L"")->getTiltFactor(), 1);

    const qo::Reference<BrushPresetSet> set = db.getBrushSetAt(0);
    ASSERT_FALSE(set.isNull());
    EXPECT_TRUE(set->m_name.isEmpty());
    EXPECT_TRUE(set->m_uuid.isEmpty());
    EXPECT_EQ(set->m_tier, 20);
    EXPECT_EQ(set->m_op, 0);
    EXPECT_EQ(toStd(db.getConfig().getQuickBrushSetName()), "") << "a blob is no name";
    EXPECT_EQ(db.getTextureCount(), 1u);
    EXPECT_EQ(toStd(db.getTextureAt(0)->getId()), "7");
    EXPECT_EQ(db.getTextureAt(0)->getFlags(), 0u);
}

TEST_F(Malformed, TheBlobReaderRefusesWhatNoImageCanBe)
{
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("blob.sqlite3"), qoString::IString()));
    struct Case {
        const char* name;
        long long bytes;
        bool kept;
    };
    const Case cases[] = {{"the largest image there can be", PresetUtils::kMaxImageBlobBytes, true},
                          {"one byte more", PresetUtils::kMaxImageBlobBytes + 1, false}};
    // The two sizes sit on either side of the limit, so an off-by-one in the reader's comparison
    // fails one of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The blob is made by the query itself, so its size can be set exactly without storing a
        // row. The size must be bound before the step, and the step must yield a row before the
        // column is read.
        PresetStatement select(db.getSqliteDb(), L"SELECT zeroblob(?)");
        sqlite3_bind_int64(select.get(), 1, c.bytes);
        ASSERT_EQ(select.step(), SQLITE_ROW);
        // The target starts out holding data, so a refused blob passes only if the reader clears
        // it and does not merely leave it alone.
        qo::Reference<qoData> blob = toData("old");
        PresetUtils::getColumnValue(0, blob, select.get(), &db);
        EXPECT_EQ(!blob.isNull(), c.kept);
    }
    // Four bytes for each of 4096 x 4096 pixels make 67,108,864 bytes, or 64 MiB. With the next
    // check, this holds the limit strictly between 64 MiB and 100 MiB.
    EXPECT_GT(PresetUtils::kMaxImageBlobBytes, 4LL * 4096 * 4096) << "room for a 4096 x 4096 RGBA PNG";
    EXPECT_LT(PresetUtils::kMaxImageBlobBytes, 100LL << 20);
}

// The full integrity check of SQLite on a file, through a connection of its own.
std::string integrityOf(const std::string& file)
{
    sqlite3* db = nullptr;
    std::string verdict = "<cannot open>";
    // Read-only access keeps the check from altering the file or creating a missing one.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        verdict = "<cannot check>";
        // Only the first row is read: SQLite gives the single row "ok" for a sound file and a
        // description of a problem otherwise. The text is copied into the string before the
        // statement that owns it is finalized.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        // Finalizing a null statement does nothing, so a failed prepare needs no branch. It must
        // come before the close, which refuses while a statement is still open.
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

// Seeded byte mutations of small libraries: a valid one, and one of each kind
// of damage and of an unknown version.  Every mutant is opened, loaded and
// asked for every image.  Nothing may crash or hang, and a mutant that opens
// is one SQLite finds whole.
TEST_F(Malformed, MutatedLibrariesNeverCrash)
{
    // The make function writes the starting library under the given name. Damaged seeds build a
    // whole library first and then damage it.
    struct Seed {
        const char* name;
        int mutants;
        std::function<void(const std::string& file)> make;
    };
    const Seed seeds[] = {
        {"a valid library", 150, [&](const std::string& file) { buildFromScript(file, "library.sql"); }},
        {"an index entry changed", 40,
         [&](const std::string& file) {
             buildFromScript(file, "user.sql");
             damage(file, Damage::kIndexEntry);
         }},
        {"a table page overwritten", 40,
         [&](const std::string& file) {
             buildFromScript(file, "user.sql");
             damage(file, Damage::kTablePage);
         }},
        {"a table's schema damaged", 40,
         [&](const std::string& file) {
             buildFromScript(file, "user.sql");
             damage(file, Damage::kTableSchema);
         }},
        {"a newer version", 40,
         [&](const std::string& file) { buildFromScript(file, "user.sql", "PRAGMA user_version = 101;"); }},
    };
    // The fixed seed repeats the same number sequence on every run. All seeds draw from this one
    // generator, so changing a mutant count or adding a draw alters every mutant that follows.
    std::mt19937 random(20240611);
    int opened = 0;
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        // The previous seed's library is removed so that each one is built from nothing.
        std::filesystem::remove(path("seed.sqlite3"));
        seed.make("seed.sqlite3");
        const std::string valid = readBytes("seed.sqlite3");
        // Besides proving that the build worked, this keeps the size from being zero, which the
        // remainder below divides by.
        ASSERT_GT(valid.size(), 4096u);
        for (int m = 0; m < seed.mutants; ++m) {
            // Each mutant starts from the untouched bytes, so damage does not build up from one to
            // the next. It receives 1 to 8 edits.
            std::string bytes = valid;
            const int edits = 1 + int(random() % 8);
            for (int e = 0; e < edits; ++e) {
                // Mostly single bytes anywhere, sometimes a run of one value.
                const size_t at = random() % bytes.size();
                if (random() % 4 == 0) {
                    // A run is 1 to 64 bytes, cut at the end of the file: with 8192 bytes and a
                    // start of 8190, at most 2 are written. The start is below the size, so at
                    // least one byte always remains.
                    const size_t length = std::min<size_t>(1 + random() % 64, bytes.size() - at);
                    // The fill value is drawn once for the whole run, and about one run in three
                    // is forced to 0xff.
                    std::fill_n(bytes.begin() + long(at), length, char(random() % 3 == 0 ? 0xff : random()));
                } else {
                    // One bit is flipped, so the byte is sure to change: 0x41 with bit 2 flipped
                    // becomes 0x45.
                    bytes[at] = char(bytes[at] ^ (1u << (random() % 8)));
                }
            }
            writeBytes("mutant.sqlite3", bytes);
            // Declared inside the loop, the database is closed before the next mutant overwrites
            // the same file.
            BrushPresetDb db;
            if (db.open(wide("mutant.sqlite3"), qoString::IString())) {
                ++opened;
                EXPECT_EQ(integrityOf(path("mutant.sqlite3")), "ok") << "mutant " << m;
                // The results are ignored because a mutant may rightly fail to load; these calls
                // only have to return.
                db.loadBrushes();
                db.loadIcons();
                db.loadBrushSets(BrushPresetDb::kCurrentTier);
                fetchEveryImage(db);
                for (size_t i = 0; i < db.getBrushSetCount(); ++i)
                    for (unsigned long b = 0; b < db.getBrushSetAt(i)->getBrushCount(); ++b)
                        db.getBrushSetAt(i)->getBrushAt(b);
            }
        }
    }
    // If every mutant were refused, the loading and image code would never run and the test would
    // prove little.
    EXPECT_GT(opened, 0) << "some mutants still open";
}

} // namespace
