/*
 * Matches a path against three fixed shapes and walks TinyXML's tree for the one that fits,
 * without a general XPath parser. The text form is tried first, then the rooted name, then the
 * bare name, and a path that fits none leaves the result empty. The string value is read from the
 * same selection, so both answer alike. The pointers handed out belong to the tree that was
 * searched and last only as long as its nodes do.
 */
#include "ZizeXmlPath.h"

#include <tinyxml.h>

namespace Zize {

namespace {

// Refuses characters that have a meaning in XPath, so that a path such as "a/b" or "a[2]" selects
// nothing instead of being looked up as a literal element name.
bool isName(const std::string& text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c == '/' || c == '[' || c == ']' || c == '(' || c == ')' || c == '@' || c == '*' || c == ' ')
            return false;
    }
    return true;
}

void childElements(const TiXmlNode& node, const std::string& name, std::vector<const TiXmlNode*>& out)
{
    for (const TiXmlElement* child = node.FirstChildElement(name.c_str()); child;
         child = child->NextSiblingElement(name.c_str()))
        out.push_back(child);
}

// Whether the element is the first child element of its name under its parent.
bool isFirstOfName(const TiXmlNode& element, const std::string& name)
{
    const TiXmlNode* parent = element.Parent();
    return parent && parent->FirstChildElement(name.c_str()) == &element;
}

// The text children of first-of-their-name elements, walking the whole tree
// in document order without recursion.
void firstNamedTexts(const TiXmlNode& at, const std::string& name, std::vector<const TiXmlNode*>& out)
{
    // A node linked into no document still gets a full walk, from its topmost ancestor.
    const TiXmlNode* root = at.GetDocument();
    if (!root) {
        root = &at;
        while (root->Parent())
            root = root->Parent();
    }
    const TiXmlNode* node = root->FirstChild();
    while (node) {
        if (node->Type() == TiXmlNode::TINYXML_TEXT) {
            const TiXmlNode* parent = node->Parent();
            if (parent && parent->Type() == TiXmlNode::TINYXML_ELEMENT && parent->ValueStr() == name &&
                isFirstOfName(*parent, name))
                out.push_back(node);
        }
        if (node->FirstChild()) {
            node = node->FirstChild();
            continue;
        }
        // Climbs until some ancestor has a following sibling; stopping at the root ends the walk
        // there.
        while (node && node != root && !node->NextSibling())
            node = node->Parent();
        node = node && node != root ? node->NextSibling() : nullptr;
    }
}

} // namespace

std::vector<const TiXmlNode*> XmlPath::select(const TiXmlNode& at, const std::string& path)
{
    std::vector<const TiXmlNode*> nodes;
    static const std::string textSuffix = "[1]/text()";
    // The strict comparison leaves at least one character for the name: "//color[1]/text()" has 17
    // characters, 2 before and 10 after "color".
    if (path.size() > 2 + textSuffix.size() && path.compare(0, 2, "//") == 0 &&
        path.compare(path.size() - textSuffix.size(), textSuffix.size(), textSuffix) == 0) {
        const std::string name = path.substr(2, path.size() - 2 - textSuffix.size());
        if (isName(name))
            firstNamedTexts(at, name, nodes);
    } else if (path.size() > 1 && path[0] == '/' && isName(path.substr(1))) {
        if (const TiXmlDocument* document = at.GetDocument())
            childElements(*document, path.substr(1), nodes);
    } else if (isName(path)) {
        childElements(at, path, nodes);
    }
    return nodes;
}

std::string XmlPath::stringValue(const TiXmlNode& at, const std::string& path)
{
    for (const TiXmlNode* node : select(at, path)) {
        if (node->Type() == TiXmlNode::TINYXML_TEXT)
            return node->ValueStr();
    }
    return std::string();
}

} // namespace Zize
