#pragma once

#include <memory>
#include <set>
#include <vector>

#include "BrushPresetConfig.h"
#include "BrushPresetIconTable.h"
#include "BrushPresetMigrateContext.h"
#include "BrushPresetPalette.h"
#include "BrushPresetRecovery.h"
#include "BrushPresetSetComposer.h"
#include "BrushPresetSetMapTable.h"
#include "BrushPresetSetTable.h"
#include "BrushPresetTable.h"
#include "BrushPresetTextureTable.h"
#include "qoIString.h"

struct sqlite3;

// The brush library: one SQLite file opened read-write (stand-alone), or the
// read-only factory file with a user database, a second object of this class
// opened read-write on "UserBrushes_v100.sqlite3" in the user folder, which
// records what the user changed.  Every database object holds all thirteen
// tables; a table comes into being in its file when it is first written.
//
// Every write of a factory-plus-user library goes to the user file:
// transactions always run on the innermost database.  All use is on one
// thread; the error text and the id generator are process-wide and unguarded.
class BrushPresetDb
{
public:
    // Text encodings of a file, in SQLite's numbering.
    enum Encoding { kUTF8 = 1, kUTF16le = 2, kUTF16be = 3 };
    // The layout this program writes; 7 and 8 are older layouts it converts.
    static constexpr int kCurrentVersion = 100;

    using UuidCreator = qoString::IString (*)();

    // Before any other SQLite call of the process: installs the generator of new
    // brush, set, icon and texture ids and SQLite's log, and initialises SQLite;
    // with a folder (UTF-8, may be null) SQLite keeps its temporary files there.
    static void initialize(UuidCreator creator, const char* temporaryFolder);
    // Forgets the id generator and releases the media engine's tables.
    static void shutdown();
    // SQLite's log callback: error-level messages become the error text.
    static void xlog(void* context, int code, const char* message);
    static void setError(const qoString::IString& text);
    static qoString::IString getError();
    static UuidCreator getUuidCreator() { return m_sUuidCreator; }
    // "UserBrushes_v100.sqlite3".
    static qoString::IString getUserDbFileName();
    // The folder with its trailing "/" reduced to exactly one (one added when
    // there is none); "/" stays, empty and other all-"/" folders become empty.
    static qoString::IString validatePath(const qoString::IString& folder);

    BrushPresetDb();
    ~BrushPresetDb();
    BrushPresetDb(const BrushPresetDb&) = delete;
    BrushPresetDb& operator=(const BrushPresetDb&) = delete;

    // With an empty user folder, opens the file read-write, creating it (UTF-16le,
    // version 100) when missing.  Otherwise opens it read-only and attaches the
    // user database of the folder; a damaged user file is moved aside and a fresh
    // one made from what can still be read (getUserFileRecovery).  An object that
    // is open is closed first.  On failure the object is closed and getError()
    // says why where there is a reason to give.
    bool open(const qoString::IString& path, const qoString::IString& userFolder);
    // Closes both files and forgets every in-memory row, the registry and the
    // composed view.
    void close();

    // Loads "Icons" and "Textures", then the user database's; false when any fails.
    bool loadIcons();

    sqlite3* getSqliteDb() const { return m_db; }
    BrushPresetDb* getDeltaDb() const { return m_userDb.get(); }
    BrushPresetDb* getHostDb() const { return m_hostDb; }
    int getUserVersion() const { return m_userVersion; }
    int getSchemaVersion() const { return m_schemaVersion; }
    // The encoding text is bound and read in (not always the file's own: a new
    // file is written through UTF-8 binds).
    int getEncoding() const { return m_encoding; }
    const qoString::IString& getUserFolder() const { return m_userFolder; }
    // What the last open did about a damaged user file; empty when nothing.
    const BrushPresetRecoveryReport& getUserFileRecovery() const;

    // SQLite result codes (0 = success) of "begin transaction", "commit
    // transaction" and "rollback transaction" on the innermost database.  A
    // failure stores SQLite's message as the error text.  Nesting is refused by
    // SQLite; callers that nest use savepoints.
    int beginTransaction();
    int commitTransaction();
    int abortTransaction();

    // The registry of the tables that exist in the file, compared exactly.
    bool existsTable(const qoString::IString& name) const;
    void addTableName(const qoString::IString& name);
    void removeTableName(const qoString::IString& name);
    // Reads the registry again from the file: a rollback may have undone
    // CREATE and DROP statements that the registry recorded.
    void refreshTableRegistry();

    // Writes palette items into the user database's "BrushFavorites" when there
    // is a user database, else into the given palette.
    bool savePaletteItems(std::vector<qo::Reference<BrushPresetPalette::Item>>& items,
                          BrushPresetPalette* palette);

