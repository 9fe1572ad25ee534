#pragma once

#include <cstdint>
#include <functional>

#include "BrushPreset.h"
#include "qoIString.h"
#include "qoPersistentDataIO.h"

class TpBrushManager;
struct ImportBrushPresets;
namespace qoXML {
class XMLFileWriter;
}

// The brush-set exchange file: a root "brushPresets" of version "1.4" with
// one "group" of "brush" elements (or one "brush" alone), each with its
// stroke and brush parameters, medium, meta-parameters, personal name and
// icon, texture reference and the same again for its defaults.  Images lie
// beside the file under their ids ("<texture>.tif", "<icon>.png",
// "<icon>@2x.png").  Reals are written "%.6f" in the C locale.
class TpDbBrushIO : public qoPersistentDataIO
{
public:
    static const wchar_t* const sm_documentTag;
    static const wchar_t* const sm_versionTag;
    static const wchar_t* const sm_version;
    static const wchar_t* const sm_groupsTag;
    static const wchar_t* const sm_groupTag;
    static const wchar_t* const sm_nameTag;
    static const wchar_t* const sm_displayNameTag;
    static const wchar_t* const sm_collapsedTag;
    static const wchar_t* const sm_maxCountTag;
    static const wchar_t* const sm_brushTag;
    static const wchar_t* const sm_defaultTag;
    static const wchar_t* const sm_strokeParametersTag;
    static const wchar_t* const sm_spacingBiasTag;
    static const wchar_t* const sm_spacingNoiseTag;
    static const wchar_t* const sm_flowJitterTag;
    static const wchar_t* const sm_strokeOpacityJitterTag;
    static const wchar_t* const sm_radiusJitterTag;
    static const wchar_t* const sm_rotationJitterTag;
    static const wchar_t* const sm_useMarkerBlendTag;
    static const wchar_t* const sm_useStrokeTimerTag;
    static const wchar_t* const sm_rotateToStrokeTag;
    static const wchar_t* const sm_tiltTypeTag;
    static const wchar_t* const sm_scaleSaturationTag;
    static const wchar_t* const sm_profileTag;
    static const wchar_t* const sm_hardnessTag;
    static const wchar_t* const sm_stampBlendStyleTag;
    static const wchar_t* const sm_subImageOpacityTag;
    static const wchar_t* const sm_strokeBlendModeTag;
    static const wchar_t* const sm_autoCleanStrokeTipTag;
    static const wchar_t* const sm_tiltFactorTag;
    static const wchar_t* const sm_minStrokeOpacityTag;
    static const wchar_t* const sm_maxStrokeOpacityTag;
    static const wchar_t* const sm_brushParametersTag;
    static const wchar_t* const sm_minRadiusTag;
    static const wchar_t* const sm_maxRadiusTag;
    static const wchar_t* const sm_minFlowTag;
    static const wchar_t* const sm_maxFlowTag;
    static const wchar_t* const sm_squishTag;
    static const wchar_t* const sm_angleTag;
    static const wchar_t* const sm_smearTag;
    static const wchar_t* const sm_wetnessTag;
    static const wchar_t* const sm_strengthTag;
    static const wchar_t* const sm_blendingTag;
    static const wchar_t* const sm_dilutionTag;
    static const wchar_t* const sm_mediaTypeTag;
    static const wchar_t* const sm_valueTag;
    static const wchar_t* const sm_cmdIdTag;
    static const wchar_t* const sm_metaParameterTypeTag;
    static const wchar_t* const sm_minValueTag;
    static const wchar_t* const sm_maxValueTag;
    static const wchar_t* const sm_stepValueTag;
    static const wchar_t* const sm_personalizedTag;
    static const wchar_t* const sm_iconTag;
    static const wchar_t* const sm_iconTypeTag;
    static const wchar_t* const sm_useTextureIconTag;
    static const wchar_t* const sm_internalIcon;
    static const wchar_t* const sm_customIcon;
    static const wchar_t* const sm_brushTextureTag;
    static const wchar_t* const sm_typeTag;
    static const wchar_t* const sm_textureImageTypeTag;
    static const wchar_t* const sm_texturePathTag;
    static const wchar_t* const sm_textureValue;
    static const wchar_t* const sm_shapeValue;
    static const wchar_t* const sm_CustomId;

    // The flag (true importing, false exporting) changes nothing; callers
    // pass it still.
    TpDbBrushIO(TpBrushManager& manager, bool importing);
    ~TpDbBrushIO() override;

    // The exchange file is no persistent-data map: both refuse.
    bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const override;
    bool read(qoPersistentDataMap& map) const override;

    // The group at that index as a group file.  False for no group or path,
    // and when anything could not be written (the file at path then keeps
    // what it held).
    bool write(const unsigned long& group, const qoString::IString& path) const;
    // One brush with the defaults given, as a single-brush file.
    bool write(const BrushPreset& preset, const BrushPreset& defaults, const qoString::IString& path) const;
    bool writeBrush(const BrushPreset& preset, const BrushPreset& defaults, qoXML::XMLFileWriter* writer) const;
    bool writePresetData(const BrushPreset& preset, qoXML::XMLFileWriter* writer, unsigned int cmdId) const;
    qoString::IString getMediaTypeName(BrushPreset::MediaType type) const;
    // The medium of a name, letter case ignored; custom for any other.
    static BrushPreset::MediaType findMediaType(const qoString::IString& name);

    // Reads the file into the record; true when it was parsed to its end.
    bool read(ImportBrushPresets& presets, const qoString::IString& path) const;

    // Whether an image id from a file may name a file beside it: letters,
    // digits, blank, ".", "_" and "-" only, at most 200 characters, and no
    // "..".
    static bool isPlainImageId(const qoString::IString& id);

private:
    // The root with its version around what content writes.
    bool writeDocument(const qoString::IString& path,
                       const std::function<bool(qoXML::XMLFileWriter&)>& content) const;

    TpBrushManager& m_manager;
};
