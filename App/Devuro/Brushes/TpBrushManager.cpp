/*
 * Serves the application's brush commands from one open brush library. Callers name a brush by
 * command id, the command map turns that into a brush id, and the library finds the preset, group
 * or picture for it. Loading reads the stored id pairs before it opens the library, and a new
 * library takes the old one's place only after it has been read whole. Groups are addressed by
 * index, so an index held by a caller goes stale when groups are inserted, deleted or moved. While
 * a test shelf exists, several lookups answer from it instead of the library.
 */
#include "TpBrushManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sys/stat.h>

#include "BrushPresetDb.h"
#include "BrushPresetIconTable.h"
#include "BrushPresetTextureTable.h"
#include "BrushPresetEngine.h"
#include "BrushPresetSet.h"
#include "TpBrushCmds.h"
#include "TpBrushCmdsIO.h"
#include "TpBrushLibraryExport.h"
#include "TpBrushPresetIconManager.h"
#include "TpBrushPresetIO.h"
#include "TpBrushPresets.h"
#include "TpBrushTestShelf.h"
#include "TpTextureIconGenerator.h"
#include "ilVQMemoryImg.h"
#include "qoAlertMessage.h"
#include "qoBusyCursor.h"
#include "qoImageCodec.h"
#include "PresetTable.h"
#include "qoLog.h"
#include "qoMacResourceManager.h"
#include "qoXMLConversion.h"

const wchar_t* const TpBrushManager::INKMOOR_BRUSH_FILE_EXTENSION = L"ikbrushes";
const wchar_t* const TpBrushManager::kLegacyMigratedSetting = L"LegacyPresetsMigrated";

namespace {

const char* const kLogCategory = "Brushes";
// The media types of the two fills, which the library's media list lacks.
constexpr int kFloodFillMedia = 10;
constexpr int kFloodFillAllMedia = 11;

// Hooks that the application sets through the static setters. Each may be null and is tested
// before it is called. The add hook has to be set before load, which otherwise enters no stored
// brush in the marking menus.
TpBrushManager::StockCommandLookup sStockCommands = nullptr;
TpBrushManager::AddCommand sAddCommand = nullptr;
TpBrushManager::RemoveCommand sRemoveCommand = nullptr;
TpBrushManager::LegacyMigration sLegacyMigration = nullptr;

qoString::IString localized(const qoString::IString& key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(key);
}

bool fileExists(const qoString::IString& path)
{
    struct stat status;
    // A folder counts as absent, and so does a path that stat cannot reach; a symbolic link is
    // judged by what it points to.
    return ::stat(path.asUTF8(), &status) == 0 && S_ISREG(status.st_mode);
}

qoString::IString joined(const qoString::IString& folder, const wchar_t* name)
{
    return qoOS::Filename(folder, qoString::IString(name)).path;
}

} // namespace

// ---- the singleton --------------------------------------------------------------------------

TpBrushManager::TpBrushManager() = default;

TpBrushManager::~TpBrushManager() = default;

TpBrushManager& TpBrushManager::theOne()
{
    static TpBrushManager sManager;
    return sManager;
}

void TpBrushManager::setStockCommandLookup(StockCommandLookup lookup)
{
    sStockCommands = lookup;
}

void TpBrushManager::setMarkingMenuCommands(AddCommand add, RemoveCommand remove)
{
    sAddCommand = add;
    sRemoveCommand = remove;
}

void TpBrushManager::setLegacyMigration(LegacyMigration migration)
{
    sLegacyMigration = migration;
}

// ---- helpers --------------------------------------------------------------------------------

qo::Reference<BrushPreset> TpBrushManager::brushOf(uint32_t cmdId) const
{
    // The answer is null without a library, for a command id the map does not know and for a brush
    // the library does not hold. A brush that does come back therefore proves that m_db is set,
    // and deleteBrush, moveBrush and copyBrush use m_db without a test of their own because of it.
    if (!m_db)
        return {};
    const qoString::IString brushId = TpBrushCmds::theOne().getStrId(cmdId);
    return brushId.isEmpty() ? qo::Reference<BrushPreset>() : m_db->findBrush(brushId);
}

// Visits the brushes group by group, in group order. A brush that belongs to two groups is visited
// twice, so a visitor must bear repeats, and a brush in no group is not visited. The counts are
// read again at each step: a visitor that took out the brush at position 2 would move the next one
// there, and the walk would go on at 3 without seeing it.
template <typename Visit>
void TpBrushManager::forEachGroupBrush(Visit visit) const
{
    if (!m_db)
        return;
    for (size_t g = 0; g < m_db->getBrushSetCount(); ++g) {
        const qo::Reference<BrushPresetSet> group = m_db->getBrushSetAt(g);
        for (unsigned long p = 0; group && p < group->getBrushCount(); ++p)
            if (const qo::Reference<BrushPreset> brush = group->getBrushAt(p))
                visit(*brush);
    }
}

unsigned long TpBrushManager::positionAfter(const BrushPresetSet& group, uint32_t afterCmdId) const
{
    // The brush at index 3 gives position 4, right behind it. One that is not in this group gives
    // the end of the group.
    const unsigned long index = group.getIndexOfBrush(TpBrushCmds::theOne().getStrId(afterCmdId));
    return index == BrushPresetSet::kNotFound ? BrushPresetDb::kAtEnd : index + 1;
}

void TpBrushManager::removeFromMenus(const qoString::IString& brushId) const
{
    // The id comes from the command map and not from the library, so this also works for a brush
    // that has just been deleted. A stock command takes the place of the brush's own id here in
    // the same way as in setMMData; otherwise the removal would name an entry that was never
    // added.
    const uint32_t cmdId = TpBrushCmds::theOne().getIntId(brushId);
    unsigned menuCmdId = cmdId;
    if (!sStockCommands || !sStockCommands(cmdId, menuCmdId))
        menuCmdId = cmdId;
    if (sRemoveCommand)
        sRemoveCommand(menuCmdId);
}

uint32_t TpBrushManager::addToMenus(const BrushPreset& brush) const
{
    // The brush is entered in the command map before the record is made, because setMMData asks
    // that map for the id. The caller gets the map's id, while the record may carry the stock
    // command's. Once the ids are used up the result is 0.
    const uint32_t cmdId = TpBrushCmds::theOne().add(brush.getId());
    if (sAddCommand) {
        CustomBrushMMData record;
        setMMData(brush, record);
        sAddCommand(record);
    }
    return cmdId;
}

// ---- marking menus --------------------------------------------------------------------------

