#pragma once

#include <cstdio>
#include <string>

#include "qoCString.h"
#include "qoIString.h"
#include "qoList.h"

namespace qoXML {

// Writes an indented UTF-8 XML file element by element.
//
// The document goes to a temporary file beside the target, which replaces the
// target only when close() has written, flushed and synced everything; after any
// failure the previous file stays as it was and close() returns false.
class XMLFileWriter
{
public:
    XMLFileWriter();
    ~XMLFileWriter(); // closes a file that is still open, as close() does
    XMLFileWriter(const XMLFileWriter&) = delete;
    XMLFileWriter& operator=(const XMLFileWriter&) = delete;

    // Every operation returns true when it wrote what it should and the stream
    // reported no failure.
    bool open(const qoString::IString& path);
    bool beginDocument();
    bool beginElement(const qoString::IString& name);
    bool addAttribute(const qoString::IString& name, const qoString::IString& value);
    bool addSingleLineElement(const qoString::IString& name, const qoString::IString& text);
    bool endElement();
    bool endDocument(); // ends the open elements; the file stays open
    // Ends the open elements and puts the file in place.  False when anything
    // written since open() failed.
    bool close();

    // &, ", < and > become character references; tab, line feed and carriage
    // return too, so that attribute values keep them.  Characters that XML 1.0
    // does not allow are dropped, so that the file always parses.
    qoString::IString toEscaped(const qoString::IString& text) const;

private:
    bool put(const char* bytes);
    bool put(const qoString::IString& text);
    bool indent(int levels);
    bool closeStartTag();

    std::FILE* file = nullptr;
    bool startTagOpen = false;
    bool documentBegun = false;
    qo::list<qoString::CString> elementStack; // UTF-8 names, innermost first

    std::string m_targetPath;
    std::string m_tempPath;
    bool m_failed = false; // a write since open() failed
};

} // namespace qoXML
