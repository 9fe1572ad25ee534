/*
 * Holds one brush's settings and pictures, clamps most values as they are set, and copies or
 * resets whole presets. A preset is either customizable, edited through its raw settings, or
 * driven by the sliders in m_metaParams; changing the medium or making it customizable drops that
 * object. A picture may be present as an image, as encoded data decoded on first use, or just as
 * an id looked up through the owning table's databases. A preset without a table still works as a
 * plain value, but its database lookups give null and reset() gives false.
 */
#include "BrushPreset.h"

#include "BrushParameters.h"
#include "BrushPresetDb.h"
#include "BrushPresetEngine.h"
#include "BrushPresetTable.h"
#include "PresetUtils.h"
#include "ilVQMemoryImg.h"

namespace {

// The media whose sliders drive their raw settings.
bool isMetaDrivenMedia(BrushPreset::MediaType type)
{
    // The default case depends on the order of the enum: a medium inserted between Blur and
    // TavixFoDrawingPen counts as slider driven without being listed here.
    switch (type) {
    case BrushPreset::Pencil:
    case BrushPreset::Airbrush:
    case BrushPreset::Marker:
    case BrushPreset::Smear:
    case BrushPreset::Eraser:
    case BrushPreset::SoftEraser:
    case BrushPreset::Inking:
        return true;
    default:
        return type >= BrushPreset::Blur && type <= BrushPreset::TavixFoDrawingPen;
    }
}

bool isBuiltInProfile(BrushProfile::BrushProfileType profile)
{
    // Also relies on enum order, with eCustom tested on its own. setProfileType replaces whatever
    // fails this test by eAirbrush.
    return (profile >= BrushProfile::eAirbrush && profile <= BrushProfile::eSharp) || profile == BrushProfile::eCustom;
}

// Decodes inline PNG data into its cache once; data that does not decode
// leaves no image and is tried again next time.
ilVQMemoryImg* decoded(qo::Reference<ilVQMemoryImg>& image, const qo::Reference<qoData>& data)
{
    // The returned pointer is borrowed from `image` and lasts only as long as that reference keeps
    // the picture.
    if (image.isNull() && !data.isNull())
        PresetUtils::translateToImage(*data, image);
    return image.get();
}

} // namespace

// Limits in the wrong order give the upper one: with 5 and 3, a value of 4 is raised to 5 and then
// lowered to 3.
float BrushPreset::clampInto(float value, float low, float high)
{
    // Raised first, so that NaN becomes the minimum.
    if (!(value >= low))
        value = low;
    if (value > high)
        value = high;
    return value;
}

// Each end is clamped on its own and the two are not compared, so a caller has to pass minimum and
// maximum in the right order.
BrushPreset::ParamRange BrushPreset::clampInto(const ParamRange& range, const ParamRange& limits)
{
    return ParamRange{clampInto(range.minimum, limits.minimum, limits.maximum),
                      clampInto(range.maximum, limits.minimum, limits.maximum)};
}

// Built on the first call and shared by all callers from then on. To get a variant, take a
// replicate() and change that.
const BrushPreset& BrushPreset::s_PEN_SMALL()
{
    // The arguments go by position: after the profile come radius 1.4 to 1.4, flow 0.35 to 0.4,
    // squish 1 and angle 0.
    static const qo::Reference<BrushPreset> preset(new BrushPreset(
        1.0f, 0, 0, false, kRotationOff, BrushProfile::eAirbrush, 1.4f, 1.4f, 0.35f, 0.4f, 1.0f, 0, Pen,
        StrokeParameters::eStampBlendNormal, 1.0f, npc::eBlendNormal, false));
    return *preset;
}

const BrushPreset& BrushPreset::s_PENCIL_HB()
{
    static const qo::Reference<BrushPreset> preset(new BrushPreset(
        1.0f, 0, 0, false, kRotationOff, BrushProfile::eAirbrush, 1.1f, 1.75f, 0.05f, 0.55f, 1.0f, 0, Pencil,
        StrokeParameters::eStampBlendNormal, 1.0f, npc::eBlendNormal, false));
    return *preset;
}