void TpBrushManager::setMMData(const BrushPreset& preset, CustomBrushMMData& data) const
{
    const unsigned brushCmdId = m_tests ? m_tests->idOf(preset) : TpBrushCmds::theOne().getIntId(preset.getId());
    unsigned stock = 0;
    // The menus know a stock brush by its stock command. If the lookup answers 45 for brush
    // command 120, the record carries 45; if it refuses, or no lookup is set, the record carries
    // 120.
    data.cmdId = sStockCommands && sStockCommands(brushCmdId, stock) ? stock : brushCmdId;
    // Presets on the test shelf show their plain name when they have no personal one; those of the
    // library go through the localized display name.
    if (m_tests)
        data.name = preset.getPersonalizedName().isEmpty() ? preset.getName() : preset.getPersonalizedName();
    else
        data.name = getBrushDisplayName(preset);
    data.iconName = L"db_img";
}

void TpBrushManager::getMMData(qo::map<unsigned, CustomBrushMMData>& data) const
{
    CustomBrushMMData record;
    if (m_tests) {
        data.clear();
        for (const auto& entry : m_tests->presets()) {
            setMMData(*entry.second, record);
            data[record.cmdId] = record;
        }
        return;
    }
    // Without a library the caller's map is left as it came, not emptied.
    if (!m_db)
        return;
    data.clear();
    forEachGroupBrush([&](const BrushPreset& brush) {
        setMMData(brush, record);
        // The map is keyed by the record's command id, so a brush met in several groups ends as
        // one entry.
        data[record.cmdId] = record;
    });
}

void TpBrushManager::addCustomBrushesToMM() const
{
    if (!m_db || !sAddCommand)
        return;
    CustomBrushMMData record;
    // A library without groups offers all its brushes, in library order. As soon as there is one
    // group, only brushes that belong to a group are offered.
    if (m_db->getBrushSetCount() == 0) {
        for (size_t i = 0; i < m_db->getBrushCount(); ++i) {
            setMMData(*m_db->getBrushAt(i), record);
            sAddCommand(record);
        }
        return;
    }
    forEachGroupBrush([&](const BrushPreset& brush) {
        setMMData(brush, record);
        sAddCommand(record);
    });
}

// ---- loading and storing --------------------------------------------------------------------

qoString::IString TpBrushManager::getBrushPresetDbFilePath()
{
    // Only the Mac resource manager has a bundle to look in. With any other kind the path is
    // empty, and load ends with false.
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    if (!resources)
        return qoString::IString();
    return joined(resources->getBundle().path, L"Presets/brushes.sqlite3");
}

