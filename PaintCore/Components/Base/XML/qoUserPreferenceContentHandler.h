#pragma once

#include "qoPersistentDataContentHandler.h"
#include "qoPersistentDataMap.h"

// Reads the elements of a user-preferences file into a map.  An element whose
// value or default cannot be read is skipped, so one damaged entry costs only
// itself; element names and versions of any kind are accepted.
class qoUserPreferenceContentHandler : public qoPersistentDataContentHandler
{
public:
    explicit qoUserPreferenceContentHandler(qoPersistentDataMap& map);

    bool characters(const qoString::IString& text) override;
    bool startDocument() override;
    bool endDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;

private:
    qoPersistentDataMap& m_map;
};
