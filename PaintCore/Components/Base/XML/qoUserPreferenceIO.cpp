/*
 * Saves the user preferences of a map as one XML element each and loads them back through a SAX
 * parse. Both directions use the path that the constructor fills in, and give up when it is empty.
 * Writing feeds an XMLFileWriter, whose close decides whether the target is replaced; reading lets
 * the content handler fill the map while the parser runs.
 */
#include "qoUserPreferenceIO.h"

#include <memory>

#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceContentHandler.h"
#include "qoXMLFileWriter.h"

const wchar_t* const qoUserPreferenceIO::sm_documentTag = L"userPreferences";
const wchar_t* const qoUserPreferenceIO::sm_versionTag = L"version";

qoUserPreferenceIO::qoUserPreferenceIO()
{
    m_path = qoOS::Filename(qoString::plus(qoString::IString(sm_documentTag), qoString::IString(L".xml")));
}

bool qoUserPreferenceIO::write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const
{
    if (m_path.path.isEmpty())
        return false;
    qoXML::XMLFileWriter writer;
    if (!writer.open(m_path.path))
        return false;

    // Each call stands left of ok, so it still runs after an earlier failure while the result
    // stays false.
    bool ok = writer.beginDocument();
    ok = writer.beginElement(sm_documentTag) && ok;
    ok = writer.addAttribute(sm_versionTag, L"1.1") && ok;
    for (qoPersistentDataMap::const_iterator it = map.begin(); it != map.end(); ++it) {
        // Entries of other classes give null here and are left out of the file.
        const qoUserPreference* preference = dynamic_cast<const qoUserPreference*>(it.value());
        if (!preference || (onlyGroup && preference->group() != group))
            continue;
        ok = writer.beginElement(preference->typeName()) && ok;
        ok = writer.addAttribute(sm_nameTag, it.key()) && ok;
        ok = writer.addAttribute(sm_valueTag, preference->asString()) && ok;
        ok = writer.addAttribute(sm_defaultTag, preference->defaultAsString()) && ok;
        ok = writer.endElement() && ok;
    }
    ok = writer.endElement() && ok;
    ok = writer.endDocument() && ok;
    // close stands first so that it runs even when ok is already false.
    return writer.close() && ok;
}

bool qoUserPreferenceIO::read(qoPersistentDataMap& map) const
{
    if (m_path.path.isEmpty())
        return false;
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    qoXML::SAXErrorHandler errors(nullptr);
    qoUserPreferenceContentHandler content(map);
    reader->contentHandler = &content;
    reader->errorHandler = &errors;
    const bool ok = reader->parseURL(m_path.path);
    // The dump comes after a failed parse too, showing what was read until then.
    qoUserPreference::sDump(map, sIOTrace());
    return ok;
}