bool TpBrushManager::load(const qoString::IString& folder)
{
    TpBrushCmdsIO commands;
    commands.ourSetLocation(qoOS::Filename(folder));
    // The stored pairs must be in the map before anything asks for a command id. A brush asked
    // about earlier could be given 10000, and a stored pair with 10000 would then take that id
    // away from it. The result is not looked at: a missing or refused file adds no pair, and the
    // library still loads.
    commands.read(TpBrushCmds::theOne());

    const qoString::IString factory = getBrushPresetDbFilePath();
    if (factory.isEmpty() || !fileExists(factory))
        return false;
    // The menus are not filled by this call, since the loop at the end of load enters the assigned
    // pairs under their stored ids.
    if (!loadFromFile(factory, folder, false))
        return false;
    // The presets of an earlier version come over once: the user library
    // records the migration only when it succeeded, and until then the
    // legacy file stays and each start tries again.
    BrushPresetDb& user = m_db->getDeltaDb() ? *m_db->getDeltaDb() : *m_db;
    // The mark is read from the delta library when there is one, else from the library itself, and
    // it is written back to the same place below. Without a migration hook nothing is marked, so a
    // later start that has one can still migrate.
    if (fileExists(joined(folder, L"brushPresets.xml")) && sLegacyMigration &&
        user.getConfig().get(kLegacyMigratedSetting).isEmpty()) {
        qoBusyCursor busy;
        if (sLegacyMigration(*m_db, folder))
            user.getConfig().set(kLegacyMigratedSetting, L"1", PresetTable::kDatabase | PresetTable::kMemory);
        else
            qoAlertMessage::showMessageDialog(
                localized(L"The brushes of the earlier version could not be brought over."),
                localized(L"They stay where they are, and the next start tries again."), qoAlertMessage::kWarning,
                qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
    }

    std::vector<uint32_t> cmdIds;
    std::vector<qoString::IString> brushIds;
    // This comes after the migration so that pairs it enters are seen too. A pair whose brush the
    // library no longer holds stays in the map but gets no menu entry. The record takes the stored
    // id directly, without a stock lookup.
    TpBrushCmds::theOne().getAll(cmdIds, brushIds);
    for (size_t i = 0; i < cmdIds.size() && sAddCommand; ++i) {
        if (const qo::Reference<BrushPreset> brush = m_db->findBrush(brushIds[i])) {
            CustomBrushMMData record;
            record.cmdId = cmdIds[i];
            record.name = getBrushDisplayName(*brush);
            sAddCommand(record);
        }
    }
    return true;
}

bool TpBrushManager::loadFromFile(const qoString::IString& path, const qoString::IString& userFolder,
                                  bool addToMarkingMenus)
{
    auto db = std::make_unique<BrushPresetDb>();
    // Everything happens on a local library first. When a step fails, the function returns with
    // m_db, the test shelf and the menus as they were, so the library in use goes on working.
    if (!db->open(path, userFolder) || !db->loadBrushes() || !db->loadIcons() ||
        !db->loadBrushSets(BrushPresetDb::kCurrentTier) || !db->migrateIfNecessary(false))
        return false;
    // A library that opens but has no brushes is refused like a broken one, with its own error
    // text.
    if (db->getBrushCount() == 0) {
        qoString::IString message;
        message.format(L"The brush library \"%S\" holds no brushes.", path.asWChar());
        BrushPresetDb::setError(message);
        return false;
    }
    // The old brushes must leave the menus before m_db changes, because the walk goes over the
    // library in m_db. On the first load there is none, and the walk does nothing.
    forEachGroupBrush([this](const BrushPreset& brush) { removeFromMenus(brush.getId()); });
    m_db = std::move(db);
    // Dropping the test shelf makes the lookups answer from the library just loaded.
    m_tests.reset();
    m_withoutUserFolder = userFolder.isEmpty();
    if (addToMarkingMenus)
        addCustomBrushesToMM();
    return true;
}

void TpBrushManager::store(const qoString::IString& folder) const
{
    TpBrushCmdsIO commands;
    commands.ourSetLocation(qoOS::Filename(folder));
    // The caller gets no result, so the log entry is the only trace of a failed write.
    if (!commands.write(TpBrushCmds::theOne()))
        qoLog::wlog(kLogCategory, L"%S could not be written; the previous file is kept",
                    commands.filePath().path.asWChar());
}

bool TpBrushManager::save(BrushPreset* preset) const
{
    return preset && preset->save();
}

bool TpBrushManager::saveAs(const qoString::IString& path, bool personalize) const
{
    if (!m_db)
        return false;
    // Without a delta library the open file holds everything and can be saved as it is. With one,
    // the user's changes lie in a second library, and the export merges both into a single file.
    // The personalize argument counts only in the first case.
    if (!m_db->getDeltaDb())
        return m_db->saveAs(path, personalize);
    return TpBrushLibraryExport::write(*m_db, path);
}

void TpBrushManager::reset()
{
    if (!m_db || m_suspendReset)
        return;
    // The walk needs the groups as they stand before the reset, or brushes that the reset takes
    // away would keep their menu entries. What is left afterwards is announced anew below.
    forEachGroupBrush([this](const BrushPreset& brush) { removeFromMenus(brush.getId()); });
    // The command map stays: brushes that survive keep their ids, and no id
    // of a brush that went is given to another.
    m_db->resetAll();
    addCustomBrushesToMM();
}

void TpBrushManager::OnAppShutdown()
{
    // The library is closed but the object is kept, so m_db stays set after shutdown;
    // clearForTests also lets the object go.
    if (m_db)
        m_db->close();
}

void TpBrushManager::listenForShutdown(qoRTB::SignalVoid& shutdown)
{
    shutdown.addCallback(new qoRTB::FunctionVoidMember<TpBrushManager>(this, &TpBrushManager::OnAppShutdown),
                         m_shutdownClient);
}

void TpBrushManager::readLegacyBrushPreferences(const qoOS::Filename& folder)
{
    TpBrushPresetIO file;
    file.ourSetLocation(folder);
    // The presets go into the TpBrushPresets singleton; the open library is not changed by this.
    file.read(TpBrushPresets::theOne());
}

qoString::IString TpBrushManager::getErrorMessage() const
{
    // The error text belongs to the BrushPresetDb class and not to one library object, so the
    // reason can still be asked for when a load failed and no library is in use.
    return BrushPresetDb::getError();
}

// ---- groups ---------------------------------------------------------------------------------

bool TpBrushManager::getGroupInfo(qo::vector<BrushGroupInfo>& groups) const
{
    // The groups are appended to what the list already holds, so a caller who wants a fresh list
    // empties it first. Without a library the list stays as it is and the result is false.
    if (!m_db)
        return false;
    for (uint64_t g = 0; g < m_db->getBrushSetCount(); ++g) {
        const qo::Reference<BrushPresetSet> set = m_db->getBrushSetAt(g);
        BrushGroupInfo info;
        info.index = g;
        info.name = set->m_name;
        info.displayName = getGroupDisplayName(g);
        for (unsigned long p = 0; p < set->getBrushCount(); ++p) {
            if (const qo::Reference<BrushPreset> brush = set->getBrushAt(p)) {
                BrushIconInfo icon;
                // Asking for the id gives a new one to a brush that had none, so listing the
                // groups can add to the command map. The id here is the map's own, not a stock
                // command's.
                icon.cmdId = TpBrushCmds::theOne().getIntId(brush->getId());
                icon.name = getBrushDisplayName(*brush);
                icon.iconName = L"db_img";
                info.brushes.push_back(icon);
            }
        }
        groups.push_back(info);
    }
    return true;
}

uint64_t TpBrushManager::getGroupCount() const
{
    return m_db ? m_db->getBrushSetCount() : 0;
}

qo::Reference<BrushPresetSet> TpBrushManager::getGroupAt(uint64_t index) const
{
    // The range test lets the other group methods take any index: one past the end gives null, as
    // does a missing library. A group that comes back also proves that m_db is set, which
    // createBrush, copyBrush and deleteGroup rely on.
    return m_db && index < m_db->getBrushSetCount() ? m_db->getBrushSetAt(index) : qo::Reference<BrushPresetSet>();
}

int64_t TpBrushManager::getGroupIndex(uint32_t cmdId) const
{
    const qoString::IString brushId = TpBrushCmds::theOne().getStrId(cmdId);
    // The first group that holds the brush wins: one in groups 1 and 4 answers 1. The result is
    // signed for the sake of -1, so callers test it before they use it as an index.
    for (uint64_t g = 0; !brushId.isEmpty() && g < getGroupCount(); ++g)
        if (getGroupAt(g)->contains(brushId))
            return int64_t(g);
    return -1;
}

qoString::IString TpBrushManager::getGroupDisplayName(uint64_t index) const
{
    const qo::Reference<BrushPresetSet> group = getGroupAt(index);
    if (!group)
        return qoString::IString();
    // The user's own name goes before the localized built-in one. Setting an empty name through
    // setGroupDisplayName therefore brings the built-in name back.
    return group->m_personalizedName.isEmpty() ? localized(group->m_name) : group->m_personalizedName;
}

void TpBrushManager::setGroupDisplayName(uint64_t index, const qoString::IString& name)
{
    if (const qo::Reference<BrushPresetSet> group = getGroupAt(index)) {
        group->m_personalizedName = name;
        group->save();
    }
}

qoString::IString TpBrushManager::getValidGroupName(const qoString::IString& name) const
{
    std::vector<qoString::IString> shown;
    for (uint64_t g = 0; g < getGroupCount(); ++g)
        shown.push_back(getGroupDisplayName(g));
    // A name is taken when some group shows it or when the library finds a group by it. Both are
    // needed, since the shown name can be a personal or localized one that differs from the stored
    // name.
    const auto taken = [&](const qoString::IString& candidate) {
        return std::find(shown.begin(), shown.end(), candidate) != shown.end() ||
               (m_db && m_db->findBrushSetByName(candidate));
    };
    if (!name.isEmpty() && !taken(name))
        return name;
    // An empty or taken name is replaced altogether, not extended: when "Inks" is taken and so is
    // "Set 01", the result is "Set 02". A localized format must keep its number conversion,
    // because the loop ends only when a new number makes a new name.
    const qoString::IString format = localized(L"Set %02d");
    qoString::IString candidate;
    for (int n = 1;; ++n) {
        candidate.format(format.asWChar(), n);
        if (!taken(candidate))
            return candidate;
    }
}

bool TpBrushManager::insertGroup(const qoString::IString& name, uint64_t index)
{
    if (!m_db)
        return false;
    return bool(m_db->createBrushSet(getValidGroupName(name), qoString::IString(), qoString::IString(),
                                     (unsigned long)index, -1));
}

bool TpBrushManager::deleteGroup(uint64_t index)
{
    const qo::Reference<BrushPresetSet> group = getGroupAt(index);
    if (!group)
        return false;
    // The ids are gathered while the group still exists, as its list cannot be asked after the
    // deletion. The menus are told only once the library has agreed, so a refused deletion leaves
    // them alone.
    std::vector<qoString::IString> brushIds;
    for (unsigned long p = 0; p < group->getBrushCount(); ++p)
        if (const qo::Reference<BrushPreset> brush = group->getBrushAt(p))
            brushIds.push_back(brush->getId());
    if (!m_db->deleteBrushSet((unsigned long)index, true))
        return false;
    for (const qoString::IString& brushId : brushIds)
        removeFromMenus(brushId);
    return true;
}

bool TpBrushManager::moveGroup(uint64_t from, uint64_t to)
{
    return m_db && m_db->reorderBrushSet((unsigned long)from, (unsigned long)to);
}

bool TpBrushManager::isGroupFull(uint64_t index) const
{
    // This only reports. createBrush and copyBrush do not ask it themselves, so a caller that
    // wants the limit kept asks first. An index without a group counts 0 brushes and is not full.
    return getBrushCount(index) >= kMaxGroupBrushes;
}

bool TpBrushManager::isCustomGroup(uint64_t index) const
{
    const qo::Reference<BrushPresetSet> group = getGroupAt(index);
    // The stored name is compared and not the shown one, so a built-in group stays built-in after
    // the user has renamed it.
    return group && !qoXML::StringIs(group->m_name, L"Basic") && !qoXML::StringIs(group->m_name, L"Tavix");
}

bool TpBrushManager::isQuickBrushSet(uint64_t index) const
{
    const qo::Reference<BrushPresetSet> group = getGroupAt(index);
    // The two references are compared, not the names. The test for a group comes first, or an
    // index without a group would match a missing quick set, null being equal to null.
    return group && group == quickSet();
}

uint64_t TpBrushManager::getBrushCount(uint64_t index) const
{
    const qo::Reference<BrushPresetSet> group = getGroupAt(index);
    return group ? group->getBrushCount() : 0;
}

uint32_t TpBrushManager::getBrushIdAt(uint64_t index, uint64_t position) const
{
    const qo::Reference<BrushPresetSet> group = getGroupAt(index);
    // The position is checked at its full width before it is narrowed for the library. 0 stands
    // for no brush here, because the map gives that id to no brush.
    if (!group || position >= group->getBrushCount())
        return 0;
    const qo::Reference<BrushPreset> brush = group->getBrushAt((unsigned long)position);
    return brush ? TpBrushCmds::theOne().getIntId(brush->getId()) : 0;
}

uint64_t TpBrushManager::getTotalBrushCount() const
{
    // A brush that is in two groups counts twice.
    uint64_t total = 0;
    for (uint64_t g = 0; g < getGroupCount(); ++g)
        total += getBrushCount(g);
    return total;
}

// ---- brushes --------------------------------------------------------------------------------

qo::Reference<BrushPreset> TpBrushManager::getPresetById(unsigned id) const
{
    // With a test shelf the library is not asked at all, even for an id the shelf lacks. isValid
    // and findBrush follow this lookup, while isBlur, isSmear and the fill tests go to the library
    // through brushOf.
    return m_tests ? m_tests->preset(id) : brushOf(id);
}

qo::Reference<BrushPreset> TpBrushManager::getPresetDefaultById(const qoString::IString& brushId) const
{
    return m_db ? m_db->findDefaultBrush(brushId) : qo::Reference<BrushPreset>();
}

bool TpBrushManager::isValid(unsigned id) const
{
    return bool(getPresetById(id));
}

bool TpBrushManager::findBrush(unsigned id) const
{
    return isValid(id);
}

qoString::IString TpBrushManager::getBrushDisplayName(const BrushPreset& preset) const
{
    // A brush without a personal name uses its id as the key of the localized text.
    return preset.getPersonalizedName().isEmpty() ? localized(preset.getId()) : preset.getPersonalizedName();
}

qoString::IString TpBrushManager::getBrushDisplayName(uint32_t cmdId) const
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    return brush ? getBrushDisplayName(*brush) : qoString::IString();
}

