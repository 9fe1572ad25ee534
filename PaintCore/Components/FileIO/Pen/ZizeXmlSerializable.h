#pragma once

#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

namespace Zize {

// A piece of an InkML file that writes itself as one element and reads
// itself back from one.
class IXmlSerializable
{
public:
    explicit IXmlSerializable(const char* elementName) : m_elementName(elementName) {}
    virtual ~IXmlSerializable() = default;

    // Appends the piece's element to parent.
    virtual bool Serialize(TiXmlNode& parent) const = 0;
    virtual bool DeSerialize(const TiXmlNode& element) = 0;
    virtual std::string GetElementName() const { return m_elementName; }

    static TiXmlElement* AppendElement(TiXmlNode& parent, const char* name);
    // The new element holds one text node; the flag is not used.
    static TiXmlElement* AppendElementWithTextChild(TiXmlNode& parent, const char* name, const char* text, bool);
    TiXmlElement* AppendSelf(TiXmlNode& parent) const;
    // The value of "//name[1]/text()" at the node: the text of the first
    // element of that name anywhere in the node's document.
    static std::string GetChildVal(const TiXmlNode& node, const char* name);

private:
    std::string m_elementName;
};

// The maximal runs of characters that are not delimiters, in order.
void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);
std::string Int2Str(int value);
// The leading decimal number of the text, clamped to the range of int; 0 for
// none and for a null pointer.
int Str2Int(const char* text);
// The leading decimal number of the text as a value of an unsigned channel: a
// negative number reads as 0 and one above max as max; 0 for none and for a
// null pointer.
unsigned long Str2Unsigned(const char* text, unsigned long max);
std::string operator<<(const std::string& left, const std::string& right);

} // namespace Zize
