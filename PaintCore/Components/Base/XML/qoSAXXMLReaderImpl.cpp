#include "qoSAXXMLReaderImpl.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include "qoSAXAttributes.h"
#include "qoSAXContentHandler.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXLocator.h"

namespace qoXML {

namespace {

enum ProblemKind { kWarning, kError, kFatalError };

// Without network access; no DTD loading and no entity substitution are asked for.
constexpr int kParseOptions = XML_PARSE_NONET;

qoString::IString fromUTF8(const xmlChar* text)
{
    return text ? qoString::IString(reinterpret_cast<const char*>(text), qoString::UTF8) : qoString::IString();
}

qoString::IString fromUTF8(const xmlChar* text, int length)
{
    std::string bytes(reinterpret_cast<const char*>(text), length > 0 ? static_cast<size_t>(length) : 0);
    return qoString::IString(bytes.c_str(), qoString::UTF8);
}

// Without entity substitution the library hands every ampersand of an attribute
// value over as the reference "&#38;", and only an ampersand gives that text, so
// turning it back is exact.
qoString::IString attributeValue(const xmlChar* text)
{
    std::string bytes(text ? reinterpret_cast<const char*>(text) : "");
    for (size_t at = bytes.find("&#38;"); at != std::string::npos; at = bytes.find("&#38;", at + 1))
        bytes.replace(at, 5, "&");
    return qoString::IString(bytes.c_str(), qoString::UTF8);
}

} // namespace

struct SAXXMLReaderImpl::Callbacks
{
    static SAXXMLReaderImpl& reader(void* data) { return *static_cast<SAXXMLReaderImpl*>(data); }

    // Only the predefined entities exist; anything else is an undeclared entity.
    static xmlEntityPtr getEntity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }

    static void setDocumentLocator(void* data, xmlSAXLocatorPtr locator) { reader(data).m_locator = locator; }

    static void startDocument(void* data)
    {
        SAXXMLReaderImpl& r = reader(data);
        if (!r.m_aborted && r.contentHandler)
            r.accept(r.contentHandler->startDocument());
    }

    static void endDocument(void* data)
    {
        SAXXMLReaderImpl& r = reader(data);
        if (!r.m_aborted && r.contentHandler)
            r.accept(r.contentHandler->endDocument());
    }

    static void startElement(void* data, const xmlChar* name, const xmlChar** attributes)
    {
        SAXXMLReaderImpl& r = reader(data);
        if (r.m_aborted || !r.contentHandler)
            return;
        SAXAttributesImpl list;
        for (const xmlChar** a = attributes; a && a[0]; a += 2)
            list.add(fromUTF8(a[0]), attributeValue(a[1]));
        r.accept(r.contentHandler->startElement(qoString::IString(), fromUTF8(name), qoString::IString(), list));
    }

    static void endElement(void* data, const xmlChar* name)
    {
        SAXXMLReaderImpl& r = reader(data);
        if (!r.m_aborted && r.contentHandler)
            r.accept(r.contentHandler->endElement(qoString::IString(), fromUTF8(name), qoString::IString()));
    }

    static void characters(void* data, const xmlChar* text, int length)
    {
        SAXXMLReaderImpl& r = reader(data);
        if (!r.m_aborted && r.contentHandler)
            r.accept(r.contentHandler->characters(fromUTF8(text, length)));
    }

    static void ignorableWhitespace(void* data, const xmlChar* text, int length)
    {
        SAXXMLReaderImpl& r = reader(data);
        if (!r.m_aborted && r.contentHandler)
            r.accept(r.contentHandler->ignorableWhitespace(fromUTF8(text, length)));
    }

    static void processingInstruction(void* data, const xmlChar* target, const xmlChar* text)
    {
        SAXXMLReaderImpl& r = reader(data);
        if (!r.m_aborted && r.contentHandler)
            r.accept(r.contentHandler->processingInstruction(fromUTF8(target), fromUTF8(text)));
    }

    // The warning, error and fatal-error entry points.
    template <ProblemKind kind>
    static void problem(void* data, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        reader(data).report(kind, format, arguments);
        va_end(arguments);
    }

