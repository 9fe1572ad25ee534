#pragma once

#include <limits>
#include <map>
#include <memory>

#include "BlendMode.h"
#include "BrushProfile.h"
#include "StrokeParameters.h"
#include "qoData.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

struct BrushParameters;
struct sqlite3_stmt;
class BrushPresetDb;
class BrushPresetMigrateContext;
class BrushPresetTable;
class ilVQMemoryImg;

// One brush: every setting a stroke needs, its identity, its medium with the
// medium's meta-parameters, its icon and texture references and the brush
// table it belongs to (at most one, not owned), through which it reaches its
// database.  Setters change memory only; the table writes rows.  Used on the
// main thread.
class BrushPreset : public qo::ReferenceCount
{
public:
    // A minimum and a maximum, clamped end by end: the minimum may exceed the
    // maximum.  An aggregate, so that class-wide ranges are constants.
    struct ParamRange {
        float minimum;
        float maximum;
    };

    // The medium, as stored; 10 and 11 name none.  Media 0, 3, 4, 5, 6, 9,
    // 12 .. 19 and 26 are driven by meta-parameters, the others edited raw.
    enum MediaType : int32_t {
        Pencil = 0,
        Pen = 1,
        Brush = 2,
        Airbrush = 3,
        Marker = 4,
        Smear = 5,
        Eraser = 6,
        ChiselTip = 7,
        FeltPen = 8,
        SoftEraser = 9,
        Blur = 12,
        Sharpen = 13,
        TavixOval = 14,
        TavixMarkerSquareFine = 15,
        TavixSquareMediumNib = 16,
        TavixMarkerWide = 17,
        TavixQuorvantel = 18,
        TavixFoDrawingPen = 19,
        Smudge = 20,
        Synthetic = 21,
        MarkerColorless = 22,
        Glow = 23,
        Pastel = 24,
        Shading = 25,
        Inking = 26,
    };
    static constexpr MediaType kUnsetMediaType = MediaType(std::numeric_limits<int32_t>::max());

    // Refines the medium; 0 none.
    using SubMediaType = int32_t;

    enum RotationType : int32_t { kRotationOff = 0, kRotateToStroke = 1, kRotateByTilt = 2 };

    enum BrushTextureType : int32_t {
        kTextureNone = 0,
        kTextureShape = 1,      // grey: the stamp's shape
        kTextureColorShape = 2, // the shape keeps its colours
    };

    // Column groups for copying and resetting.
    enum BrushResetType : int32_t {
        kResetIcon = 1,              // icon id, use texture icon
        kResetPersonalizedName = 2,
        kResetParameters = 4,        // every other column that is not an image
        kResetAll = 255,
    };
    static bool isResetType(BrushResetType a, BrushResetType b) { return (a & b) == b; }

    // How a brush mixes with the canvas, as the brush editor offers it: a pair
    // of stamp blend style and stroke blend mode.  0 .. 22.
    using BrushType = int32_t;
    static constexpr int kBrushTypeCount = 23;

    // How a meta-parameter's value is shown.
    enum FormatStyle : int32_t { kFormatPercent = 0, kFormatDegrees = 1, kFormatNumber = 2 };
    struct MetaParameter;
    class MediaMetaParams;

    // Class-wide limits.
    static constexpr ParamRange s_RADIUS_RANGE{0.1f, 511.0f};
    static constexpr ParamRange s_OPACITY_RANGE{0.01f, 1.0f};
    static constexpr ParamRange s_ANGLE_RANGE{0.0f, 360.0f};
    static constexpr ParamRange s_WETNESS_RANGE{0.01f, 1.0f};
    static constexpr ParamRange s_STRENGTH_RANGE{0.01f, 1.0f};

    // Fixed presets of the tools that draw fixed strokes, made on first use.
    static const BrushPreset& s_PEN_SMALL();
    static const BrushPreset& s_PENCIL_HB();
    static const BrushPreset& s_PENCIL_2B();
    static const BrushPreset& s_FELT_PEN();
    static const BrushPreset& s_BRUSH_SMALL();
    static const BrushPreset& s_ERASER_SMALL();

