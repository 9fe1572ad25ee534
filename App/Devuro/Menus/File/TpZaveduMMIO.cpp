/*
 * Saves a map of menus as XML and loads it back through a SAX parser. Writing walks the map in key
 * order and gathers the result of the writer calls in one flag. Reading fills a map of its own
 * first and moves over just the keys the caller's map lacks. Both start from m_path, whose file
 * name the constructor sets, and return false when it is empty.
 */
#include "TpZaveduMMIO.h"

#include <memory>

#include "TpZaveduMMContentHandler.h"
#include "TpZaveduMMData.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoXMLConversion.h"
#include "qoXMLFileWriter.h"

const wchar_t* const TpZaveduMMIO::sm_documentTag = L"ZaveduMMDefinition";
const wchar_t* const TpZaveduMMIO::sm_versionTag = L"version";
const wchar_t* const TpZaveduMMIO::sm_versionValue = L"1.1";

TpZaveduMMIO::TpZaveduMMIO()
{
    m_path = qoOS::Filename(qoString::plus(qoString::IString(sm_documentTag), qoString::IString(L".xml")));
}

bool TpZaveduMMIO::write(const qoPersistentDataMap& map, bool, uint32_t) const
{
    if (m_path.path.isEmpty())
        return false;
    qoXML::XMLFileWriter writer;
    if (!writer.open(m_path.path))
        return false;

    bool ok = writer.beginDocument();
    // The writer call stands left of && so that it runs even after an earlier failure; begin and
    // end calls stay paired and one failure keeps ok false to the end.
    ok = writer.beginElement(sm_documentTag) && ok;
    ok = writer.addAttribute(sm_versionTag, sm_versionValue) && ok;
    for (qoPersistentDataMap::const_iterator it = map.begin(); it != map.end(); ++it) {
        const TpZaveduMMData* data = dynamic_cast<const TpZaveduMMData*>(it.value());
        // Skips records of another type and undefined menus, such as the ones sGet stores for
        // unknown keys.
        if (!data || !data->definition().isDefined())
            continue;
        const TpMMDefinition& definition = data->definition();
        const qo::vector<qoString::IString>& overlays = definition.getOverlays();
        // A menu may have fewer than four overlays; an absent one is written as an empty
        // attribute.
        const auto overlay = [&overlays](int i) { return i < overlays.size() ? overlays[i] : qoString::IString(); };

        ok = writer.beginElement(TpZaveduMMData::sm_tag) && ok;
        ok = writer.addAttribute(sm_nameTag, it.key()) && ok;
        ok = writer.beginElement(TpZaveduMMData::sm_MMTooltip) && ok;
        ok = writer.addAttribute(sm_valueTag, definition.getTooltip()) && ok;
        ok = writer.endElement() && ok;
        ok = writer.beginElement(TpZaveduMMData::sm_MMZaveduOverlay) && ok;
        ok = writer.addAttribute(TpZaveduMMData::sm_MMZaveduOverlayNormal, overlay(0)) && ok;
        ok = writer.addAttribute(TpZaveduMMData::sm_MMZaveduOverlayDisabled, overlay(1)) && ok;
        ok = writer.addAttribute(TpZaveduMMData::sm_MMZaveduOverlayRolledOver, overlay(2)) && ok;
        ok = writer.addAttribute(TpZaveduMMData::sm_MMZaveduOverlayPressed, overlay(3)) && ok;
        ok = writer.endElement() && ok;
        const qo::vector<uint32_t>& cmds = definition.getCmds();
        for (int i = 0; i < cmds.size(); ++i) {
            ok = writer.beginElement(TpZaveduMMData::sm_MMCmd) && ok;
            // The index must come before the command: on reading, the second attribute is taken as
            // the command, whatever the names are.
            ok = writer.addAttribute(sm_nameTag, qoXML::IntegerToString(i)) && ok;
            ok = writer.addAttribute(sm_valueTag, qoXML::UnsignedIntegerToString(cmds[i])) && ok;
            ok = writer.endElement() && ok;
        }
        ok = writer.endElement() && ok;
    }
    ok = writer.endElement() && ok;
    ok = writer.endDocument() && ok;
    // close() comes first so that it runs even when ok is already false.
    return writer.close() && ok;
}

bool TpZaveduMMIO::read(qoPersistentDataMap& map) const
{
    if (m_path.path.isEmpty())
        return false;
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return false;
    // Read apart, so that a file damaged half-way adds none of its menus.
    qoPersistentDataMap parsed;
    TpZaveduMMContentHandler content(parsed);
    qoXML::SAXErrorHandler errors(&content);
    reader->contentHandler = &content;
    reader->errorHandler = &errors;
    if (!reader->parseURL(m_path.path))
        return false;
    for (qoPersistentDataMap::iterator it = parsed.begin(); it != parsed.end(); ++it) {
        if (!map.contains(it.key())) {
            map[it.key()] = it.value();
            // The record now belongs to the caller's map, so parsed must let go of it. Records
            // whose key was already there stay in parsed.
            it.value() = nullptr;
        }
    }
    return true;
}
