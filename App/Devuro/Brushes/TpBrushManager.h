#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "BrushPreset.h"
#include "qoFilename.h"
#include "qoIString.h"
#include "qoMap.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoVector.h"

class BrushPresetDb;
class BrushPresetSet;
class ImportBrushSet;
struct ImportBrushPresets;
class TpBrushTestShelf;
class ilVQMemoryImg;
struct PaintColor;

// One brush of a group as the brush library and palette windows list it.
struct BrushIconInfo
{
    uint32_t cmdId = 0;
    qoString::IString name;
    qoString::IString iconName;
};

// One group of brushes, in the order of the library.
struct BrushGroupInfo
{
    uint64_t index = 0;
    qoString::IString displayName;
    qoString::IString name;
    qo::vector<BrushIconInfo> brushes;
};

// The one door of the application to its brushes.  The application names a
// brush by command id (TpBrushCmds); the manager answers from the brush
// library, the read-only factory file with the user's own file beside it, or
// a library file the user opened.  While no library is loaded every query
// answers nothing (null, empty, 0, false or -1) and every change fails.  The
// marking menus hear of every brush that comes and goes through the hooks
// they install.  Main thread only.
class TpBrushManager
{
public:
    static constexpr unsigned kPencil = 0;
    static constexpr unsigned kHardEraser = 10;
    // The extension of brush-set exchange files.
    static const wchar_t* const INKMOOR_BRUSH_FILE_EXTENSION;
    // The most positions a group holds.
    static constexpr uint64_t kMaxGroupBrushes = 36;
    // "No group" where a group index is asked for.
    static constexpr uint64_t kNoGroup = ~uint64_t(0);
    // "The end of the group" where a brush to place before is asked for.
    static constexpr uint32_t kAtEnd = ~uint32_t(0);

    static TpBrushManager& theOne();
    ~TpBrushManager();
    TpBrushManager(const TpBrushManager&) = delete;
    TpBrushManager& operator=(const TpBrushManager&) = delete;

    // ---- marking menus ------------------------------------------------------------------

    // One brush as the marking menus list it: the command that selects it,
    // its label, its icon ("db_img": fetched through the brush manager) and
    // a further text, always empty here.
    struct CustomBrushMMData
    {
        unsigned cmdId = 0;
        qoString::IString name;
        qoString::IString iconName;
        qoString::IString extra;
    };
    // The marking menus' command table tells whether a brush id has a stock
    // command and which; until it is installed no brush has one.
    using StockCommandLookup = bool (*)(unsigned brushId, unsigned& cmdId);
    static void setStockCommandLookup(StockCommandLookup lookup);
    // The menus' table takes a brush's command and drops one by command id;
    // until they are installed nobody hears.
    using AddCommand = void (*)(const CustomBrushMMData& data);
    using RemoveCommand = void (*)(unsigned cmdId);
    static void setMarkingMenuCommands(AddCommand add, RemoveCommand remove);
    // Fills the command, label and icon of a brush's record; extra stays.
    void setMMData(const BrushPreset& preset, CustomBrushMMData& data) const;
    // Empties the map and enters the record of every brush of every group
    // under its command; without a library the map is left as it is.
    void getMMData(qo::map<unsigned, CustomBrushMMData>& data) const;
    // Hands the record of every brush to the menus; with no group at all,
    // every brush of the library's brush table.
    void addCustomBrushesToMM() const;

    // ---- loading and storing ------------------------------------------------------------

    // Reads the brush command file of the preference folder, opens the
    // factory library with the user's file in that folder and registers the
    // brushes of the command file with the menus.  False, and nothing
    // opened, without a factory library or when it cannot be loaded.
    bool load(const qoString::IString& folder);
    // Makes the library at path current: the factory one with the user's file
    // of userFolder beside it, or with an empty folder the file alone.  False
    // with the reason in getErrorMessage(), the current library untouched.
    bool loadFromFile(const qoString::IString& path, const qoString::IString& userFolder,
                      bool addToMarkingMenus);
    // Writes the brush command file into the folder; a failure is logged and
    // the previous file stays.
    void store(const qoString::IString& folder) const;
    bool save(BrushPreset* preset) const;
    // Writes the library as it shows, factory and user brushes alike, as one
    // stand-alone library file.  False with the reason in getErrorMessage().
    bool saveAs(const qoString::IString& path, bool personalize) const;
    // Returns the library to its factory state.  Every brush that survives
    // keeps its command id; only brushes without one are numbered.
    void reset();
    // While set, reset() does nothing (a library just loaded from a file is
    // not to be wiped by the preference reset that follows).
    void setSuspendReset(bool suspend) { m_suspendReset = suspend; }
    bool isWithoutUserFolder() const { return m_withoutUserFolder; }
    // Closes the library; the manager then answers nothing.
    void OnAppShutdown();
    // OnAppShutdown on that signal, for as long as the manager lives.
    void listenForShutdown(qoRTB::SignalVoid& shutdown);
    // Reads the brush preset file of earlier versions in the folder into the
    // legacy preset set.
    void readLegacyBrushPreferences(const qoOS::Filename& folder);
    // Brings the presets of earlier versions in the folder into the library;
    // false when they could not be.  The manager runs it at start-up while
    // the legacy file is there and the user library does not record a
    // migration that succeeded: a failed one is tried again at the next start.
    using LegacyMigration = bool (*)(BrushPresetDb& db, const qoString::IString& folder);
    static void setLegacyMigration(LegacyMigration migration);
    // The user library's setting that records the migration done.
    static const wchar_t* const kLegacyMigratedSetting;
    // "Presets/brushes.sqlite3" in the resource folder.
    static qoString::IString getBrushPresetDbFilePath();
    qoString::IString getErrorMessage() const;

