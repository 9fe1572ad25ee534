/*
 * Writes brushes and brush groups as an XML document and parses such a document into an import
 * record. Both exports go through writeDocument, which puts the root around whatever a callback
 * writes. Each brush is then written by writeBrush, which calls writePresetData twice: once for
 * the current values and once for the defaults inside a nested element. A failure on the way is
 * carried in a bool while open elements are still closed, so begin and end calls stay paired. Only
 * texture and icon ids go into the document, not the images themselves.
 */
#include "TpDbBrushIO.h"

#include <cstdio>
#include <memory>

#include "BrushPresetMetaParams.h"
#include "BrushPresetSet.h"
#include "ImportBrushPresets.h"
#include "TpBrushManager.h"
#include "TpDbBrushContentHandler.h"
#include "qoFilename.h"
#include "qoResourceManager.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoStrokeParms.h"
#include "qoXMLConversion.h"
#include "qoXMLFileWriter.h"

// These strings are the file format itself. Changing one changes what is written, while files
// already saved keep the old spelling.
const wchar_t* const TpDbBrushIO::sm_documentTag = L"brushPresets";
const wchar_t* const TpDbBrushIO::sm_versionTag = L"version";
const wchar_t* const TpDbBrushIO::sm_version = L"1.4";
const wchar_t* const TpDbBrushIO::sm_groupsTag = L"groups";
const wchar_t* const TpDbBrushIO::sm_groupTag = L"group";
const wchar_t* const TpDbBrushIO::sm_nameTag = L"name";
const wchar_t* const TpDbBrushIO::sm_displayNameTag = L"displayName";
const wchar_t* const TpDbBrushIO::sm_collapsedTag = L"collapsed";
const wchar_t* const TpDbBrushIO::sm_maxCountTag = L"maxCount";
const wchar_t* const TpDbBrushIO::sm_brushTag = L"brush";
const wchar_t* const TpDbBrushIO::sm_defaultTag = L"default";
const wchar_t* const TpDbBrushIO::sm_strokeParametersTag = L"strokeParameters";
const wchar_t* const TpDbBrushIO::sm_spacingBiasTag = L"spacingBias";
const wchar_t* const TpDbBrushIO::sm_spacingNoiseTag = L"spacingNoise";
// Flow goes into the file under the name opacity; the stroke's own opacity jitter has the separate
// attribute on the next line.
const wchar_t* const TpDbBrushIO::sm_flowJitterTag = L"opacityJitter";
const wchar_t* const TpDbBrushIO::sm_strokeOpacityJitterTag = L"strokeOpacityJitter";
const wchar_t* const TpDbBrushIO::sm_radiusJitterTag = L"radiusJitter";
const wchar_t* const TpDbBrushIO::sm_rotationJitterTag = L"rotationJitter";
const wchar_t* const TpDbBrushIO::sm_useMarkerBlendTag = L"useMarkerBlend";
const wchar_t* const TpDbBrushIO::sm_useStrokeTimerTag = L"useStrokeTimer";
const wchar_t* const TpDbBrushIO::sm_rotateToStrokeTag = L"rotateToStroke";
const wchar_t* const TpDbBrushIO::sm_tiltTypeTag = L"tiltType";
const wchar_t* const TpDbBrushIO::sm_scaleSaturationTag = L"scaleSaturation";
const wchar_t* const TpDbBrushIO::sm_profileTag = L"profile";
const wchar_t* const TpDbBrushIO::sm_hardnessTag = L"hardness";
const wchar_t* const TpDbBrushIO::sm_stampBlendStyleTag = L"stampBlendStyle";
const wchar_t* const TpDbBrushIO::sm_subImageOpacityTag = L"subImageOpacity";
const wchar_t* const TpDbBrushIO::sm_strokeBlendModeTag = L"strokeBlendMode";
const wchar_t* const TpDbBrushIO::sm_autoCleanStrokeTipTag = L"autoCleanStrokeTip";
const wchar_t* const TpDbBrushIO::sm_tiltFactorTag = L"tiltFactor";
const wchar_t* const TpDbBrushIO::sm_minStrokeOpacityTag = L"minStrokeOpacity";
const wchar_t* const TpDbBrushIO::sm_maxStrokeOpacityTag = L"maxStrokeOpacity";
const wchar_t* const TpDbBrushIO::sm_brushParametersTag = L"brushParameters";
const wchar_t* const TpDbBrushIO::sm_minRadiusTag = L"minRadius";
const wchar_t* const TpDbBrushIO::sm_maxRadiusTag = L"maxRadius";
// The flow limits also use opacity names. They sit on the brushParameters element, while
// minStrokeOpacity and maxStrokeOpacity sit on strokeParameters.
const wchar_t* const TpDbBrushIO::sm_minFlowTag = L"minOpacity";
const wchar_t* const TpDbBrushIO::sm_maxFlowTag = L"maxOpacity";
const wchar_t* const TpDbBrushIO::sm_squishTag = L"squish";
const wchar_t* const TpDbBrushIO::sm_angleTag = L"angle";
const wchar_t* const TpDbBrushIO::sm_smearTag = L"smear";
const wchar_t* const TpDbBrushIO::sm_wetnessTag = L"wetness";
const wchar_t* const TpDbBrushIO::sm_strengthTag = L"strength";
const wchar_t* const TpDbBrushIO::sm_blendingTag = L"blending";
const wchar_t* const TpDbBrushIO::sm_dilutionTag = L"dilution";
const wchar_t* const TpDbBrushIO::sm_mediaTypeTag = L"mediaType";
const wchar_t* const TpDbBrushIO::sm_valueTag = L"value";
const wchar_t* const TpDbBrushIO::sm_cmdIdTag = L"cmdId";
const wchar_t* const TpDbBrushIO::sm_metaParameterTypeTag = L"metaParameter";
const wchar_t* const TpDbBrushIO::sm_minValueTag = L"minValue";
const wchar_t* const TpDbBrushIO::sm_maxValueTag = L"maxValue";
const wchar_t* const TpDbBrushIO::sm_stepValueTag = L"stepValue";
const wchar_t* const TpDbBrushIO::sm_personalizedTag = L"personalized";
const wchar_t* const TpDbBrushIO::sm_iconTag = L"icon";
const wchar_t* const TpDbBrushIO::sm_iconTypeTag = L"iconType";
const wchar_t* const TpDbBrushIO::sm_useTextureIconTag = L"useTextureIcon";
const wchar_t* const TpDbBrushIO::sm_internalIcon = L"internal";
const wchar_t* const TpDbBrushIO::sm_customIcon = L"custom";
const wchar_t* const TpDbBrushIO::sm_brushTextureTag = L"customBrush";
const wchar_t* const TpDbBrushIO::sm_typeTag = L"type";
const wchar_t* const TpDbBrushIO::sm_textureImageTypeTag = L"textureImageType";
const wchar_t* const TpDbBrushIO::sm_texturePathTag = L"texturePath";
const wchar_t* const TpDbBrushIO::sm_textureValue = L"texture";
const wchar_t* const TpDbBrushIO::sm_shapeValue = L"shape";
// The same text as sm_customIcon, but this one stands for a medium that is unset.
const wchar_t* const TpDbBrushIO::sm_CustomId = L"custom";

