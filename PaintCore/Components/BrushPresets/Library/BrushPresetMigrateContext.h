#pragma once

#include <map>
#include <set>

#include "qoIString.h"

// What one table's migration learns for the tables migrated after it, while a
// database converts an older file: the new id of each old brush reference, the
// texture and icon each brush got, the set uuids the set table holds, and
// whether the tables are emptied instead of converted.  Keys compare case by case.
class BrushPresetMigrateContext
{
public:
    void setResetTableContents(bool reset) { m_resetTableContents = reset; }
    bool needResetTableContents() const { return m_resetTableContents; }
    // Empties the brush id, texture and icon maps; the held set uuids and the
    // reset request stay.
    void clear();

    // Lookups give false and leave the output as it was for a key never added.
    void addBrushId(const qoString::IString& oldReference, const qoString::IString& newId);
    bool getBrushId(const qoString::IString& oldReference, qoString::IString& newId) const;
    void addBrushTexture(const qoString::IString& brushId, const qoString::IString& textureId);
    bool getBrushTexture(const qoString::IString& brushId, qoString::IString& textureId) const;
    void addBrushIcon(const qoString::IString& brushId, const qoString::IString& iconId);
    bool getBrushIcon(const qoString::IString& brushId, qoString::IString& iconId) const;

    void addCurTierBrushSetUuid(const qoString::IString& setUuid);
    bool isCurTierBrushSetUuid(const qoString::IString& setUuid) const;

private:
    using Map = std::map<qoString::IString, qoString::IString>;
    static bool find(const Map& map, const qoString::IString& key, qoString::IString& value);

    Map m_brushIds;
    Map m_textures;
    Map m_icons;
    std::set<qoString::IString> m_heldSetUuids;
    bool m_resetTableContents = false;
};
