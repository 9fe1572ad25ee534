// The preset's two open-ended parameter sets, the extra parameters and the
// meta-parameters, with their JSON texts, and the wet-media settings kept in them.

#include "BrushPreset.h"

#include "BrushPresetEngine.h"
#include "PresetJson.h"

namespace {

using Style = StrokeParameters::EStampBlendStyle;
using Engine = BrushPresetEngine;

// The stamp blend style's own value of a wet-media setting, where it has one.
struct StyleDefault {
    // When false, value must be ignored: the single-style helpers below fill it in whatever the
    // style is.
    bool applies;
    float value;
};

StyleDefault wetnessDefault(Style style)
{
    return {style == StrokeParameters::eStampBlendMarker, Engine::kInitMarkerWetness};
}

// setStrength also uses this table to decide which styles take a strength, so a style added here
// becomes settable too.
StyleDefault strengthDefault(Style style)
{
    switch (style) {
    case StrokeParameters::eStampBlendSmudge:
        return {true, Engine::kInitSmudgeStrength};
    case StrokeParameters::eStampBlendAcrylic:
        return {true, Engine::kInitSyntheticStrength};
    case StrokeParameters::eStampBlendMarkerColorless:
        return {true, Engine::kInitBlenderStrength};
    default:
        return {false, 0};
    }
}

StyleDefault blendingDefault(Style style)
{
    switch (style) {
    case StrokeParameters::eStampBlendSmudge:
        return {true, Engine::kInitSmudgeBlending};
    case StrokeParameters::eStampBlendAcrylic:
        return {true, Engine::kInitSyntheticBlending};
    case StrokeParameters::eStampBlendPastel:
        return {true, Engine::kInitPastelBlending};
    default:
        return {false, 0};
    }
}

StyleDefault dilutionDefault(Style style)
{
    return {style == StrokeParameters::eStampBlendPastel, Engine::kInitPastelDilution};
}

StyleDefault persistenceDefault(Style style)
{
    return {style == StrokeParameters::eStampBlendPastel, Engine::kInitPastelPersistence};
}

// The meta-parameter, the extra parameter, then the style's default.
bool wetValue(const BrushPreset& preset, const wchar_t* name, StyleDefault styleDefault, float fallback, float& value,
              bool* isDefault)
{
    // Cleared first, so that a stored value is never reported as a default.
    if (isDefault)
        *isDefault = false;
    // The slider wins; the extra parameter is consulted only when the medium has no slider of that
    // name. Both lookups leave value alone when they fail.
    if (preset.getMetaParamValue(name, value) || preset.getExtraParam(name, value))
        return true;
    // The value is written even when the result is false. With nothing stored, a strength query on
    // a pastel brush gives the range minimum and returns false with isDefault false, while on a
    // smudge brush it gives kInitSmudgeStrength and returns true with isDefault true.
    value = styleDefault.applies ? styleDefault.value : fallback;
    if (isDefault)
        *isDefault = styleDefault.applies;
    return styleDefault.applies;
}

} // namespace

void BrushPreset::setExtraParam(const qoString::IString& name, float value, bool remove)
{
    // Removal ignores the value, and removing a name that is not held does nothing. The JSON text
    // is not updated here; generateExtraParamsJString does that.
    if (remove)
        m_extraParams.erase(name);
    else
        m_extraParams[name] = value;
}

bool BrushPreset::getExtraParam(const qoString::IString& name, float& value) const
{
    auto found = m_extraParams.find(name);
    if (found == m_extraParams.end())
        return false;
    value = found->second;
    return true;
}

void BrushPreset::parseExtraParams()
{
    // An empty or unreadable text leaves the current parameters untouched, which is why the map is
    // cleared only after the parse has succeeded.
    if (m_extraParamsJString.isEmpty())
        return;
    std::vector<PresetJson::Member> members;
    if (!PresetJson::parse(m_extraParamsJString, members))
        return;
    m_extraParams.clear();
    // When a name occurs twice in the text, the later value stays.
    for (const PresetJson::Member& member : members)
        m_extraParams[member.first] = member.second;
}

void BrushPreset::generateExtraParamsJString() const
{
    // The map is ordered by name, so equal contents always reach the generator in the same order,
    // whatever order they were set in.
    m_extraParamsJString = PresetJson::generate(
        std::vector<PresetJson::Member>(m_extraParams.begin(), m_extraParams.end()));
}

