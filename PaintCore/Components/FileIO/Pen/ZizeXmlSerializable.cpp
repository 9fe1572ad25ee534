/*
 * Builds TinyXML elements for the pen pieces and turns text into fields and bounded numbers. New
 * nodes are allocated here and given to the parent by LinkEndChild, which takes ownership, so
 * callers must not delete the pointers they get back. Child values are looked up through XmlPath
 * from the document, whichever of its nodes is passed.
 */
#include "ZizeXmlSerializable.h"

#include <climits>
#include <cstdlib>

#include <tinyxml.h>

#include "ZizeXmlPath.h"

namespace Zize {

TiXmlElement* IXmlSerializable::AppendElement(TiXmlNode& parent, const char* name)
{
    TiXmlElement* element = new TiXmlElement(name);
    parent.LinkEndChild(element);
    return element;
}

TiXmlElement* IXmlSerializable::AppendElementWithTextChild(TiXmlNode& parent, const char* name, const char* text,
                                                           bool)
{
    TiXmlElement* element = AppendElement(parent, name);
    // A null text still adds a text node, so the element has a child either way.
    element->LinkEndChild(new TiXmlText(text ? text : ""));
    return element;
}

TiXmlElement* IXmlSerializable::AppendSelf(TiXmlNode& parent) const
{
    return AppendElement(parent, GetElementName().c_str());
}

std::string IXmlSerializable::GetChildVal(const TiXmlNode& node, const char* name)
{
    return XmlPath::stringValue(node, std::string("//") + name + "[1]/text()");
}

void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters)
{
    // Runs of delimiters yield no empty tokens: "1 2,,3 4," split at "," gives "1 2" and "3 4".
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
    }
}

std::string Int2Str(int value) { return std::to_string(value); }

int Str2Int(const char* text)
{
    if (!text)
        return 0;
    // Read as long so that, where long is wider than int, 99999999999 arrives whole and is then
    // clamped to INT_MAX.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

unsigned long Str2Unsigned(const char* text, unsigned long max)
{
    if (!text)
        return 0;
    // Saturates at LLONG_MAX for 18446744073709551615, which is the sign to read the text again as
    // unsigned.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value < 0)
        return 0;
    // strtoull would take a leading minus for a wrapped value; only what
    // strtoll saw as non-negative is read again in the unsigned range.
    const unsigned long long whole = value == LLONG_MAX ? std::strtoull(text, nullptr, 10) : (unsigned long long)value;
    return whole > max ? max : (unsigned long)whole;
}

std::string operator<<(const std::string& left, const std::string& right) { return left + right; }

} // namespace Zize
