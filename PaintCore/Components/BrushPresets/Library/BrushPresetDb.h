#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "BrushPresetConfig.h"
#include "BrushPresetIconTable.h"
#include "BrushPresetMigrateContext.h"
#include "BrushPresetPalette.h"
#include "BrushPresetSet.h"
#include "BrushPresetSetComposer.h"
#include "BrushPresetSetMapTable.h"
#include "BrushPresetSetTable.h"
#include "BrushPresetTable.h"
#include "BrushPresetTextureTable.h"
#include "PresetDatabase.h"
#include "qoIString.h"

namespace qoUtil {
class AsyncTaskProgress;
}

// The brush library: one SQLite file opened read-write (stand-alone), or the
// read-only factory file with a user database, a second object of this class
// opened read-write on "UserBrushes_v100.sqlite3" in the user folder, which
// records what the user changed.  Every database object holds all thirteen
// tables; a table comes into being in its file when it is first written.
//
// Every write of a factory-plus-user library goes to the user file:
// transactions always run on the innermost database.  All use is on one
// thread; the error text and the id generator are process-wide and unguarded.
class BrushPresetDb : public PresetDatabase
{
public:
    // The layout this program writes; 7 and 8 are older layouts it converts.
    static constexpr int kCurrentVersion = 100;
    // The tier new brush-set rows get once the sets are loaded.  Loading reads
    // the rows of every tier whichever is named.
    enum TierType : int { kCurrentTier = 20 };
    // Positions in lists: kAtEnd, the all-ones value, is the end.
    static constexpr unsigned long kAtEnd = BrushPresetTableBase::kAtEnd;

    using UuidCreator = qoString::IString (*)();

    // Before any other SQLite call of the process: installs the generator of new
    // brush, set, icon and texture ids and SQLite's log, and initialises SQLite;
    // with a folder (UTF-8, may be null) SQLite keeps its temporary files there.
    static void initialize(UuidCreator creator, const char* temporaryFolder);
    // Forgets the id generator and releases the media engine's tables.
    static void shutdown();
    static UuidCreator getUuidCreator() { return m_sUuidCreator; }
    // A new id from the generator, empty without one.  An id that looks like a
    // number is drawn again: a STRING column would store it as a number, and it
    // would not read back as it was written.
    static qoString::IString createUuid();
    static void clearBrushId(BrushPreset& brush);
    // "UserBrushes_v100.sqlite3".
    static qoString::IString getUserDbFileName();
    // The folder with its trailing "/" reduced to exactly one (one added when
    // there is none); "/" stays, empty and other all-"/" folders become empty.
    static qoString::IString validatePath(const qoString::IString& folder);

    BrushPresetDb();
    ~BrushPresetDb() override;
    BrushPresetDb(const BrushPresetDb&) = delete;
    BrushPresetDb& operator=(const BrushPresetDb&) = delete;

    // With an empty user folder, opens the file read-write, creating it (UTF-16le,
    // version 100) when missing.  Otherwise opens it read-only and attaches the
    // user database of the folder.  Every existing file is checked whole: a
    // damaged user file is moved aside and a fresh one made from what can still
    // be read (getUserFileRecovery); any other damaged file, and a file of a
    // version this program does not know, is refused and left as it is.  An
    // object that is open is closed first.  On failure the object is closed and
    // getError() says why where there is a reason to give.
    bool open(const qoString::IString& path, const qoString::IString& userFolder);
    // Opens a file standing alone only to read it: never created, never
    // written.  On failure getError() says why.
    bool openForReading(const qoString::IString& path);
    // Closes both files and forgets every in-memory row, the registry and the
    // composed view.
    void close();

    // The loads after opening, each this object's tables, then the user
    // database's; false when any fails, with a message naming a file found
    // damaged.  loadBrushes reads the four brush
    // tables, loadIcons "Icons" and "Textures", loadBrushSets the set, map and
    // favourites tables, giving new sets the current tier from then on.
    bool loadBrushes();
    bool loadIcons();
    bool loadBrushSets(TierType tier);

    // The last step of loading: converts a file of an older layout (7 or 8)
    // to the current one in one transaction, after keeping a copy of it beside
    // it; with resetContents a file of the current layout is emptied.  Then
    // the brush-set view is composed.  The user database goes first.  A
    // failed conversion leaves the file and the lists as they were and says
    // why in getError().
    bool migrateIfNecessary(bool resetContents);
    // The conversion proper, inside the caller's transaction.
    bool _migrateIfNecessary(bool resetContents);
    // Every brush, set, membership and the favourites back to the factory
    // state: a user database loses its tables (the factory file is never
    // written); a library standing alone takes its factory-default tables.
    // Memory follows only after the commit.
    bool resetAll();