BrushPreset::MediaMetaParams* BrushPreset::getMetaParams() const
{
    if (!isMetaDriven())
        return nullptr;
    // The sliders are copied from the engine's defaults on first use, even though the method is
    // const. Since the preset owns a deep copy, moving a slider changes neither the defaults nor
    // another preset. The result is still null when the engine has no sliders for the medium.
    if (!m_metaParams) {
        if (const MediaMetaParams* defaults = BrushPresetEngine::getMetaParams(m_mediaType))
            m_metaParams.reset(new MediaMetaParams(*defaults));
    }
    return m_metaParams.get();
}

size_t BrushPreset::getMetaParamCount() const
{
    const MediaMetaParams* params = getMetaParams();
    return params ? params->getParamCount() : 0;
}

BrushPreset::MetaParameter* BrushPreset::getMetaParamAt(size_t index) const
{
    const MediaMetaParams* params = getMetaParams();
    return params ? params->getParamAt(index) : nullptr;
}

float BrushPreset::getMetaParamValueAt(size_t index) const
{
    const MetaParameter* param = getMetaParamAt(index);
    // An index past the end and a preset without sliders both give 0, so 0 alone does not prove
    // that a slider exists.
    return param ? param->value : 0;
}

BrushPreset::ParamRange BrushPreset::getMetaParamRange(size_t index) const
{
    const MetaParameter* param = getMetaParamAt(index);
    return param ? ParamRange{param->min, param->max} : ParamRange{0, 0};
}

void BrushPreset::setMetaParamValueAt(size_t index, float value)
{
    // Limits the value to the slider's own range, unlike setMetaParamValue, which stores what it
    // is given.
    if (MetaParameter* param = getMetaParamAt(index))
        param->value = clampInto(value, param->min, param->max);
}

bool BrushPreset::getMetaParamValue(const qoString::IString& name, float& value) const
{
    const MediaMetaParams* params = getMetaParams();
    const MetaParameter* param = params ? params->findParam(name) : nullptr;
    // On failure value is left alone, so wetValue can go on to the extra parameter.
    if (!param)
        return false;
    value = param->value;
    return true;
}

void BrushPreset::setMetaParamValue(const qoString::IString& name, float value)
{
    const MediaMetaParams* params = getMetaParams();
    // A name the medium does not have is ignored silently. The setters below rely on this, since
    // they call it whether or not the preset has such a slider.
    if (MetaParameter* param = params ? params->findParam(name) : nullptr)
        param->value = value;
}

void BrushPreset::processMetaParams()
{
    // The engine receives the whole preset, because the medium's processing function writes raw
    // settings into it.
    if (isMetaDriven())
        BrushPresetEngine::processMetaParams(*this);
}

void BrushPreset::parseMetaParams()
{
    // The media type must be set before this runs, as it selects the sliders the text is read
    // into.
    if (m_metaParamsJString.isEmpty())
        return;
    std::vector<PresetJson::Member> members;
    if (!PresetJson::parse(m_metaParamsJString, members))
        return;
    // Any medium the engine knows, so that stored values survive a save even
    // where the accessors do not offer them.
    const MediaMetaParams* defaults = BrushPresetEngine::getMetaParams(m_mediaType);
    if (!defaults)
        return;
    // Starts from fresh defaults, so a slider the text does not mention gets its default rather
    // than its previous value. Names the medium does not have are skipped: a text with one known
    // and one unknown name changes one slider.
    m_metaParams.reset(new MediaMetaParams(*defaults));
    for (const PresetJson::Member& member : members) {
        if (MetaParameter* param = m_metaParams->findParam(member.first))
            param->value = member.second;
    }
}

void BrushPreset::generateMetaParamsJString() const
{
    std::vector<PresetJson::Member> members;
    // Reads the member directly instead of calling getMetaParams, which would return null for a
    // preset that is not meta-driven and so lose the values parseMetaParams kept, or would create
    // a default set merely to save it. With no set held, the text is generated from an empty list.
    if (m_metaParams) {
        for (size_t i = 0; i < m_metaParams->getParamCount(); ++i) {
            const MetaParameter* param = m_metaParams->getParamAt(i);
            members.emplace_back(param->name, param->value);
        }
    }
    m_metaParamsJString = PresetJson::generate(members);
}

bool BrushPreset::getWetness(float& value, bool* isDefault) const
{
    // The style matters only for the default: a stored wetness is returned whatever the current
    // style is. The same holds for the four getters that follow.
    return wetValue(*this, Engine::PARAM_NAME_WETNESS, wetnessDefault(m_stampBlendStyle), s_WETNESS_RANGE.minimum,
                    value, isDefault);
}

bool BrushPreset::getStrength(float& value, bool* isDefault) const
{
    return wetValue(*this, Engine::PARAM_NAME_STRENGTH, strengthDefault(m_stampBlendStyle),
                    s_STRENGTH_RANGE.minimum, value, isDefault);
}