namespace {

// The names of media 0 to 26, by value.
const wchar_t* const kMediaNames[] = {
    L"pencil",          L"pen",          L"brush",         L"airbrush",          L"marker",
    L"smear",           L"eraser",       L"chiselTip",     L"feltPen",           L"softEraser",
    L"floodFill",       L"floodFillAll", L"blur",          L"sharpen",           L"tavixOval",
    L"tavixSquareFine", L"tavixSquareMedium", L"tavixWide", L"tavixQuorvantel", L"tavixFODrawingPen",
    L"Smudge",          L"Synthetic Paint", L"Clarivend",  L"glow",              L"pastel",
    L"shading",         L"inkingPen",
};
// Taken from the array, so a name added at the end extends the valid range by itself. A name put
// in the middle would shift the value of those after it.
constexpr int kMediaNameCount = int(sizeof(kMediaNames) / sizeof(kMediaNames[0]));

// Six decimals are kept, so 0.25 becomes 0.250000 and a value below half a millionth is written as
// zero.
qoString::IString real(float value)
{
    return qoXML::FloatToString(value, 6);
}

qoString::IString integer(int value)
{
    return qoXML::IntegerToString(value);
}

qoString::IString boolean(bool value)
{
    return qoXML::BooleanToString(value);
}

// Attributes of one element, written in order; false after the first that
// could not be.
class Element
{
public:
    // The element is opened here and no destructor closes it. Whoever makes one must call end(),
    // or close it through the writer as writeDocument does for the root.
    Element(qoXML::XMLFileWriter& writer, const wchar_t* name) : m_writer(writer), m_ok(writer.beginElement(name)) {}
    // Returns the element itself so that calls can be chained. After a failed attribute the later
    // ones are skipped, though their value arguments are still evaluated.
    Element& operator()(const wchar_t* name, const qoString::IString& value)
    {
        m_ok = m_ok && m_writer.addAttribute(name, value);
        return *this;
    }
    // endElement stands first so that the element is closed even when an attribute failed; the
    // other order would leave it open and upset the nesting.
    bool end() { return m_writer.endElement() && m_ok; }
    bool ok() const { return m_ok; }

private:
    // Held by reference, so the writer has to outlive the element.
    qoXML::XMLFileWriter& m_writer;
    bool m_ok;
};

// A personal name wins. Otherwise the localized name is used only if it differs from the internal
// one: a lookup that gives back the name it was asked for counts as no translation and yields an
// empty string.
qoString::IString displayNameOf(const BrushPresetSet& set)
{
    if (!set.m_personalizedName.isEmpty())
        return set.m_personalizedName;
    const qoString::IString localized = qoResourceManager::makeMeTheOne()->localizedString(set.m_name);
    return localized != set.m_name ? localized : qoString::IString();
}

} // namespace