const BrushPreset& BrushPreset::s_PENCIL_2B()
{
    // Differs from s_PENCIL_HB in three numbers: spacing bias 1.25, maximum radius 2.25 and
    // minimum flow 0.07.
    static const qo::Reference<BrushPreset> preset(new BrushPreset(
        1.25f, 0, 0, false, kRotationOff, BrushProfile::eAirbrush, 1.1f, 2.25f, 0.07f, 0.55f, 1.0f, 0, Pencil,
        StrokeParameters::eStampBlendNormal, 1.0f, npc::eBlendNormal, false));
    return *preset;
}

const BrushPreset& BrushPreset::s_FELT_PEN()
{
    // The one built-in preset here that uses the stroke timer.
    static const qo::Reference<BrushPreset> preset(new BrushPreset(
        1.0f, 0, 0, true, kRotationOff, BrushProfile::eAirbrush, 1.4f, 7.0f, 0.55f, 1.0f, 1.0f, 0, FeltPen,
        StrokeParameters::eStampBlendNormal, 1.0f, npc::eBlendNormal, false));
    return *preset;
}

const BrushPreset& BrushPreset::s_BRUSH_SMALL()
{
    static const qo::Reference<BrushPreset> preset(new BrushPreset(
        1.0f, 0, 0, false, kRotationOff, BrushProfile::eRegularSolid, 8.0f, 8.0f, 0.9f, 0.9f, 1.0f, 0, Brush,
        StrokeParameters::eStampBlendNormal, 1.0f, npc::eBlendNormal, false));
    return *preset;
}

const BrushPreset& BrushPreset::s_ERASER_SMALL()
{
    // The same numbers as s_BRUSH_SMALL; the medium and the stamp blend style make it erase.
    static const qo::Reference<BrushPreset> preset(new BrushPreset(
        1.0f, 0, 0, false, kRotationOff, BrushProfile::eRegularSolid, 8.0f, 8.0f, 0.9f, 0.9f, 1.0f, 0, Eraser,
        StrokeParameters::eStampBlendEraser, 1.0f, npc::eBlendNormal, false));
    return *preset;
}

BrushPreset::BrushPreset(BrushPresetTable* table) : m_table(table) {}

BrushPreset::BrushPreset(float spacingBias, float spacingNoise, float rotationJitter, bool useStrokeTimer,
                         int rotationType, BrushProfile::BrushProfileType profile, float radiusMin, float radiusMax,
                         float flowMin, float flowMax, float squish, float angle, MediaType mediaType,
                         StrokeParameters::EStampBlendStyle stampBlendStyle, float subImageOpacity,
                         npc::BlendMode strokeBlendMode, bool autoCleanStrokeTip)
    : BrushPreset(nullptr)
{
    m_spacingBias = spacingBias;
    m_spacingNoise = spacingNoise;
    m_rotationJitter = rotationJitter;
    m_useStrokeTimer = useStrokeTimer;
    m_rotationType = RotationType(rotationType);
    setProfileType(profile);
    // Radius and flow are clamped into the fixed limits of the class, not into m_radiusRange and
    // m_flowRange as the setters do.
    m_radius = clampInto(ParamRange{radiusMin, radiusMax}, s_RADIUS_RANGE);
    m_flow = clampInto(ParamRange{flowMin, flowMax}, s_OPACITY_RANGE);
    m_squish = clampInto(squish, BrushPresetEngine::kRoundnessRangeMin, BrushPresetEngine::kRoundnessRangeMax);
    // Angle, sub-image opacity and both blend settings are stored as given, without the clamping
    // or the blend rule of their setters, so callers must pass values that already fit.
    m_angle = angle;
    m_mediaType = mediaType;
    m_stampBlendStyle = stampBlendStyle;
    m_subImageOpacity = subImageOpacity;
    m_strokeBlendMode = strokeBlendMode;
    m_autoCleanStrokeTip = autoCleanStrokeTip;
}

BrushPreset::~BrushPreset() = default;

// The copy gets the settings and its own pictures but belongs to no table, and copyFrom does not
// carry the id over. It therefore finds no pictures by id in a database.
qo::Reference<BrushPreset> BrushPreset::replicate() const
{
    qo::Reference<BrushPreset> copy(new BrushPreset(nullptr));
    copy->copyFrom(this, true, false, kResetAll);
    return copy;
}

