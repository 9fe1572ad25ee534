/*
 * Reads brush presets from a SQLite table into a list with two indexes, writes them back, and
 * converts tables of older layouts. load chooses the layout by the file's user version and selects
 * its columns by name, so that the matching reader finds them at known positions. Rows are written
 * in stages: insertBrushRow stores the id, then the preset's save functions supply values and
 * blobs. migrate works from the presets in memory, so they must be loaded before it drops the old
 * table. The flags kDatabase and kMemory choose whether a change reaches the rows, the list or
 * both.
 */
#include "BrushPresetTable.h"

#include <set>
#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "BrushPresetEngine.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

// The order is part of the format, since selectText asks for a leading run of this list. The
// declared types matter too: BLOB makes selectText add its size limit, and STRING has numeric
// affinity in SQLite, so an id such as 0123 would be stored as the number 123. NOCASE makes Oil
// and oil the same key.
const wchar_t* const BrushPresetTable::kColumns =
    L"[id] STRING PRIMARY KEY COLLATE NOCASE, "
    L"[stampBlendType] INTEGER DEFAULT 0, "
    L"[strokeBlendMode] INTEGER DEFAULT 0, "
    L"[angle] REAL DEFAULT 0, "
    L"[flowJitter] REAL DEFAULT 0, "
    L"[strokeOpacityJitter] REAL DEFAULT 0, "
    L"[radiusJitter] REAL DEFAULT 0, "
    L"[rotationJitter] REAL DEFAULT 0, "
    L"[maximumFlow] REAL DEFAULT 0, "
    L"[maximumFlowRange] REAL DEFAULT 0, "
    L"[maximumRadius] REAL DEFAULT 0, "
    L"[maximumRadiusRange] REAL DEFAULT 0, "
    L"[minimumFlow] REAL DEFAULT 0, "
    L"[minimumFlowRange] REAL DEFAULT 0, "
    L"[minimumRadius] REAL DEFAULT 0, "
    L"[minimumRadiusRange] REAL DEFAULT 0, "
    L"[minimumStrokeOpacity] REAL DEFAULT 0, "
    L"[maximumStrokeOpacity] REAL DEFAULT 0, "
    L"[spacingNoise] REAL DEFAULT 0, "
    L"[hardness] REAL DEFAULT 1, "
    L"[rotateToStroke] INTEGER DEFAULT 0, "
    L"[spacingBias] REAL DEFAULT 0, "
    L"[squish] REAL DEFAULT 0, "
    L"[useStrokeTimer] BOOL DEFAULT 0, "
    L"[scaleSaturation] BOOL DEFAULT 0, "
    L"[textureType] INTEGER DEFAULT 0, "
    L"[texture] STRING, "
    L"[thumbnail] STRING, "
    L"[state] STRING DEFAULT common, "
    L"[stamp1] BLOB, "
    L"[stamp2] BLOB, "
    L"[stamp3] BLOB, "
    L"[stamp4] BLOB, "
    L"[stamp5] BLOB, "
    L"[extraParams] STRING, "
    L"[tier] INTEGER DEFAULT 0, "
    L"[isReserved] BOOL DEFAULT 0, "
    L"[mediaType] INTEGER DEFAULT 0, "
    L"[autoCleanStrokeTip] BOOL DEFAULT 0, "
    L"[metaParams] STRING, "
    L"[personalizedName] STRING, "
    L"[useTextureIcon] BOOL DEFAULT 0, "
    L"[subImageOpacity] REAL DEFAULT 1, "
    L"[subMediaType] INTEGER DEFAULT 0, "
    L"[customizable] BOOL DEFAULT 0, "
    L"[tiltFactor] REAL DEFAULT 1";

