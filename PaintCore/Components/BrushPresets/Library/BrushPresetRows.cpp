/*
 * Moves brush presets between rows of a preset table and BrushPreset objects. Three loaders each
 * read one column layout by fixed position; the two older ones hand their raw enumeration numbers
 * to finishOlderRow, while the desktop one converts its own. Writing is split in two: save stores
 * the parameters and saveBlobData the stamps, so a preset with changes in both needs both calls.
 * Either one passes the work to the database object or, with direct set, runs an UPDATE on the
 * table itself. That UPDATE changes an existing row and does not insert a missing one.
 */
#include "BrushPreset.h"

#include <sqlite3.h>

#include "BrushParameters.h"
#include "BrushPresetDb.h"
#include "BrushPresetTable.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

namespace {

constexpr int kStampBlendStyleCount = 10; // 0 .. 9
constexpr int kStrokeBlendModeCount = 32; // 0 .. 31
constexpr int kTextureTypeCount = 3;      // 0 .. 2

// Maps a number outside 0 .. count - 1 to 0, so that a value from a row can be cast to an
// enumeration without leaving its range. With count 3, the value 2 stays 2, while 3 and -1 both
// become 0.
int inRange(int value, int count)
{
    return value >= 0 && value < count ? value : 0;
}

} // namespace

// Null for a preset that belongs to no table.
BrushPresetDb* BrushPreset::getDb() const
{
    return m_table ? m_table->getDb() : nullptr;
}

// Copying a preset onto itself stops at once, because source and destination would be the same
// image and data objects.
void BrushPreset::copyStamps(const BrushPreset& src)
{
    if (&src == this)
        return;
    for (int i = 0; i < kStampCount; ++i)
        copyImageColumn(m_stampImages[i], m_stampData[i], src.m_stampImages[i].get(), src.m_stampData[i].get());
}

// The numbers are positions in the query's result, so the statement must deliver its columns in
// exactly this order. Fields that end up as enumerations go into locals first and are converted at
// the end. The row fills m_uuid and leaves m_id as it was.
bool BrushPreset::load_v7(sqlite3_stmt* stmt)
{
    if (!stmt)
        return false;
    const PresetUtils::RowReader row(stmt, getDb());
    // The row's own key in column 0 is not read.
    int stampBlendStyle = 0, textureType = 0, profileType = 0, rotateToStroke = 0;
    row.read(1, m_uuid);
    row.read(2, m_type);
    row.read(3, stampBlendStyle);
    row.read(4, m_angle);
    row.read(5, m_name);
    row.read(6, m_rotationJitter);
    row.read(7, m_flow.maximum);
    row.read(8, m_flowRange.maximum);
    row.read(9, m_radius.maximum);
    row.read(10, m_radiusRange.maximum);
    row.read(11, m_flow.minimum);
    row.read(12, m_flowRange.minimum);
    row.read(13, m_radius.minimum);
    row.read(14, m_radiusRange.minimum);
    row.read(15, m_spacingNoise);
    row.read(16, profileType);
    row.read(17, rotateToStroke);
    row.read(18, m_spacingBias);
    row.read(19, m_squish);
    row.read(20, textureType);
    row.read(21, m_textureData);
    row.read(22, m_iconData);
    row.read(23, m_iconHDData);
    row.read(24, m_state);
    // The stamps take columns 25 to 29. The fixed numbers that follow fit only while kStampCount
    // is 5.
    for (int i = 0; i < kStampCount; ++i)
        row.read(25 + i, m_stampData[i]);
    row.read(30, m_extraParamsJString);
    row.read(31, m_tier);
    row.read(32, m_reserved);

    // Erasers of this layout are known by their type text alone.
    if (m_type == L"eraser")
        stampBlendStyle = StrokeParameters::eStampBlendEraser;
    // This layout has no column for the stroke blend mode, so 0 stands in for it.
    finishOlderRow(stampBlendStyle, 0, textureType, profileType, rotateToStroke);
    return true;
}

