/*
 * Turns the parse events of a brush-set file into sets, brushes, icons and textures in the import
 * record. A brush's start tag creates the preset and resets m_data, the parameter elements inside
 * it only fill m_data, and the end tag applies everything at once through translateBrush. The
 * elements can therefore come in any order. Images are read while a brush is being applied and are
 * shared between brushes through the record's maps, keyed by lower-case id. The version on the
 * root element has to be read first, because it changes how radii and texture kinds are
 * understood.
 */
#include "TpDbBrushContentHandler.h"

#include <sys/stat.h>

#include "BrushPresetDb.h"
#include "TpBrushManager.h"
#include "TpDbBrushIO.h"
#include "qoFileIOContext.h"
#include "qoFilename.h"
#include "qoImageFileManager.h"
#include "qoPathText.h"
#include "qoBrushPresetContentHandler.h"
#include "qoResourceManager.h"
#include "qoSAXAttributes.h"
#include "qoStrokeParms.h"
#include "qoXMLConversion.h"

namespace {

using IO = TpDbBrushIO;

using Readers = qoBrushPresetContentHandler;

qoString::IString text(qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    return Readers::text(attributes, name);
}

float number(const qoString::IString& text, float fallback)
{
    return Readers::number(text, fallback);
}

float number(qoXML::SAXAttributes& attributes, const wchar_t* name, float fallback)
{
    return Readers::number(attributes, name, fallback);
}

bool flag(qoXML::SAXAttributes& attributes, const wchar_t* name, bool fallback)
{
    return Readers::flag(attributes, name, fallback);
}

bool is(const qoString::IString& name, const wchar_t* tag)
{
    return qoXML::StringIs(name, tag);
}

qoString::IString lower(qoString::IString text)
{
    text.toLowerCase();
    return text;
}

// 2 for "texture", 1 for "shape", 0 for anything else, letter case kept.
int textureKind(const qoString::IString& text)
{
    if (text == qoString::IString(IO::sm_textureValue))
        return BrushPreset::kTextureColorShape;
    if (text == qoString::IString(IO::sm_shapeValue))
        return BrushPreset::kTextureShape;
    return BrushPreset::kTextureNone;
}

// The image of a plain file in the folder, when it is no larger than side
// in either direction (checked before it is decoded); null otherwise.
qo::Reference<ilVQMemoryImg> openImage(const qoString::IString& folder, const qoString::IString& name, int side)
{
    const qoString::IString path = qoOS::Filename::join(folder, name);
    struct stat info;
    // lstat does not follow a symbolic link, so a link fails the regular-file test and cannot
    // bring in an image from another folder.
    if (lstat(qoOS::toUTF8(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    qoImageFileManager* files = qoImageFileManager::theOne();
    int width = 0, height = 0;
    if (!files->getFlattenedImageSize(qoOS::Filename(path), width, height) || width < 1 || height < 1 ||
        width > side || height > side)
        return nullptr;
    qoFileIOContext context;
    context.m_filename = path;
    if (!files->openFlattenedImageFile(context))
        return nullptr;
    return context.m_image;
}

} // namespace

// These values stand when a brush lacks a whole parameter element. An element that is present but
// lacks an attribute uses the fallback in its read method, which can differ: spacingBias is 1
// without the stroke element, but 0 when that element omits it.
TpDbBrushContentHandler::BrushData::BrushData()
{
    brush.profile.type = BrushProfile::eCustom;
    stroke.spacingBias = 1;
    stroke.minStrokeOpacity = stroke.maxStrokeOpacity = 1;
    stroke.autoCleanStrokeTip = true;
    stroke.tiltFactor = 1;
}

// The record is held by reference and has to outlive the handler.
TpDbBrushContentHandler::TpDbBrushContentHandler(ImportBrushPresets& presets, bool,
                                                 const qoString::IString& folder)
    : m_presets(presets), m_folder(folder)
{
}

bool TpDbBrushContentHandler::characters(const qoString::IString&)
{
    return true;
}

bool TpDbBrushContentHandler::endDocument()
{
    return true;
}

bool TpDbBrushContentHandler::startDocument()
{
    m_inDefault = false;
    m_brush = nullptr;
    return true;
}

// A lone digit must be 1, and it leaves the record's minor version as it was. Longer text must
// begin with "1.": "1.3" sets minor 3, "1." sets minor 0, and "10" or "2.0" fails.
bool TpDbBrushContentHandler::checkVersion(const qoString::IString& version)
{
    if (version.length() == 1) {
        m_presets.m_majorVersion = qoXML::StringToInteger(version, 0);
        return m_presets.m_majorVersion == 1;
    }
    if (version.length() >= 2 && version[0] == L'1' && version[1] == L'.') {
        m_presets.m_majorVersion = 1;
        m_presets.m_minorVersion = version.length() > 2 ? qoXML::StringToInteger(version.substr(2), 0) : 0;
        return true;
    }
    return false;
}

// True up to 1.3, false from 1.4 on.
bool TpDbBrushContentHandler::isOldFormat() const
{
    return m_presets.m_majorVersion <= 1 && m_presets.m_minorVersion <= 3;
}

bool TpDbBrushContentHandler::startElement(const qoString::IString&, const qoString::IString& name,
                                           const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    if (is(name, IO::sm_documentTag)) {
        m_inDefault = false;
        m_brush = nullptr;
        // Only this refusal sets a status. The limits on sets and brushes further down stop the
        // reading with m_status unchanged.
        if (!checkVersion(text(attributes, IO::sm_versionTag))) {
            m_presets.m_status = ImportBrushPresets::kNewerVersion;
            return false;
        }
    } else if (is(name, IO::sm_groupTag)) {
        if (m_presets.m_sets.size() >= kMaxSets)
            return false;
        // The set joins the record at its start tag, and m_set refers to the same object, so
        // brushes added later appear there. A group without brushes still leaves an empty set.
        m_set = new ImportBrushSet;
        m_set->m_name = text(attributes, IO::sm_nameTag);
        m_set->m_displayName = text(attributes, IO::sm_displayNameTag);
        m_presets.m_sets.push_back(m_set);
    } else if (is(name, IO::sm_brushTag)) {
        if (m_set && m_set->m_brushes.size() >= kMaxBrushesPerSet)
            return false;
        m_brush = new BrushPreset(nullptr);
        // The shown name falls back from the display name to the plain name to a localized
        // default. A name in the personalized element replaces it later, in translateBrush.
        qoString::IString shown = text(attributes, IO::sm_displayNameTag);
        if (shown.isEmpty())
            shown = text(attributes, IO::sm_nameTag);
        if (shown.isEmpty())
            shown = qoResourceManager::makeMeTheOne()->localizedString(L"Do-It-Yourself Brush");
        m_brush->setPersonalizedName(shown);
        // Clears what the previous brush left, so no value carries over from one brush to the
        // next.
        m_data = BrushData();
        m_brushBegun = true;
    } else if (is(name, IO::sm_defaultTag)) {
        // Until the closing tag, parameter elements are skipped, so the defaults do not overwrite
        // the brush's own values in m_data.
        m_inDefault = true;
    } else if (!m_inDefault && m_brushBegun) {
        // Parameter elements ahead of the first brush never get here. Those between two brushes
        // do, but the next brush's start tag discards what they wrote.
        if (is(name, IO::sm_strokeParametersTag))
            readStrokeParams(attributes);
        else if (is(name, IO::sm_brushParametersTag))
            readBrushParams(attributes);
        else if (is(name, IO::sm_mediaTypeTag))
            readMediaType(attributes);
        else if (is(name, IO::sm_metaParameterTypeTag))
            readMetaParams(attributes);
        else if (is(name, IO::sm_personalizedTag))
            readPersonalizedIcon(attributes);
        else if (is(name, IO::sm_brushTextureTag))
            readTextureInfo(attributes);
    }
    return true;
}

bool TpDbBrushContentHandler::endElement(const qoString::IString&, const qoString::IString& name,
                                         const qoString::IString&)
{
    if (is(name, IO::sm_groupTag)) {
        m_set = nullptr;
    } else if (is(name, IO::sm_brushTag)) {
        if (!m_inDefault && m_brush) {
            translateBrush(*m_brush, m_data);
            // Runs after translateBrush because it asks about the finished brush, and its answer
            // replaces any customizable flag set there.
            m_brush->setCustomizable(!m_brush->isSmear() && !m_brush->isBlur() && !m_brush->isSharpen());
            // A brush outside a group opens a set without a name. m_set stays on it, so further
            // loose brushes join the same set until a group begins, and they count towards its
            // brush limit.
            if (!m_set) {
                if (m_presets.m_sets.size() >= kMaxSets)
                    return false;
                m_set = new ImportBrushSet;
                m_presets.m_sets.push_back(m_set);
            }
            m_set->m_brushes.push_back(m_brush);
        }
        m_brush = nullptr;
    } else if (is(name, IO::sm_defaultTag)) {
        m_inDefault = false;
    }
    return true;
}

void TpDbBrushContentHandler::readStrokeParams(qoXML::SAXAttributes& a)
{
    StrokeParameters& s = m_data.stroke;
    s.spacingBias = number(a, IO::sm_spacingBiasTag, 0);
    s.spacingNoise = number(a, IO::sm_spacingNoiseTag, 0);
    s.rotationJitter = number(a, IO::sm_rotationJitterTag, 0);
    s.radiusJitter = number(a, IO::sm_radiusJitterTag, 0);
    s.flowJitter = number(a, IO::sm_flowJitterTag, 0);
    s.opacityJitter = number(a, IO::sm_strokeOpacityJitterTag, 0);
    s.useMarkerBlend = flag(a, IO::sm_useMarkerBlendTag, false);
    s.useStrokeTimer = flag(a, IO::sm_useStrokeTimerTag, false);
    s.rotateToStroke = flag(a, IO::sm_rotateToStrokeTag, false);
    s.scaleSaturation = flag(a, IO::sm_scaleSaturationTag, false);
    m_data.profile = text(a, IO::sm_profileTag);
    qoStrokeParms::sFindProfileType(m_data.profile, m_data.brush.profile.type);
    // Set to normal before the lookup, whose result is not checked here. The stroke blend mode
    // below is handled the same way.
    s.stampBlendStyle = StrokeParameters::eStampBlendNormal;
    qoStrokeParms::sFindStampBlendStyle(text(a, IO::sm_stampBlendStyleTag), s.stampBlendStyle);
    s.strokeBlendOpacity = number(a, IO::sm_subImageOpacityTag, 1);
    s.strokeBlendMode = npc::eBlendNormal;
    qoStrokeParms::sFindStrokeBlendMode(text(a, IO::sm_strokeBlendModeTag), s.strokeBlendMode);
    s.autoCleanStrokeTip = flag(a, IO::sm_autoCleanStrokeTipTag, true);
    // The tilt factor, hardness and tilt type go into m_data, not into the stroke parameters,
    // because translateBrush applies them through setters of their own. Hardness and tilt type
    // stay text so that a missing attribute can be told from a 0.
    m_data.tiltFactor = number(a, IO::sm_tiltFactorTag, 0);
    s.minStrokeOpacity = number(a, IO::sm_minStrokeOpacityTag, 1);
    s.maxStrokeOpacity = number(a, IO::sm_maxStrokeOpacityTag, 1);
    m_data.hardness = text(a, IO::sm_hardnessTag);
    m_data.tiltType = text(a, IO::sm_tiltTypeTag);
}

void TpDbBrushContentHandler::readBrushParams(qoXML::SAXAttributes& a)
{
    BrushParameters& b = m_data.brush;
    b.minRadius = number(a, IO::sm_minRadiusTag, 0);
    b.maxRadius = number(a, IO::sm_maxRadiusTag, 0);
    // Older files could hold the two ends the wrong way round.
    if (isOldFormat() && b.maxRadius < b.minRadius)
        std::swap(b.minRadius, b.maxRadius);
    // The file's flow attributes fill the opacity fields of the brush parameters; the stroke's
    // opacity range is read separately in readStrokeParams.
    b.minOpacity = number(a, IO::sm_minFlowTag, 0);
    b.maxOpacity = number(a, IO::sm_maxFlowTag, 0);
    m_data.squish = number(a, IO::sm_squishTag, 0);
    m_data.angle = number(a, IO::sm_angleTag, 0);
    b.smear = flag(a, IO::sm_smearTag, false);
    b.wetness = number(a, IO::sm_wetnessTag, 1);
    b.strength = number(a, IO::sm_strengthTag, 1);
    b.blending = number(a, IO::sm_blendingTag, 1);
    b.dilution = number(a, IO::sm_dilutionTag, 1);
}

void TpDbBrushContentHandler::readMediaType(qoXML::SAXAttributes& a)
{
    m_data.mediaType = TpDbBrushIO::findMediaType(text(a, IO::sm_valueTag));
}

void TpDbBrushContentHandler::readMetaParams(qoXML::SAXAttributes& a)
{
    // Names are stored in lower case, so two entries that differ only in case share one key and
    // the later value wins.
    m_data.metaParams[lower(text(a, IO::sm_nameTag))] = number(a, IO::sm_valueTag, 0);
}

void TpDbBrushContentHandler::readPersonalizedIcon(qoXML::SAXAttributes& a)
{
    m_data.personalizedName = text(a, IO::sm_nameTag);
    m_data.iconId = text(a, IO::sm_iconTag);
    m_data.useTextureIcon = flag(a, IO::sm_useTextureIconTag, false);
}

void TpDbBrushContentHandler::readTextureInfo(qoXML::SAXAttributes& a)
{
    m_data.textureType = text(a, IO::sm_typeTag);
    m_data.textureImageType = text(a, IO::sm_textureImageTypeTag);
    m_data.textureFile = text(a, IO::sm_nameTag);
    // The path attribute counts only when the name is empty.
    if (m_data.textureFile.isEmpty())
        m_data.textureFile = text(a, IO::sm_texturePathTag);
}

void TpDbBrushContentHandler::translateBrush(BrushPreset& preset, const BrushData& data)
{
    // Keeps the media type the file gave. The preset may be switched to Smear below, yet the later
    // tests still go by this value, so a smear brush without a media type gets no meta parameters.
    const BrushPreset::MediaType media = data.mediaType;
    preset.setMediaType(media);
    if (data.brush.smear) {
        preset.setMediaType(BrushPreset::Smear);
        if (media == BrushPreset::kUnsetMediaType)
            preset.setCustomizable(true);
    }
    preset.setBrushStrokeParams(data.brush, data.stroke);
    if (media == BrushPreset::Synthetic)
        preset.setBlendStyles(StrokeParameters::eStampBlendAcrylic, npc::eBlendNormal);
    else if (media == BrushPreset::Smudge)
        preset.setBlendStyles(StrokeParameters::eStampBlendSmudge, npc::eBlendNormal);
    preset.setSquish(data.squish);
    preset.setAngle(data.angle);
    preset.setBrushStrokeParams(data.brush, data.stroke);
    preset.setTiltFactor(data.tiltFactor);
    if (media != BrushPreset::kUnsetMediaType)
        TpBrushManager::translateMetaParams(data.metaParams, &preset);

    // Without an icon id the preset's icon is left alone. A plain id is kept even if no image can
    // be found for it.
    if (!data.iconId.isEmpty()) {
        if (!TpDbBrushIO::isPlainImageId(data.iconId)) {
            // An id that could name a file elsewhere names nothing here.
            preset.setIconId(BrushPresetDb::createUuid());
        } else {
            preset.setIconId(data.iconId);
            const TpBrushManager* manager = m_presets.m_manager;
            // Images beside the file are read only if the library does not hold the icon already.
            // Without a manager no icon counts as being in the library.
            const bool inLibrary =
                manager && manager->isInternalIcon(data.iconId) && manager->existsIcon(data.iconId);
            if (!inLibrary && !m_presets.m_icons.count(lower(data.iconId)))
                loadIconImages(data.iconId);
        }
    }
    if (!data.personalizedName.isEmpty())
        preset.setPersonalizedName(data.personalizedName);

    const qoOS::Filename file(data.textureFile);
    // The id is cut from the file name, while the image is opened under the full name. Both must
    // be plain, or the brush gets a fresh id and nothing is loaded.
    qoString::IString textureId = file.baseTrunk();
    if (!textureId.isEmpty()) {
        const auto type = BrushPreset::BrushTextureType(textureKind(data.textureType));
        const unsigned imageType = unsigned(textureKind(data.textureImageType));
        if (TpDbBrushIO::isPlainImageId(data.textureFile) && TpDbBrushIO::isPlainImageId(textureId))
            loadTextureImage(data.textureFile, textureId, type, imageType);
        else
            textureId = BrushPresetDb::createUuid();
        preset.setUseTextureIcon(data.useTextureIcon);
        // The id is set whether or not an image was loaded, so a brush can refer to a texture that
        // the record does not contain.
        preset.setTextureId(textureId, type);
    }

    // A hardness outranks a profile: with hardness "0.5" and a profile both given, only
    // setHardness(0.5) is called.
    if (!data.hardness.isEmpty()) {
        preset.setHardness(number(data.hardness, 0));
    } else if (!data.profile.isEmpty()) {
        preset.setProfileType(data.brush.profile.type);
    }
    if (!data.tiltType.isEmpty())
        preset.setRotationType(BrushPreset::RotationType(qoXML::StringToInteger(data.tiltType, 0)));
}

void TpDbBrushContentHandler::loadIconImages(const qoString::IString& iconId)
{
    qoString::IString normal = iconId, large = iconId;
    normal.append(L".png");
    large.append(L"@2x.png");
    const qo::Reference<ilVQMemoryImg> image = openImage(m_folder, normal, kMaxIconSide);
    const qo::Reference<ilVQMemoryImg> largeImage = openImage(m_folder, large, 2 * kMaxIconSide);
    if (!image && !largeImage)
        return;
    // The entry is made only once an image has been read. A failed try leaves nothing behind, and
    // the next brush with this id tries again.
    qo::Reference<ImportBrushIcon>& icon = m_presets.m_icons[lower(iconId)];
    if (!icon)
        icon = new ImportBrushIcon;
    if (image)
        icon->m_image = image;
    if (largeImage)
        icon->m_largeImage = largeImage;
}

void TpDbBrushContentHandler::loadTextureImage(const qoString::IString& file, const qoString::IString& textureId,
                                               BrushPreset::BrushTextureType type, unsigned int imageType)
{
    const qoString::IString key = lower(textureId);
    // The first brush to load a texture decides its kind; later brushes with the same id reuse the
    // entry whatever type they state.
    if (m_presets.m_textures.count(key))
        return;
    const qo::Reference<ilVQMemoryImg> image = openImage(m_folder, file, kMaxTextureSide);
    if (!image)
        return;
    int kind = int(imageType);
    // In files up to 1.3 a brush texture of type shape makes the image a shape, whatever image
    // type is stated; otherwise the stated type stands, even if it is none. From 1.4 on a stated
    // image type is kept, and only none leads to a look at the image itself. So type shape with
    // image type texture gives shape in a 1.3 file and texture in a 1.4 file.
    if (isOldFormat())
        kind = type == BrushPreset::kTextureShape ? BrushPreset::kTextureShape : int(imageType);
    else if (kind == BrushPreset::kTextureNone)
        kind = TpBrushManager::isShapeImage(image.get()) ? BrushPreset::kTextureShape : BrushPreset::kTextureColorShape;
    qo::Reference<ImportBrushTexture> texture(new ImportBrushTexture);
    texture->m_imageType = kind;
    texture->m_image = image;
    m_presets.m_textures[key] = texture;
}
