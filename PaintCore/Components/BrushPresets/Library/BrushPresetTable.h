#pragma once

#include <map>
#include <set>
#include <vector>

#include "BrushPreset.h"
#include "BrushPresetTableBase.h"

// A table of brush presets ("Brush", "CustomBrush", "CustomBrushDefaults",
// "BrushFactoryDefaults") and the presets read from it, in row order, indexed
// by id (by uuid in files older than version 100, whose rows have no id) and
// by built-in name.  Each preset refers back to the table, which holds it.
class BrushPresetTable : public BrushPresetTableBase
{
public:
    // Columns of the brush tables; "SELECT *" returns them in this order.
    static const wchar_t* const kColumns;
    static constexpr int kColumnCount = 46;
    // The layouts of files of user version 7 and 8, read only to convert them.
    static const wchar_t* const kColumnsV7;
    static const wchar_t* const kColumnsV8;
    // The column definitions of a brush table of a file of that version; null
    // for versions whose rows this program cannot read.
    static const wchar_t* columnsOfVersion(int version);

    BrushPresetTable();
    ~BrushPresetTable() override;

    // Releases every preset, which then belongs to no table, and empties both
    // indexes; the rows stay.
    void clear() override;
    // Reads every row with the reader of the file's version (the tier is not
    // used).  A table that does not exist reads as empty.
    bool load(int tier) override;
    // Rewrites the table in the current layout from the presets in memory,
    // each converted first; 0 when done, 1 on failure (the caller rolls back).
    int migrate(BrushPresetMigrateContext& context) override;

    // kDatabase inserts the preset's row (insertBrushRow), kMemory lists and
    // indexes it.  Either way the preset now belongs to this table.
    bool addBrush(const qo::Reference<BrushPreset>& preset, int flags);
    // Inserts a row holding only the preset's id; a preset without an id takes
    // its built-in name's new id, or the name.  The preset then has that id.
    bool insertBrushRow(BrushPreset* preset);
    // kDatabase deletes the row of an id the index holds (another id deletes
    // nothing), kMemory drops the preset from the list and both indexes.
    bool deleteBrush(const qoString::IString& id, int flags);

    size_t getBrushCount() const { return m_presets.size(); }
    // index below getBrushCount().
    qo::Reference<BrushPreset> getBrushAt(size_t index) const { return m_presets[index]; }
    qo::Reference<BrushPreset> findBrush(const qoString::IString& id) const;
    // The last preset read or added with that built-in name.
    qo::Reference<BrushPreset> findBrushByName(const qoString::IString& name) const;

    // Resets the brush from its defaults through the database; false without
    // a brush or a database.
    bool resetBrush(BrushPreset* preset, bool keepPersonalizedName, BrushPreset::BrushResetType type);
    // The icon and texture of the brush's factory default, from the database;
    // none in a default table, without a brush or without a database.
    ilVQMemoryImg* getDefaultBrushIcon(const BrushPreset* preset, bool hd, bool flipped) const;
    ilVQMemoryImg* getDefaultBrushTexture(const BrushPreset* preset, unsigned int& type, bool flipped) const;

    // From a default table: kDatabase replaces the rows by the source's, kMemory
    // gives each preset of this table the values of the source's preset of the
    // same id.  Stamps go with the other values.
    bool resetTo(const BrushPresetTable& source, int flags);
    // Reads the preset's row again by its id; false, preset unchanged, when the
    // row is missing or cannot be read.
    bool loadBrush(BrushPreset& preset) const;

private:
    // "SELECT" with the file's first count columns of the layout, by name, each
    // blob larger than an image can be read as NULL, then " FROM " and the name.
    qoString::IString selectText(const qoString::IString& layout, int count) const;
    bool readRow(BrushPreset& preset, int version, sqlite3_stmt* stmt) const;
    // The key of the id index: the id, or the uuid in an older file.
    qoString::IString indexKey(const BrushPreset& preset) const;
    // The id an older brush gets: its built-in name's new id, or its name;
    // its name and old uuid when that is taken (the keys of taken are in lower
    // case), empty or would read back as a number; empty when nothing serves.
    static qoString::IString migratedId(const BrushPreset& preset, const std::set<qoString::IString>& taken);

    std::vector<qo::Reference<BrushPreset>> m_presets;
    std::map<qoString::IString, qo::Reference<BrushPreset>> m_idIndex;
    std::map<qoString::IString, qo::Reference<BrushPreset>> m_nameIndex;
};