// Differs from the layout before it by a stroke blend mode of its own in column 4, which shifts
// the later columns, and by flow and radius jitter, the stroke timer and saturation scaling. An
// eraser gets no special treatment here: its stamp style comes from column 3 like that of other
// brushes.
bool BrushPreset::load_v8(sqlite3_stmt* stmt)
{
    if (!stmt)
        return false;
    const PresetUtils::RowReader row(stmt, getDb());
    // Columns 0, 8, 9, 10 and 26 are not read.
    int stampBlendStyle = 0, strokeBlendMode = 0, textureType = 0, profileType = 0, rotateToStroke = 0;
    row.read(1, m_uuid);
    row.read(2, m_type);
    row.read(3, stampBlendStyle);
    row.read(4, strokeBlendMode);
    row.read(5, m_angle);
    row.read(6, m_name);
    row.read(7, m_flowJitter);
    row.read(11, m_radiusJitter);
    row.read(12, m_rotationJitter);
    row.read(13, m_flow.maximum);
    row.read(14, m_flowRange.maximum);
    row.read(15, m_radius.maximum);
    row.read(16, m_radiusRange.maximum);
    row.read(17, m_flow.minimum);
    row.read(18, m_flowRange.minimum);
    row.read(19, m_radius.minimum);
    row.read(20, m_radiusRange.minimum);
    row.read(21, m_spacingNoise);
    row.read(22, profileType);
    row.read(23, rotateToStroke);
    row.read(24, m_spacingBias);
    row.read(25, m_squish);
    row.read(27, m_useStrokeTimer);
    row.read(28, m_scaleSaturation);
    row.read(29, textureType);
    row.read(30, m_textureData);
    row.read(31, m_iconData);
    row.read(32, m_iconHDData);
    row.read(33, m_state);
    // Columns 34 to 38; the extra parameters follow at 39.
    for (int i = 0; i < kStampCount; ++i)
        row.read(34 + i, m_stampData[i]);
    row.read(39, m_extraParamsJString);
    row.read(40, m_tier);
    row.read(41, m_reserved);

    finishOlderRow(stampBlendStyle, strokeBlendMode, textureType, profileType, rotateToStroke);
    return true;
}

// Shared end of load_v7 and load_v8. It must run after the columns are read, because it parses the
// extra parameters and turns the raw numbers into members.
void BrushPreset::finishOlderRow(int stampBlendStyle, int strokeBlendMode, int textureType, int profileType,
                                 int rotateToStroke)
{
    // The built-in profiles form one unbroken range, with the custom one tested apart. The number
    // is checked before the cast; one that fits neither test is treated as an airbrush, so the
    // preset gets a usable hardness in any case.
    const bool builtInProfile = (profileType >= BrushProfile::eAirbrush && profileType <= BrushProfile::eSharp) ||
                                profileType == BrushProfile::eCustom;
    m_hardness = BrushParameters::HardnessConverter(
        builtInProfile ? BrushProfile::BrushProfileType(profileType) : BrushProfile::eAirbrush);
    m_textureType = BrushTextureType(inRange(textureType, kTextureTypeCount));
    m_stampBlendStyle = StrokeParameters::EStampBlendStyle(inRange(stampBlendStyle, kStampBlendStyleCount));
    m_strokeBlendMode = npc::BlendMode(inRange(strokeBlendMode, kStrokeBlendModeCount));
    applyBlendStyleRule();
    // Older rows hold a plain yes or no here. A zero leaves the rotation type the object already
    // has.
    if (rotateToStroke != 0)
        m_rotationType = kRotateToStroke;
    // Older rows know no medium, meta-parameters, sub-medium or personal name:
    // migration gives them those.
    parseExtraParams();
}

