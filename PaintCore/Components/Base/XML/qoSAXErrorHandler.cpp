/*
 * Prints each problem as it is reported and, through the return value, tells the reader whether to
 * go on. A fatal error returns nothing because the reader stops after it anyway.
 */
#include "qoSAXErrorHandler.h"

#include <cstdio>

#include "qoSAXContentHandler.h"
#include "qoSAXLocator.h"

namespace qoXML {

namespace {

void printProblem(SAXLocator& locator, const char* kind, const qoString::IString& message)
{
    const qoString::IString path = locator.getSystemId();
    // Either pointer may be null, and printing null through %s is undefined, hence the empty text
    // below.
    const char* pathBytes = path.asUTF8();
    const char* messageBytes = message.asUTF8();
    std::printf("%s(%d): %s: %s\n", pathBytes ? pathBytes : "", locator.getLineNumber(), kind,
                messageBytes ? messageBytes : "");
    // Output to a pipe or file is buffered; without the flush the line could be lost if the
    // process dies.
    std::fflush(stdout);
}

} // namespace

SAXErrorHandler::SAXErrorHandler(SAXContentHandler* contentHandler) : m_contentHandler(contentHandler)
{
}

SAXErrorHandler::~SAXErrorHandler() = default;

bool SAXErrorHandler::error(SAXLocator& locator, const qoString::IString& message)
{
    printProblem(locator, "error", message);
    return false;
}

void SAXErrorHandler::fatalError(SAXLocator& locator, const qoString::IString& message)
{
    const bool own = m_contentHandler && !m_contentHandler->message.isEmpty();
    printProblem(locator, "fatal error", own ? m_contentHandler->message : message);
}

bool SAXErrorHandler::ignorableWarning(SAXLocator& locator, const qoString::IString& message)
{
    printProblem(locator, "warning", message);
    return true;
}

} // namespace qoXML
