/*
 * Builds SQLite brush libraries from SQL scripts, loads them and turns what they hold in memory
 * into text that tests can compare. The two open functions record in m_pair which layout they
 * built; reopen and the path helpers rely on it, so one of the two has to run first. All opening
 * goes through loadLibrary. The text comes from small printers that walk each table by index, so
 * it shows the order of the rows as well as their values, and describe calls itself for the user
 * database.
 */
#include "LibraryTestSupport.h"

#include <filesystem>
#include <sstream>

#include "BrushPresetTestAccess.h"

namespace {

// Scripts build their files from nothing.
void removeFile(const std::string& file)
{
    // The error code keeps remove from throwing, for instance when a file is still held open.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    // A journal left by an interrupted write must go too: SQLite would take it for the new file's
    // own and roll its pages back into it on opening.
    std::filesystem::remove(file + "-journal", ignored);
}

} // namespace

// A failed ASSERT leaves only this function, not the test that called it, so a caller that cannot
// go on without a library has to check for the fatal failure itself.
void LibraryTest::openStandAlone(BrushPresetDb& db, const std::string& extraSql)
{
    // Set before anything can fail, since libraryFile, writtenFile and reopen choose their paths
    // by it.
    m_pair = false;
    removeFile(path("library.sqlite3"));
    buildFromScript("library.sqlite3", "library.sql", extraSql);
    ASSERT_TRUE(loadLibrary(db, wide("library.sqlite3"), qoString::IString())) << toStd(BrushPresetDb::getError());
}

void LibraryTest::openPair(BrushPresetDb& db, const std::string& factorySql, const std::string& userSql)
{
    m_pair = true;
    removeFile(path("factory.sqlite3"));
    removeFile(userFile());
    buildFromScript("factory.sqlite3", "library.sql", factorySql);
    // The script cannot create its database in a folder that is not there. An existing folder is
    // no error: create_directory then just returns false.
    std::filesystem::create_directory(path("user"));
    buildFromScript("user/UserBrushes_v100.sqlite3", "user_library.sql", userSql);
    ASSERT_TRUE(loadLibrary(db, wide("factory.sqlite3"), wide("user"))) << toStd(BrushPresetDb::getError());
}

void LibraryTest::reopen(BrushPresetDb& db) const
{
    // Uses the files as they are now, with everything written since they were built; nothing is
    // removed or rebuilt here.
    ASSERT_TRUE(m_pair ? loadLibrary(db, wide("factory.sqlite3"), wide("user"))
                       : loadLibrary(db, wide("library.sqlite3"), qoString::IString()));
}

// Works on the raw bytes of the file, past SQLite. Where text is replaced, old and new have the
// same length (UserIcon1 and UserIcon0, TABLE and TABLX), so record sizes and cell offsets on the
// page stay valid and only the intended damage is seen.
void LibraryTest::damage(const std::string& file, Damage kind)
{
    switch (kind) {
    case Damage::kIndexEntry:
        replaceOnRootPage(file, "sqlite_autoindex_Icons_1", "UserIcon1", "UserIcon0");
        break;
    case Damage::kTablePage:
        overwriteRootPage(file, "Textures");
        break;
    case Damage::kTableSchema:
        replaceOnRootPage(file, "", "CREATE TABLE [Textures]", "CREATE TABLX [Textures]");
        break;
    }
}

std::string LibraryTest::rowCount(const std::string& table) const
{
    return ask("SELECT count(*) FROM " + table);
}

// The creator in force is saved in the initializer list, before the body replaces it. Nested
// objects must end in reverse order, as locals do, or an outer creator would be put back too
// early.
ScopedUuidCreator::ScopedUuidCreator(BrushPresetDb::UuidCreator creator) : m_previous(BrushPresetDb::getUuidCreator())
{
    // SQLite is set up already and says so through its log: that message is no
    // error of the tests.
    BrushPresetDb::initialize(creator, nullptr);
    BrushPresetDb::setError(L"");
}

ScopedUuidCreator::~ScopedUuidCreator()
{
    // Initializing again can log the same message as in the constructor, so the error text is
    // cleared here as well and the next test starts with none.
    BrushPresetDb::initialize(m_previous, nullptr);
    BrushPresetDb::setError(L"");
}

bool loadLibrary(BrushPresetDb& db, const qoString::IString& path, const qoString::IString& userFolder)
{
    // The chain stops at the first step that returns false, so migration runs only on a library
    // whose brushes, icons and sets have all loaded, and the error text still belongs to the
    // failing step.
    return db.open(path, userFolder) && db.loadBrushes() && db.loadIcons() &&
           db.loadBrushSets(BrushPresetDb::kCurrentTier) && db.migrateIfNecessary(false);
}