// The test for copying onto itself matters: copyImageColumn clears the target's data before it
// reads the source, so a preset copied onto itself would lose its encoded pictures.
void BrushPreset::copyFrom(const BrushPreset* src, bool withImages, bool keepPersonalizedName, BrushResetType type)
{
    if (!src || src == this)
        return;
    copyNonBlobColumns(src, keepPersonalizedName, type);
    // Without images the preset's own pictures are dropped whatever `type` says, so old pictures
    // do not stay beside new settings.
    if (!withImages) {
        dropImages();
        return;
    }
    copyImageColumn(m_textureImage, m_textureData, src->m_textureImage.get(), src->m_textureData.get());
    copyImageColumn(m_iconImage, m_iconData, src->m_iconImage.get(), src->m_iconData.get());
    copyImageColumn(m_iconHDImage, m_iconHDData, src->m_iconHDImage.get(), src->m_iconHDData.get());
    for (int i = 0; i < kStampCount; ++i)
        copyImageColumn(m_stampImages[i], m_stampData[i], src->m_stampImages[i].get(), src->m_stampData[i].get());
}

void BrushPreset::resetTo(const BrushPreset* src, bool keepPersonalizedName, BrushResetType type)
{
    if (src)
        copyFrom(src, false, keepPersonalizedName, type);
}

// The brush is reset by its id through the table and its database, not from values held here;
// false also covers a preset without a table.
bool BrushPreset::reset(bool keepPersonalizedName, BrushResetType type)
{
    return m_table && m_table->resetBrush(this, keepPersonalizedName, type);
}

// `type` selects three independent parts: the icon, the personalized name and the parameters.
// Everything after the third test belongs to the parameters, so a new setting copied below it is
// skipped by an icon-only or name-only reset.
void BrushPreset::copyNonBlobColumns(const BrushPreset* src, bool keepPersonalizedName, BrushResetType type)
{
    if (!src)
        return;
    if (isResetType(type, kResetIcon)) {
        m_iconId = src->m_iconId;
        m_useTextureIcon = src->m_useTextureIcon;
    }
    // keepPersonalizedName wins over the type: even kResetAll leaves the name alone when it is
    // true.
    if (isResetType(type, kResetPersonalizedName) && !keepPersonalizedName)
        m_personalizedName = src->m_personalizedName;
    if (!isResetType(type, kResetParameters))
        return;

    // Plain assignments without clamping; the limits m_flowRange and m_radiusRange come from the
    // same source, so values and limits stay matched.
    m_flow = src->m_flow;
    m_radius = src->m_radius;
    m_strokeOpacity = src->m_strokeOpacity;
    m_hardness = src->m_hardness;
    m_rotationType = src->m_rotationType;
    m_tiltFactor = src->m_tiltFactor;
    m_spacingBias = src->m_spacingBias;
    m_textureId = src->m_textureId;
    m_textureType = src->m_textureType;
    m_strokeOpacityJitter = src->m_strokeOpacityJitter;
    m_flowJitter = src->m_flowJitter;
    m_radiusJitter = src->m_radiusJitter;
    m_rotationJitter = src->m_rotationJitter;
    m_spacingNoise = src->m_spacingNoise;
    m_stampBlendStyle = src->m_stampBlendStyle;
    m_strokeBlendMode = src->m_strokeBlendMode;
    m_flowRange = src->m_flowRange;
    m_radiusRange = src->m_radiusRange;
    m_name = src->m_name;
    m_type = src->m_type;
    m_mediaType = src->m_mediaType;
    m_angle = src->m_angle;
    m_subImageOpacity = src->m_subImageOpacity;
    m_squish = src->m_squish;
    m_useStrokeTimer = src->m_useStrokeTimer;
    m_scaleSaturation = src->m_scaleSaturation;
    m_state = src->m_state;
    m_extraParamsJString = src->m_extraParamsJString;
    m_extraParams = src->m_extraParams;
    m_tier = src->m_tier;
    m_reserved = src->m_reserved;
    m_autoCleanStrokeTip = src->m_autoCleanStrokeTip;
    m_metaParamsJString = src->m_metaParamsJString;
    m_subMediaType = src->m_subMediaType;
    m_customizable = src->m_customizable;
    m_textureImageType = src->m_textureImageType;

    // isMetaDriven() reads m_mediaType and m_customizable, so this must follow their assignment
    // above. The sliders are copied into a new object, so moving one later does not alter the
    // source. If the source has none and the medium still matches, this preset keeps its own.
    if (isMetaDriven() && src->m_metaParams)
        m_metaParams.reset(new MediaMetaParams(*src->m_metaParams));
    else if (m_metaParams && m_metaParams->getMediaType() != m_mediaType)
        // The sliders of another medium would be processed for this one.
        m_metaParams.reset();

    // Looks at the library of this preset, the target; without a table its version is 0.
    if (getUserVersion() < BrushPresetDb::kCurrentVersion)
        return;
    // Rows of older libraries kept the meta values among the extra parameters.
    // A preset of no library is no older row.
    const bool srcIsOlderRow = src->m_table && src->m_table->getDb() &&
                               src->getUserVersion() < BrushPresetDb::kCurrentVersion;
    // The text is moved to the meta string before the extra parameters are emptied, and parsing
    // comes last, when the strings are in their new places.
    if (srcIsOlderRow) {
        m_metaParamsJString = m_extraParamsJString;
        m_extraParamsJString = qoString::IString();
        m_extraParams.clear();
        parseMetaParams();
    }
}

