/*
 * Forwards each read and write to one record, either owned here or borrowed from the registry, and
 * keeps only the display name itself. Without a record the getters answer with empty text, 0,
 * false or a default colour, and the setters do nothing. Writing through a borrowed record changes
 * it for any other preset bound to it.
 */
#include "TpTavixPreset.h"

#include "qoTavixPreset.h"

namespace {
// The getters return references, so these fallbacks must outlive the call.
const qoString::IString kNoText;
const PaintColor kNoColour;
} // namespace

TpTavixPreset::TpTavixPreset() = default;

TpTavixPreset::TpTavixPreset(const qoString::IString& name, const qoString::IString& groupName,
                             const qoString::IString& baseName, bool create, bool shared)
{
    if (create && shared) {
        m_record = qoTavixPreset::sCreate(name, groupName, baseName);
    } else if (create) {
        m_own = std::make_unique<qoTavixPreset>(name, groupName);
        m_record = m_own.get();
    } else {
        // Nothing is made here: an unknown name leaves the preset without a record.
        m_record = qoTavixPreset::sGet(name);
    }
}

// Defaulted here, where qoTavixPreset is complete, because m_own must be able to delete it; a
// borrowed record is left alone.
TpTavixPreset::~TpTavixPreset() = default;

TpTavixPreset& TpTavixPreset::operator=(const TpTavixPreset& other)
{
    if (this == &other)
        return *this;
    if (!m_record) {
        m_own = std::make_unique<qoTavixPreset>(qoString::IString());
        m_record = m_own.get();
    }
    // A source without a record leaves these fields as they are, yet its display name is still
    // taken.
    if (other.m_record)
        *m_record = *other.m_record;
    m_displayName = other.m_displayName;
    return *this;
}

void TpTavixPreset::takeContent(const TpTavixPreset& other)
{
    // A copy, not a reference, since the assignment overwrites the record that holds the name:
    // slot Custom_002 taking over Custom_003 is still Custom_002 afterwards.
    const qoString::IString name = GetName();
    *this = other;
    SetName(name);
}

const qoString::IString& TpTavixPreset::GetName() const
{
    return m_record ? m_record->GetName() : kNoText;
}

void TpTavixPreset::SetName(const qoString::IString& name)
{
    if (m_record)
        m_record->SetName(name);
}

const qoString::IString& TpTavixPreset::GetBaseName() const
{
    return m_record ? m_record->GetBaseName() : kNoText;
}

void TpTavixPreset::SetBaseName(const qoString::IString& name)
{
    if (m_record)
        m_record->SetBaseName(name);
}

const qoString::IString& TpTavixPreset::GetGroupName() const
{
    return m_record ? m_record->GetGroupName() : kNoText;
}

void TpTavixPreset::SetGroupName(const qoString::IString& name)
{
    if (m_record)
        m_record->SetGroupName(name);
}

unsigned int TpTavixPreset::GetCommandID() const
{
    return m_record ? m_record->GetCmdID() : 0;
}

void TpTavixPreset::SetCommandID(unsigned int id)
{
    if (m_record)
        m_record->SetCmdID(id);
}

bool TpTavixPreset::GetEnable() const
{
    return m_record && m_record->GetEnable();
}

void TpTavixPreset::SetEnable(bool enabled)
{
    if (m_record)
        m_record->SetEnable(enabled);
}

const PaintColor& TpTavixPreset::GetColor() const
{
    return m_record ? m_record->GetColor() : kNoColour;
}

void TpTavixPreset::SetColor(const PaintColor& color)
{
    if (m_record)
        m_record->SetColor(color);
}

void TpTavixPreset::SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    if (m_record)
        m_record->Set(r, g, b, a);
}
