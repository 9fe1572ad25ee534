#pragma once

#include "qoPersistentDataContentHandler.h"

class TpBrushCmds;

// Reads the brush command file into a map.  Names of elements and attributes
// are matched without regard to letter case; a root of another major version
// stops the parse before any pair is read.
class TpBrushCmdsContentHandler : public qoPersistentDataContentHandler
{
public:
    explicit TpBrushCmdsContentHandler(TpBrushCmds& cmds) : m_cmds(cmds) {}

    bool characters(const qoString::IString& text) override;
    bool endDocument() override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool startDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

private:
    TpBrushCmds& m_cmds;
};