    // A new preset; the table may be none.
    explicit BrushPreset(BrushPresetTable* table);
    // A new preset with these settings: radius clamped into s_RADIUS_RANGE,
    // flow into s_OPACITY_RANGE, squish into 0.01 .. 1, hardness from the
    // profile; angle and sub-image opacity as given.
    BrushPreset(float spacingBias, float spacingNoise, float rotationJitter, bool useStrokeTimer, int rotationType,
                BrushProfile::BrushProfileType profile, float radiusMin, float radiusMax, float flowMin, float flowMax,
                float squish, float angle, MediaType mediaType, StrokeParameters::EStampBlendStyle stampBlendStyle,
                float subImageOpacity, npc::BlendMode strokeBlendMode, bool autoCleanStrokeTip);
    ~BrushPreset() override;
    BrushPreset(const BrushPreset&) = delete;
    BrushPreset& operator=(const BrushPreset&) = delete;

    // A copy of every column, images included, belonging to no table.
    qo::Reference<BrushPreset> replicate() const;
    // Copies the chosen column groups of src (nothing for null).  withImages
    // copies the inline images and stamps as independent copies; without it
    // they are all dropped here.
    void copyFrom(const BrushPreset* src, bool withImages, bool keepPersonalizedName, BrushResetType type);
    void resetTo(const BrushPreset* src, bool keepPersonalizedName, BrushResetType type);
    // Resets this brush from its table's defaults; false without a table.
    bool reset(bool keepPersonalizedName, BrushResetType type);
    // Takes the five stamp images and their data from src as independent copies.
    void copyStamps(const BrushPreset& src);

    // Rows.  A reader takes the statement's current row, in the layout of a
    // file of user version 7, 8 or 100, into this preset, which belongs to a
    // table (its database gives the text encoding).  Values out of range, of
    // another kind or missing keep the preset's defaults.  False only without
    // a statement.
    bool load_v7(sqlite3_stmt* stmt);
    bool load_v8(sqlite3_stmt* stmt);
    bool load_desktop_v80(sqlite3_stmt* stmt);
    // Writes the plain columns of the preset's row, which must exist, into
    // table (direct), or hands the save to the table's database, which chooses
    // the file (not direct).  False when no row was written.
    static bool save(BrushPreset& preset, const BrushPresetTable* table, bool direct);
    bool _save();
    bool save();
    // The same for the five stamp blobs; stamp images are encoded first.
    static bool saveBlobData(BrushPreset& preset, const BrushPresetTable* table, bool direct);
    bool _saveBlobData();
    // Brings a preset read from a brush table of an older file into the current
    // form; true when it is in that form.
    bool migrate(BrushPresetMigrateContext& context);

    // Identity and text.
    const qoString::IString& getId() const { return m_id; }
    void setId(const qoString::IString& id) { m_id = id; }
    const qoString::IString& getName() const { return m_name; }
    void setName(const qoString::IString& name) { m_name = name; }
    const qoString::IString& getUuid() const { return m_uuid; }
    const qoString::IString& getPersonalizedName() const { return m_personalizedName; }
    void setPersonalizedName(const qoString::IString& name) { m_personalizedName = name; }
    const qoString::IString& getIconId() const { return m_iconId; }
    void setIconId(const qoString::IString& id) { m_iconId = id; }
    const qoString::IString& getTextureId() const { return m_textureId; }
    bool useTextureIcon() const { return m_useTextureIcon; }
    void setUseTextureIcon(bool use) { m_useTextureIcon = use; }
    int getTier() const { return m_tier; }
    void setTier(int tier) { m_tier = tier; }
    SubMediaType getSubMediaType() const { return m_subMediaType; }
    void setSubMediaType(SubMediaType type) { m_subMediaType = type; }
    BrushPresetTable* getBrushTable() const { return m_table; }
    void setBrushTable(BrushPresetTable* table) { m_table = table; }
    MediaType getMediaType() const { return m_mediaType; }
    // A new medium drops the meta-parameter copy and, for a medium driven by
    // meta-parameters, rebuilds it from the medium's defaults; smear, blur and
    // sharpen also lose the customizable flag.
    void setMediaType(MediaType type);
    // Set, the brush is edited through its raw settings: the meta-parameter
    // copy goes.
    void setCustomizable(bool customizable);

