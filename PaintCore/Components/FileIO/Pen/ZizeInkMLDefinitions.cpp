/*
 * Reads and writes the definitions of an InkML file: trace formats with their channels, brushes,
 * and contexts that join one brush to one trace format. In the file a context names its partners
 * by "#" and an id; in memory it holds pointers to the elements stored in the definitions' own
 * lists. Formats and brushes are therefore read before contexts, and readContext resolves each id
 * by searching those lists. Entries that fail differ in effect: a bad format or brush is skipped,
 * while a bad context ends the reading.
 */
#include "ZizeInkMLDefinitions.h"

#include <cstring>

#include <tinyxml.h>

#include "ZizeLogger.h"
#include "ZizeXmlPath.h"

namespace Zize {

namespace {

// ToElement gives null for nodes such as text or comments, so these look the same to the callers
// as an element without the attribute.
const char* attribute(const TiXmlNode& node, const char* name)
{
    const TiXmlElement* element = node.ToElement();
    return element ? element->Attribute(name) : nullptr;
}

const char* flagText(bool flag) { return flag ? "True" : "False"; }
// Accepts the spelling written by flagText and its lower-case form; other text, including empty
// text, counts as false.
bool isTrue(const std::string& text) { return text == "True" || text == "true"; }

void logDefinitions(const char* message, Logger::eLevel level)
{
    // The method name is fixed, so messages from readContext are logged under DeSerialize, the
    // call that led to it.
    Logger::WriteLog("InkMLDefinitions", "DeSerialize", message, level);
}

// A reference attribute must be "#" and an id; an absent one is the empty id.
bool referenceId(const TiXmlNode& element, const char* name, std::string& id)
{
    const char* value = attribute(element, name);
    id.clear();
    if (!value)
        return true;
    if (value[0] != '#')
        return false;
    // Drops the marker: "#brush1" gives "brush1", and a lone "#" gives the same empty id as an
    // absent attribute.
    id = value + 1;
    return true;
}

} // namespace

bool Channel::Serialize(TiXmlNode& parent) const
{
    TiXmlElement* element = AppendSelf(parent);
    element->SetAttribute("name", m_name.Get().c_str());
    element->SetAttribute("min", std::to_string(m_min.Get()).c_str());
    element->SetAttribute("max", std::to_string(m_max.Get()).c_str());
    element->SetAttribute("units", m_units.Get().c_str());
    return true;
}

bool Channel::DeSerialize(const TiXmlNode& element)
{
    const char* name = attribute(element, "name");
    const char* type = attribute(element, "type");
    const char* min = attribute(element, "min");
    const char* max = attribute(element, "max");
    const char* units = attribute(element, "units");
    // Checked before the first assignment, so a channel that lacks an attribute is left unchanged.
    if (!name || !type || !min || !max || !units)
        return false;
    m_name = std::string(name);
    // The names are matched exactly, with case; an unknown type leaves m_type as it was and is not
    // a failure.
    if (std::strcmp(type, "INTEGER") == 0)
        m_type = INTEGER;
    else if (std::strcmp(type, "DECIMAL") == 0)
        m_type = DECIMAL;
    else if (std::strcmp(type, "BOOLEAN") == 0)
        m_type = BOOLEAN;
    m_min = long(Str2Int(min));
    m_max = long(Str2Int(max));
    m_units = std::string(units);
    return true;
}

bool TraceFormat::Serialize(TiXmlNode& parent) const
{
    TiXmlElement* element = AppendSelf(parent);
    element->SetAttribute("id", m_id.c_str());
    // The format is itself the container of its channels, and they are written in its order.
    for (const Channel& channel : *this)
        channel.Serialize(*element);
    return true;
}

bool TraceFormat::DeSerialize(const TiXmlNode& element)
{
    const char* id = attribute(element, "id");
    if (!id) {
        Logger::WriteLog("TraceFormat", "DeSerialize", "failed to find id attribute in Trace format tag",
                         Logger::WARNING);
        return false;
    }
    m_id = id;
    for (const TiXmlNode* node : XmlPath::select(element, "/channel")) {
        Channel channel;
        channel.DeSerialize(*node);
    }
    return true;
}

bool Brush::Serialize(TiXmlNode& parent) const
{
    TiXmlElement* element = AppendSelf(parent);
    element->SetAttribute("id", m_id.c_str());
    // The brush element itself carries only the id; the drawing properties become children of this
    // inner element.
    TiXmlElement* annotation = AppendElement(*element, "annotationXML");
    AppendElementWithTextChild(*annotation, "color", m_color.Get().c_str(), false);
    AppendElementWithTextChild(*annotation, "width", std::to_string(m_width.Get()).c_str(), false);
    AppendElementWithTextChild(*annotation, "height", std::to_string(m_height.Get()).c_str(), false);
    AppendElementWithTextChild(*annotation, "transparency", std::to_string(m_transparency.Get()).c_str(), false);
    AppendElementWithTextChild(*annotation, "antialiased", flagText(m_antialiased), false);
    AppendElementWithTextChild(*annotation, "fittocurve", flagText(m_fittocurve), false);
    AppendElementWithTextChild(*annotation, "ignorePressure", flagText(m_ignorePressure), false);
    AppendElementWithTextChild(*annotation, "pentip", m_pentip.Get().c_str(), false);
    return true;
}

bool Brush::DeSerialize(const TiXmlNode& element)
{
    const char* id = attribute(element, "id");
    // Both the id and the inner element are required before a field is touched, so a rejected
    // brush keeps its earlier values.
    if (!id || !element.FirstChildElement("annotationXML"))
        return false;
    m_id = id;
    m_color = GetChildVal(element, "color");
    m_width = unsigned(Str2Int(GetChildVal(element, "width").c_str()));
    m_height = unsigned(Str2Int(GetChildVal(element, "height").c_str()));
    m_transparency = unsigned(Str2Int(GetChildVal(element, "transparency").c_str()));
    m_antialiased = isTrue(GetChildVal(element, "antialiased"));
    m_fittocurve = isTrue(GetChildVal(element, "fittocurve"));
    m_ignorePressure = isTrue(GetChildVal(element, "ignorePressure"));
    m_pentip = GetChildVal(element, "pentip");
    return true;
}

bool InkMLDefinitions::Serialize(TiXmlNode& parent) const
{
    // Formats and brushes come before the contexts that refer to them. Reading does not depend on
    // this order, since it selects each kind by name.
    TiXmlElement* element = AppendSelf(parent);
    for (const TraceFormat& format : m_traceFormats)
        format.Serialize(*element);
    for (const Brush& brush : m_brushes)
        brush.Serialize(*element);
    for (const TraceContext& context : m_contexts) {
        TiXmlElement* written = AppendElement(*element, "context");
        if (!context.m_id.empty())
            written->SetAttribute("id", context.m_id.c_str());
        // A context without a brush gets no brushRef attribute at all, and the same holds for the
        // trace format below.
        if (const Brush* brush = context.m_brush.Get())
            written->SetAttribute("brushRef", (std::string("#") << brush->m_id).c_str());
        if (const TraceFormat* format = context.m_traceFormat.Get())
            written->SetAttribute("traceFormatRef", (std::string("#") << format->m_id).c_str());
    }
    return true;
}

bool InkMLDefinitions::DeSerialize(const TiXmlNode& element)
{
    // Both lists must be filled before the first context is read, because contexts take the
    // addresses of stored elements. Adding elements later could invalidate those pointers if the
    // container moves its contents.
    for (const TiXmlNode* node : XmlPath::select(element, "traceFormat")) {
        TraceFormat format;
        if (format.DeSerialize(*node))
            m_traceFormats.push_back(format);
    }
    for (const TiXmlNode* node : XmlPath::select(element, "brush")) {
        Brush brush;
        if (brush.DeSerialize(*node))
            m_brushes.push_back(brush);
    }
    for (const TiXmlNode* node : XmlPath::select(element, "context")) {
        // The first bad context ends the loop; the formats, brushes and contexts stored before it
        // stay in place.
        if (!readContext(*node))
            return false;
    }
    return true;
}

// Checks the id, then the form of both references, then looks up both targets. Each failure is
// logged and returns before the lists are changed.
bool InkMLDefinitions::readContext(const TiXmlNode& element)
{
    const char* id = attribute(element, "id");
    if (!id) {
        logDefinitions("failed to find id attbiute for trace context", Logger::WARNING);
        return false;
    }
    std::string brushId, formatId;
    if (!referenceId(element, "brushRef", brushId)) {
        logDefinitions("invalid brushRef value found", Logger::SEVERE);
        return false;
    }
    if (!referenceId(element, "traceFormatRef", formatId)) {
        logDefinitions("invalid traceFormatRef value found", Logger::SEVERE);
        return false;
    }
    Brush* brush = nullptr;
    // Searches by reference, not by copy, so that the address taken is that of the stored brush.
    // With duplicate ids the first brush wins.
    for (Brush& candidate : m_brushes) {
        if (candidate.m_id == brushId) {
            brush = &candidate;
            break;
        }
    }
    if (!brush) {
        logDefinitions((std::string("failed to find brush ref id, ") << brushId).c_str(), Logger::SEVERE);
        return false;
    }
    TraceFormat* format = nullptr;
    for (TraceFormat& candidate : m_traceFormats) {
        if (candidate.m_id == formatId) {
            format = &candidate;
            break;
        }
    }
    if (!format) {
        logDefinitions((std::string("failed to find trace format ref id,  ") << formatId).c_str(), Logger::SEVERE);
        return false;
    }
    // Built only after both lookups succeeded, so a context stored here has neither pointer null.
    TraceContext context;
    context.m_traceFormat = format;
    context.m_brush = brush;
    context.m_id = id;
    m_contexts.push_back(context);
    return true;
}

} // namespace Zize
