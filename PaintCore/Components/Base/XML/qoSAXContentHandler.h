#pragma once

#include "qoIString.h"

namespace qoXML {

class SAXAttributes;

// Receives the events of one parse.  Every operation returns true to let the
// parse go on and false to stop it; the base accepts everything and does nothing.
class SAXContentHandler
{
public:
    virtual ~SAXContentHandler();
    virtual bool characters(const qoString::IString& text);
    virtual bool endDocument();
    virtual bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                            const qoString::IString& qName);
    virtual bool endPrefixMapping(const qoString::IString& prefix);
    virtual bool ignorableWhitespace(const qoString::IString& text);
    virtual bool processingInstruction(const qoString::IString& target, const qoString::IString& data);
    virtual bool skippedEntity(const qoString::IString& name);
    virtual bool startDocument();
    virtual bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                              const qoString::IString& qName, SAXAttributes& attributes);
    virtual bool startPrefixMapping(const qoString::IString& prefix, const qoString::IString& uri);

    // Why the handler stopped the parse; the default error handler prints it in
    // place of the parser's own message on a fatal error.
    qoString::IString message;
};

} // namespace qoXML
