#pragma once

#include "qoMap.h"
#include "qoSAXContentHandler.h"

// Reads the release-note file of a downloaded build: the attributes of its
// ReleaseNote element, one note per language code.
class TpAutoUpdateReleaseNoteContentHandler : public qoXML::SAXContentHandler
{
public:
    TpAutoUpdateReleaseNoteContentHandler();

    bool startDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

    void getReleaseNote(qo::map<qoString::IString, qoString::IString>& notes) const;

private:
    qo::map<qoString::IString, qoString::IString> m_notes;
};