bool TpBrushManager::createBrush(BrushPreset::MediaType mediaType, uint64_t group, uint32_t afterCmdId,
                                 uint32_t& newCmdId)
{
    const qo::Reference<BrushPresetSet> set = getGroupAt(group);
    if (!set)
        return false;
    // An afterCmdId that is not in the group puts the new brush at its end. newCmdId is written
    // only on success.
    const qo::Reference<BrushPreset> brush =
        m_db->createBrush(mediaType, set->m_uuid, localized(L"Do-It-Yourself Brush"), positionAfter(*set, afterCmdId),
                          L"palette_custombrush");
    if (!brush)
        return false;
    newCmdId = addToMenus(*brush);
    return true;
}

bool TpBrushManager::copyBrush(uint32_t cmdId, uint64_t group, uint64_t position, bool asCustom, uint32_t& newCmdId)
{
    const qo::Reference<BrushPresetSet> set = getGroupAt(group);
    const qo::Reference<BrushPreset> source = brushOf(cmdId);
    if (!set || !source)
        return false;
    // A custom copy gets a fixed name and icon, while a plain copy is named after what the user
    // sees: "Pencil" becomes "Pencil copy" when the suffix is not translated.
    const qoString::IString name = asCustom ? localized(L"Do-It-Yourself Brush")
                                            : qoString::plus(getBrushDisplayName(*source), localized(L" copy"));
    const qoString::IString icon = asCustom ? qoString::IString(L"palette_custombrush") : qoString::IString();
    const qo::Reference<BrushPreset> copy =
        m_db->duplicateBrush(source->getId(), set->m_uuid, name, (unsigned long)position, asCustom, icon);
    if (!copy)
        return false;
    newCmdId = addToMenus(*copy);
    return true;
}

