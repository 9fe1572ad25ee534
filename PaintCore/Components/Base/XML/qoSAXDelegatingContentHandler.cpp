/*
 * Routes events to the delegate while one is set, and otherwise to this handler's own on...
 * operations. startDelegateOnElement belongs inside onStartElement, with the start tag still in
 * hand; depth then follows the nesting until the matching end tag clears the delegate and calls
 * delegateFinished. The start and end of the document are not routed here, so a delegate gets no
 * such events from this class.
 */
#include "qoSAXDelegatingContentHandler.h"

namespace qoXML {

// The copy is needed because the error handler holds a single content handler and reads the
// message from that one, not from its delegate.
bool SAXDelegatingContentHandler::passed(bool accepted)
{
    if (!accepted)
        message = delegate->message;
    return accepted;
}

bool SAXDelegatingContentHandler::startDelegateOnElement(SAXContentHandler* handler,
                                                         const qoString::IString& namespaceURI,
                                                         const qoString::IString& localName,
                                                         const qoString::IString& qName, SAXAttributes& attributes)
{
    // One pointer and one counter cannot remember an outer delegation, so a second is refused. To
    // nest, the delegate must itself be a delegating handler.
    if (!handler || delegate)
        return false;
    delegate = handler;
    // The root counts too: with one child inside it, depth runs 1, 2, 1, 0.
    depth = 1;
    if (handler->startElement(namespaceURI, localName, qName, attributes))
        return true;
    message = handler->message;
    // A handler that refused its root gets no further events, and delegateFinished is not called
    // for it.
    delegate = nullptr;
    depth = 0;
    return false;
}

bool SAXDelegatingContentHandler::startElement(const qoString::IString& namespaceURI,
                                               const qoString::IString& localName, const qoString::IString& qName,
                                               SAXAttributes& attributes)
{
    if (!delegate)
        return onStartElement(namespaceURI, localName, qName, attributes);
    ++depth;
    return passed(delegate->startElement(namespaceURI, localName, qName, attributes));
}

bool SAXDelegatingContentHandler::endElement(const qoString::IString& namespaceURI,
                                             const qoString::IString& localName, const qoString::IString& qName)
{
    if (!delegate || depth == 0)
        return onEndElement(namespaceURI, localName, qName);
    // A refusal returns before the count changes, so the delegate stays set and delegateFinished
    // is not called.
    if (!passed(delegate->endElement(namespaceURI, localName, qName)))
        return false;
    if (--depth == 0) {
        // The delegate is cleared first and not used after the call, so delegateFinished may
        // delete it. The root's end tag went to the delegate; onEndElement does not see it.
        SAXContentHandler* finished = delegate;
        delegate = nullptr;
        delegateFinished(finished);
    }
    return true;
}

bool SAXDelegatingContentHandler::characters(const qoString::IString& text)
{
    return delegate ? passed(delegate->characters(text)) : onCharacters(text);
}

bool SAXDelegatingContentHandler::endPrefixMapping(const qoString::IString& prefix)
{
    return delegate ? passed(delegate->endPrefixMapping(prefix)) : onEndPrefixMapping(prefix);
}

bool SAXDelegatingContentHandler::ignorableWhitespace(const qoString::IString& text)
{
    return delegate ? passed(delegate->ignorableWhitespace(text)) : onIgnorableWhitespace(text);
}

bool SAXDelegatingContentHandler::processingInstruction(const qoString::IString& target,
                                                        const qoString::IString& data)
{
    return delegate ? passed(delegate->processingInstruction(target, data)) : onProcessingInstruction(target, data);
}

bool SAXDelegatingContentHandler::skippedEntity(const qoString::IString& name)
{
    return delegate ? passed(delegate->skippedEntity(name)) : onSkippedEntity(name);
}

bool SAXDelegatingContentHandler::startPrefixMapping(const qoString::IString& prefix, const qoString::IString& uri)
{
    return delegate ? passed(delegate->startPrefixMapping(prefix, uri)) : onStartPrefixMapping(prefix, uri);
}

bool SAXDelegatingContentHandler::onCharacters(const qoString::IString&)
{
    return true;
}

bool SAXDelegatingContentHandler::onEndPrefixMapping(const qoString::IString&)
{
    return true;
}

bool SAXDelegatingContentHandler::onIgnorableWhitespace(const qoString::IString&)
{
    return true;
}

bool SAXDelegatingContentHandler::onProcessingInstruction(const qoString::IString&, const qoString::IString&)
{
    return true;
}

bool SAXDelegatingContentHandler::onSkippedEntity(const qoString::IString&)
{
    return true;
}

bool SAXDelegatingContentHandler::onStartPrefixMapping(const qoString::IString&, const qoString::IString&)
{
    return true;
}

} // namespace qoXML
