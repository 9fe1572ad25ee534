#pragma once

#include "qoSAXContentHandler.h"

namespace qoXML {

// A handler that can give the subtree of one element to another handler and take
// the events back at that element's end tag.  Its own events arrive through the
// on... operations.
class SAXDelegatingContentHandler : public SAXContentHandler
{
public:
    bool characters(const qoString::IString& text) override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool endPrefixMapping(const qoString::IString& prefix) override;
    bool ignorableWhitespace(const qoString::IString& text) override;
    bool processingInstruction(const qoString::IString& target, const qoString::IString& data) override;
    bool skippedEntity(const qoString::IString& name) override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, SAXAttributes& attributes) override;
    bool startPrefixMapping(const qoString::IString& prefix, const qoString::IString& uri) override;

    // The subtree of the element being opened goes to `handler` (borrowed; kept
    // alive by the caller until delegateFinished).  False when `handler` is null,
    // a delegation is active, or the handler refuses the start tag.
    bool startDelegateOnElement(SAXContentHandler* handler, const qoString::IString& namespaceURI,
                                const qoString::IString& localName, const qoString::IString& qName,
                                SAXAttributes& attributes);

protected:
    // Called after the end tag of a delegated subtree with its former handler.
    virtual void delegateFinished(SAXContentHandler* handler) = 0;
    virtual bool onCharacters(const qoString::IString& text);
    virtual bool onEndElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                              const qoString::IString& qName) = 0;
    virtual bool onEndPrefixMapping(const qoString::IString& prefix);
    virtual bool onIgnorableWhitespace(const qoString::IString& text);
    virtual bool onProcessingInstruction(const qoString::IString& target, const qoString::IString& data);
    virtual bool onSkippedEntity(const qoString::IString& name);
    virtual bool onStartElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                                const qoString::IString& qName, SAXAttributes& attributes) = 0;
    virtual bool onStartPrefixMapping(const qoString::IString& prefix, const qoString::IString& uri);

    SAXContentHandler* delegate = nullptr;
    int depth = 0; // open elements of the delegated subtree, its root included

private:
    // The delegate's answer; a refusal carries its message over.
    bool passed(bool accepted);
};

} // namespace qoXML
