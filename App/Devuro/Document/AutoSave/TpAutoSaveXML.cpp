/*
 * Turns numbers into attribute text and back, and wraps opening, closing and parsing so that a
 * failure surfaces as a thrown qoUtil::Error with code 1. A damaged number attribute raises no
 * error but reads as 0. ElementPath keeps the reader's position as one joined string, so enter and
 * leave must be called in pairs.
 */
#include "TpAutoSaveXML.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <memory>

#include "qoPathText.h"
#include "qoSAXAttributes.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoUtilError.h"
#include "qoXMLFileWriter.h"

namespace TpAutoSaveXML {

namespace {

// The whole text as a number within [low, high]; false for anything else.
bool parseNumber(const qoString::IString& text, long long low, long long high, long long& value)
{
    const wchar_t* start = text.asWChar();
    wchar_t* end = nullptr;
    errno = 0;
    const long long parsed = std::wcstoll(start, &end, 10);
    // wcstoll tells an overflow from a real limit value only by errno, hence the reset before the
    // call. It stops at the first character it cannot use, so "12px" leaves end at 'p' and is
    // refused. Empty text would pass as 0 and needs its own test.
    if (text.isEmpty() || errno != 0 || *end != L'\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

} // namespace

qoString::IString number(long long value)
{
    qoString::IString text;
    text.format(L"%lld", value);
    return text;
}

qoString::IString textAttribute(qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    return attributes.getValueFromName(qoString::IString(), qoString::IString(name));
}

int intAttribute(qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    long long value = 0;
    return parseNumber(textAttribute(attributes, name), INT_MIN, INT_MAX, value) ? int(value) : 0;
}

std::uint32_t unsignedAttribute(qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    long long value = 0;
    return parseNumber(textAttribute(attributes, name), 0, UINT32_MAX, value) ? std::uint32_t(value) : 0;
}

void open(qoXML::XMLFileWriter& writer, const qoString::IString& path)
{
    if (!writer.open(path))
        throw qoUtil::Error(1, "Failed opening (%s) for write.", qoOS::toUTF8(path).c_str());
}

void close(qoXML::XMLFileWriter& writer, bool written)
{
    // endDocument comes first in this condition and close first in the next, so both still run
    // after a failed write.
    written = writer.endDocument() && written;
    if (!writer.close() || !written)
        throw qoUtil::Error(1, "Failed closing file.");
}

void parse(const qoString::IString& path, qoXML::SAXContentHandler& handler)
{
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    qoXML::SAXErrorHandler errors(&handler);
    reader->contentHandler = &handler;
    reader->errorHandler = &errors;
    if (!reader->parseURL(path))
        throw qoUtil::Error(1, "");
}

void ElementPath::enter(const qoString::IString& name)
{
    m_path.append(L"\\").append(name);
}

void ElementPath::leave()
{
    // "\a\b" becomes "\a" and then empty; leaving an empty path keeps it empty.
    const size_t last = m_path.rfind(L'\\');
    m_path = last == qoString::IString::npos ? qoString::IString() : m_path.substr(0, last);
}

bool ElementPath::is(std::initializer_list<const wchar_t*> names) const
{
    // The names a and b match "\a\b" but not "\a\b\c"; an empty list matches only outside every
    // element.
    qoString::IString text;
    for (const wchar_t* name : names)
        text.append(L"\\").append(name);
    return m_path == text;
}

} // namespace TpAutoSaveXML