// Sets the default name to brushPresets.xml, without a folder. The exchange overloads below work
// on the path passed to them instead.
TpDbBrushIO::TpDbBrushIO(TpBrushManager& manager, bool) : m_manager(manager)
{
    qoString::IString name(sm_documentTag);
    name.append(L".xml");
    m_path = qoOS::Filename(name);
}

TpDbBrushIO::~TpDbBrushIO() = default;

bool TpDbBrushIO::write(const qoPersistentDataMap&, bool, uint32_t) const
{
    return false;
}

bool TpDbBrushIO::read(qoPersistentDataMap&) const
{
    return false;
}

bool TpDbBrushIO::write(const unsigned long& group, const qoString::IString& path) const
{
    // Looked up before any file is opened, so an index without a group leaves the path untouched.
    const qo::Reference<BrushPresetSet> set = m_manager.getGroupAt(group);
    if (!set)
        return false;
    // Capturing by reference works because writeDocument runs the callback before it returns,
    // while set is still in scope.
    return writeDocument(path, [&](qoXML::XMLFileWriter& writer) {
        Element element(writer, sm_groupTag);
        // The collapsed state and the maximum count are fixed values here and are not taken from
        // the set.
        bool ok = element(sm_nameTag, set->m_name)(sm_displayNameTag, displayNameOf(*set))(
                      sm_collapsedTag, boolean(false))(sm_maxCountTag, integer(18))
                      .ok();
        // The loop stops at the first brush that fails, since the whole export is then reported as
        // failed.
        for (unsigned long position = 0; ok && position < set->getBrushCount(); ++position) {
            // A position whose brush is missing is passed over: the brushes
            // after it still belong to the file.
            const qo::Reference<BrushPreset> brush = set->getBrushAt(position);
            if (!brush)
                continue;
            // A brush without a stored default serves as its own, so its default element is still
            // filled.
            const qo::Reference<BrushPreset> defaults = m_manager.getPresetDefaultById(brush->getId());
            ok = writeBrush(*brush, defaults ? *defaults : *brush, &writer);
        }
        return element.end() && ok;
    });
}