    // Plain SAX: not marked as a SAX2 table, so the library delivers the
    // non-namespace element events.  Internal and external subsets, entity
    // declarations and entity resolution have no handler, so nothing from a
    // DTD is ever loaded or expanded.
    static xmlSAXHandler makeTable()
    {
        xmlSAXHandler table;
        std::memset(&table, 0, sizeof table);
        table.getEntity = &getEntity;
        table.setDocumentLocator = &setDocumentLocator;
        table.startDocument = &startDocument;
        table.endDocument = &endDocument;
        table.startElement = &startElement;
        table.endElement = &endElement;
        table.characters = &characters;
        table.ignorableWhitespace = &ignorableWhitespace;
        table.processingInstruction = &processingInstruction;
        table.warning = &problem<kWarning>;
        table.error = &problem<kError>;
        table.fatalError = &problem<kFatalError>;
        table.initialized = 1;
        return table;
    }
};

SAXXMLReader* SAXXMLReader::createInstance()
{
    return new SAXXMLReaderImpl();
}

SAXXMLReader::~SAXXMLReader() = default;

SAXXMLReaderImpl::SAXXMLReaderImpl()
{
    // The library must be set up once before threads parse at the same time.
    static const bool sLibraryReady = (xmlInitParser(), true);
    (void)sLibraryReady;
}

SAXXMLReaderImpl::~SAXXMLReaderImpl()
{
    if (m_context)
        xmlFreeParserCtxt(m_context);
}

bool SAXXMLReaderImpl::parseURL(const qoString::IString& path)
{
    m_aborted = false;
    const char* bytes = path.asUTF8();
    if (!bytes || !*bytes)
        return false;
    // A file that is not there yet (a first run) is normal: fail without the
    // library's I/O warning on standard error.
    struct stat info;
    if (stat(bytes, &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;
    return parse(xmlCreateURLParserCtxt(bytes, kParseOptions));
}

bool SAXXMLReaderImpl::parseString(const qoString::IString& text)
{
    m_aborted = false;
    const char* bytes = text.asUTF8();
    if (!bytes)
        return false;
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(bytes, static_cast<int>(std::strlen(bytes)));
    if (context)
        xmlCtxtUseOptions(context, kParseOptions);
    return parse(context);
}

bool SAXXMLReaderImpl::parseBytes(const char* bytes, size_t size)
{
    m_aborted = false;
    if (!bytes || size > static_cast<size_t>(INT_MAX))
        return false;
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(bytes, static_cast<int>(size));
    if (context)
        xmlCtxtUseOptions(context, kParseOptions);
    return parse(context);
}

bool SAXXMLReaderImpl::parse(_xmlParserCtxt* context)
{
    if (!context)
        return false;
    static xmlSAXHandler sTable = Callbacks::makeTable();

    m_context = context;
    m_locator = nullptr;
    xmlSAXHandlerPtr ownTable = context->sax;
    void* ownData = context->userData;
    context->sax = &sTable;
    context->userData = this;

    xmlParseDocument(context);
    const bool wellFormed = context->wellFormed != 0;

    // The context frees its table, so it must get its own back first.
    context->sax = ownTable;
    context->userData = ownData;
    m_context = nullptr;
    m_locator = nullptr;
    // The library keeps the entities of an internal subset in a document of
    // its own, which it frees only when the parse gets past the subset; no
    // tree is built here, so whatever document is left goes.
    if (context->myDoc) {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
    }
    xmlFreeParserCtxt(context);
    return wellFormed && !m_aborted;
}

void SAXXMLReaderImpl::accept(bool goOn)
{
    if (goOn || m_aborted)
        return;
    m_aborted = true;
    if (m_context)
        xmlStopParser(m_context);
}

void SAXXMLReaderImpl::report(int kind, const char* format, va_list arguments)
{
    if (m_aborted || !errorHandler) {
        if (kind == kFatalError)
            accept(false);
        return;
    }
    char buffer[256];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    // Library messages end with a newline; the handler prints one line each.
    size_t length = std::strlen(buffer);
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r'))
        buffer[--length] = '\0';
    const qoString::IString message(buffer, qoString::UTF8);

    SAXLocatorImpl locator(m_context, m_locator);
    switch (kind) {
    case kWarning:
        accept(errorHandler->ignorableWarning(locator, message));
        break;
    case kError:
        accept(errorHandler->error(locator, message));
        break;
    default:
        errorHandler->fatalError(locator, message);
        accept(false);
        break;
    }
}

} // namespace qoXML