// Rows of older files: an integer key, the brush's uuid and inline PNG images.
const wchar_t* const BrushPresetTable::kColumnsV7 =
    L"[id] INTEGER PRIMARY KEY AUTOINCREMENT, "
    L"[uuid] STRING, "
    L"[type] STRING, "
    L"[stampBlendType] INTEGER DEFAULT 0, "
    L"[angle] REAL DEFAULT 0, "
    L"[name] STRING, "
    L"[rotationJitter] REAL DEFAULT 0, "
    L"[maximumFlow] REAL DEFAULT 0, "
    L"[maximumFlowRange] REAL DEFAULT 0, "
    L"[maximumRadius] REAL DEFAULT 0, "
    L"[maximumRadiusRange] REAL DEFAULT 0, "
    L"[minimumFlow] REAL DEFAULT 0, "
    L"[minimumFlowRange] REAL DEFAULT 0, "
    L"[minimumRadius] REAL DEFAULT 0, "
    L"[minimumRadiusRange] REAL DEFAULT 0, "
    L"[spacingNoise] REAL DEFAULT 0, "
    L"[profileType] INTEGER DEFAULT 0, "
    L"[rotateToStroke] INTEGER DEFAULT 0, "
    L"[spacingBias] REAL DEFAULT 0, "
    L"[squish] REAL DEFAULT 0, "
    L"[textureType] INTEGER DEFAULT 0, "
    L"[texture] BLOB, "
    L"[thumbnail] BLOB, "
    L"[thumbnailHD] BLOB, "
    L"[state] STRING DEFAULT common, "
    L"[stamp1] BLOB, "
    L"[stamp2] BLOB, "
    L"[stamp3] BLOB, "
    L"[stamp4] BLOB, "
    L"[stamp5] BLOB, "
    L"[extraParams] STRING, "
    L"[tier] INTEGER DEFAULT 0, "
    L"[isReserved] BOOL DEFAULT 0";

// The columns added since version 7 stand between the old ones rather than at the end: angle is at
// position 4 there and at 5 here, counted from 0. Rows of the two versions therefore need readers
// of their own.
const wchar_t* const BrushPresetTable::kColumnsV8 =
    L"[id] INTEGER PRIMARY KEY AUTOINCREMENT, "
    L"[uuid] STRING, "
    L"[type] STRING, "
    L"[stampBlendType] INTEGER DEFAULT 0, "
    L"[strokeBlendMode] INTEGER DEFAULT 0, "
    L"[angle] REAL DEFAULT 0, "
    L"[name] STRING, "
    L"[flowJitter] REAL DEFAULT 0, "
    L"[strokeOpacityJitter] REAL DEFAULT 0, "
    L"[maximumStrokeOpacity] REAL DEFAULT 0, "
    L"[minimumStrokeOpacity] REAL DEFAULT 0, "
    L"[radiusJitter] REAL DEFAULT 0, "
    L"[rotationJitter] REAL DEFAULT 0, "
    L"[maximumFlow] REAL DEFAULT 0, "
    L"[maximumFlowRange] REAL DEFAULT 0, "
    L"[maximumRadius] REAL DEFAULT 0, "
    L"[maximumRadiusRange] REAL DEFAULT 0, "
    L"[minimumFlow] REAL DEFAULT 0, "
    L"[minimumFlowRange] REAL DEFAULT 0, "
    L"[minimumRadius] REAL DEFAULT 0, "
    L"[minimumRadiusRange] REAL DEFAULT 0, "
    L"[spacingNoise] REAL DEFAULT 0, "
    L"[profileType] INTEGER DEFAULT 0, "
    L"[rotateToStroke] INTEGER DEFAULT 0, "
    L"[spacingBias] REAL DEFAULT 0, "
    L"[squish] REAL DEFAULT 0, "
    L"[strokeTimerInterval] REAL DEFAULT 0, "
    L"[useStrokeTimer] BOOL DEFAULT 0, "
    L"[scaleSaturation] BOOL DEFAULT 0, "
    L"[textureType] INTEGER DEFAULT 0, "
    L"[texture] BLOB, "
    L"[thumbnail] BLOB, "
    L"[thumbnailHD] BLOB, "
    L"[state] STRING DEFAULT common, "
    L"[stamp1] BLOB, "
    L"[stamp2] BLOB, "
    L"[stamp3] BLOB, "
    L"[stamp4] BLOB, "
    L"[stamp5] BLOB, "
    L"[extraParams] STRING, "
    L"[tier] INTEGER DEFAULT 0, "
    L"[isReserved] BOOL DEFAULT 0";

// Goes together with readRow: a version added here needs its case there as well, because readRow
// treats every number it does not list as the current layout. Null makes load stop with an error.
const wchar_t* BrushPresetTable::columnsOfVersion(int version)
{
    switch (version) {
    case 7:
        return kColumnsV7;
    case 8:
        return kColumnsV8;
    case BrushPresetDb::kCurrentVersion:
        return kColumns;
    default:
        return nullptr;
    }
}

BrushPresetTable::BrushPresetTable() : BrushPresetTableBase(kColumns) {}

// Presets can outlive the table through other references, so their pointers back to it have to be
// cut before it goes.
BrushPresetTable::~BrushPresetTable()
{
    clear();
}