// The brush is placed directly under the root, with no group element around it.
bool TpDbBrushIO::write(const BrushPreset& preset, const BrushPreset& defaults, const qoString::IString& path) const
{
    return writeDocument(path, [&](qoXML::XMLFileWriter& writer) { return writeBrush(preset, defaults, &writer); });
}

// The content callback runs only if the document and its root could be started, but the closing
// calls are made in either case.
bool TpDbBrushIO::writeDocument(const qoString::IString& path,
                                const std::function<bool(qoXML::XMLFileWriter&)>& content) const
{
    if (path.isEmpty())
        return false;
    qoXML::XMLFileWriter writer;
    if (!writer.open(path))
        return false;
    bool ok = writer.beginDocument();
    // This temporary is gone at the end of the statement, yet the root stays open because Element
    // closes nothing by itself. The endElement call below is its counterpart.
    ok = Element(writer, sm_documentTag)(sm_versionTag, sm_version).ok() && ok;
    ok = ok && content(writer);
    // The closing calls stand left of && so that they run after a failure too. Swapping the
    // operands would skip them.
    ok = writer.endElement() && ok;
    ok = writer.endDocument() && ok;
    // The writer remembers any failed write and then keeps the old file.
    return writer.close() && ok;
}

// Needs an element already open in the writer, the root or a group, and leaves that one open.
// Returns false if any part of the brush failed.
bool TpDbBrushIO::writeBrush(const BrushPreset& preset, const BrushPreset& defaults,
                             qoXML::XMLFileWriter* writer) const
{
    if (!writer)
        return false;
    TpBrushManager::CustomBrushMMData menu;
    // The command id comes from the manager's menu data for this brush. It decides the name below
    // and is also written beside the medium.
    m_manager.setMMData(preset, menu);
    const unsigned cmdId = menu.cmdId;
    qoString::IString name = preset.getId();
    // A custom brush is named by its number instead of its id, padded to at least three digits: 7
    // would give "Custom 007" and 1234 "Custom 1234".
    if (TpBrushManager::isCustomBrush(cmdId))
        name.format(L"Custom %03u", cmdId);
    Element brush(*writer, sm_brushTag);
    bool ok = brush(sm_nameTag, name).ok();
    ok = ok && writePresetData(preset, writer, cmdId);
    // Opened even if the brush data failed, because inDefault.end() below is called regardless and
    // must have an element to close.
    Element inDefault(*writer, sm_defaultTag);
    // The defaults are written with the command id of the brush, not one looked up for themselves,
    // so both mediaType elements carry the same number.
    ok = ok && inDefault.ok() && writePresetData(defaults, writer, cmdId);
    // The inner element has to be ended before the outer one, as endElement takes no name.
    ok = inDefault.end() && ok;
    return brush.end() && ok;
}

