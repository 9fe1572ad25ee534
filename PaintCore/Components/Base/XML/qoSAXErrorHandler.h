#pragma once

#include "qoIString.h"

namespace qoXML {

class SAXContentHandler;
class SAXLocator;

// Prints one line per problem on standard output: "<path>(<line>): error: <msg>",
// "... fatal error: ..." or "... warning: ...".  Errors stop the parse, warnings
// do not.
class SAXErrorHandler
{
public:
    // The content handler (borrowed, may be null) supplies the text of a fatal
    // error when it has set its message.
    explicit SAXErrorHandler(SAXContentHandler* contentHandler);
    virtual ~SAXErrorHandler();

    virtual bool error(SAXLocator& locator, const qoString::IString& message);
    virtual void fatalError(SAXLocator& locator, const qoString::IString& message);
    virtual bool ignorableWarning(SAXLocator& locator, const qoString::IString& message);

private:
    SAXContentHandler* m_contentHandler;
};

} // namespace qoXML
