#pragma once

#include <string>
#include <vector>

class TiXmlNode;

namespace Zize {

// The three path forms the pen library selects XML nodes with, evaluated as
// XPath 1.0 defines them over TinyXML's tree (names compared literally, as
// TinyXML knows no namespaces):
//   "name"              the child elements of that name of the node;
//   "/name"             the child elements of that name of the document node;
//   "//name[1]/text()"  the text children of every element that is the first
//                       of its name under its parent, anywhere in the document.
// Nodes come in document order.  Any other form selects nothing.
class XmlPath
{
public:
    static std::vector<const TiXmlNode*> select(const TiXmlNode& at, const std::string& path);
    // The string value of the first text node selected (the text form's
    // string value); empty when none is.
    static std::string stringValue(const TiXmlNode& at, const std::string& path);
};

} // namespace Zize
