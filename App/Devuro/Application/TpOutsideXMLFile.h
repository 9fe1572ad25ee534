#pragma once

#include "qoIString.h"

namespace qoXML {
class SAXContentHandler;
}

// The reading of an XML file that comes from outside the program: a
// preference file the user or a crash may have damaged, a resource.  The
// foundation's reader loads nothing from the network and expands no entity; a
// file that does not parse, or whose document element is not the expected one,
// is named in one log line with the line and the parser's message.
class TpOutsideXMLFile
{
public:
    enum Outcome { kRead, kMissing, kDamaged };

    // Parses the file into content, which sees the events of a document whose
    // element is `root` (letter case ignored).  After kDamaged, content holds
    // what it received before the problem.
    static Outcome read(const qoString::IString& path, const wchar_t* root, qoXML::SAXContentHandler& content);

    // Moves a damaged file aside as "<name>.damaged-N.xml", N the first number
    // free (nothing is ever replaced), and logs the new name; empty when it
    // could not be moved.
    static qoString::IString keepDamagedCopy(const qoString::IString& path);

    // The log category of the application.
    static const char* const kLogCategory;
};
