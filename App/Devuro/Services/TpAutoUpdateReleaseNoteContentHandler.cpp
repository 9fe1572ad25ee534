#include "TpAutoUpdateReleaseNoteContentHandler.h"

#include "qoSAXAttributes.h"

TpAutoUpdateReleaseNoteContentHandler::TpAutoUpdateReleaseNoteContentHandler() = default;

bool TpAutoUpdateReleaseNoteContentHandler::startDocument()
{
    m_notes.clear();
    return true;
}

bool TpAutoUpdateReleaseNoteContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                                         const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    if (localName.compareNoCase(qoString::IString(L"ReleaseNote")) != 0)
        return true;
    m_notes.clear();
    for (int i = 0; i < attributes.getLength(); ++i)
        m_notes[attributes.getLocalName(i)] = attributes.getValue(i);
    return true;
}

void TpAutoUpdateReleaseNoteContentHandler::getReleaseNote(qo::map<qoString::IString, qoString::IString>& notes) const
{
    notes = m_notes;
}