    // Writes this library, which must stand alone, as a new stand-alone file
    // in the shape of a factory file: every brush built in with its factory
    // copy, every set and membership in both the working and the default
    // tables.  With personalize, personal names become ids and names (made
    // unique, never number-like).  The file is written beside the target and
    // takes its place only once complete; a failure leaves the target as it was.
    bool saveAs(const qoString::IString& path, bool personalize) const;
    using Renames = std::map<qoString::IString, qoString::IString>;
    // One brush into the new file's "Brush" and "BrushFactoryDefaults"; the id
    // written goes to newId.  takenIds holds the lower-cased ids written so far.
    bool saveAsBrushToDb(const qo::Reference<BrushPreset>& brush, BrushPresetDb& target, bool custom,
                         bool personalize, const Renames& iconRenames, const Renames& textureRenames,
                         std::set<qoString::IString>& takenIds, qoString::IString& newId) const;
    // Brings an older user library (opened read-only, checked first) into
    // this factory-plus-user library in one transaction: its sets by name,
    // its brushes (unknown ones as new custom brushes), its favourites as a
    // "Customized Set".  Progress rises from where it is by span.  A failure
    // leaves the user file and the lists as they were, so that a retry
    // duplicates nothing.
    // With renames, each brush of the delta that came in is entered under
    // its delta id with the id it has here (a new brush gets a fresh one).
    using RenameFunction = qoString::IString (*)(const qoString::IString&);
    bool mergeDelta(const qoString::IString& path, RenameFunction renameFn, qoUtil::AsyncTaskProgress* progress,
                    float span, Renames* renames = nullptr);

    BrushPresetDb* getDeltaDb() const { return m_userDb.get(); }
    BrushPresetDb* getHostDb() const { return m_hostDb; }
    const qoString::IString& getUserFolder() const { return m_userFolder; }
    // What the last open did about a damaged user file; empty when nothing.
    const PresetRecoveryReport& getUserFileRecovery() const;

    // Brushes.  The user database's brushes come first where there is one.
    // Lookups: findBrush asks the user database, then "Brush", then
    // "CustomBrush"; _findBrush this object only, with flag 1 "CustomBrush",
    // then with flag 2 "Brush".  findDefaultBrush asks the user database's
    // "CustomBrushDefaults", then _findDefaultBrush(id, 3): with flag 1
    // "CustomBrushDefaults", then with flag 2 "BrushFactoryDefaults".
    qo::Reference<BrushPreset> findBrush(const qoString::IString& id) const;
    qo::Reference<BrushPreset> _findBrush(const qoString::IString& id, int flags) const;
    qo::Reference<BrushPreset> findDefaultBrush(const qoString::IString& id) const;
    qo::Reference<BrushPreset> _findDefaultBrush(const qoString::IString& id, int flags) const;
    // This object's "Brush" table; index below the count.
    size_t getBrushCount() const { return m_brush.getBrushCount(); }
    qo::Reference<BrushPreset> getBrushAt(size_t index) const { return m_brush.getBrushAt(index); }

    // Every change below writes its rows in one transaction of the innermost
    // database and changes memory only after the commit: a failed change leaves
    // the files and the lists as they were.  Brushes the user makes get the id
    // "Custom_" and a new id.  With a user database the sets and memberships
    // are the composer's, and only the user file is written; standing alone,
    // the factory-default tables of the file follow every new brush, membership
    // and set, so that a reset can restore them.