    // ---- groups -------------------------------------------------------------------------

    bool getGroupInfo(qo::vector<BrushGroupInfo>& groups) const;
    uint64_t getGroupCount() const;
    qo::Reference<BrushPresetSet> getGroupAt(uint64_t index) const;
    // The first group that holds the brush; -1 when none.
    int64_t getGroupIndex(uint32_t cmdId) const;
    qoString::IString getGroupDisplayName(uint64_t index) const;
    void setGroupDisplayName(uint64_t index, const qoString::IString& name);
    // The name when no group has it (shown, stored or personal), else the
    // first free "Set 01", "Set 02" ...
    qoString::IString getValidGroupName(const qoString::IString& name) const;
    bool insertGroup(const qoString::IString& name, uint64_t index);
    bool deleteGroup(uint64_t index);
    bool moveGroup(uint64_t from, uint64_t to);
    bool isGroupFull(uint64_t index) const;
    // Every group but the built-in "Basic" and "Tavix" (letter case ignored).
    bool isCustomGroup(uint64_t index) const;
    bool isQuickBrushSet(uint64_t index) const;
    uint64_t getBrushCount(uint64_t index) const;
    uint32_t getBrushIdAt(uint64_t index, uint64_t position) const;
    uint64_t getTotalBrushCount() const;

    // ---- brushes ------------------------------------------------------------------------

    // The brush's preset, or null.
    qo::Reference<BrushPreset> getPresetById(unsigned id) const;
    qo::Reference<BrushPreset> getPresetDefaultById(const qoString::IString& brushId) const;
    // Whether a brush has that id.
    bool isValid(unsigned id) const;
    bool findBrush(unsigned id) const;
    qoString::IString getBrushDisplayName(const BrushPreset& preset) const;
    qoString::IString getBrushDisplayName(uint32_t cmdId) const;
    // A do-it-yourself brush of the medium after afterCmdId (the end when it
    // is not in the group); its new command id goes to newCmdId.
    bool createBrush(BrushPreset::MediaType mediaType, uint64_t group, uint32_t afterCmdId, uint32_t& newCmdId);
    bool copyBrush(uint32_t cmdId, uint64_t group, uint64_t position, bool asCustom, uint32_t& newCmdId);
    bool copyBrush(uint32_t cmdId, uint32_t& newCmdId, uint64_t group, uint32_t afterCmdId, bool asCustom);
    // Into the group before beforeCmdId; kAtEnd, or a brush not in the group,
    // the end.
    bool moveBrush(uint32_t cmdId, uint64_t group, uint32_t beforeCmdId);
    bool deleteBrush(uint32_t cmdId);
    // The brush to select when this one goes (with excludedGroup, a group
    // that goes with it); 0 when none remains.
    uint32_t getNextBrush(uint32_t cmdId, uint64_t excludedGroup) const;
    // The first brush of the groups; without one, a copy of the small pen.
    qo::Reference<BrushPreset> getAnyPreset() const;
    // Some brush that exists; 0 when the groups hold none.
    unsigned getAnyBrushId() const;
    static bool isCustomBrush(uint32_t cmdId) { return cmdId > 9999; }
    static bool isStandardBrush(uint32_t cmdId) { return cmdId < 26; }
    bool isFloodFill(uint32_t cmdId) const;
    bool isFloodFillAll(uint32_t cmdId) const;
    bool isBlur(uint32_t cmdId) const;
    bool isSharpen(uint32_t cmdId) const;
    bool isSmear(uint32_t cmdId) const;
    // Sets the brush's media parameters from stored values, under the
    // engine's names for the three old smudge names.
    static void translateMetaParams(const std::map<qoString::IString, float>& values, BrushPreset* preset);

    // ---- the quick brush set -------------------------------------------------------------