bool TpBrushManager::copyBrush(uint32_t cmdId, uint32_t& newCmdId, uint64_t group, uint32_t afterCmdId, bool asCustom)
{
    const qo::Reference<BrushPresetSet> set = getGroupAt(group);
    if (!set)
        return false;
    // Turns "behind this brush" into a position and hands over to the other overload. The two
    // differ in the order of their arguments: newCmdId comes second here and last there.
    return copyBrush(cmdId, group, positionAfter(*set, afterCmdId), asCustom, newCmdId);
}

bool TpBrushManager::moveBrush(uint32_t cmdId, uint64_t group, uint32_t beforeCmdId)
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    if (!brush)
        return false;
    // kAtEnd is a marker and not a command id, so it is dealt with before beforeCmdId is looked
    // up; the lookup would find no brush and the move would fail.
    if (beforeCmdId == kAtEnd)
        return m_db->moveBrush(brush->getId(), (unsigned long)group, BrushPresetDb::kAtEnd);
    const qo::Reference<BrushPreset> before = brushOf(beforeCmdId);
    const qo::Reference<BrushPresetSet> set = getGroupAt(group);
    if (!before || !set)
        return false;
    // The index is read while the moved brush is still in its old place: moving A before C within
    // A B C passes 2. When the other brush is not in the target group, the moved one goes to the
    // end.
    const unsigned long index = set->getIndexOfBrush(before->getId());
    return m_db->moveBrush(brush->getId(), (unsigned long)group,
                           index == BrushPresetSet::kNotFound ? BrushPresetDb::kAtEnd : index);
}

bool TpBrushManager::deleteBrush(uint32_t cmdId)
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    if (!brush)
        return false;
    // The id is taken before the deletion because the menus need it afterwards, and they are told
    // only when the library has deleted the brush.
    const qoString::IString brushId = brush->getId();
    if (!m_db->deleteBrush(brushId))
        return false;
    removeFromMenus(brushId);
    return true;
}

uint32_t TpBrushManager::getNextBrush(uint32_t cmdId, uint64_t excludedGroup) const
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    const int64_t found = brush ? getGroupIndex(cmdId) : -1;
    // The test comes before the cast, as -1 would turn into a huge group index.
    if (found < 0)
        return 0;
    const uint64_t g = uint64_t(found);
    const qo::Reference<BrushPresetSet> group = getGroupAt(g);
    const unsigned long p = group->getIndexOfBrush(brush->getId());
    const auto idOf = [](const qo::Reference<BrushPreset>& next) {
        return next ? TpBrushCmds::theOne().getIntId(next->getId()) : 0u;
    };
    // Within A B C, A leads to B and B to C, while C, the last, leads back to B. The count above 1
    // is what makes p - 1 valid: a last brush then stands at position 1 or higher.
    if (excludedGroup != g && group->getBrushCount() > 1) {
        if (p + 1 < group->getBrushCount())
            return idOf(group->getBrushAt(p + 1));
        return idOf(group->getBrushAt(p - 1));
    }
    // A brush alone in its group, or one in the excluded group, leads to another group: the first
    // brush of the next group that has any, else the last brush of the nearest one before. With
    // group sizes 2, 0, 1, 0 and the brush in group 2, group 3 is empty, group 1 is empty, and
    // group 0 gives its brush at position 1.
    for (uint64_t after = g + 1; after < getGroupCount(); ++after)
        if (getBrushCount(after) > 0)
            return idOf(getGroupAt(after)->getBrushAt(0));
    // The test lowers the counter before the body runs, so the unsigned index goes from g - 1 down
    // to 0, and for g of 0 the body does not run.
    for (uint64_t before = g; before-- > 0;)
        if (getBrushCount(before) > 0)
            return idOf(getGroupAt(before)->getBrushAt((unsigned long)getBrushCount(before) - 1));
    return 0;
}

qo::Reference<BrushPreset> TpBrushManager::firstBrush() const
{
    qo::Reference<BrushPreset> first;
    // The walk cannot be stopped early, so the visitor keeps the first brush and passes over the
    // rest.
    forEachGroupBrush([&](BrushPreset& brush) {
        if (!first)
            first = qo::Reference<BrushPreset>(&brush);
    });
    return first;
}

qo::Reference<BrushPreset> TpBrushManager::getAnyPreset() const
{
    const qo::Reference<BrushPreset> first = firstBrush();
    if (first || !m_db)
        return first;
    // A library whose groups hold no brush still yields a usable pen. It is a new object on each
    // call and belongs to no library, so changing it does not touch the shared small pen it was
    // copied from.
    qo::Reference<BrushPreset> pen(new BrushPreset(nullptr));
    pen->copyFrom(&BrushPreset::s_PEN_SMALL(), true, false, BrushPreset::kResetAll);
    return pen;
}

unsigned TpBrushManager::getAnyBrushId() const
{
    if (m_tests)
        return m_tests->idAt(0);
    const qo::Reference<BrushPreset> first = firstBrush();
    // Where getAnyPreset would make up a pen, this gives 0, since that pen has no command id.
    return first ? TpBrushCmds::theOne().getIntId(first->getId()) : 0;
}

bool TpBrushManager::isFloodFill(uint32_t cmdId) const
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    return brush && int(brush->getMediaType()) == kFloodFillMedia;
}

bool TpBrushManager::isFloodFillAll(uint32_t cmdId) const
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    return brush && int(brush->getMediaType()) == kFloodFillAllMedia;
}

bool TpBrushManager::isBlur(uint32_t cmdId) const
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    return brush && brush->isBlur();
}

bool TpBrushManager::isSharpen(uint32_t cmdId) const
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    return brush && brush->isSharpen();
}

bool TpBrushManager::isSmear(uint32_t cmdId) const
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    return brush && brush->isSmear();
}

void TpBrushManager::translateMetaParams(const std::map<qoString::IString, float>& values, BrushPreset* preset)
{
    if (!preset)
        return;
    // Three parameter names are replaced by the engine's own, and any other name is passed on
    // unchanged. If the values hold both an old name and its replacement, both are set, in the
    // order of the map's keys.
    static const std::map<qoString::IString, qoString::IString> kRenamed = {
        {L"smudge_strength", BrushPresetEngine::PARAM_NAME_STRENGTH},
        {L"smudge_blending", BrushPresetEngine::PARAM_NAME_BLENDING},
        {L"smudge_coloring", BrushPresetEngine::PARAM_NAME_COLORING},
    };
    for (const auto& value : values) {
        const auto renamed = kRenamed.find(value.first);
        preset->setMetaParamValue(renamed == kRenamed.end() ? value.first : renamed->second, value.second);
    }
}

// ---- the quick brush set --------------------------------------------------------------------

