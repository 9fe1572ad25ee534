#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "qoPersistentDataContentHandler.h"

// Reads the pairs of the brush command file, in the file's order, for the
// map to take once the whole file has been read.  Names of elements and
// attributes are matched without regard to letter case; a root of another
// major version stops the parse before any pair is read.
class TpBrushCmdsContentHandler : public qoPersistentDataContentHandler
{
public:
    using Pair = std::pair<uint32_t, qoString::IString>;

    const std::vector<Pair>& pairs() const { return m_pairs; }

    bool characters(const qoString::IString& text) override;
    bool endDocument() override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool startDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

private:
    std::vector<Pair> m_pairs;
};