    qoString::IString getQuickBrushSetName() const;
    void setQuickBrushSet(const qoString::IString& name);
    unsigned long getQuickBrushCount() const;
    // The brush at that place of the quick brush set; 0 when there is none.
    unsigned getQuickBrushId(unsigned long index) const;
    // Every position's command id, also of positions whose brush is missing.
    void getQuickBrushes(qo::vector<unsigned int>& cmdIds) const;
    bool isQuickBrush(uint32_t cmdId) const;

    // ---- pictures -----------------------------------------------------------------------

    // The picture of a brush of some group (the high-density one when
    // asked): its texture's picture when it shows its texture (a shape in
    // tint), else its own icon, else the base icon of its media from the
    // library or else the program's drawn one; null for a brush of no group.
    // Pictures carry colour premultiplied by alpha, the library's own ones
    // converted from the straight colour it stores.
    qo::Reference<ilVQMemoryImg> loadIcon(unsigned id, bool highDensity, bool flipped, const PaintColor& tint) const;
    // The picture of a texture: for a grain texture an icon stored under its
    // id first, then the round icon of the shape (in tint) or the grain; any
    // other texture type gives the one placeholder of that size.
    qo::Reference<ilVQMemoryImg> getTextureIcon(const qoString::IString& textureId,
                                                BrushPreset::BrushTextureType textureType, bool highDensity,
                                                bool flipped, const PaintColor& tint) const;
    // The library's icon of that id; null when it holds none.
    qo::Reference<ilVQMemoryImg> loadIcon(const qoString::IString& iconId, bool highDensity, bool flipped) const;
    // The name of the icon that stands for the brush's media type.
    static qoString::IString getBaseNameForMediaType(const BrushPreset& preset);
    // ---- the icon and texture store ----------------------------------------------------
    // Changes go to the user's library when one is attached.  Ids compare
    // without case.  Everything answers nothing, empty or false without a
    // library, for an id it lacks or when it refuses.

    bool existsIcon(const qoString::IString& iconId) const;
    // An icon the library came with (its flags' lowest bit clear).
    bool isInternalIcon(const qoString::IString& iconId) const;
    // Empties ids, then appends the id and personalised name of every icon
    // (with internalOnly, of every icon whose flags are 0) in the library's
    // order; names is not emptied.
    void getIconIds(std::vector<qoString::IString>& ids, std::vector<qoString::IString>& names,
                    bool internalOnly) const;
    // Stores a new user icon (premultiplied, as pictures are) under a fresh
    // id, in the straight colour of the library's icons, and answers the id.
    qoString::IString addIcon(ilVQMemoryImg* image, ilVQMemoryImg* largeImage,
                              const qoString::IString& personalizedName, bool flipped) const;
    bool deleteIcon(const qoString::IString& iconId) const;
    bool renameIcon(const qoString::IString& iconId, const qoString::IString& name) const;
    qoString::IString getIconPersonalizedName(const qoString::IString& iconId) const;

    // A texture of the library by name; null for a name it does not hold.
    qo::Reference<ilVQMemoryImg> loadTexture(const qoString::IString& name, bool flipped) const;
    // Stores a texture with an empty personalised name and answers its id: an
    // existing texture of that id and image type is reused, any other id is
    // replaced by a fresh one.  Empty for a null image, without a library or
    // when the library refuses.  A caller storing a new picture (the brush
    // editor) passes an empty id and names it with renameTexture: under a
    // name as id a second picture would silently give back the first.
    qoString::IString addTexture(ilVQMemoryImg* image, const qoString::IString& textureId, unsigned imageType,
                                 bool flipped) const;
    // Appends the id and personalised name of every texture, in the library's order.
    void getTextureIds(std::vector<qoString::IString>& ids, std::vector<qoString::IString>& names) const;
    // The texture's image type; 0 for a texture the library lacks.
    unsigned getTextureImageType(const qoString::IString& textureId) const;
    bool deleteTexture(const qoString::IString& textureId) const;
    bool renameTexture(const qoString::IString& textureId, const qoString::IString& name) const;
    qoString::IString getTexturePersonalizedName(const qoString::IString& textureId) const;
    // Deletes the user library's textures that none of its brushes uses.
    void vacuumTextures() const;
    // A four-channel copy of the image with each pixel's alpha in all four
    // channels; null for a null image.
    static qo::Reference<ilVQMemoryImg> generateShapeImage(ilVQMemoryImg* image);
    // Whether every pixel is opaque grey (an image without rows is); false
    // for a null image.
    static bool isShapeImage(ilVQMemoryImg* image);

    // ---- brush-set files ----------------------------------------------------------------
    // Files come from anyone: archives are checked before anything is
    // unpacked, into a private folder that goes afterwards, and the brushes
    // go in one transaction, all or none.