// A preset that has since been given to another table keeps that owner, because only pointers to
// this table are set to null.
void BrushPresetTable::clear()
{
    // Presets held elsewhere must not reach through a table that let them go.
    for (const qo::Reference<BrushPreset>& preset : m_presets)
        if (preset->getBrushTable() == this)
            preset->setBrushTable(nullptr);
    m_presets.clear();
    m_idIndex.clear();
    m_nameIndex.clear();
}

// Depends on the open file, so findBrush expects a uuid in a file of version 7 or 8 and an id in a
// current one. Without a database the id is used.
qoString::IString BrushPresetTable::indexKey(const BrushPreset& preset) const
{
    const BrushPresetDb* db = getDb();
    return db && db->getUserVersion() < BrushPresetDb::kCurrentVersion ? preset.getUuid() : preset.getId();
}

// With a count of 2 the current layout gives SELECT [id], [stampBlendType] FROM and the table's
// name. The text has to end with that name, since loadBrush appends its WHERE clause to it.
qoString::IString BrushPresetTable::selectText(const qoString::IString& layout, int count) const
{
    // A blob too large to be an image is never fetched: length() reads only
    // the size, so such a row costs no memory.
    qoString::IString limit;
    // The format needs the limit to be a 64-bit long long.
    limit.format(L"%lld", PresetUtils::kMaxImageBlobBytes);
    qoString::IString sql(L"SELECT ");
    const std::vector<Column> columns = parseColumns(layout);
    for (int i = 0; i < count && size_t(i) < columns.size(); ++i) {
        if (i > 0)
            sql.append(L", ");
        const Column& column = columns[size_t(i)];
        // The CASE has no ELSE, so a blob above the limit comes back as NULL and still fills its
        // position; leaving the column out would shift those after it for the readers.
        if (column.type.compareNoCase(L"BLOB") == 0)
            sql.append(L"CASE WHEN length([").append(column.name).append(L"]) <= ").append(limit)
                .append(L" THEN [").append(column.name).append(L"] END");
        else
            sql.append(L"[").append(column.name).append(L"]");
    }
    return sql.append(L" FROM ").append(getName());
}

// The default case is meant for the current version: load has already turned away versions without
// a layout before it gets here.
bool BrushPresetTable::readRow(BrushPreset& preset, int version, sqlite3_stmt* stmt) const
{
    switch (version) {
    case 7:
        return preset.load_v7(stmt);
    case 8:
        return preset.load_v8(stmt);
    default:
        return preset.load_desktop_v80(stmt);
    }
}

// Without a database the presets in memory stay as they are. Past that check the old list is gone,
// so an unsupported version or a mismatch of columns returns false with an empty table in memory.
bool BrushPresetTable::load(int)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    clear();
    if (!existsTable())
        return true;
    const int version = db->getUserVersion();
    // The layout is chosen by the file's version, not by the columns passed to the base class,
    // which are those of the current version.
    const wchar_t* layout = columnsOfVersion(version);
    if (!layout) {
        qoString::IString message;
        message.format(L"Brush Table's schema (v=%d) is not supported!", version);
        BrushPresetDb::setError(message);
        return false;
    }
    int count = 0;
    if (!matchColumns(layout, count))
        return false;
    PresetStatement select(db->getSqliteDb(), selectText(layout, count));
    if (!select.isPrepared())
        return false;
    int rc;
    // A reader that fails leaves the loop with rc still SQLITE_ROW, which the final test turns
    // into false. The presets read before that row remain in the list.
    while ((rc = select.step()) == SQLITE_ROW) {
        qo::Reference<BrushPreset> preset(new BrushPreset(this));
        if (!readRow(*preset, version, select.get()))
            break;
        preset->processMetaParams();
        // Only kMemory is passed, as the row already exists and kDatabase would insert it a second
        // time.
        addBrush(preset, kMemory);
    }
    // A row that cannot be read is a failed load, not the end of the table.
    return rc == SQLITE_DONE;
}