// Unlike the older layouts, this one stores the hardness and the rotation type directly, and its
// texture and icon columns hold ids, not image data. The key in column 0 becomes m_id, the value
// by which both UPDATE statements find the row again.
bool BrushPreset::load_desktop_v80(sqlite3_stmt* stmt)
{
    if (!stmt)
        return false;
    const PresetUtils::RowReader row(stmt, getDb());
    int stampBlendStyle = 0, strokeBlendMode = 0, rotationType = 0, textureType = 0, mediaType = 0,
        subMediaType = 0;
    row.read(0, m_id);
    row.read(1, stampBlendStyle);
    row.read(2, strokeBlendMode);
    row.read(3, m_angle);
    row.read(4, m_flowJitter);
    row.read(5, m_strokeOpacityJitter);
    row.read(6, m_radiusJitter);
    row.read(7, m_rotationJitter);
    row.read(8, m_flow.maximum);
    row.read(9, m_flowRange.maximum);
    row.read(10, m_radius.maximum);
    row.read(11, m_radiusRange.maximum);
    row.read(12, m_flow.minimum);
    row.read(13, m_flowRange.minimum);
    row.read(14, m_radius.minimum);
    row.read(15, m_radiusRange.minimum);
    row.read(16, m_strokeOpacity.minimum);
    row.read(17, m_strokeOpacity.maximum);
    row.read(18, m_spacingNoise);
    row.read(19, m_hardness);
    row.read(20, rotationType);
    row.read(21, m_spacingBias);
    row.read(22, m_squish);
    row.read(23, m_useStrokeTimer);
    row.read(24, m_scaleSaturation);
    row.read(25, textureType);
    row.read(26, m_textureId);
    row.read(27, m_iconId);
    row.read(28, m_state);
    // Columns 29 to 33; a different stamp count would collide with column 34.
    for (int i = 0; i < kStampCount; ++i)
        row.read(29 + i, m_stampData[i]);
    row.read(34, m_extraParamsJString);
    row.read(35, m_tier);
    row.read(36, m_reserved);
    row.read(37, mediaType);
    row.read(38, m_autoCleanStrokeTip);
    row.read(39, m_metaParamsJString);
    row.read(40, m_personalizedName);
    row.read(41, m_useTextureIcon);
    row.read(42, m_subImageOpacity);
    row.read(43, subMediaType);
    row.read(44, m_customizable);
    row.read(45, m_tiltFactor);

    // The same range checks as in finishOlderRow: a stroke blend mode of 32, for example, becomes
    // 0.
    m_textureType = BrushTextureType(inRange(textureType, kTextureTypeCount));
    m_stampBlendStyle = StrokeParameters::EStampBlendStyle(inRange(stampBlendStyle, kStampBlendStyleCount));
    m_strokeBlendMode = npc::BlendMode(inRange(strokeBlendMode, kStrokeBlendModeCount));
    applyBlendStyleRule();
    m_rotationType = RotationType(rotationType);
    m_mediaType = MediaType(mediaType);
    m_subMediaType = subMediaType;
    parseExtraParams();
    parseMetaParams();
    setTiltFactor(m_tiltFactor);
    return true;
}