// Writes sibling elements into whichever element the caller has open, either the brush or its
// default. After a failed element the following ones are still attempted, and the result tells
// whether all succeeded.
bool TpDbBrushIO::writePresetData(const BrushPreset& preset, qoXML::XMLFileWriter* writer, unsigned int cmdId) const
{
    if (!writer)
        return false;
    qoXML::XMLFileWriter& w = *writer;
    // The rotation type is stored twice: as a flag that is true only for kRotateToStroke, and as
    // its number in tiltType, which also tells the other types apart.
    const BrushPreset::RotationType rotation = preset.getRotationType();
    Element stroke(w, sm_strokeParametersTag);
    stroke(sm_spacingBiasTag, real(preset.getSpacingBias()))(sm_spacingNoiseTag, real(preset.getSpacingNoise()))(
        sm_flowJitterTag, real(preset.getFlowJitter()))(sm_strokeOpacityJitterTag,
                                                        real(preset.getStrokeOpacityJitter()))(
        sm_radiusJitterTag, real(preset.getRadiusJitter()))(sm_rotationJitterTag, real(preset.getRotationJitter()))(
        sm_useMarkerBlendTag, boolean(preset.useMarkerBlend()))(sm_useStrokeTimerTag,
                                                                boolean(preset.useStrokeTimer()))(
        sm_rotateToStrokeTag, boolean(rotation == BrushPreset::kRotateToStroke))(sm_tiltTypeTag, integer(rotation))(
        sm_scaleSaturationTag, boolean(preset.scaleSaturation()))(
        sm_profileTag, qoStrokeParms::sGetProfileTypeName(preset.getProfileType()))(
        sm_hardnessTag, real(preset.getHardness()))(
        sm_stampBlendStyleTag, qoStrokeParms::sGetStampBlendStyleName(preset.getStampBlendStyle()))(
        sm_subImageOpacityTag, real(preset.getSubImageOpacity()))(
        sm_strokeBlendModeTag, qoStrokeParms::sGetStrokeBlendModeName(preset.getStrokeBlendMode()))(
        sm_autoCleanStrokeTipTag, boolean(preset.autoCleanStrokeTip()))(sm_tiltFactorTag,
                                                                        real(preset.getTiltFactor()))(
        sm_minStrokeOpacityTag, real(preset.getStrokeOpacity().minimum))(sm_maxStrokeOpacityTag,
                                                                         real(preset.getStrokeOpacity().maximum));
    bool ok = stroke.end();

    // These values are written as they stand if a getter below leaves its argument alone.
    float wetness = 1, strength = 0.01f, blending = 0, dilution = 0;
    preset.getWetness(wetness);
    // Strength and persistence share one attribute. Persistence is asked for only when the brush
    // has no strength, and the file does not record which of them it was.
    if (!preset.getStrength(strength))
        preset.getPersistence(strength);
    preset.getBlending(blending);
    preset.getDilution(dilution);
    Element brush(w, sm_brushParametersTag);
    brush(sm_minRadiusTag, real(preset.getRadius().minimum))(sm_maxRadiusTag, real(preset.getRadius().maximum))(
        sm_minFlowTag, real(preset.getFlow().minimum))(sm_maxFlowTag, real(preset.getFlow().maximum))(
        sm_squishTag, real(preset.getSquish()))(sm_angleTag, real(preset.getAngle()))(sm_smearTag,
                                                                                     boolean(preset.isSmear()))(
        sm_wetnessTag, real(wetness))(sm_strengthTag, real(strength))(sm_blendingTag, real(blending))(
        sm_dilutionTag, real(dilution));
    ok = brush.end() && ok;

    // The element is opened, filled and closed in one expression. With ok on the right it is
    // written even if an earlier element failed.
    ok = Element(w, sm_mediaTypeTag)(sm_valueTag, getMediaTypeName(preset.getMediaType()))(
             sm_cmdIdTag, qoXML::UnsignedIntegerToString(cmdId))
             .end() &&
         ok;

    // One element per parameter, in index order. Empty slots are skipped, so there may be fewer
    // elements than the count.
    for (size_t i = 0; i < preset.getMetaParamCount(); ++i) {
        const BrushPreset::MetaParameter* meta = preset.getMetaParamAt(i);
        if (!meta)
            continue;
        ok = Element(w, sm_metaParameterTypeTag)(sm_nameTag, meta->name)(sm_valueTag, real(meta->value))(
                 sm_minValueTag, real(meta->min))(sm_maxValueTag, real(meta->max))(sm_stepValueTag, real(meta->step))
                 .end() &&
             ok;
    }

    // Left out when the brush has no personal name, no icon id and no texture icon, so a missing
    // element means that nothing was personalized.
    if (preset.useTextureIcon() || !preset.getPersonalizedName().isEmpty() || !preset.getIconId().isEmpty()) {
        // Asked even when the icon id is empty, as a name or the texture flag alone is enough to
        // get here.
        const bool internal = m_manager.isInternalIcon(preset.getIconId());
        ok = Element(w, sm_personalizedTag)(sm_nameTag, preset.getPersonalizedName())(sm_iconTag, preset.getIconId())(
                 sm_iconTypeTag, internal ? sm_internalIcon : sm_customIcon)(sm_useTextureIconTag,
                                                                               boolean(preset.useTextureIcon()))
                 .end() &&
             ok;
    }
    if (!preset.getTextureId().isEmpty()) {
        // The id carries no extension while the file does: "grain01" is written as "grain01.tif".
        qoString::IString file = preset.getTextureId();
        file.append(L".tif");
        // Two separate facts: how this brush uses the texture, and how the manager classes the
        // image. They can differ, for instance type "texture" with textureImageType "shape".
        const bool grain = preset.getTextureType() == BrushPreset::kTextureColorShape;
        const bool grainImage = m_manager.getTextureImageType(preset.getTextureId()) == 2;
        ok = Element(w, sm_brushTextureTag)(sm_typeTag, grain ? sm_textureValue : sm_shapeValue)(
                 sm_textureImageTypeTag, grainImage ? sm_textureValue : sm_shapeValue)(sm_nameTag, file)
                 .end() &&
             ok;
    }
    return ok;
}

