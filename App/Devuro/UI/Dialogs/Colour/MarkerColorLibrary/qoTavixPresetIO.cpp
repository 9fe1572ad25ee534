/*
 * Saves the registry of custom marker colours as XML and loads it back. Writing walks the map,
 * skips what need not be kept and sends each record to the file writer as one "tavix" element with
 * a "color" and an "object" child. Reading only sets up the parser; the content handler does the
 * work and fills the registry. Both directions share the tag names, so a change to one has to suit
 * the other.
 */
#include "qoTavixPresetIO.h"

#include <memory>

#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoTavixPreset.h"
#include "qoTavixPresetContentHandler.h"
#include "qoXMLConversion.h"
#include "qoXMLFileWriter.h"

const wchar_t* const qoTavixPresetIO::sm_documentTag = L"tavixPresets";
const wchar_t* const qoTavixPresetIO::sm_versionTag = L"version";
const wchar_t* const qoTavixPresetIO::sm_version = L"1.2";
const wchar_t* const qoTavixPresetIO::sm_groupTag = L"group";

qoTavixPresetIO::qoTavixPresetIO()
{
    // The file name is built from the root tag: "tavixPresets" gives "tavixPresets.xml".
    m_path = qoOS::Filename(qoString::plus(qoString::IString(sm_documentTag), qoString::IString(L".xml")));
}

bool qoTavixPresetIO::write(const qoPersistentDataMap& map, bool, uint32_t) const
{
    return write(map, m_path.path);
}

bool qoTavixPresetIO::write(const qoPersistentDataMap& map, const qoString::IString& path) const
{
    if (path.isEmpty())
        return false;
    qoXML::XMLFileWriter writer;
    if (!writer.open(path))
        return false;
    // Here and below the writer call stands left of "&& ok", so it runs even after a failure and
    // begin and end calls stay paired, while a false result is kept to the end.
    bool ok = writer.beginDocument();
    ok = writer.beginElement(sm_documentTag) && ok;
    ok = writer.addAttribute(sm_versionTag, sm_version) && ok;
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        const qoTavixPreset* record = dynamic_cast<const qoTavixPreset*>(entry.value());
        // A colour without a base colour is an empty slot: nothing to keep.
        if (!record || !record->GetEnable() || record->GetBaseName().isEmpty())
            continue;
        unsigned char r, g, b, a;
        record->Get(r, g, b, a);
        ok = writer.beginElement(qoTavixPreset::sm_tag) && ok;
        // The map key is written, not GetName(), because the record's own name may have moved with
        // its content; reading then finds the same slot again.
        ok = writer.addAttribute(sm_nameTag, entry.key()) && ok;
        ok = writer.addAttribute(qoTavixPreset::sm_baseNameTag, record->GetBaseName()) && ok;
        ok = writer.addAttribute(sm_groupTag, record->GetGroupName()) && ok;
        ok = writer.beginElement(qoTavixPreset::sm_colorTag) && ok;
        ok = writer.addAttribute(qoTavixPreset::sm_red, qoXML::UnsignedIntegerToString(r)) && ok;
        ok = writer.addAttribute(qoTavixPreset::sm_green, qoXML::UnsignedIntegerToString(g)) && ok;
        ok = writer.addAttribute(qoTavixPreset::sm_blue, qoXML::UnsignedIntegerToString(b)) && ok;
        ok = writer.addAttribute(qoTavixPreset::sm_alpha, qoXML::UnsignedIntegerToString(a)) && ok;
        ok = writer.endElement() && ok;
        ok = writer.beginElement(qoTavixPreset::sm_objectTag) && ok;
        ok = writer.addAttribute(qoTavixPreset::sm_cmdID, qoXML::UnsignedIntegerToString(record->GetCmdID())) && ok;
        // Disabled records were skipped above, so this writes true; the reader takes the flag from
        // this attribute.
        ok = writer.addAttribute(qoTavixPreset::sm_enable, qoXML::BooleanToString(record->GetEnable())) && ok;
        ok = writer.endElement() && ok;
        ok = writer.endElement() && ok;
    }
    ok = writer.endElement() && ok;
    ok = writer.endDocument() && ok;
    // The writer remembers any failed write and then keeps the old file.
    return writer.close() && ok;
}

bool qoTavixPresetIO::read(qoPersistentDataMap&) const
{
    if (m_path.path.isEmpty())
        return false;
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return false;
    // The reader gets the addresses of these two locals, so both have to live until parseURL
    // returns.
    qoTavixPresetContentHandler content;
    qoXML::SAXErrorHandler errors(&content);
    reader->contentHandler = &content;
    reader->errorHandler = &errors;
    return reader->parseURL(m_path.path);
}