// Afterwards at most one of `image` and `blob` is set. A source with both a decoded image and its
// data passes on just the image, since the image may have been changed after decoding. Both forms
// are replicated, so the presets share no picture.
void BrushPreset::copyImageColumn(qo::Reference<ilVQMemoryImg>& image, qo::Reference<qoData>& blob,
                                  ilVQMemoryImg* srcImage, const qoData* srcBlob) const
{
    blob.reset();
    if (srcImage) {
        // Encoded again when the row is written.
        image = srcImage->Replicate();
        return;
    }
    image.reset();
    if (srcBlob)
        blob = srcBlob->replicate();
}

// The texture and icon ids stay, so those two can still be looked up in the databases.
void BrushPreset::dropImages()
{
    m_textureImage.reset();
    m_iconImage.reset();
    m_iconHDImage.reset();
    m_textureData.reset();
    m_iconData.reset();
    m_iconHDData.reset();
    for (int i = 0; i < kStampCount; ++i) {
        m_stampImages[i].reset();
        m_stampData[i].reset();
    }
}

// No table and no database both give 0, the same as a very old library. A caller that must tell
// these apart has to test the table itself, as copyNonBlobColumns does.
int BrushPreset::getUserVersion() const
{
    const BrushPresetDb* db = m_table ? m_table->getDb() : nullptr;
    return db ? db->getUserVersion() : 0;
}

// Setting the medium it already has keeps the slider values. A change drops them, because they
// belong to the old medium. getMetaParams() is called for its effect, its result unused, and comes
// last so that it sees the new medium and the final customizable flag.
void BrushPreset::setMediaType(MediaType type)
{
    if (type == m_mediaType)
        return;
    m_mediaType = type;
    m_metaParams.reset();
    if (type == Smear || type == Blur || type == Sharpen)
        m_customizable = false;
    getMetaParams();
}

// Turning this on discards the slider values. Turning it off changes just the flag and does not
// bring them back.
void BrushPreset::setCustomizable(bool customizable)
{
    m_customizable = customizable;
    if (customizable)
        m_metaParams.reset();
}

void BrushPreset::setRadius(const ParamRange& radius)
{
    m_radius = clampInto(radius, m_radiusRange);
}

// The radius already set is not clamped again, so set the limits first and the radius after them.
void BrushPreset::setRadiusRange(const ParamRange& limits)
{
    m_radiusRange = clampInto(limits, s_RADIUS_RANGE);
}

void BrushPreset::setFlow(const ParamRange& flow)
{
    m_flow = clampInto(flow, m_flowRange);
}