qoString::IString TpBrushManager::getQuickBrushSetName() const
{
    return m_db ? m_db->getQuickBrushSetName() : qoString::IString();
}

void TpBrushManager::setQuickBrushSet(const qoString::IString& name)
{
    if (m_db)
        m_db->setQuickBrushSetName(name);
}

qo::Reference<BrushPresetSet> TpBrushManager::quickSet() const
{
    return m_db ? m_db->getQuickBrushSet() : qo::Reference<BrushPresetSet>();
}

unsigned long TpBrushManager::getQuickBrushCount() const
{
    // In tests the whole shelf stands in for the quick set; getQuickBrushId does the same, so
    // count and index agree.
    if (m_tests)
        return m_tests->count();
    const qo::Reference<BrushPresetSet> quick = quickSet();
    return quick ? quick->getBrushCount() : 0;
}

unsigned TpBrushManager::getQuickBrushId(unsigned long index) const
{
    if (m_tests)
        return m_tests->idAt(index);
    const qo::Reference<BrushPresetSet> quick = quickSet();
    if (!quick || index >= quick->getBrushCount())
        return 0;
    const qo::Reference<BrushPreset> brush = quick->getBrushAt(index);
    return brush ? TpBrushCmds::theOne().getIntId(brush->getId()) : 0;
}

void TpBrushManager::getQuickBrushes(qo::vector<unsigned int>& cmdIds) const
{
    cmdIds.clear();
    const qo::Reference<BrushPresetSet> quick = quickSet();
    if (!quick)
        return;
    // The ids come from the items of the set and not from its presets, so an item is listed even
    // when its brush cannot be found. getQuickBrushId gives 0 for such a brush.
    for (const auto& item : quick->getItems())
        cmdIds.push_back(TpBrushCmds::theOne().getIntId(item->m_brushId));
}

bool TpBrushManager::isQuickBrush(uint32_t cmdId) const
{
    const qo::Reference<BrushPreset> brush = brushOf(cmdId);
    const qo::Reference<BrushPresetSet> quick = quickSet();
    return brush && quick && quick->contains(brush->getId());
}

// ---- pictures -------------------------------------------------------------------------------

namespace {

// The one generator of texture pictures, made on first use.
TpTextureIconGenerator& iconGenerator()
{
    static TpTextureIconGenerator generator;
    return generator;
}

// Texture types of a brush and image types of a texture that have a picture.
constexpr int kShapeTexture = 1, kGrainTexture = 2;
constexpr unsigned kColourShapeImage = 2;

// The library keeps its icons as PNG files do, in straight colour; the
// pictures the program draws carry colour premultiplied by alpha.
qo::Reference<ilVQMemoryImg> shownFrom(ilVQMemoryImg* stored)
{
    if (!stored)
        return {};
    // The colours are changed in a copy, because working on the library's image would multiply it
    // again at each request: a value of 200 at alpha 128 would become about 100, then about 50.
    // Images without four channels are copied unchanged.
    qo::Reference<ilVQMemoryImg> shown = stored->Replicate();
    if (shown && shown->getNumChans() == 4)
        qoImageCodec::premultiply(*shown);
    return shown;
}

qo::Reference<ilVQMemoryImg> storedFrom(ilVQMemoryImg* shown)
{
    // Only interleaved byte images with four channels carry premultiplied colour that can be
    // undone here. Anything else, null included, is passed on as it is, and then the result is the
    // caller's own image and not a copy.
    if (!shown || shown->getNumChans() != 4 || shown->getType() != ilUChar || shown->getOrder() != ilInterleaved)
        return qo::Reference<ilVQMemoryImg>(shown);
    qo::Reference<ilVQMemoryImg> stored = shown->Replicate();
    if (!stored || !stored->getData())
        return qo::Reference<ilVQMemoryImg>(shown);
    qoImageCodec::RowSource rows(shown);
    const size_t rowBytes = size_t(rows.width()) * 4;
    // The rows are written in reverse: of three rows, row 0 goes to place 2, row 1 to place 1 and
    // row 2 to place 0. The offsets take rows to be packed, four bytes a pixel with no padding.
    for (int y = 0; y < rows.height(); ++y)
        std::memcpy(stored->getData() + size_t(rows.height() - 1 - y) * rowBytes, rows.straightRow(y), rowBytes);
    return stored;
}

// The drawn picture of that base name among the program's resources, found
// under any case of its letters, bottom row first unless upright is asked.
qo::Reference<ilVQMemoryImg> drawnIcon(const qoString::IString& base, bool highDensity, bool flipped)
{
    // The mode object is made before the load and lives to the end of the function, so the picture
    // is looked up under the wanted resolution.
    const qoScopedHDMode mode(highDensity ? kHighResolution : kNormalResolution);
    const qo::Reference<ilVQMemoryImg> drawn =
        TpBrushPresetIconManager::makeMeTheOne()->loadImage(qoString::plus(base, qoString::IString(L".png")));
    // With flipped set, the icon manager's own image is handed out uncopied, so its receiver must
    // not draw into it.
    if (!drawn || flipped)
        return drawn;
    // The icon manager keeps the one it gave: the upright copy is a new image.
    qo::Reference<ilVQMemoryImg> upright = drawn->Replicate();
    if (upright)
        upright->VerticalFlip();
    return upright;
}

} // namespace

qo::Reference<ilVQMemoryImg> TpBrushManager::loadIcon(unsigned id, bool highDensity, bool flipped,
                                                      const PaintColor& tint) const
{
    if (m_tests)
        return m_tests->icon(id, highDensity);
    // A brush that the library holds but no group contains gets no picture.
    if (!m_db || getGroupIndex(id) < 0)
        return {};
    const qo::Reference<BrushPreset> brush = brushOf(id);
    if (!brush)
        return {};
    // The sources are tried in falling order: the texture's picture, the brush's own icon, the
    // library icon named after the media type and at last the drawn resource. A source that yields
    // nothing just leads to the next, so a lost icon still ends in a general picture.
    if (brush->useTextureIcon())
        if (qo::Reference<ilVQMemoryImg> picture =
                getTextureIcon(brush->getTextureId(), brush->getTextureType(), highDensity, flipped, tint))
            return picture;
    if (!brush->getIconId().isEmpty())
        if (qo::Reference<ilVQMemoryImg> own = iconNamed(brush->getIconId(), highDensity, flipped))
            return own;
    const qoString::IString base = getBaseNameForMediaType(*brush);
    if (qo::Reference<ilVQMemoryImg> stored = iconNamed(base, highDensity, flipped))
        return stored;
    return drawnIcon(base, highDensity, flipped);
}

