/*
 * Keeps the custom marker colours as named records in one process-wide map and converts their
 * colours between float components and bytes. Look-ups go through sGet, which sFind and sCreate
 * both build on; sCreate is the place here where a record enters the map. The map key is the name
 * a record was first created with, while the preset name inside the record can change later.
 */
#include "qoTavixPreset.h"

#include "TpColorSnap.h"
#include "qoPersistentDataMap.h"

const wchar_t* const qoTavixPreset::sm_tag = L"tavix";
const wchar_t* const qoTavixPreset::sm_baseNameTag = L"baseColorName";
const wchar_t* const qoTavixPreset::sm_colorTag = L"color";
const wchar_t* const qoTavixPreset::sm_red = L"r";
const wchar_t* const qoTavixPreset::sm_green = L"g";
const wchar_t* const qoTavixPreset::sm_blue = L"b";
const wchar_t* const qoTavixPreset::sm_alpha = L"a";
const wchar_t* const qoTavixPreset::sm_objectTag = L"object";
const wchar_t* const qoTavixPreset::sm_cmdID = L"cmdId";
const wchar_t* const qoTavixPreset::sm_enable = L"enable";

qoTavixPreset::qoTavixPreset(const qoString::IString& name) : qoTavixPreset(name, qoString::IString())
{
}

qoTavixPreset::qoTavixPreset(const qoString::IString& name, const qoString::IString& groupName)
    : qoPersistentData(name, 0), m_presetName(name), m_groupName(groupName)
{
}

qoTavixPreset::~qoTavixPreset() = default;

qoTavixPreset& qoTavixPreset::operator=(const qoTavixPreset& other)
{
    // The base class part is left alone, so the inherited name, which is the registry key, stays
    // with the slot while the content moves.
    m_presetName = other.m_presetName;
    m_color = other.m_color;
    m_groupName = other.m_groupName;
    m_baseName = other.m_baseName;
    m_cmdId = other.m_cmdId;
    m_enabled = other.m_enabled;
    return *this;
}

qoPersistentDataMap* qoTavixPreset::sTavixPresetMap()
{
    // A function-local static is built on the first call, so callers in other static initialisers
    // also find a finished map.
    static qoPersistentDataMap sMap;
    return &sMap;
}

qoTavixPreset* qoTavixPreset::sGet(const qoString::IString& name)
{
    const qoPersistentDataMap& map = *sTavixPresetMap();
    auto found = map.find(name);
    // An entry of another type gives null from the cast, just like a missing name.
    return found == map.end() ? nullptr : dynamic_cast<qoTavixPreset*>(found.value());
}

bool qoTavixPreset::sFind(const qoString::IString& name)
{
    return sGet(name) != nullptr;
}

qoTavixPreset* qoTavixPreset::sCreate(const qoString::IString& name, const qoString::IString& groupName,
                                      const qoString::IString& baseName)
{
    qoTavixPreset* record = sGet(name);
    if (record) {
        record->SetGroupName(groupName);
        record->SetName(name);
    } else {
        record = new qoTavixPreset(name, groupName);
        sTavixPresetMap()->replace(name, record);
    }
    record->SetBaseName(baseName);
    return record;
}

void qoTavixPreset::Get(unsigned char& r, unsigned char& g, unsigned char& b, unsigned char& a) const
{
    // A component outside 0..1 (a colour set from elsewhere) gives the
    // nearest byte rather than a wrapped one.
    auto byte = [](float v) {
        // Adding 0.5 before the cut rounds to the nearest byte: 0.5 becomes 127.5, then 128.
        return static_cast<unsigned char>(v <= 0 ? 0 : v >= 1 ? 255 : static_cast<int>(v * 255.0f + 0.5f));
    };
    r = byte(m_color.r);
    g = byte(m_color.g);
    b = byte(m_color.b);
    a = byte(m_color.a);
}

void qoTavixPreset::Set(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    // The reciprocal is itself rounded, so a product may land just beside 0 or 1; the snap makes
    // full and empty components exact.
    const float kByte = 1.0f / 255.0f;
    m_color = PaintColor(tpSnapColorComponent(r * kByte), tpSnapColorComponent(g * kByte),
                         tpSnapColorComponent(b * kByte), tpSnapColorComponent(a * kByte));
}
