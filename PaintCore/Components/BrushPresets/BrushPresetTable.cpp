/*
 * Holds the SQL column list of the brush tables and passes resets and default-picture requests on
 * to the database that getDb() returns. No row is cached here, so each call needs an attached
 * database and reports false or null without one. The two picture lookups also refuse to work in a
 * default table, while the reset has no such test.
 */
#include "BrushPresetTable.h"

#include "BrushPresetDb.h"

// The adjacent literals join into one string, so each except the last must end in a comma. Adding,
// removing or moving a column also means changing kColumnCount and the readers that go by
// position. NOCASE on the key makes "ab" and "AB" the same brush.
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

BrushPresetTable::BrushPresetTable() : BrushPresetTableBase(kColumns) {}

bool BrushPresetTable::load(int)
{
    // The tier is ignored and nothing is read; true means just that a database is attached.
    return getDb() != nullptr;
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
    // On this early return `type` keeps the caller's value, so the caller has to initialise it, as
    // BrushPreset::_getTexture does with 0.
    if (isDefault() || !preset || !getDb())
        return nullptr;
    return getDb()->getDefaultBrushTexture(preset, type, flipped);
}