    // A new brush of the medium's defaults at the position of the set, edited
    // through its plain parameters unless it is a smear.
    qo::Reference<BrushPreset> createBrush(BrushPreset::MediaType mediaType, const qoString::IString& setUuid,
                                           const qoString::IString& personalizedName, unsigned long position,
                                           const qoString::IString& iconId);
    // Adds the brush to the set; a brush whose id is known already only joins
    // the set.  defaults, when given, is what a reset of the brush restores.
    qo::Reference<BrushPreset> addBrush(const qo::Reference<BrushPreset>& brush, const qoString::IString& setUuid,
                                        bool custom, unsigned long position,
                                        const qo::Reference<BrushPreset>& defaults, bool inTransaction);
    qo::Reference<BrushPreset> _addBrush(const qo::Reference<BrushPreset>& brush, const qoString::IString& setUuid,
                                         bool custom, unsigned long position, bool checkSet, bool inTransaction,
                                         BrushPreset* defaults);
    // The brush's rows (its table, its defaults row where one is made, its
    // memberships with that op and order), then its place in memory.
    bool _addBrushToTables(const qo::Reference<BrushPreset>& brush, const qoString::IString& setUuid, bool custom,
                           unsigned long position, bool inTransaction, BrushPreset* defaults, int op, double order);
    bool _addBrushToBrushSetTable(const qo::Reference<BrushPreset>& brush, const qoString::IString& setUuid,
                                  bool unused, unsigned long position, bool inTransaction);
    // A user brush copying a brush that has defaults; null for one without.
    qo::Reference<BrushPreset> duplicateBrush(const qoString::IString& sourceId, const qoString::IString& setUuid,
                                              const qoString::IString& personalizedName, unsigned long position,
                                              bool customizable, const qoString::IString& iconId);
    bool deleteBrush(const qoString::IString& id);
    // Deletes the brush and, unless kept, its memberships.  The factory copy
    // of a built-in brush ("BrushFactoryDefaults") stays for a reset.
    bool _deleteBrush(const qoString::IString& id, bool keepMemberships);
    bool _deleteBrush(const qo::Reference<BrushPreset>& brush, bool keepMemberships, int flags);
    // Resets the chosen column groups of the brush from its defaults; the
    // defaults' stamps come with the parameters.  A built-in brush the user
    // changed goes back to the factory brush when everything is reset.
    bool resetBrush(const qoString::IString& id, bool keepPersonalizedName, BrushPreset::BrushResetType type);
    // Through the brush's table: its plain columns or its stamps.  The first
    // save of a built-in brush of a factory library stores a user copy.
    bool saveBrush(BrushPreset& brush, const BrushPresetTable* table);
    bool saveBrushBlobData(BrushPreset& brush, const BrushPresetTable* table);

    // Brush sets: the composer's with a user database, else "BrushSet"'s.
    size_t getBrushSetCount() const;
    qo::Reference<BrushPresetSet> getBrushSetAt(unsigned long index) const;
    BrushPresetSetTable& getBrushSetTable(bool factory) { return factory ? m_brushSetFactoryDefaults : m_brushSet; }
    BrushPresetSetMapTable& getBrushSetMapTable(bool factory)
    {
        return factory ? m_brushSetMapFactoryDefaults : m_brushSetMap;
    }
    qo::Reference<BrushPresetSet> findBrushSetByName(const qoString::IString& name) const;
    // Rolls back the open transaction of a change made of several steps, and
    // brings memory back to what the files hold, so that the steps already
    // made in memory go too.
    void abortTransactionAndReload();
    // A tier of -1 is the current tier; an empty uuid or name gets a new one.
    qo::Reference<BrushPresetSet> createBrushSet(const qoString::IString& name,
                                                 const qoString::IString& personalizedName,
                                                 const qoString::IString& uuid, unsigned long position, int tier);
    // With its brushes, the brushes that belong to no other set go too.
    bool deleteBrushSet(unsigned long index, bool withBrushes);
    bool _deleteBrushSet(unsigned long index, bool withBrushes);
    // Into the set at setIndex, before the brush at position.
    bool moveBrush(const qoString::IString& id, unsigned long setIndex, unsigned long position);
    // The quick brush set keeps its identity when the first set moves.
    bool reorderBrushSet(unsigned long index, unsigned long newPosition);
    bool saveBrushSet(BrushPresetSet& set, BrushPresetSetTable* table);
    // The set named "QuickBrushSet" in the settings, else the first set.
    qo::Reference<BrushPresetSet> getQuickBrushSet() const;
    qoString::IString getQuickBrushSetName() const;
    bool setQuickBrushSetName(const qoString::IString& name);

