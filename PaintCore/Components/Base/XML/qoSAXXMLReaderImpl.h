#pragma once

#include <cstdarg>

#include "qoSAXXMLReader.h"

struct _xmlParserCtxt;
struct _xmlSAXLocator;

namespace qoXML {

// The reader over libxml2's plain (non-namespace) SAX events.
class SAXXMLReaderImpl : public SAXXMLReader
{
public:
    SAXXMLReaderImpl();
    ~SAXXMLReaderImpl() override;
    SAXXMLReaderImpl(const SAXXMLReaderImpl&) = delete;
    SAXXMLReaderImpl& operator=(const SAXXMLReaderImpl&) = delete;

    bool parseURL(const qoString::IString& path) override;
    bool parseString(const qoString::IString& text) override;
    bool parseBytes(const char* bytes, size_t size) override;

private:
    struct Callbacks; // the libxml2 event table's entry points
    friend struct Callbacks;

    bool parse(_xmlParserCtxt* context);
    // Records a handler's refusal: every later event is ignored.
    void accept(bool goOn);
    void report(int kind, const char* format, va_list arguments);

    _xmlParserCtxt* m_context = nullptr;
    const _xmlSAXLocator* m_locator = nullptr;
    bool m_aborted = false;
};

} // namespace qoXML
