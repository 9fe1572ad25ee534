#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

namespace Zize {

// Loading an XML file into TinyXML within bounds.  TinyXML holds the whole
// file and parses element nesting by recursion, so a file is refused before
// parsing when it is larger than kMaxFileBytes or nests elements deeper than
// kMaxDepth.
class XmlFile
{
public:
    static constexpr long kMaxFileBytes = 16L << 20;
    static constexpr int kMaxDepth = 64;

    // Regular files only (a pipe would block).  False when the file cannot be
    // read, is out of bounds, or does not parse.
    static bool load(const char* fileName, TiXmlDocument& document);

    // The deepest element nesting of the text as TinyXML would parse it; an
    // over-estimate where the text is not well formed.  Comments, CDATA,
    // declarations and quoted attribute values hold no elements.
    static int nestingDepth(const std::string& text);
};

} // namespace Zize
