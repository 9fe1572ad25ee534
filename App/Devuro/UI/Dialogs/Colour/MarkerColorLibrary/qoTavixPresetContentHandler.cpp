/*
 * Turns the parser's element events into registered marker colours. The start of a "tavix" element
 * and of its children fills a scratch record, and the end of the "tavix" element copies it into
 * the registry through sCreate. The scratch state is cleared after each record, so nothing carries
 * over to the next one.
 */
#include "qoTavixPresetContentHandler.h"

#include <algorithm>

#include "qoPersistentDataIO.h"
#include "qoSAXAttributes.h"
#include "qoTavixPresetIO.h"
#include "qoXMLConversion.h"

namespace {

// Names the scratch record only; m_record itself is never put into the registry.
const qoString::IString kUnnamed(L"Unnamed");

// The attribute of that name in any letter case; empty when missing.
qoString::IString attribute(const qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    for (int i = 0; i < attributes.getLength(); ++i)
        if (qoXML::StringIs(attributes.getLocalName(i), name))
            return attributes.getValue(i);
    return qoString::IString();
}

// A colour byte: a number beyond 0..255 is taken as the nearest end, not
// wrapped, so that 300 stays a full component.
unsigned char byteAttribute(const qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    // Reading into 64 bits before narrowing lets the clamp see the real number: -5 becomes 0,
    // where a direct cast would give 251.
    const int64_t value = qoXML::StringToLongInteger(attribute(attributes, name), 0);
    return static_cast<unsigned char>(std::clamp<int64_t>(value, 0, 255));
}

} // namespace

qoTavixPresetContentHandler::qoTavixPresetContentHandler() : m_record(kUnnamed)
{
}

void qoTavixPresetContentHandler::resetRecord()
{
    // Assignment copies every content field, so colour, command id and enable flag return to their
    // defaults too.
    m_record = qoTavixPreset(kUnnamed);
    m_name = m_baseName = m_groupName = qoString::IString();
}

bool qoTavixPresetContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                               const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    if (qoXML::StringIs(localName, qoTavixPresetIO::sm_documentTag)) {
        resetRecord();
    } else if (qoXML::StringIs(localName, qoTavixPreset::sm_tag)) {
        // The end event brings no attributes, so the names are held in members until then.
        m_name = attribute(attributes, qoPersistentDataIO::sm_nameTag);
        m_baseName = attribute(attributes, qoTavixPreset::sm_baseNameTag);
        m_groupName = attribute(attributes, qoTavixPresetIO::sm_groupTag);
        m_record.SetGroupName(m_groupName);
        m_record.SetBaseName(m_baseName);
    } else if (qoXML::StringIs(localName, qoTavixPreset::sm_colorTag)) {
        m_record.Set(byteAttribute(attributes, qoTavixPreset::sm_red), byteAttribute(attributes, qoTavixPreset::sm_green),
                     byteAttribute(attributes, qoTavixPreset::sm_blue),
                     byteAttribute(attributes, qoTavixPreset::sm_alpha));
    } else if (qoXML::StringIs(localName, qoTavixPreset::sm_objectTag)) {
        // A "tavix" element without an "object" child never gets here and keeps the defaults of a
        // fresh record: enabled, with command id 0.
        m_record.SetEnable(qoXML::StringToBoolean(attribute(attributes, qoTavixPreset::sm_enable), false));
        m_record.SetCmdID(qoXML::StringToUnsignedInteger(attribute(attributes, qoTavixPreset::sm_cmdID), 0));
    }
    return true;
}

bool qoTavixPresetContentHandler::endElement(const qoString::IString&, const qoString::IString& localName,
                                             const qoString::IString&)
{
    // The ends of child elements pass through; a "tavix" element cut off before its own end
    // registers nothing.
    if (!qoXML::StringIs(localName, qoTavixPreset::sm_tag))
        return true;
    qoTavixPreset* record = qoTavixPreset::sCreate(m_name, m_groupName, m_baseName);
    // sCreate keeps the colour, flag and id of a record that already exists, so they are copied
    // here for the file's values to win.
    record->SetColor(m_record.GetColor());
    record->SetEnable(m_record.GetEnable());
    record->SetCmdID(m_record.GetCmdID());
    record->SetGroupName(m_record.GetGroupName());
    record->SetBaseName(m_record.GetBaseName());
    record->SetName(m_name);
    resetRecord();
    return true;
}