    // The brushes per brush-set archive's limits: 2000 entries, 512 MB.
    static constexpr uint32_t kMaxArchiveEntries = 2000;
    static constexpr uint64_t kMaxArchiveBytes = uint64_t(512) << 20;

    // Imports a brush-set file (an archive by its extension "zip" or
    // "ikbrushes", else XML) as new groups after group (kNoGroup: first),
    // and gives the indexes of the groups made.  A result of
    // ImportBrushPresets::ImportStatus.
    int importCustomBrush(const qoString::IString& path, uint64_t group, std::vector<uint64_t>& createdGroups);
    int importCustomGroup(const qoString::IString& path, uint64_t group, std::vector<uint64_t>& createdGroups);
    int importBrushes(uint64_t group, const qoString::IString& xmlPath);
    // What a result means, for the user; empty for 0 and unknown results.
    static qoString::IString getImportErrorString(int result);
    // The group as a brush-set archive at path; false, and no archive there,
    // when anything could not be written.
    bool exportCustomGroup(uint64_t group, const qoString::IString& path);
    bool exportGroup(uint64_t group, const qoString::IString& path);
    // The texture and icon images of the brushes into the folder, each file
    // once; the paths written are appended.  False when one could not be.
    bool exportBrushImages(const std::vector<qo::Reference<BrushPreset>>& presets, const qoString::IString& folder,
                           std::vector<qoString::IString>& files) const;
    using WrittenFiles = std::map<qoString::IString, bool>;
    static bool saveTextureImg(const qoString::IString& folder, const BrushPreset& preset,
                               const BrushPreset& defaultPreset, std::vector<qoString::IString>& files,
                               WrittenFiles* written);
    static bool saveIconImg(const qoString::IString& folder, const BrushPreset& preset,
                            std::vector<qoString::IString>& files, WrittenFiles* written);
    // Tests make the library refuse one brush of an import: the brush-th
    // brush (from 0) of the set-th set.
    void refuseImportedBrushForTests(size_t set, size_t brush) { m_refusedImport = {set, brush}; }

    // ---- tests --------------------------------------------------------------------------

    // Tests of the tools and menus work on a shelf of brushes made in code
    // instead of a library: resetForTests() puts up the shelf with the
    // pencil (0) and the hard eraser (10); the other three change it
    // (putting it up first).  A successful load takes the shelf down.
    void setPresetForTests(unsigned id, BrushPreset* preset);
    void setIconForTests(unsigned id, bool highDensity, ilVQMemoryImg* icon);
    void setTextureForTests(const qoString::IString& name, ilVQMemoryImg* texture);
    void resetForTests();
    // No library and no shelf, as before the program's first load: each
    // test of the manager over a library starts from there.
    void clearForTests();

private:
    TpBrushManager();

    // The brush of a command id, or null.
    qo::Reference<BrushPreset> brushOf(uint32_t cmdId) const;
    // Position of the brush in the group after which a new one goes: one
    // past afterCmdId's brush, else the end.
    unsigned long positionAfter(const BrushPresetSet& group, uint32_t afterCmdId) const;
    // Calls visit with every brush of every group in order, skipping
    // positions without a brush.
    template <typename Visit>
    void forEachGroupBrush(Visit visit) const;
    void removeFromMenus(const qoString::IString& brushId) const;
    // Gives a new brush its command id and hands its record to the menus.
    uint32_t addToMenus(const BrushPreset& brush) const;
    qo::Reference<BrushPreset> firstBrush() const;
    qo::Reference<BrushPresetSet> quickSet() const;
    TpBrushTestShelf& shelf();

    // The library's icon of that id, found also under another spelling of
    // its letters' case; null when none.
    qo::Reference<ilVQMemoryImg> iconNamed(const qoString::IString& iconId, bool highDensity, bool flipped) const;

    // Into the transaction the caller holds; false at the first refusal.
    bool storeImport(const ImportBrushPresets& presets, uint64_t group,
                     std::vector<qo::Reference<BrushPreset>>& added);
    // A new group at index for a set of the file, named as the file names it.
    qo::Reference<BrushPresetSet> createImportGroup(const ImportBrushSet& set, uint64_t index);

    std::unique_ptr<BrushPresetDb> m_db;
    // The groups the last import made, in order.
    std::vector<uint64_t> m_importedGroups;
    std::pair<size_t, size_t> m_refusedImport{~size_t(0), ~size_t(0)};
    // The placeholder texture pictures, drawn once.
    mutable qo::Reference<ilVQMemoryImg> m_textureIcon;
    mutable qo::Reference<ilVQMemoryImg> m_textureIconLarge;
    bool m_withoutUserFolder = false;
    bool m_suspendReset = false;
    qoRTB::SignalClient m_shutdownClient;
    std::unique_ptr<TpBrushTestShelf> m_tests;
};
