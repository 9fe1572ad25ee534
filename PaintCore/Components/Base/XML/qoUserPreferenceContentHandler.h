#pragma once

#include "qoPersistentDataContentHandler.h"
#include "qoPersistentDataMap.h"

#include <vector>

// Reads the elements of a user-preferences file into a map.  An element whose
// value or default cannot be read is skipped, so one damaged entry costs only
// itself; element names and versions of any kind are accepted.  An entry is
// stored when its element ends: the parser reports a start tag that the end of
// the file cuts off only after handing it over, and such an entry must neither
// be stored nor replace one that was read whole.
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
    // The start tag of an open element; `isEntry` is false for the document
    // element, which holds the entries.
    struct OpenElement
    {
        bool isEntry;
        qoString::IString type, name, value, deflt;
    };
    void storeEntry(const OpenElement& entry);

    qoPersistentDataMap& m_map;
    std::vector<OpenElement> m_open; // innermost last
};
