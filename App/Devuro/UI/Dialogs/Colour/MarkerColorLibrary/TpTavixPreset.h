#pragma once

#include <memory>

#include "PaintColor.h"
#include "qoIString.h"

class qoTavixPreset;

// One marker colour as the library shows it: a record (private, or shared
// through the registry of custom marker colours) and a display name that no
// file keeps.
class TpTavixPreset
{
public:
    // No record.
    TpTavixPreset();
    // With create and shared, the registered record of that name (made when
    // missing); with create alone, a private record of that name and group;
    // without create, the registered record of that name, or none.
    TpTavixPreset(const qoString::IString& name, const qoString::IString& groupName,
                  const qoString::IString& baseName, bool create, bool shared);
    ~TpTavixPreset();
    TpTavixPreset(const TpTavixPreset&) = delete;
    // Copies every field of the other's record, name included, and its display
    // name; a preset without record gets a private one first.
    TpTavixPreset& operator=(const TpTavixPreset& other);

    bool hasRecord() const { return m_record != nullptr; }
    qoTavixPreset* record() const { return m_record; }

    const qoString::IString& GetName() const;
    void SetName(const qoString::IString& name);
    const qoString::IString& GetBaseName() const;
    void SetBaseName(const qoString::IString& name);
    const qoString::IString& GetGroupName() const;
    void SetGroupName(const qoString::IString& name);
    unsigned int GetCommandID() const;
    void SetCommandID(unsigned int id);
    bool GetEnable() const;
    void SetEnable(bool enabled);
    const PaintColor& GetColor() const;
    void SetColor(const PaintColor& color);
    void SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

    // The display name of this preset alone; see TpTavixPresets::GetDisplayName.
    const qoString::IString& ownDisplayName() const { return m_displayName; }
    void SetDisplayName(const qoString::IString& name) { m_displayName = name; }

    // Everything but the name: a custom slot's name stays with its place while
    // colours move between slots.
    void takeContent(const TpTavixPreset& other);

private:
    std::unique_ptr<qoTavixPreset> m_own;
    qoTavixPreset* m_record = nullptr; // m_own's, or borrowed from the registry
    qoString::IString m_displayName;
};