// Stroke opacity has no limits of its own and shares those of the flow.
void BrushPreset::setStrokeOpacity(const ParamRange& opacity)
{
    m_strokeOpacity = clampInto(opacity, m_flowRange);
}

// An angle beyond the range stops at its end; it does not wrap around.
void BrushPreset::setAngle(float angle)
{
    m_angle = clampInto(angle, s_ANGLE_RANGE.minimum, s_ANGLE_RANGE.maximum);
}

void BrushPreset::setSquish(float squish)
{
    m_squish = clampInto(squish, BrushPresetEngine::kRoundnessRangeMin, BrushPresetEngine::kRoundnessRangeMax);
}

void BrushPreset::setSubImageOpacity(float opacity)
{
    m_subImageOpacity = clampInto(opacity, s_OPACITY_RANGE.minimum, s_OPACITY_RANGE.maximum);
}

void BrushPreset::setTiltFactor(float factor)
{
    // No upper limit: 0.5 becomes 1 and 3 stays 3. NaN fails the comparison and becomes 1 as well.
    m_tiltFactor = factor >= 1.0f ? factor : 1.0f;
}

// The profile itself is not stored. It is turned into a hardness, and getProfileType() derives it
// from that again.
void BrushPreset::setProfileType(BrushProfile::BrushProfileType profile)
{
    m_hardness = BrushParameters::HardnessConverter(isBuiltInProfile(profile) ? profile : BrushProfile::eAirbrush);
}

BrushProfile::BrushProfileType BrushPreset::getProfileType() const
{
    return BrushParameters::ProfileTypeConverter(m_hardness);
}

// The mode is a request: the rule may replace it, so eStampBlendMarker with any mode ends up with
// eBlendNormal. Both fields must be set before the rule runs.
void BrushPreset::setBlendStyles(StrokeParameters::EStampBlendStyle style, npc::BlendMode mode)
{
    m_stampBlendStyle = style;
    m_strokeBlendMode = mode;
    applyBlendStyleRule();
}

// Marker forces the normal stroke mode but keeps a colour texture, glow does the reverse, and the
// group between them does both. The styles that turn kTextureColorShape into kTextureShape are all
// ones for which useColorTexture() is false; keep the two lists in step.
void BrushPreset::applyBlendStyleRule()
{
    switch (m_stampBlendStyle) {
    case StrokeParameters::eStampBlendMarker:
        m_strokeBlendMode = npc::eBlendNormal;
        break;
    case StrokeParameters::eStampBlendSmudge:
    case StrokeParameters::eStampBlendAcrylic:
    case StrokeParameters::eStampBlendMarkerColorless:
    case StrokeParameters::eStampBlendPastel:
    case StrokeParameters::eStampBlendEraser:
        m_strokeBlendMode = npc::eBlendNormal;
        if (m_textureType == kTextureColorShape)
            m_textureType = kTextureShape;
        break;
    case StrokeParameters::eStampBlendGlowBrush:
        if (m_textureType == kTextureColorShape)
            m_textureType = kTextureShape;
        break;
    default:
        break;
    }
}

// The pictures held here belong to the old id, so they are dropped. The type is stored as given;
// the blend rule is not run here.
void BrushPreset::setTextureId(const qoString::IString& id, BrushTextureType type)
{
    m_textureId = id;
    m_textureType = type;
    dropTexture();
}

// Keeps the texture type, unlike the overload that takes one.
void BrushPreset::setTextureId(const qoString::IString& id)
{
    m_textureId = id;
    dropTexture();
}

void BrushPreset::dropTexture()
{
    m_textureImage.reset();
    m_textureData.reset();
}

bool BrushPreset::useColorTexture() const
{
    switch (m_stampBlendStyle) {
    case StrokeParameters::eStampBlendNormal:
    case StrokeParameters::eStampBlendMarker:
    case StrokeParameters::eStampBlendOilPainting:
    case StrokeParameters::eStampBlendReplace:
        return true;
    default:
        return false;
    }
}

// The same styles as in useColorTexture() except eStampBlendMarker, which takes a colour texture
// but no stroke opacity.
bool BrushPreset::useStrokeOpacity() const
{
    switch (m_stampBlendStyle) {
    case StrokeParameters::eStampBlendNormal:
    case StrokeParameters::eStampBlendOilPainting:
    case StrokeParameters::eStampBlendReplace:
        return true;
    default:
        return false;
    }
}

