/*
 * Converts between the document tree and InkML, with one serializer for each level: document,
 * layer, stroke and point. Each one wraps a reference to the object it writes or fills and passes
 * the children to the next level down, so the objects must outlive their serializers. Reading
 * builds each layer and stroke as a local object, fills it and then adds it to its parent. Points
 * are the lowest level and travel as plain text inside a trace, not as elements.
 */
#include "ZizeDocumentSerializer.h"

#include <charconv>
#include <climits>
#include <sstream>
#include <vector>

#include <tinyxml.h>

#include "ZizeInkMLDefinitions.h"
#include "ZizeLogger.h"
#include "ZizeXmlFile.h"
#include "ZizeXmlPath.h"

namespace Zize {

namespace {

void readAnnotations(const TiXmlNode& element, std::map<std::string, std::string>& annotations)
{
    for (const TiXmlNode* node : XmlPath::select(element, "annotation")) {
        const TiXmlElement* annotation = node->ToElement();
        const char* type = annotation->Attribute("type");
        if (!type)
            continue;
        const char* text = annotation->GetText();
        // When a type occurs twice the later text replaces the earlier one, and an annotation
        // without text is kept as an empty string.
        annotations[type] = text ? text : "";
    }
}

void writeAnnotations(TiXmlNode& parent, const std::map<std::string, std::string>& annotations)
{
    for (const auto& annotation : annotations) {
        TiXmlElement* element =
            IXmlSerializable::AppendElementWithTextChild(parent, "annotation", annotation.second.c_str(), false);
        element->SetAttribute("type", annotation.first.c_str());
    }
}

} // namespace

bool DocumentSerializer::Serialize(const char* fileName, InkMLDefinitions& definitions) const
{
    TiXmlDocument document;
    // LinkEndChild hands the declaration to the TinyXML document, which deletes it with its other
    // nodes.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* ink = IXmlSerializable::AppendElement(document, "ink");
    definitions.Serialize(*ink);
    writeAnnotations(*ink, m_document.m_annotations);
    int index = 0;
    // Ids follow the order of the layers, so the first is written as "layer0" and the second as
    // "layer1". The result of the whole call rests on SaveFile alone.
    for (Layer& layer : m_document.getElements())
        LayerSerializer(layer, index++).Serialize(*ink);
    return document.SaveFile(fileName);
}

bool DocumentSerializer::DeSerialize(const char* fileName, InkMLDefinitions& definitions)
{
    // A null file name becomes empty text here, because building a std::string from null is
    // undefined and the name goes into the log messages.
    const std::string name = fileName ? fileName : "";
    TiXmlDocument document;
    if (!XmlFile::load(fileName, document)) {
        Logger::WriteLog("DocumentSerializer", "DeSerialize", ("failed to load document from file " + name).c_str(),
                         Logger::WARNING);
        return false;
    }
    const TiXmlElement* ink = document.FirstChildElement("ink");
    if (!ink) {
        Logger::WriteLog("DocumentSerializer", "DeSerialize", ("invalid doc format - no ink tag found " + name).c_str(),
                         Logger::WARNING);
        return false;
    }
    // Definitions are optional, and their result does not stop the layers from being read.
    if (const TiXmlElement* element = ink->FirstChildElement("definitions"))
        definitions.DeSerialize(*element);
    for (const TiXmlNode* node : XmlPath::select(*ink, "tracegroup")) {
        Layer layer;
        // The index 0 is only a start value; reading replaces it with the number in the group's
        // id.
        LayerSerializer(layer, 0).DeSerialize(*node);
        m_document.addElementAtTail(layer);
    }
    readAnnotations(*ink, m_document.m_annotations);
    // Set last, so that both early returns leave the flag as it was.
    m_document.m_complete = true;
    return true;
}

bool LayerSerializer::Serialize(TiXmlNode& parent) const
{
    TiXmlElement* element = AppendSelf(parent);
    element->SetAttribute("id", ("layer" + Int2Str(m_index)).c_str());
    writeAnnotations(*element, m_layer.m_annotations);
    for (Stroke& stroke : m_layer.getElements())
        StrokeSerializer(stroke, "#default-context").Serialize(*element);
    return true;
}

bool LayerSerializer::DeSerialize(const TiXmlNode& element)
{
    const TiXmlElement* group = element.ToElement();
    const char* id = group ? group->Attribute("id") : nullptr;
    // An id shorter than five characters also compares unequal, so "lay" is passed over like any
    // foreign id.
    if (!id || std::string(id).compare(0, 5, "layer") != 0)
        return true;
    // Skips the five characters of the prefix: "layer12" gives 12.
    m_index = Str2Int(id + 5);
    for (const TiXmlNode* node : XmlPath::select(element, "trace")) {
        Stroke stroke;
        // A stroke that fails to read is dropped, and the remaining traces are still read.
        if (StrokeSerializer(stroke, "none").DeSerialize(*node))
            m_layer.addElementAtTail(stroke);
    }
    readAnnotations(element, m_layer.m_annotations);
    return true;
}

bool StrokeSerializer::Serialize(TiXmlNode& parent) const
{
    std::string text;
    for (Point& point : m_stroke.getElements()) {
        if (!text.empty())
            text += ",";
        std::string written;
        PointSerializer(point).Serialize(written);
        text += written;
    }
    TiXmlElement* element = AppendElementWithTextChild(parent, GetElementName().c_str(), text.c_str(), false);
    element->SetAttribute("contextRef", m_contextRef.c_str());
    return true;
}

bool StrokeSerializer::DeSerialize(const TiXmlNode& element)
{
    const TiXmlNode* text = element.FirstChild();
    if (!text)
        return false;
    std::vector<std::string> tokens;
    tokenize(text->ValueStr(), tokens, ",");
    for (const std::string& token : tokens) {
        Point point;
        PointSerializer(point).DeSerialize(token);
        m_stroke.addElementAtTail(point);
    }
    // The context is checked after the points were added, so on failure the stroke may already
    // hold points. The caller must discard it, as LayerSerializer does.
    const TiXmlElement* trace = element.ToElement();
    const char* context = trace ? trace->Attribute("contextRef") : nullptr;
    if (!context)
        return false;
    m_contextRef = context;
    return true;
}

namespace {

// Plain decimal, never an exponent, with the fewest digits that give the
// value back: a whole number is written as one.
std::string coordinate(double value)
{
    // The longest finite double in this form needs fewer than 330 characters, so the buffer cannot
    // run out and the error code is not checked.
    char text[400];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

} // namespace

void PointSerializer::Serialize(std::string& text) const
{
    // Coordinates bypass the stream's own number format, which with its default six digits would
    // turn 1234567.0 into 1.23457e+06. The blanks and the order here must match the field
    // positions used when reading.
    std::ostringstream out;
    out << coordinate(m_point.m_x.Get()) << ' ' << coordinate(m_point.m_y.Get()) << ' '
        << coordinate(m_point.m_z.Get()) << ' ' << m_point.m_pressure.Get() << ' ' << m_point.m_tiltX.Get() << ' '
        << m_point.m_tiltY.Get() << ' ' << m_point.m_timestamp.Get();
    text = out.str();
}

bool PointSerializer::DeSerialize(const std::string& text)
{
    std::vector<std::string> tokens;
    tokenize(text, tokens, " ");
    if (tokens.empty())
        return false;
    // Fields are found by position, so one can be left out only at the end: "10 20 0 512" sets x,
    // y, z and pressure, and gives 0 to the tilts and the time.
    const auto field = [&](std::size_t i) { return i < tokens.size() ? Str2Int(tokens[i].c_str()) : 0; };
    m_point.m_x = double(field(0));
    m_point.m_y = double(field(1));
    m_point.m_z = double(field(2));
    // Pressure and time are unsigned, so they are read with the maximum of their own target type
    // rather than through the signed conversion.
    const auto unsignedField = [&](std::size_t i, unsigned long max) {
        return i < tokens.size() ? Str2Unsigned(tokens[i].c_str(), max) : 0;
    };
    m_point.m_pressure = unsigned(unsignedField(3, UINT_MAX));
    m_point.m_tiltX = field(4);
    m_point.m_tiltY = field(5);
    m_point.m_timestamp = unsignedField(6, ULONG_MAX);
    return true;
}

} // namespace Zize
