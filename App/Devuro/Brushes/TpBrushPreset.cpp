/*
 * Answers from a brush's current parameters, not its reset ones, whether it fills and which icon
 * picture it shows. Each icon source is tried only when those before it do not apply.
 */
#include "TpBrushPreset.h"

#include "TpBrushPresetIconManager.h"

bool TpBrushPreset::isFillMediaBrush() const
{
    return m_preset.mediaType == qoBrushPreset::kFloodFill || m_preset.mediaType == qoBrushPreset::kFloodFillAll;
}

void TpBrushPreset::getImageRes(qoString::IString& out) const
{
    if (!m_preset.personalizedIcon.isEmpty())
        out = m_preset.personalizedIcon;
    else if (m_preset.useTextureIcon && !m_preset.textureName.isEmpty())
        out = m_preset.textureName;
    else if (m_preset.mediaType >= qoBrushPreset::kPencil && m_preset.mediaType <= qoBrushPreset::kCustom)
        TpBrushPresetIconManager::makeMeTheOne()->getIconNamesForMediaType(m_preset, out);
}