qo::Reference<ilVQMemoryImg> TpBrushManager::getTextureIcon(const qoString::IString& textureId,
                                                            BrushPreset::BrushTextureType textureType,
                                                            bool highDensity, bool flipped,
                                                            const PaintColor& tint) const
{
    if (!m_db)
        return {};
    // A grain texture may have a ready icon stored under its own id, which saves generating one. A
    // shape is drawn in the tint, so no stored icon is looked for.
    if (textureType == kGrainTexture && !textureId.isEmpty())
        if (qo::Reference<ilVQMemoryImg> stored = iconNamed(textureId, highDensity, flipped))
            return stored;
    if (textureType == kShapeTexture || textureType == kGrainTexture) {
        unsigned imageType = 0;
        const qo::Reference<ilVQMemoryImg> texture(
            textureId.isEmpty() ? nullptr : m_db->getTexture(textureId, &imageType, true));
        // For a shape or grain whose texture is missing the result is null and not the
        // placeholder, which lets loadIcon go on to the brush's own icon.
        if (!texture)
            return {};
        if (textureType == kGrainTexture)
            return iconGenerator().generateTextureIcons(texture.get(), highDensity);
        const qo::Reference<ilVQMemoryImg> shape =
            imageType == kColourShapeImage ? generateShapeImage(texture.get()) : texture;
        return iconGenerator().generateShapeIcons(shape.get(), tint, highDensity);
    }
    // The placeholder is a reference to the member, so assigning to it fills the cache. There is
    // one for each density, generated at the first request and then shared by all callers.
    qo::Reference<ilVQMemoryImg>& placeholder = highDensity ? m_textureIconLarge : m_textureIcon;
    if (!placeholder)
        placeholder = iconGenerator().generateTextureIcons(nullptr, highDensity);
    return placeholder;
}

qoString::IString TpBrushManager::getBaseNameForMediaType(const BrushPreset& preset)
{
    static const std::map<int, const wchar_t*> names = {
        {0, L"palette_pencil"},
        {1, L"palette_pen"},
        {2, L"palette_brush"},
        {3, L"palette_airbrush"},
        {4, L"palette_marker"},
        {5, L"palette_smear"},
        {6, L"palette_harderaser"},
        {7, L"palette_chiselpen"},
        {8, L"palette_felttippen"},
        {9, L"palette_softeraser"},
        {12, L"palette_brushblur"},
        {13, L"palette_brushsharpen"},
        {14, L"palette_tavix_oval"},
        {15, L"palette_tavix_square_fine"},
        {16, L"palette_tavix_square_medium"},
        {17, L"palette_tavix_wide"},
        {18, L"palette_tavix_quorvantel"},
        {19, L"palette_tavix_quorvantelsp"},
        {20, L"palette_smudge_coarse_angular_brush"},
        {21, L"palette_heavy_flat_brush"},
        {26, L"palette_inkingpen"},
    };
    // A media type without an entry, such as 10 and 11 of the two fills, gets the general custom
    // brush name. The names have no extension because they serve both as icon ids in the library
    // and as resource names, where drawnIcon adds ".png".
    const auto found = names.find(int(preset.getMediaType()));
    return found == names.end() ? qoString::IString(L"palette_custombrush") : qoString::IString(found->second);
}

qo::Reference<ilVQMemoryImg> TpBrushManager::iconNamed(const qoString::IString& iconId, bool highDensity,
                                                       bool flipped) const
{
    if (!m_db || iconId.isEmpty())
        return {};
    // The exact id is tried first, and only a miss costs the walk over all icons. The walk then
    // asks for the icon by the spelling the library keeps: "Palette_Pen" finds an entry
    // "palette_pen".
    if (ilVQMemoryImg* icon = m_db->getIcon(iconId, highDensity, flipped))
        return shownFrom(icon);
    // Names of the same icon differ in the case of their letters.
    for (size_t i = 0, n = m_db->getIconCount(); i < n; ++i) {
        const qo::Reference<BrushPresetIconTable::BrushIcon> entry = m_db->getIconAt(i);
        if (entry && entry->getId().compareNoCase(iconId) == 0)
            return shownFrom(m_db->getIcon(entry->getId(), highDensity, flipped));
    }
    return {};
}

qo::Reference<ilVQMemoryImg> TpBrushManager::loadTexture(const qoString::IString& name, bool flipped) const
{
    if (m_tests)
        return m_tests->texture(name);
    if (!m_db || name.isEmpty())
        return {};
    return qo::Reference<ilVQMemoryImg>(m_db->getTexture(name, nullptr, flipped));
}

qo::Reference<ilVQMemoryImg> TpBrushManager::generateShapeImage(ilVQMemoryImg* image)
{
    if (!image)
        return {};
    const ilSize size = image->getSize();
    // The result has the alpha in all four channels, which is white premultiplied by that alpha. A
    // pixel 10, 20, 30, 128 becomes 128 four times, and a one-channel value of 200 becomes 200
    // four times. The source is read as packed interleaved bytes.
    qo::Reference<ilVQMemoryImg> shape(new ilVQMemoryImg(ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved));
    const uint8_t* from = image->getData();
    uint8_t* to = shape->getData();
    const int channels = size.c;
    for (long i = 0, n = long(size.x) * size.y; i < n; ++i) {
        // A one-channel image is its own alpha.
        const uint8_t alpha = from[i * channels + (channels == 4 ? 3 : 0)];
        std::memset(to + i * 4, alpha, 4);
    }
    return shape;
}

qoString::IString TpBrushManager::addTexture(ilVQMemoryImg* image, const qoString::IString& textureId,
                                             unsigned imageType, bool flipped) const
{
    if (!image || !m_db)
        return {};
    // A texture with the same id and image type counts as the same one: nothing is stored, and the
    // pixels are not compared. With the same id but another type the image goes in under a fresh
    // id, so the caller must go on with the returned id and not the one passed in.
    if (!textureId.isEmpty() && m_db->existsTexture(textureId) && m_db->getTextureImageType(textureId) == imageType)
        return textureId;
    // An empty or taken id makes the library give the texture a fresh one.
    qoString::IString id = m_db->existsTexture(textureId) ? qoString::IString() : textureId;
    if (!m_db->addTexture(qo::Reference<ilVQMemoryImg>(image), id, imageType, qoString::IString(), flipped))
        return {};
    return id;
}

qo::Reference<ilVQMemoryImg> TpBrushManager::loadIcon(const qoString::IString& iconId, bool highDensity,
                                                      bool flipped) const
{
    return iconNamed(iconId, highDensity, flipped);
}