    // Icons and textures: reads ask the user database first, writes go to the
    // innermost database, counts and positions run over this object's table,
    // then the user database's.  Ids compare without case.  An empty id gets a
    // new one, written back to the caller.
    bool addIcon(const qo::Reference<ilVQMemoryImg>& image, const qo::Reference<ilVQMemoryImg>& hdImage,
                 qoString::IString& id, const qoString::IString& personalizedName, bool flipped, bool userIcon);
    // A texture onto an id held already is stored under a new id, written back.
    bool addTexture(const qo::Reference<ilVQMemoryImg>& image, qoString::IString& id, unsigned imageType,
                    const qoString::IString& personalizedName, bool flipped);
    bool existsIcon(const qoString::IString& id) const;
    bool existsTexture(const qoString::IString& id) const;
    size_t getIconCount() const;
    size_t getTextureCount() const;
    qo::Reference<BrushPresetIconTable::BrushIcon> getIconAt(size_t index) const;
    qo::Reference<BrushPresetTextureTable::BrushTexture> getTextureAt(size_t index) const;
    qoString::IString getIconPersonalizedName(const qoString::IString& id) const;
    qoString::IString getTexturePersonalizedName(const qoString::IString& id) const;
    bool setIconPersonalizedName(const qoString::IString& id, const qoString::IString& name);
    bool setTexturePersonalizedName(const qoString::IString& id, const qoString::IString& name);
    bool deleteIcon(const qoString::IString& id);
    bool deleteTexture(const qoString::IString& id);
    // The low four bits of the texture's flags; 0 when there is none.
    unsigned getTextureImageType(const qoString::IString& id) const;
    // A built-in icon of this object's own table.
    bool isInternalIcon(const qoString::IString& id) const;
    // Deletes the user database's textures that no brush of it uses.
    void vacuumTextures();

    // An icon or texture by id (compared without case): the user database's
    // first, then this object's; flipped asks for the image upside down.  The
    // image belongs to the table's record.  The texture's image type (the low
    // four bits of its flags; 0 when none is found) goes to type.
    ilVQMemoryImg* getIcon(const qoString::IString& id, bool highRes, bool flipped) const;
    ilVQMemoryImg* getTexture(const qoString::IString& id, unsigned* type, bool flipped) const;
    // The same in this object's own table only.
    ilVQMemoryImg* _getIcon(const qoString::IString& id, bool highRes, bool flipped) const;
    ilVQMemoryImg* _getTexture(const qoString::IString& id, unsigned* type, bool flipped) const;
    // The icon and texture of a brush's defaults row (findDefaultBrush).
    ilVQMemoryImg* getDefaultBrushIcon(const BrushPreset* brush, bool highRes, bool flipped) const;
    ilVQMemoryImg* getDefaultBrushTexture(const BrushPreset* brush, unsigned& type, bool flipped) const;

    // Favourites.  setBrushPalette replaces the innermost database's palette
    // (and its factory-default palette unless favoritesOnly); a user database
    // without a palette of its own first gets a copy of this object's.
    bool setBrushPalette(const std::vector<qoString::IString>& ids, bool favoritesOnly, int tier);
    // Writes palette items into the user database's "BrushFavorites" when there
    // is a user database, else into the given palette.
    bool savePaletteItems(std::vector<qo::Reference<BrushPresetPalette::Item>>& items,
                          BrushPresetPalette* palette);
    bool createDeltaBrushPalette();
    bool copyBrushPaletteToDeltaDb();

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

protected:
    // Every transaction runs on the innermost database.
    PresetDatabase& transactionTarget() override;
    const PresetDatabase& transactionTarget() const override;

private:
    qoString::IString unsupportedVersionMessage() const;
    static qoString::IString damageMessage(const qoString::IString& path, const qoString::IString& reason);
    // Words a failed open for the user and closes; false.
    bool openFailed(const qoString::IString& path, OpenResult result, const qoString::IString& reason);
    // After a load or the settings failed: a damaged file is named as such.
    bool loadFailed() const;
    void settingsFailed() const;
    bool recoverUserFile(const qoString::IString& path, const qoString::IString& reason);
    bool _loadDelta();
    // After a rolled-back conversion or merge: the version and every list as
    // the file holds them.
    bool reloadFromFile();
    // The merge proper, inside the caller's transaction.
    bool mergeDeltaInto(BrushPresetDb& delta, RenameFunction renameFn, qoUtil::AsyncTaskProgress* progress,
                        float span, Renames& ids);
    BrushPresetDb& innermost();
    const BrushPresetDb& innermost() const;
    // A new "Custom_" id; empty without a generator.
    static qoString::IString newCustomId();
    // The id an added brush is stored under; false when none can be made.
    static bool chooseBrushId(BrushPreset& brush, bool custom);
    // Writes the reset form of the brush into its table, then takes it.
    bool writeReset(BrushPreset& brush, BrushPreset& reset);

    static UuidCreator m_sUuidCreator;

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
    int m_tierValue = 0; // tier of new set rows; the current tier once the sets are loaded
    qoString::IString m_userFolder;
    PresetRecoveryReport m_recovery;
    mutable qo::Reference<BrushPresetSet> m_quickSet; // the quick set last resolved

    std::unique_ptr<BrushPresetDb> m_userDb;
    BrushPresetDb* m_hostDb = nullptr; // set only in a user database
};
