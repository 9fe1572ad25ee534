/*
 * Default answers for the parse events, so a derived handler overrides just those it needs. Each
 * one returns true without reading its arguments, so an event left alone does not stop the parse.
 */
#include "qoSAXContentHandler.h"

namespace qoXML {

SAXContentHandler::~SAXContentHandler() = default;

bool SAXContentHandler::characters(const qoString::IString&)
{
    return true;
}

bool SAXContentHandler::endDocument()
{
    return true;
}

bool SAXContentHandler::endElement(const qoString::IString&, const qoString::IString&, const qoString::IString&)
{
    return true;
}

bool SAXContentHandler::endPrefixMapping(const qoString::IString&)
{
    return true;
}

bool SAXContentHandler::ignorableWhitespace(const qoString::IString&)
{
    return true;
}

bool SAXContentHandler::processingInstruction(const qoString::IString&, const qoString::IString&)
{
    return true;
}

bool SAXContentHandler::skippedEntity(const qoString::IString&)
{
    return true;
}

bool SAXContentHandler::startDocument()
{
    return true;
}

// An override must copy what it wants to keep: the reader builds the attribute list as a local for
// this one call.
bool SAXContentHandler::startElement(const qoString::IString&, const qoString::IString&, const qoString::IString&,
                                     SAXAttributes&)
{
    return true;
}

bool SAXContentHandler::startPrefixMapping(const qoString::IString&, const qoString::IString&)
{
    return true;
}

} // namespace qoXML
