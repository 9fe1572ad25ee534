/*
 * Passes ids from one migration step to the next through three maps and a set. The getters share
 * one lookup, and the adders overwrite, so the last value added for a key wins. The set uuids are
 * kept apart from the maps because clear must leave them in place.
 */
#include "BrushPresetMigrateContext.h"

void BrushPresetMigrateContext::clear()
{
    m_brushIds.clear();
    m_textures.clear();
    m_icons.clear();
}

bool BrushPresetMigrateContext::find(const Map& map, const qoString::IString& key, qoString::IString& value)
{
    // Looked up with find, since operator[] would add an empty entry for a missing key and cannot
    // be used on a const map.
    const auto it = map.find(key);
    if (it == map.end())
        return false;
    value = it->second;
    return true;
}

void BrushPresetMigrateContext::addBrushId(const qoString::IString& oldReference, const qoString::IString& newId)
{
    m_brushIds[oldReference] = newId;
}

bool BrushPresetMigrateContext::getBrushId(const qoString::IString& oldReference, qoString::IString& newId) const
{
    return find(m_brushIds, oldReference, newId);
}

void BrushPresetMigrateContext::addBrushTexture(const qoString::IString& brushId, const qoString::IString& textureId)
{
    m_textures[brushId] = textureId;
}

bool BrushPresetMigrateContext::getBrushTexture(const qoString::IString& brushId,
                                                qoString::IString& textureId) const
{
    return find(m_textures, brushId, textureId);
}

void BrushPresetMigrateContext::addBrushIcon(const qoString::IString& brushId, const qoString::IString& iconId)
{
    m_icons[brushId] = iconId;
}

bool BrushPresetMigrateContext::getBrushIcon(const qoString::IString& brushId, qoString::IString& iconId) const
{
    return find(m_icons, brushId, iconId);
}

void BrushPresetMigrateContext::addCurTierBrushSetUuid(const qoString::IString& setUuid)
{
    // Adding the same uuid again changes nothing.
    m_heldSetUuids.insert(setUuid);
}

bool BrushPresetMigrateContext::isCurTierBrushSetUuid(const qoString::IString& setUuid) const
{
    // A set holds a key at most once, so the count is 0 or 1.
    return m_heldSetUuids.count(setUuid) != 0;
}