namespace {

void describeBrushes(std::ostream& out, const char* name, const BrushPresetTable& table, bool withValues)
{
    out << name << ":";
    for (size_t i = 0; i < table.getBrushCount(); ++i) {
        const qo::Reference<BrushPreset> b = table.getBrushAt(i);
        out << " " << toStd(b->getId());
        if (withValues) {
            out << "(" << toStd(b->getPersonalizedName()) << "," << toStd(b->getIconId()) << ","
                << toStd(b->getTextureId()) << "," << b->getRadius().minimum << ".." << b->getRadius().maximum << ","
                << b->getFlow().maximum << "," << b->getMediaType() << "," << b->isCustomizable() << ",";
            for (int s = 0; s < BrushPreset::kStampCount; ++s) {
                // A stamp is shown by its byte count, or "-" if the brush has none: a brush with
                // only a first stamp of 64 bytes starts with "64-". Two stamps of equal size look
                // the same here.
                const qo::Reference<qoData>& stamp = BrushPresetTestAccess::stampData(*b, s);
                out << (stamp ? std::to_string(stamp->getDataSize()) : std::string("-"));
            }
            out << ")";
        }
    }
    out << "\n";
}

void describeSets(std::ostream& out, const char* name, BrushPresetSetTable& table, bool withOrders)
{
    out << name << ":";
    for (size_t i = 0; i < table.getBrushSetCount(); ++i) {
        const qo::Reference<BrushPresetSet> set = table.getBrushSetAt(i);
        out << " " << toStd(set->m_uuid) << "(" << toStd(set->m_name) << "," << toStd(set->m_personalizedName) << ","
            << set->m_order << "," << set->m_op << "," << set->m_tier << ":";
        for (const qo::Reference<BrushPresetSet::BrushItemInfo>& item : set->getItems()) {
            out << " " << toStd(item->m_brushId);
            // Without orders, the items' sequence is still compared, but not the numbers behind
            // it.
            if (withOrders)
                out << "@" << item->m_order;
        }
        out << ")";
    }
    out << "\n";
}

void describeMap(std::ostream& out, const char* name, const BrushPresetSetMapTable& table)
{
    out << name << ":";
    // Each item reads brush>set@index/op, so brush A at index 2 of set S with op 0 gives "
    // A>S@2/0".
    for (const qo::Reference<BrushPresetSetMapTable::BrushPresetSetMapItem>& item : table.getItems())
        out << " " << toStd(item->m_brushUUID) << ">" << toStd(item->m_setUUID) << "@" << item->m_setIndex << "/"
            << item->m_op;
    out << "\n";
}

void describePalette(std::ostream& out, const char* name, const BrushPresetPalette& palette)
{
    out << name << ":";
    // Ids appear in slot order, so moving a favourite changes the text even when the ids stay the
    // same.
    for (size_t i = 0; i < palette.getSize(); ++i)
        out << " " << toStd(palette.getIdAt(i));
    out << "\n";
}

} // namespace

std::string describeComposed(BrushPresetDb& db)
{
    std::ostringstream out;
    BrushPresetSetComposer& composer = db.getComposer();
    for (size_t i = 0; i < composer.getBrushSetCount(); ++i) {
        const qo::Reference<BrushPresetSet> set = composer.getBrushSetAt(i);
        // The separator goes before every set but the first, so a single set has none and a
        // library without composed sets gives an empty string.
        out << (i ? " | " : "") << toStd(set->m_name) << "(" << toStd(set->m_personalizedName) << "," << set->m_op
            << "," << set->m_order << "):";
        for (const qo::Reference<BrushPresetSet::BrushItemInfo>& item : set->getItems())
            out << " " << toStd(item->m_brushId) << "@" << item->m_order;
    }
    return out.str();
}

// A comparison is meaningful only between texts made with the same detail, because the detail
// decides which sections appear at all, not just how full they are.
std::string describe(BrushPresetDb& db, Detail detail)
{
    std::ostringstream out;
    const bool withValues = detail == Detail::kEverything;
    describeBrushes(out, "Brush", db.getBrushTable(), withValues);
    describeBrushes(out, "BrushFactoryDefaults", db.getBrushFactoryDefaultsTable(), withValues);
    describeBrushes(out, "CustomBrush", db.getCustomBrushTable(), withValues);
    describeBrushes(out, "CustomBrushDefaults", db.getCustomBrushDefaultsTable(), withValues);
    // A user file's set rows are change rows: what its library shows is the
    // composed view.
    if (!db.getHostDb() || detail != Detail::kLists)
        describeSets(out, "BrushSet", db.getBrushSetTable(false), detail != Detail::kLists);
    // Composed sets are printed only for a library that has a user database attached.
    if (db.getDeltaDb())
        out << describeComposed(db) << "\n";
    if (detail != Detail::kLists) {
        describeSets(out, "BrushSetFactoryDefaults", db.getBrushSetTable(true), true);
        describeMap(out, "Brush_BrushSet_Map", db.getBrushSetMapTable(false));
        describeMap(out, "Brush_BrushSet_MapFactoryDefaults", db.getBrushSetMapTable(true));
    }
    describePalette(out, "BrushFavorites", db.getFavoritesTable());
    describePalette(out, "BrushFavoritesFactoryDefaults", db.getFavoritesFactoryDefaultsTable());
    out << "Icons:";
    for (size_t i = 0; i < db.getIconTable().getCount(); ++i) {
        const auto icon = db.getIconTable().getIconAt(i);
        out << " " << toStd(icon->getId()) << "(" << toStd(icon->getPersonalizedName()) << "," << icon->getFlags()
            << ")";
    }
    out << "\nTextures:";
    for (size_t i = 0; i < db.getTextureTable().getCount(); ++i) {
        const auto texture = db.getTextureTable().getTextureAt(i);
        out << " " << toStd(texture->getId()) << "(" << toStd(texture->getPersonalizedName()) << ","
            << texture->getFlags() << ")";
    }
    out << "\nQuickBrushSet: " << toStd(db.getConfig().getQuickBrushSetName()) << "\n";
    // The user database is described by the same function and at the same detail. The recursion
    // ends at a database that has no delta of its own.
    if (BrushPresetDb* user = db.getDeltaDb())
        out << "-- user --\n" << describe(*user, detail);
    return out.str();
}
