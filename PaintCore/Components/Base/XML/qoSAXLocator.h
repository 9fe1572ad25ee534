#pragma once

#include "qoIString.h"

struct _xmlParserCtxt;
struct _xmlSAXLocator;

namespace qoXML {

// Where in the document the parse stands, for error messages.
class SAXLocator
{
public:
    virtual ~SAXLocator();
    virtual int getColumnNumber() const = 0;
    virtual int getLineNumber() const = 0;
    virtual qoString::IString getPublicId() const = 0;
    virtual qoString::IString getSystemId() const = 0;
};

// Answers from the parser library's locator for the parse in progress; both are
// borrowed, so the object lives only as long as one callback.
class SAXLocatorImpl : public SAXLocator
{
public:
    SAXLocatorImpl(_xmlParserCtxt* context, const _xmlSAXLocator* locator);

    int getColumnNumber() const override;
    int getLineNumber() const override;
    qoString::IString getPublicId() const override;
    // The path given to parseURL for a file, empty for a text in memory.
    qoString::IString getSystemId() const override;

private:
    _xmlParserCtxt* m_context;
    const _xmlSAXLocator* m_locator;
};

} // namespace qoXML