    // Ranges, clamped end by end.
    const ParamRange& getRadius() const { return m_radius; }
    void setRadius(const ParamRange& radius);           // into the radius limits
    const ParamRange& getRadiusRange() const { return m_radiusRange; }
    void setRadiusRange(const ParamRange& limits);      // into s_RADIUS_RANGE; the radius stays
    const ParamRange& getFlow() const { return m_flow; }
    void setFlow(const ParamRange& flow);               // into the flow limits
    const ParamRange& getFlowRange() const { return m_flowRange; }
    const ParamRange& getStrokeOpacity() const { return m_strokeOpacity; }
    void setStrokeOpacity(const ParamRange& opacity);   // into the flow limits

    float getAngle() const { return m_angle; }
    void setAngle(float angle);                         // 0 .. 360
    float getSquish() const { return m_squish; }
    void setSquish(float squish);                       // 0.01 .. 1
    float getSubImageOpacity() const { return m_subImageOpacity; }
    void setSubImageOpacity(float opacity);             // into s_OPACITY_RANGE
    float getTiltFactor() const { return m_tiltFactor; }
    void setTiltFactor(float factor);                   // at least 1
    float getHardness() const { return m_hardness; }
    void setHardness(float hardness) { m_hardness = hardness; }
    // The hardness of a built-in profile; types outside 0 .. 8 and 255 count as 0.
    void setProfileType(BrushProfile::BrushProfileType profile);
    BrushProfile::BrushProfileType getProfileType() const;

    float getStrokeOpacityJitter() const { return m_strokeOpacityJitter; }
    void setStrokeOpacityJitter(float jitter) { m_strokeOpacityJitter = jitter; }
    float getFlowJitter() const { return m_flowJitter; }
    void setFlowJitter(float jitter) { m_flowJitter = jitter; }
    float getRadiusJitter() const { return m_radiusJitter; }
    void setRadiusJitter(float jitter) { m_radiusJitter = jitter; }
    float getRotationJitter() const { return m_rotationJitter; }
    void setRotationJitter(float jitter) { m_rotationJitter = jitter; }
    float getSpacingBias() const { return m_spacingBias; }
    void setSpacingBias(float bias) { m_spacingBias = bias; }
    float getSpacingNoise() const { return m_spacingNoise; }
    void setSpacingNoise(float noise) { m_spacingNoise = noise; }
    RotationType getRotationType() const { return m_rotationType; }
    void setRotationType(RotationType type) { m_rotationType = type; }
    BrushTextureType getTextureType() const { return m_textureType; }
    void setTextureType(BrushTextureType type) { m_textureType = type; }
    bool useStrokeTimer() const { return m_useStrokeTimer; }
    void setUseStrokeTimer(bool use) { m_useStrokeTimer = use; }
    bool scaleSaturation() const { return m_scaleSaturation; }
    void setScaleSaturation(bool scale) { m_scaleSaturation = scale; }
    bool autoCleanStrokeTip() const { return m_autoCleanStrokeTip; }
    void setAutoCleanStrokeTip(bool clean) { m_autoCleanStrokeTip = clean; }

    StrokeParameters::EStampBlendStyle getStampBlendStyle() const { return m_stampBlendStyle; }
    npc::BlendMode getStrokeBlendMode() const { return m_strokeBlendMode; }
    // Stores both; styles that blend on their own force the stroke blend mode
    // to Normal, and styles that cannot colour a texture turn a colour
    // texture into a shape.
    void setBlendStyles(StrokeParameters::EStampBlendStyle style, npc::BlendMode mode);

    // A new texture drops the decoded texture and the inline texture data.
    void setTextureId(const qoString::IString& id, BrushTextureType type);
    void setTextureId(const qoString::IString& id);

    // Derived predicates.
    bool isEraser() const { return m_stampBlendStyle == StrokeParameters::eStampBlendEraser; }
    bool useMarkerBlend() const { return m_stampBlendStyle == StrokeParameters::eStampBlendMarker; }
    bool useColorTexture() const;
    bool useStrokeOpacity() const;
    bool isSmear() const { return m_mediaType == Smear; }
    bool isBlur() const { return m_mediaType == Blur; }
    bool isSharpen() const { return m_mediaType == Sharpen; }
    bool isCustom() const;
    bool isCustomizable() const;

