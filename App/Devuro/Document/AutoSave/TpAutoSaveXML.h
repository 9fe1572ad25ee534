#pragma once

#include <cstdint>
#include <initializer_list>

#include "qoIString.h"

namespace qoXML {
class SAXAttributes;
class SAXContentHandler;
class XMLFileWriter;
} // namespace qoXML

// What the two indexes of the auto-save folder share: numbers as attribute
// text, the parse and the close with their errors.
namespace TpAutoSaveXML {

qoString::IString number(long long value);
// A missing or malformed number, or one outside int, reads as 0.
int intAttribute(qoXML::SAXAttributes& attributes, const wchar_t* name);
std::uint32_t unsignedAttribute(qoXML::SAXAttributes& attributes, const wchar_t* name);
qoString::IString textAttribute(qoXML::SAXAttributes& attributes, const wchar_t* name);

// Opens the writer on path; error 1 "Failed opening (%s) for write." when it
// cannot.
void open(qoXML::XMLFileWriter& writer, const qoString::IString& path);
// Ends and closes the document; error 1 "Failed closing file." when any
// write failed.
void close(qoXML::XMLFileWriter& writer, bool written);
// Parses path with the handler; error 1 with an empty message when it does
// not parse.
void parse(const qoString::IString& path, qoXML::SAXContentHandler& handler);

// The names of the elements a reader is inside, outermost first.
class ElementPath
{
public:
    void enter(const qoString::IString& name);
    void leave();
    // Whether the reader is exactly at names, outermost first.
    bool is(std::initializer_list<const wchar_t*> names) const;

private:
    qoString::IString m_path;
};

} // namespace TpAutoSaveXML