// Once the old table is dropped, the presets in memory are the sole source for the new rows here.
// Each failure returns at once and leaves the rest of the presets unwritten.
int BrushPresetTable::migrate(BrushPresetMigrateContext& context)
{
    if (!getDb() || !dropTable() || !createTable())
        return 1;
    // On a reset of the contents the new table stays empty, and the list is emptied to agree with
    // it.
    if (context.needResetTableContents()) {
        clear();
        return 0;
    }
    // Ids are keys without case: two old brushes of one name (or of names
    // that differ only in case), or one without a name, get ids of their own.
    std::set<qoString::IString> taken;
    for (const qo::Reference<BrushPreset>& preset : m_presets) {
        if (preset->getId().isEmpty())
            preset->setId(migratedId(*preset, taken));
        // The order matters: the row must exist with its id before the converted values and then
        // the blobs are saved to it. An empty id means migratedId found nothing usable, and the
        // whole conversion fails.
        if (preset->getId().isEmpty() || !insertBrushRow(preset.get()) || !preset->migrate(context) ||
            !preset->_save() || !preset->_saveBlobData())
            return 1;
        // Lower case matches the column's NOCASE key. If Pencil has been written, a later pencil
        // counts as taken and gets its uuid appended.
        taken.insert(qoString::IString(preset->getId()).toLowerCase());
    }
    // After loading an older file the index is still keyed by uuid. The new keys come straight
    // from getId rather than from indexKey, whose choice depends on the file's version number.
    m_idIndex.clear();
    for (const qo::Reference<BrushPreset>& preset : m_presets)
        m_idIndex[preset->getId()] = preset;
    return 0;
}

// Tries candidates from the most to the least recognizable and returns the first usable one. The
// caller adds it to taken only after the row is written.
qoString::IString BrushPresetTable::migratedId(const BrushPreset& preset, const std::set<qoString::IString>& taken)
{
    // Numeric text is refused because the STRING column would turn it into a number: a brush named
    // 007 would come back as 7 and no longer be found by its id.
    const auto usable = [&](const qoString::IString& id) {
        return !id.isEmpty() && !PresetUtils::isNumericText(id) &&
               taken.count(qoString::IString(id).toLowerCase()) == 0;
    };
    qoString::IString id = BrushPresetEngine::remapBrushName(preset.getName());
    if (id.isEmpty())
        id = preset.getName();
    if (usable(id))
        return id;
    // Built from the name itself, even if the remapped id was the one refused. Two brushes named
    // Ink with uuids a1 and b2 and no remapping become Ink and Inkb2.
    id = qoString::plus(preset.getName(), preset.getUuid());
    if (usable(id))
        return id;
    // No uuid, or one taken too: a new id.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Also serves a brush without a name, whose id is then just the new uuid. The number of
        // attempts is limited so that the loop ends even if no candidate is usable.
        id = qoString::plus(preset.getName(), BrushPresetDb::createUuid());
        if (usable(id))
            return id;
    }
    return qoString::IString();
}

bool BrushPresetTable::addBrush(const qo::Reference<BrushPreset>& preset, int flags)
{
    if (!preset)
        return false;
    preset->setBrushTable(this);
    // The row goes in before the preset is indexed, because insertBrushRow may give it the id that
    // serves as its key. A failed insert leaves the list and indexes alone.
    if ((flags & kDatabase) && (!getDb() || !insertBrushRow(preset.get())))
        return false;
    if (flags & kMemory) {
        // The list accepts duplicates, whereas each index entry is overwritten: after two presets
        // with one id the list holds both and findBrush returns the second.
        m_presets.push_back(preset);
        m_idIndex[indexKey(*preset)] = preset;
        m_nameIndex[preset->getName()] = preset;
    }
    return true;
}

// Writes no values besides the id, so callers follow it with the save functions. Fails if the
// preset has neither an id nor a name to make one from.
bool BrushPresetTable::insertBrushRow(BrushPreset* preset)
{
    if (!getDb() || !preset || getName().isEmpty())
        return false;
    qoString::IString id = preset->getId();
    if (id.isEmpty()) {
        if (preset->getName().isEmpty())
            return false;
        id = BrushPresetEngine::remapBrushName(preset->getName());
        if (id.isEmpty())
            id = preset->getName();
    }
    if (!insertStringIdRow(id, L"id", false, nullptr, 0))
        return false;
    // Set only after the insert has succeeded, so a preset whose row was refused keeps its former
    // id, even an empty one.
    preset->setId(id);
    return true;
}