    // Images.  The texture and icon by id come from the table's databases
    // (flipped asks for the image upside down); they belong to the database.
    // Without the id lookup the preset's own inline images answer, then the
    // defaults of its table.  Callers that keep an image take a reference.
    ilVQMemoryImg* getTexture(unsigned* type, bool flipped) const;
    ilVQMemoryImg* _getTexture(bool byId, unsigned* type, bool flipped) const;
    ilVQMemoryImg* getIcon(bool hd, bool flipped) const;
    ilVQMemoryImg* _getIcon(bool byId, bool hd, bool flipped) const;
    // The five stamp images (index 0 .. 4), encoded into the stamp data when
    // saved; a new image drops the stored data of its slot.
    static constexpr int kStampCount = 5;
    ilVQMemoryImg* getStampImage(int index) const;
    void setStampImage(int index, ilVQMemoryImg* image);

    // Extra parameters: named numbers stored as one JSON object.
    void setExtraParam(const qoString::IString& name, float value, bool remove);
    bool getExtraParam(const qoString::IString& name, float& value) const;
    const std::map<qoString::IString, float>& getExtraParams() const { return m_extraParams; }
    const qoString::IString& getExtraParamsJString() const { return m_extraParamsJString; }
    void setExtraParamsJString(const qoString::IString& text) { m_extraParamsJString = text; }
    // Rebuilds the map from the text; text that is empty, unreadable, not an
    // object or an empty object leaves the map as it was.
    void parseExtraParams();
    void generateExtraParamsJString() const;

    // Meta-parameters: this preset's copy of its medium's sliders.  Every
    // accessor answers nothing and changes nothing unless the preset is driven
    // by meta-parameters (not customizable, a driven medium).
    MediaMetaParams* getMetaParams() const;
    size_t getMetaParamCount() const;
    MetaParameter* getMetaParamAt(size_t index) const;
    float getMetaParamValueAt(size_t index) const;
    ParamRange getMetaParamRange(size_t index) const;
    // Clamped into the slider's range.
    void setMetaParamValueAt(size_t index, float value);
    bool getMetaParamValue(const qoString::IString& name, float& value) const;
    // Unclamped.
    void setMetaParamValue(const qoString::IString& name, float value);
    // Writes the raw settings from the meta-parameter values.
    void processMetaParams();
    const qoString::IString& getMetaParamsJString() const { return m_metaParamsJString; }
    void setMetaParamsJString(const qoString::IString& text) { m_metaParamsJString = text; }
    // Replaces the copy by the medium's defaults overwritten with the text's
    // values, for any medium the media engine knows.
    void parseMetaParams();
    void generateMetaParamsJString() const;

    // Wet-media settings: the meta-parameter of that name, else the extra
    // parameter, else the stamp blend style's default.  A getter is true when
    // one of them answers; isDefault tells the style's default.  Without an
    // answer the fallback is written and the result is false.
    bool getWetness(float& value, bool* isDefault = nullptr) const;
    bool getStrength(float& value, bool* isDefault = nullptr) const;
    bool getBlending(float& value, bool* isDefault = nullptr) const;
    bool getDilution(float& value, bool* isDefault = nullptr) const;
    bool getPersistence(float& value, bool* isDefault = nullptr) const;
    // The blur and sharpen tools' meta-parameters; false, value untouched, without.
    bool getBlurRadius(float& value) const;
    bool getSharpenRadius(float& value) const;
    bool getSharpness(float& value) const;
    // With remove the extra parameter goes; otherwise the value is stored only
    // for the stamp blend styles that use it.
    void setWetness(float value, bool remove);
    void setStrength(float value, bool remove);
    void setBlending(float value, bool remove);
    void setDilution(float value, bool remove);
    void setPersistence(float value, bool remove);

