/*
 * Answers position queries through libxml2's locator functions, passing them the parser context.
 * Where the locator or one of its functions is absent, numbers come back as 0 and identifiers as
 * empty strings.
 */
#include "qoSAXLocator.h"

#include <libxml/parser.h>

namespace qoXML {

namespace {

// Null means the library has no such identifier.
qoString::IString fromLibrary(const xmlChar* text)
{
    return text ? qoString::IString(reinterpret_cast<const char*>(text), qoString::UTF8) : qoString::IString();
}

} // namespace

SAXLocator::~SAXLocator() = default;

SAXLocatorImpl::SAXLocatorImpl(_xmlParserCtxt* context, const _xmlSAXLocator* locator)
    : m_context(context), m_locator(locator)
{
}

int SAXLocatorImpl::getColumnNumber() const
{
    // The locator is null until the library has handed it over during the parse.
    return m_locator && m_locator->getColumnNumber ? m_locator->getColumnNumber(m_context) : 0;
}

int SAXLocatorImpl::getLineNumber() const
{
    return m_locator && m_locator->getLineNumber ? m_locator->getLineNumber(m_context) : 0;
}

qoString::IString SAXLocatorImpl::getPublicId() const
{
    return m_locator && m_locator->getPublicId ? fromLibrary(m_locator->getPublicId(m_context)) : qoString::IString();
}

qoString::IString SAXLocatorImpl::getSystemId() const
{
    return m_locator && m_locator->getSystemId ? fromLibrary(m_locator->getSystemId(m_context)) : qoString::IString();
}

} // namespace qoXML
