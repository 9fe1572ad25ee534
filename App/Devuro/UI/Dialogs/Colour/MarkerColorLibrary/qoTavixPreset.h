#pragma once

#include "PaintColor.h"
#include "qoIString.h"
#include "qoPersistentData.h"

class qoPersistentDataMap;

// One custom marker colour as the preference folder keeps it: its colour, the
// group it sits in, the number of the marker colour it was copied from and its
// command id.  A removed colour is only disabled: it stays registered but is
// neither written nor shown.
class qoTavixPreset : public qoPersistentData
{
public:
    static const wchar_t* const sm_tag;
    static const wchar_t* const sm_baseNameTag;
    static const wchar_t* const sm_colorTag;
    static const wchar_t* const sm_red;
    static const wchar_t* const sm_green;
    static const wchar_t* const sm_blue;
    static const wchar_t* const sm_alpha;
    static const wchar_t* const sm_objectTag;
    static const wchar_t* const sm_cmdID;
    static const wchar_t* const sm_enable;

    explicit qoTavixPreset(const qoString::IString& name);
    qoTavixPreset(const qoString::IString& name, const qoString::IString& groupName);
    ~qoTavixPreset() override;
    qoTavixPreset& operator=(const qoTavixPreset& other); // every field, name included

    // The process-wide registry of records by name, made on first use.  Its
    // entries are never removed.
    static qoPersistentDataMap* sTavixPresetMap();
    // Look-ups never add an entry.
    static bool sFind(const qoString::IString& name);
    static qoTavixPreset* sGet(const qoString::IString& name);
    // The registered record of that name with the group and base name given
    // (its colour, id and flag kept), or a new registered one.
    static qoTavixPreset* sCreate(const qoString::IString& name, const qoString::IString& groupName,
                                  const qoString::IString& baseName);

    const PaintColor& GetColor() const { return m_color; }
    void SetColor(const PaintColor& color) { m_color = color; }
    // Bytes: each component times 255, rounded.  From bytes: each divided by
    // 255 and snapped to 0 or 1 when within 0.0001 of them.
    void Get(unsigned char& r, unsigned char& g, unsigned char& b, unsigned char& a) const;
    void Set(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

    const qoString::IString& GetName() const { return m_presetName; }
    void SetName(const qoString::IString& name) { m_presetName = name; }
    const qoString::IString& GetGroupName() const { return m_groupName; }
    void SetGroupName(const qoString::IString& name) { m_groupName = name; }
    const qoString::IString& GetBaseName() const { return m_baseName; }
    void SetBaseName(const qoString::IString& name) { m_baseName = name; }
    unsigned int GetCmdID() const { return m_cmdId; }
    void SetCmdID(unsigned int id) { m_cmdId = id; }
    bool GetEnable() const { return m_enabled; }
    void SetEnable(bool enabled) { m_enabled = enabled; }

private:
    // The registry key is the inherited name; this one moves with the record's
    // content when the library copies records between slots.
    qoString::IString m_presetName;
    PaintColor m_color;
    qoString::IString m_groupName;
    qoString::IString m_baseName;
    unsigned int m_cmdId = 0;
    bool m_enabled = true;
};