    // An icon or texture by id (compared without case): the user database's
    // first, then this object's; flipped asks for the image upside down.  The
    // image belongs to the table's record.  The texture's image type (the low
    // four bits of its flags; 0 when none is found) goes to type.
    ilVQMemoryImg* getIcon(const qoString::IString& id, bool highRes, bool flipped) const;
    ilVQMemoryImg* getTexture(const qoString::IString& id, unsigned* type, bool flipped) const;
    // The same in this object's own table only.
    ilVQMemoryImg* _getIcon(const qoString::IString& id, bool highRes, bool flipped) const;
    ilVQMemoryImg* _getTexture(const qoString::IString& id, unsigned* type, bool flipped) const;
    // The icon and texture of a brush's defaults row.  No defaults rows are
    // read yet: none.
    ilVQMemoryImg* getDefaultBrushIcon(const BrushPreset* brush, bool highRes, bool flipped) const;
    ilVQMemoryImg* getDefaultBrushTexture(const BrushPreset* brush, unsigned& type, bool flipped) const;
    // Resets a brush from its defaults.  No brush rows are read yet: false.
    bool resetBrush(const qoString::IString& id, bool keepPersonalizedName, BrushPreset::BrushResetType type);

    // The tables, in walk order (migration, reset, close).
    const std::vector<BrushPresetTableBase*>& getTableList() const { return m_tables; }
    BrushPresetTableBase* findTable(const qoString::IString& name) const;
    BrushPresetTable& getBrushTable() { return m_brush; }
    BrushPresetTable& getBrushFactoryDefaultsTable() { return m_brushFactoryDefaults; }
    BrushPresetTable& getCustomBrushTable() { return m_customBrush; }
    BrushPresetTable& getCustomBrushDefaultsTable() { return m_customBrushDefaults; }
    BrushPresetSetTable& getBrushSetTable() { return m_brushSet; }
    BrushPresetSetTable& getBrushSetFactoryDefaultsTable() { return m_brushSetFactoryDefaults; }
    BrushPresetSetMapTable& getBrushSetMapTable() { return m_brushSetMap; }
    BrushPresetSetMapTable& getBrushSetMapFactoryDefaultsTable() { return m_brushSetMapFactoryDefaults; }
    BrushPresetPalette& getFavoritesTable() { return m_favorites; }
    BrushPresetPalette& getFavoritesFactoryDefaultsTable() { return m_favoritesFactoryDefaults; }
    BrushPresetIconTable& getIconTable() { return m_icons; }
    BrushPresetTextureTable& getTextureTable() { return m_textures; }
    BrushPresetConfig& getConfig() { return m_config; }
    BrushPresetMigrateContext& getMigrateContext() { return m_migrateContext; }
    BrushPresetSetComposer& getComposer() { return m_composer; }

private:
    // How far an open got: a damaged file is one SQLite cannot read as a brush
    // library, as opposed to one it could not reach (missing, locked, no access).
    enum class OpenResult { kOpened, kFailed, kDamaged };

    OpenResult openFile(const qoString::IString& path, bool readOnly, qoString::IString& reason);
    OpenResult readHeader(bool isNew, qoString::IString& reason);
    OpenResult failure(qoString::IString& reason) const;
    void configureConnection();
    bool recoverUserFile(const qoString::IString& path, const qoString::IString& reason);
    int runOnInnermost(const char* sql);
    bool _loadDelta();

    static UuidCreator m_sUuidCreator;
    static qoString::IString m_error;

    sqlite3* m_db = nullptr;

    BrushPresetTable m_brush;
    BrushPresetTable m_customBrush;
    BrushPresetTable m_customBrushDefaults;
    BrushPresetTable m_brushFactoryDefaults;
    BrushPresetSetTable m_brushSet;
    BrushPresetSetTable m_brushSetFactoryDefaults;
    BrushPresetSetMapTable m_brushSetMap;
    BrushPresetSetMapTable m_brushSetMapFactoryDefaults;
    BrushPresetPalette m_favorites;
    BrushPresetPalette m_favoritesFactoryDefaults;
    BrushPresetIconTable m_icons;
    BrushPresetTextureTable m_textures;
    BrushPresetConfig m_config;
    std::vector<BrushPresetTableBase*> m_tables;

    BrushPresetSetComposer m_composer;
    BrushPresetMigrateContext m_migrateContext;
    std::set<qoString::IString> m_tableNames;
    int m_userVersion = -1;
    int m_schemaVersion = 0;
    int m_encoding = kUTF8;
    qoString::IString m_userFolder;
    BrushPresetRecoveryReport m_recovery;

    std::unique_ptr<BrushPresetDb> m_userDb;
    BrushPresetDb* m_hostDb = nullptr; // set only in a user database
};