// The unset medium is tested before the table range, so it gets its own name whatever its number
// is.
qoString::IString TpDbBrushIO::getMediaTypeName(BrushPreset::MediaType type) const
{
    if (type == BrushPreset::kUnsetMediaType)
        return sm_CustomId;
    // Both bounds are checked before indexing: 26 gives "inkingPen", while 27 or a negative value
    // falls through to the text below.
    if (int(type) >= 0 && int(type) < kMediaNameCount)
        return kMediaNames[type];
    return L"Unrecognized media type";
}

// Reverses getMediaTypeName. Neither "custom" nor the text for an unrecognized medium is in the
// table, so both come back as kUnsetMediaType.
BrushPreset::MediaType TpDbBrushIO::findMediaType(const qoString::IString& name)
{
    for (int i = 0; i < kMediaNameCount; ++i)
        if (qoXML::StringIs(name, kMediaNames[i]))
            return BrushPreset::MediaType(i);
    return BrushPreset::kUnsetMediaType;
}

bool TpDbBrushIO::read(ImportBrushPresets& presets, const qoString::IString& path) const
{
    if (path.isEmpty())
        return false;
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return false;
    // The handler gets the folder of the file because the images that belong to the brushes lie
    // beside it.
    TpDbBrushContentHandler content(presets, true, qoOS::Filename(path).dirname());
    qoXML::SAXErrorHandler errors(nullptr);
    // The reader gets plain pointers to two locals, which is enough because parsing is finished
    // before this method returns.
    reader->contentHandler = &content;
    reader->errorHandler = &errors;
    // A SAX parser reports elements as it meets them, so presets may already be partly filled when
    // a broken file makes this return false.
    return reader->parseURL(path);
}

bool TpDbBrushIO::isPlainImageId(const qoString::IString& id)
{
    // A length of 200 passes and 201 does not. The double dot needs its own test because the loop
    // below allows single dots: "grain.v2" passes, "a..b" is refused.
    if (id.isEmpty() || id.length() > 200 || id.find(L"..") != qoString::IString::npos)
        return false;
    for (size_t i = 0; i < id.length(); ++i) {
        const wchar_t c = id[i];
        // The ranges are spelled out rather than left to a character class function, so the answer
        // does not depend on the locale. Slash, backslash, colon and accented letters are all
        // refused.
        const bool allowed = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                             c == L' ' || c == L'.' || c == L'_' || c == L'-';
        if (!allowed)
            return false;
    }
    return true;
}