// Without direct, the database object does the saving; with it, the row is written right here. A
// null table, or a table without a database, gives false before anything is touched.
bool BrushPreset::save(BrushPreset& preset, const BrushPresetTable* table, bool direct)
{
    BrushPresetDb* db = table ? table->getDb() : nullptr;
    if (!db)
        return false;
    if (!direct)
        return db->saveBrush(preset, table);

    // Both strings are bound below, so they are rebuilt first; otherwise the row would get the
    // text of an earlier state.
    preset.generateExtraParamsJString();
    preset.generateMetaParamsJString();
    // SQLite numbers plain and named parameters in one sequence, by first appearance:
    // stampBlendType is 1, @text is 26 and @id is 41. The bind calls below depend on that, so a
    // column added here needs its bind call at the same place in the list.
    qoString::IString sql(L"UPDATE ");
    sql.append(table->getName())
        .append(L" SET stampBlendType=?, strokeBlendMode=?, angle=?, flowJitter=?, strokeOpacityJitter=?, "
                L"radiusJitter=?, rotationJitter=?, maximumFlow=?, maximumFlowRange=?, minimumFlow=?, "
                L"minimumFlowRange=?, maximumRadius=?, maximumRadiusRange=?, minimumRadius=?, "
                L"minimumRadiusRange=?, maximumStrokeOpacity=?, minimumStrokeOpacity=?, spacingNoise=?, "
                L"hardness=?, rotateToStroke=?, spacingBias=?, squish=?, useStrokeTimer=?, scaleSaturation=?, "
                L"textureType=?, texture=@text, thumbnail=@thumbnail, state=@state, extraParams=@extra, tier=?, "
                L"isReserved=?, mediaType=?, autoCleanStrokeTip=?, metaParams=@meta, personalizedName=@pname, "
                L"useTextureIcon=?, subImageOpacity=?, subMediaType=?, customizable=?, tiltFactor=? "
                L"WHERE id=@id");
    PresetStatement update(*db, sql);
    if (!update.isPrepared())
        return false;
    sqlite3_stmt* stmt = update.get();
    int index = 0;
    // After the first failed bind the && skips the remaining ones, and the statement is not run.
    bool bound = true;
    auto integer = [&](int value) { bound = bound && sqlite3_bind_int(stmt, ++index, value) == SQLITE_OK; };
    auto real = [&](float value) { bound = bound && sqlite3_bind_double(stmt, ++index, double(value)) == SQLITE_OK; };
    auto text = [&](const qoString::IString& value) {
        bound = bound && PresetUtils::bindTextColumn(stmt, ++index, value, db) == SQLITE_OK;
    };
    // The order is that of the SQL text, not of load_desktop_v80: minimum flow comes before
    // maximum radius, and maximum stroke opacity before minimum. Copying the order of the loader
    // would swap values without an error.
    integer(preset.m_stampBlendStyle);
    integer(preset.m_strokeBlendMode);
    real(preset.m_angle);
    real(preset.m_flowJitter);
    real(preset.m_strokeOpacityJitter);
    real(preset.m_radiusJitter);
    real(preset.m_rotationJitter);
    real(preset.m_flow.maximum);
    real(preset.m_flowRange.maximum);
    real(preset.m_flow.minimum);
    real(preset.m_flowRange.minimum);
    real(preset.m_radius.maximum);
    real(preset.m_radiusRange.maximum);
    real(preset.m_radius.minimum);
    real(preset.m_radiusRange.minimum);
    real(preset.m_strokeOpacity.maximum);
    real(preset.m_strokeOpacity.minimum);
    real(preset.m_spacingNoise);
    real(preset.m_hardness);
    // The column is called rotateToStroke but holds the whole rotation type.
    integer(preset.m_rotationType);
    real(preset.m_spacingBias);
    real(preset.m_squish);
    integer(preset.m_useStrokeTimer ? 1 : 0);
    integer(preset.m_scaleSaturation ? 1 : 0);
    integer(preset.m_textureType);
    text(preset.m_textureId);
    text(preset.m_iconId);
    text(preset.m_state);
    text(preset.m_extraParamsJString);
    integer(preset.m_tier);
    integer(preset.m_reserved ? 1 : 0);
    integer(preset.m_mediaType);
    integer(preset.m_autoCleanStrokeTip ? 1 : 0);
    text(preset.m_metaParamsJString);
    text(preset.m_personalizedName);
    integer(preset.m_useTextureIcon ? 1 : 0);
    real(preset.m_subImageOpacity);
    integer(preset.m_subMediaType);
    integer(preset.m_customizable ? 1 : 0);
    real(preset.m_tiltFactor);
    // Has to stay last, since @id is the last parameter of the statement.
    text(preset.m_id);
    // An UPDATE that matches no row writes nothing: the save is lost, not done.
    return bound && update.step() == SQLITE_DONE && sqlite3_changes(db->getSqliteDb()) == 1;
}

// Writes the row directly, without going through the database object's saveBrush.
bool BrushPreset::_save()
{
    return save(*this, m_table, true);
}

bool BrushPreset::save()
{
    return save(*this, m_table, false);
}

// Takes the same two routes as save, but for the stamp columns alone.
bool BrushPreset::saveBlobData(BrushPreset& preset, const BrushPresetTable* table, bool direct)
{
    BrushPresetDb* db = table ? table->getDb() : nullptr;
    if (!db)
        return false;
    if (!direct)
        return db->saveBrushBlobData(preset, table);

    // The stamps are parameters 1 to 5 and the id is 6, which matches the i + 1 and kStampCount +
    // 1 used for binding.
    qoString::IString sql(L"UPDATE ");
    sql.append(table->getName())
        .append(L" SET stamp1=@s1, stamp2=@s2,stamp3=@s3,stamp4=@s4, stamp5=@s5 WHERE [id]=@id");
    PresetStatement update(*db, sql);
    if (!update.isPrepared())
        return false;
    for (int i = 0; i < kStampCount; ++i) {
        if (BrushPresetTableBase::bindImage(update.get(), i + 1, preset.m_stampImages[i].get(), preset.m_stampData[i],
                                            false) != SQLITE_OK)
            return false;
    }
    // sqlite3_changes counts the rows the WHERE clause matched, even if their values stay the
    // same, so 1 means that exactly one row had this id.
    return PresetUtils::bindTextColumn(update.get(), kStampCount + 1, preset.m_id, db) == SQLITE_OK &&
           update.step() == SQLITE_DONE && sqlite3_changes(db->getSqliteDb()) == 1;
}

bool BrushPreset::_saveBlobData()
{
    return saveBlobData(*this, m_table, true);
}