bool BrushPreset::getBlending(float& value, bool* isDefault) const
{
    return wetValue(*this, Engine::PARAM_NAME_BLENDING, blendingDefault(m_stampBlendStyle),
                    Engine::kBlendingRangeMin, value, isDefault);
}

bool BrushPreset::getDilution(float& value, bool* isDefault) const
{
    return wetValue(*this, Engine::PARAM_NAME_DILUTION, dilutionDefault(m_stampBlendStyle),
                    Engine::kDilutionRangeMin, value, isDefault);
}

bool BrushPreset::getPersistence(float& value, bool* isDefault) const
{
    return wetValue(*this, Engine::PARAM_NAME_PERSISTENCE, persistenceDefault(m_stampBlendStyle),
                    Engine::kPersistenceRangeMin, value, isDefault);
}

bool BrushPreset::getBlurRadius(float& value) const
{
    // The radius is the medium's strength slider. There is no fallback to an extra parameter or a
    // style default, so without that slider the result is false and value is unchanged.
    return getMetaParamValue(Engine::PARAM_NAME_STRENGTH, value);
}

bool BrushPreset::getSharpenRadius(float& value) const
{
    return getMetaParamValue(Engine::PARAM_NAME_STRENGTH, value);
}

bool BrushPreset::getSharpness(float& value) const
{
    return getMetaParamValue(Engine::PARAM_NAME_SHARPNESS, value);
}

void BrushPreset::setWetness(float value, bool remove)
{
    // Removal erases only the extra parameter, and does so for any style; a slider of the same
    // name keeps its value and is still what getWetness reports. The other setters below remove in
    // the same way.
    if (remove) {
        setExtraParam(Engine::PARAM_NAME_WETNESS, 0, true);
        return;
    }
    // For other styles the call has no effect, and the caller is not told.
    if (m_stampBlendStyle != StrokeParameters::eStampBlendMarker)
        return;
    value = clampInto(value, s_WETNESS_RANGE.minimum, s_WETNESS_RANGE.maximum);
    // Written to both places so that they agree: wetValue reads the slider first, while the extra
    // parameter serves presets without one.
    setExtraParam(Engine::PARAM_NAME_WETNESS, value, false);
    setMetaParamValue(Engine::PARAM_NAME_WETNESS, value);
}

void BrushPreset::setStrength(float value, bool remove)
{
    if (remove) {
        setExtraParam(Engine::PARAM_NAME_STRENGTH, 0, true);
        return;
    }
    // Blur is let through whatever its blend style, because getBlurRadius reads its radius from
    // the strength slider. Otherwise only the smudge, acrylic and colourless marker styles take a
    // strength.
    if (!strengthDefault(m_stampBlendStyle).applies && m_mediaType != Blur)
        return;
    value = clampInto(value, s_STRENGTH_RANGE.minimum, s_STRENGTH_RANGE.maximum);
    setMetaParamValue(Engine::PARAM_NAME_STRENGTH, value);
    setExtraParam(Engine::PARAM_NAME_STRENGTH, value, false);
}

void BrushPreset::setBlending(float value, bool remove)
{
    if (remove) {
        setExtraParam(Engine::PARAM_NAME_BLENDING, 0, true);
        return;
    }
    if (m_stampBlendStyle != StrokeParameters::eStampBlendPastel)
        return;
    // Stored as given, in the slider when there is one and as an extra parameter in either case.
    setMetaParamValue(Engine::PARAM_NAME_BLENDING, value);
    setExtraParam(Engine::PARAM_NAME_BLENDING, value, false);
}

void BrushPreset::setDilution(float value, bool remove)
{
    if (remove) {
        setExtraParam(Engine::PARAM_NAME_DILUTION, 0, true);
        return;
    }
    // Kept only as an extra parameter; no slider is updated.
    if (m_stampBlendStyle == StrokeParameters::eStampBlendPastel)
        setExtraParam(Engine::PARAM_NAME_DILUTION, value, false);
}

void BrushPreset::setPersistence(float value, bool remove)
{
    if (remove) {
        setExtraParam(Engine::PARAM_NAME_PERSISTENCE, 0, true);
        return;
    }
    if (m_stampBlendStyle != StrokeParameters::eStampBlendPastel)
        return;
    // Limited here because neither store checks ranges: 1.4 is kept as 1 and -0.2 as 0, in the
    // slider and in the extra parameter alike.
    value = clampInto(value, 0.0f, 1.0f);
    setMetaParamValue(Engine::PARAM_NAME_PERSISTENCE, value);
    setExtraParam(Engine::PARAM_NAME_PERSISTENCE, value, false);
}