bool BrushPresetTable::deleteBrush(const qoString::IString& id, int flags)
{
    if (id.isEmpty())
        return false;
    if (flags & kDatabase) {
        if (!getDb())
            return false;
        // An id missing from the index is no error, and the work goes on to the memory part. A
        // failed delete returns before the list is touched, so the preset stays listed along with
        // its row.
        if (m_idIndex.count(id) && !deleteStringIdRow(id, L"id"))
            return false;
    }
    if (!(flags & kMemory))
        return true;
    for (auto it = m_presets.begin(); it != m_presets.end(); ++it) {
        if ((*it)->getId() != id)
            continue;
        // This reference keeps the preset alive after the list lets it go, as its name is still
        // needed for the second index.
        const qo::Reference<BrushPreset> removed = *it;
        m_presets.erase(it);
        const auto named = m_nameIndex.find(removed->getName());
        // Presets may share a built-in name, and the entry may point to another of them; it is
        // removed only if it is this one.
        if (named != m_nameIndex.end() && named->second == removed)
            m_nameIndex.erase(named);
        break;
    }
    m_idIndex.erase(id);
    return true;
}

// Uses find rather than operator[], which would add an empty entry for each unknown id.
qo::Reference<BrushPreset> BrushPresetTable::findBrush(const qoString::IString& id) const
{
    const auto it = m_idIndex.find(id);
    return it == m_idIndex.end() ? nullptr : it->second;
}

qo::Reference<BrushPreset> BrushPresetTable::findBrushByName(const qoString::IString& name) const
{
    const auto it = m_nameIndex.find(name);
    return it == m_nameIndex.end() ? nullptr : it->second;
}

bool BrushPresetTable::resetBrush(BrushPreset* preset, bool keepPersonalizedName, BrushPreset::BrushResetType type)
{
    return preset && getDb() && getDb()->resetBrush(preset->getId(), keepPersonalizedName, type);
}

ilVQMemoryImg* BrushPresetTable::getDefaultBrushIcon(const BrushPreset* preset, bool hd, bool flipped) const
{
    if (isDefault() || !preset || !getDb())
        return nullptr;
    return getDb()->getDefaultBrushIcon(preset, hd, flipped);
}

ilVQMemoryImg* BrushPresetTable::getDefaultBrushTexture(const BrushPreset* preset, unsigned int& type,
                                                        bool flipped) const
{
    if (isDefault() || !preset || !getDb())
        return nullptr;
    return getDb()->getDefaultBrushTexture(preset, type, flipped);
}

// The two parts are independent. With kDatabase alone the presets in memory keep their values, and
// with kMemory alone the rows do.
bool BrushPresetTable::resetTo(const BrushPresetTable& source, int flags)
{
    if (!getDb() || !source.isDefault())
        return false;
    if (flags & kDatabase) {
        if (!deleteAllRows() || !createTable())
            return false;
        for (const qo::Reference<BrushPreset>& preset : source.m_presets) {
            // addBrush is not used here, since it would make the source's presets belong to this
            // table. For the same reason the save functions are told the target table explicitly.
            if (!insertBrushRow(preset.get()) || !BrushPreset::save(*preset, this, false) ||
                !BrushPreset::saveBlobData(*preset, this, false))
                return false;
        }
    }
    if (flags & kMemory) {
        for (const qo::Reference<BrushPreset>& preset : m_presets) {
            // Presets without a counterpart in the source keep their values, and source presets
            // unknown here are not added: a table of A and B reset from B and C still lists A and
            // B, with only B changed.
            const qo::Reference<BrushPreset> original = source.findBrush(preset->getId());
            if (!original)
                continue;
            preset->copyFrom(original.get(), false, false, BrushPreset::kResetAll);
            preset->copyStamps(*original);
        }
    }
    return true;
}

// Reads with the current layout regardless of the file's version. A table that does not exist
// counts as success and leaves the preset as it is.
bool BrushPresetTable::loadBrush(BrushPreset& preset) const
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    if (!existsTable())
        return true;
    int count = 0;
    if (!matchColumns(kColumns, count))
        return false;
    // The key column ignores case, so the comparison does too. The id is bound as the statement's
    // single parameter, number 1, and so needs no quoting.
    PresetStatement select(db->getSqliteDb(), selectText(kColumns, count).append(L" WHERE [id]==@brushId"));
    if (!select.isPrepared() || PresetUtils::bindTextColumn(select.get(), 1, preset.getId(), db) != SQLITE_OK ||
        select.step() != SQLITE_ROW)
        return false;
    // Read into a fresh preset, so that nothing of the old values stays behind.
    qo::Reference<BrushPreset> stored(new BrushPreset(const_cast<BrushPresetTable*>(this)));
    if (!stored->load_desktop_v80(select.get()))
        return false;
    // Copied only after the whole row has been read, so a row that fails halfway cannot leave the
    // caller's preset with a mixture of old and new values.
    preset.copyFrom(stored.get(), true, false, BrushPreset::kResetAll);
    return true;
}