void TpBrushManager::getTextureIds(std::vector<qoString::IString>& ids, std::vector<qoString::IString>& names) const
{
    // Entries are appended without emptying the lists, unlike getIconIds, which clears its ids
    // first. Without a library the count is 0 and nothing is added.
    for (size_t i = 0, n = m_db ? m_db->getTextureCount() : 0; i < n; ++i)
        if (const qo::Reference<BrushPresetTextureTable::BrushTexture> texture = m_db->getTextureAt(i)) {
            ids.push_back(texture->getId());
            names.push_back(m_db->getTexturePersonalizedName(texture->getId()));
        }
}

unsigned TpBrushManager::getTextureImageType(const qoString::IString& textureId) const
{
    return m_db && m_db->existsTexture(textureId) ? m_db->getTextureImageType(textureId) : 0;
}

bool TpBrushManager::deleteTexture(const qoString::IString& textureId) const
{
    return m_db && !textureId.isEmpty() && m_db->deleteTexture(textureId);
}

bool TpBrushManager::renameTexture(const qoString::IString& textureId, const qoString::IString& name) const
{
    return m_db && m_db->existsTexture(textureId) && m_db->setTexturePersonalizedName(textureId, name);
}

qoString::IString TpBrushManager::getTexturePersonalizedName(const qoString::IString& textureId) const
{
    return m_db ? m_db->getTexturePersonalizedName(textureId) : qoString::IString();
}

void TpBrushManager::vacuumTextures() const
{
    if (m_db)
        m_db->vacuumTextures();
}

bool TpBrushManager::existsIcon(const qoString::IString& iconId) const
{
    return m_db && !iconId.isEmpty() && m_db->existsIcon(iconId);
}

bool TpBrushManager::isInternalIcon(const qoString::IString& iconId) const
{
    for (size_t i = 0, n = m_db && !iconId.isEmpty() ? m_db->getIconCount() : 0; i < n; ++i) {
        const qo::Reference<BrushPresetIconTable::BrushIcon> icon = m_db->getIconAt(i);
        // The id is matched without regard to case, as in iconNamed. An icon that is not found
        // gives false just as a user's icon does, so false alone does not prove that the icon is
        // the user's.
        if (icon && icon->getId().compareNoCase(iconId) == 0)
            return (icon->getFlags() & BrushPresetIconTable::kUserIcon) == 0;
    }
    return false;
}

void TpBrushManager::getIconIds(std::vector<qoString::IString>& ids, std::vector<qoString::IString>& names,
                                bool internalOnly) const
{
    ids.clear();
    for (size_t i = 0, n = m_db ? m_db->getIconCount() : 0; i < n; ++i) {
        const qo::Reference<BrushPresetIconTable::BrushIcon> icon = m_db->getIconAt(i);
        // internalOnly lets through icons with no flag set at all, which is narrower than the test
        // for the user flag in isInternalIcon.
        if (!icon || (internalOnly && icon->getFlags() != 0))
            continue;
        ids.push_back(icon->getId());
        names.push_back(icon->getPersonalizedName());
    }
}

qoString::IString TpBrushManager::addIcon(ilVQMemoryImg* image, ilVQMemoryImg* largeImage,
                                          const qoString::IString& personalizedName, bool flipped) const
{
    if (!m_db || !image)
        return {};
    qoString::IString id;
    // storedFrom undoes what shownFrom does, so an icon that is added and loaded again is not
    // premultiplied twice. The large image may be null and is passed on as null. The id starts
    // empty and is filled in by the library.
    if (!m_db->addIcon(storedFrom(image), storedFrom(largeImage), id, personalizedName, flipped, true))
        return {};
    return id;
}

bool TpBrushManager::deleteIcon(const qoString::IString& iconId) const
{
    return m_db && !iconId.isEmpty() && m_db->deleteIcon(iconId);
}

bool TpBrushManager::renameIcon(const qoString::IString& iconId, const qoString::IString& name) const
{
    return m_db && m_db->existsIcon(iconId) && m_db->setIconPersonalizedName(iconId, name);
}

qoString::IString TpBrushManager::getIconPersonalizedName(const qoString::IString& iconId) const
{
    return m_db ? m_db->getIconPersonalizedName(iconId) : qoString::IString();
}

bool TpBrushManager::isShapeImage(ilVQMemoryImg* image)
{
    if (!image)
        return false;
    const ilSize size = image->getSize();
    if (size.y <= 0)
        return true;
    if (size.c != 4)
        return false;
    // A shape image is grey and fully opaque: 90, 90, 90, 255 passes, while 90, 91, 90, 255 or an
    // alpha of 254 fails at the first such pixel.
    const uint8_t* pixel = image->getData();
    for (long i = 0, n = long(size.x) * size.y; i < n; ++i, pixel += 4)
        if (pixel[0] != pixel[1] || pixel[1] != pixel[2] || pixel[3] != 255)
            return false;
    return true;
}

// ---- tests ----------------------------------------------------------------------------------

TpBrushTestShelf& TpBrushManager::shelf()
{
    // The shelf is made at the first use, and its mere presence turns the lookups away from the
    // library. Setting a single test preset, icon or texture is therefore enough to switch them
    // all over.
    if (!m_tests)
        m_tests = std::make_unique<TpBrushTestShelf>();
    return *m_tests;
}

void TpBrushManager::setPresetForTests(unsigned id, BrushPreset* preset)
{
    shelf().setPreset(id, preset);
}

void TpBrushManager::setIconForTests(unsigned id, bool highDensity, ilVQMemoryImg* icon)
{
    shelf().setIcon(id, highDensity, icon);
}

void TpBrushManager::setTextureForTests(const qoString::IString& name, ilVQMemoryImg* texture)
{
    shelf().setTexture(name, texture);
}

void TpBrushManager::resetForTests()
{
    // This leaves an empty shelf and not none, so lookups stay in test mode and find nothing until
    // a test sets something; clearForTests leaves test mode.
    m_tests = std::make_unique<TpBrushTestShelf>();
}

void TpBrushManager::clearForTests()
{
    // Returns this object to a state without library and shelf. The pairs in the command map, the
    // hooks and the cached placeholder pictures are not touched, so a test that depends on them
    // has to reset them itself.
    if (m_db)
        m_db->close();
    m_db.reset();
    m_tests.reset();
    m_importedGroups.clear();
    m_refusedImport = {~size_t(0), ~size_t(0)};
    m_withoutUserFolder = false;
    m_suspendReset = false;
}
