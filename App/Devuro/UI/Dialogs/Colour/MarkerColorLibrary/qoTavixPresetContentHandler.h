#pragma once

#include "qoPersistentDataContentHandler.h"
#include "qoTavixPreset.h"

// Reads "tavix" elements into the registry of custom marker colours.  Names
// are matched without regard to letter case; content never stops the parse.
// A "tavix" element of a name already registered updates that record.
class qoTavixPresetContentHandler : public qoPersistentDataContentHandler
{
public:
    qoTavixPresetContentHandler();

    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;

private:
    void resetRecord();

    qoTavixPreset m_record; // what the current "tavix" element has given so far
    qoString::IString m_name;
    qoString::IString m_baseName;
    qoString::IString m_groupName;
};
