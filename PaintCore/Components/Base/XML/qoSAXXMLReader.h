#pragma once

#include <cstddef>

#include "qoIString.h"

namespace qoXML {

class SAXContentHandler;
class SAXErrorHandler;

// Parses a file or a text in memory and hands every event to the content handler
// and every problem to the error handler.  Never loads a DTD or an external
// entity and never goes to the network; only the five predefined entities are
// known.
class SAXXMLReader
{
public:
    // A new reader; the caller deletes it.
    static SAXXMLReader* createInstance();

    virtual ~SAXXMLReader();
    // Both return true when the document was well formed and no handler stopped
    // the parse.  The handlers are borrowed and must outlive the call.
    virtual bool parseURL(const qoString::IString& path) = 0;
    virtual bool parseString(const qoString::IString& text) = 0;
    // A document as it arrived (from the network): UTF-8 unless it declares
    // its own encoding.  At most 2^31 - 1 bytes.
    virtual bool parseBytes(const char* bytes, size_t size) = 0;

    SAXContentHandler* contentHandler = nullptr;
    SAXErrorHandler* errorHandler = nullptr; // null: problems are not reported
};

} // namespace qoXML