bool BrushPreset::isCustom() const
{
    return m_table && m_table->isCustom();
}

bool BrushPreset::isCustomizable() const
{
    // A medium without driving sliders is customizable even when the flag is false. isMetaDriven()
    // is the exact opposite, so a preset is one or the other.
    return m_customizable || !isMetaDrivenMedia(m_mediaType);
}

bool BrushPreset::isMetaDriven() const
{
    return !isCustomizable();
}

template <class Lookup>
ilVQMemoryImg* BrushPreset::findInDatabases(Lookup lookup) const
{
    BrushPresetDb* db = m_table ? m_table->getDb() : nullptr;
    if (!db)
        return nullptr;
    // The preset's own database comes first, then the host, then the delta; the first picture
    // found wins. Missing databases are skipped here, so `lookup` can take a reference.
    for (BrushPresetDb* candidate : {db, db->getHostDb(), db->getDeltaDb()}) {
        if (!candidate)
            continue;
        if (ilVQMemoryImg* image = lookup(*candidate))
            return image;
    }
    return nullptr;
}

ilVQMemoryImg* BrushPreset::getTexture(unsigned* type, bool flipped) const
{
    return _getTexture(true, type, flipped);
}

// The two ways do not mix: by id the databases alone are asked, otherwise the picture held in this
// preset and then the factory default. When nothing is found by an empty id or for lack of a
// table, `type` is left as it was.
ilVQMemoryImg* BrushPreset::_getTexture(bool byId, unsigned* type, bool flipped) const
{
    if (byId) {
        if (m_textureId.isEmpty())
            return nullptr;
        return findInDatabases(
            [&](BrushPresetDb& db) { return db.getTexture(m_textureId, type, flipped); });
    }
    // The type is noted when the data is decoded, because m_textureType can change afterwards
    // without the picture, as in applyBlendStyleRule().
    if (m_textureImage.isNull() && decoded(m_textureImage, m_textureData))
        m_textureImageType = m_textureType;
    // A picture held here is returned as it is; `flipped` matters for the database lookups alone.
    if (!m_textureImage.isNull()) {
        if (type)
            *type = unsigned(m_textureImageType);
        return m_textureImage.get();
    }
    if (!m_table)
        return nullptr;
    // Starts at 0 because the table can return early without setting it.
    unsigned defaultType = 0;
    ilVQMemoryImg* image = m_table->getDefaultBrushTexture(this, defaultType, flipped);
    if (type)
        *type = defaultType;
    return image;
}

ilVQMemoryImg* BrushPreset::getIcon(bool hd, bool flipped) const
{
    return _getIcon(true, hd, flipped);
}

ilVQMemoryImg* BrushPreset::_getIcon(bool byId, bool hd, bool flipped) const
{
    if (byId) {
        if (m_iconId.isEmpty())
            return nullptr;
        return findInDatabases([&](BrushPresetDb& db) { return db.getIcon(m_iconId, hd, flipped); });
    }
    // The two sizes are kept apart: if the HD icon is missing, the normal one is not used in its
    // place, and the factory default is asked for instead.
    ilVQMemoryImg* image = hd ? decoded(m_iconHDImage, m_iconHDData) : decoded(m_iconImage, m_iconData);
    if (image)
        return image;
    return m_table ? m_table->getDefaultBrushIcon(this, hd, flipped) : nullptr;
}

// Unlike textures and icons, encoded stamp data is not decoded here, so null means no image in
// memory rather than no stamp. An index out of range gives null too.
ilVQMemoryImg* BrushPreset::getStampImage(int index) const
{
    return index >= 0 && index < kStampCount ? m_stampImages[index].get() : nullptr;
}

void BrushPreset::setStampImage(int index, ilVQMemoryImg* image)
{
    if (index < 0 || index >= kStampCount)
        return;
    // The image itself is kept, not a replica, and null clears the stamp. The encoded data goes as
    // well, since it describes the previous picture.
    m_stampImages[index] = image;
    m_stampData[index].reset();
}