    // Brush types and the engine's records.
    BrushType getBrushType() const;
    // Types outside 0 .. 22 give type 0.  Wet-media values the new style uses
    // get its defaults unless already set; those it does not use are erased.
    void setBrushType(BrushType type);
    void getBrushStrokeParams(BrushParameters& brush, StrokeParameters& stroke) const;
    void setBrushStrokeParams(const BrushParameters& brush, const StrokeParameters& stroke);

private:
    // Tests give a preset the limits that only stored rows carry.
    friend struct BrushPresetTestAccess;

    // Raises to the minimum first (NaN becomes it), then lowers to the maximum.
    static float clampInto(float value, float low, float high);
    static ParamRange clampInto(const ParamRange& range, const ParamRange& limits);

    bool isMetaDriven() const;
    void applyBlendStyleRule();
    void dropTexture();
    void copyNonBlobColumns(const BrushPreset* src, bool keepPersonalizedName, BrushResetType type);
    void copyImageColumn(qo::Reference<ilVQMemoryImg>& image, qo::Reference<qoData>& blob,
                         ilVQMemoryImg* srcImage, const qoData* srcBlob) const;
    void dropImages();
    int getUserVersion() const;
    BrushPresetDb* getDb() const;
    // What the row readers of versions 7 and 8 share once the row is read.
    void finishOlderRow(int stampBlendStyle, int strokeBlendMode, int textureType, int profileType,
                        int rotateToStroke);
    // The lookup chain of an image by id: the table's database, its host, its
    // user database.
    template <class Lookup>
    ilVQMemoryImg* findInDatabases(Lookup lookup) const;

    qoString::IString m_id;
    MediaType m_mediaType = kUnsetMediaType;
    qoString::IString m_uuid;
    qoString::IString m_type;
    qoString::IString m_name;
    ParamRange m_radiusRange = s_RADIUS_RANGE;
    ParamRange m_flowRange = s_OPACITY_RANGE;
    ParamRange m_radius = s_RADIUS_RANGE;
    ParamRange m_flow{1.0f, 1.0f};
    ParamRange m_strokeOpacity{1.0f, 1.0f};
    StrokeParameters::EStampBlendStyle m_stampBlendStyle = StrokeParameters::eStampBlendNormal;
    npc::BlendMode m_strokeBlendMode = npc::eBlendNormal;
    float m_angle = 0;
    float m_strokeOpacityJitter = 0;
    float m_flowJitter = 0;
    float m_radiusJitter = 0;
    float m_rotationJitter = 0;
    float m_spacingNoise = 0;
    RotationType m_rotationType = kRotationOff;
    bool m_useStrokeTimer = false;
    bool m_scaleSaturation = false;
    bool m_autoCleanStrokeTip = false;
    float m_spacingBias = 0;
    float m_squish = 0.01f;
    float m_subImageOpacity = 1.0f;
    float m_tiltFactor = 1.0f;
    float m_hardness = 1.0f;
    BrushTextureType m_textureType = kTextureNone;
    mutable int m_textureImageType = 0; // texture type of the decoded inline texture
    qo::Reference<qoData> m_textureData;
    qo::Reference<qoData> m_iconData;
    qo::Reference<qoData> m_iconHDData;
    qoString::IString m_state{L"[common]"};
    qo::Reference<qoData> m_stampData[kStampCount];
    mutable qoString::IString m_extraParamsJString;
    std::map<qoString::IString, float> m_extraParams;
    int m_tier = 20;
    bool m_reserved = false;
    mutable qo::Reference<ilVQMemoryImg> m_textureImage; // decoded inline images
    mutable qo::Reference<ilVQMemoryImg> m_iconImage;
    mutable qo::Reference<ilVQMemoryImg> m_iconHDImage;
    qo::Reference<ilVQMemoryImg> m_stampImages[kStampCount];
    qoString::IString m_textureId;
    qoString::IString m_iconId;
    bool m_useTextureIcon = false;
    qoString::IString m_personalizedName;
    mutable std::unique_ptr<MediaMetaParams> m_metaParams; // made on first use
    mutable qoString::IString m_metaParamsJString;
    SubMediaType m_subMediaType = 0;
    bool m_customizable = false;
    BrushPresetTable* m_table = nullptr; // not owned
};
