#pragma once

#include <string>

#include "ZizeDocument.h"
#include "ZizeXmlSerializable.h"

namespace Zize {

class InkMLDefinitions;

// A pen document as an InkML file: an "ink" root with the definitions, the
// document's annotations and one "tracegroup" per layer whose "trace"
// elements are the strokes.
class DocumentSerializer
{
public:
    explicit DocumentSerializer(Document& document) : m_document(document) {}

    bool Serialize(const char* fileName, InkMLDefinitions& definitions) const;
    // Fails only when the file cannot be loaded or has no "ink" element;
    // otherwise the document is marked complete.
    bool DeSerialize(const char* fileName, InkMLDefinitions& definitions);

private:
    Document& m_document;
};

// One layer as a "tracegroup" with the id "layer" and its index.
class LayerSerializer : public IXmlSerializable
{
public:
    LayerSerializer(Layer& layer, int index) : IXmlSerializable("tracegroup"), m_layer(layer), m_index(index) {}
    bool Serialize(TiXmlNode& parent) const override;
    // Reads the traces and annotations of a tracegroup whose id begins with
    // "layer"; any other leaves the layer empty.  Always true.
    bool DeSerialize(const TiXmlNode& element) override;

private:
    Layer& m_layer;
    int m_index;
};

// One stroke as a "trace": its points separated by commas.
class StrokeSerializer : public IXmlSerializable
{
public:
    StrokeSerializer(Stroke& stroke, const std::string& context)
        : IXmlSerializable("trace"), m_stroke(stroke), m_contextRef(context)
    {
    }
    bool Serialize(TiXmlNode& parent) const override;
    // Fails for a trace without text or without a "contextRef".
    bool DeSerialize(const TiXmlNode& element) override;

    const std::string& contextRef() const { return m_contextRef; }

private:
    Stroke& m_stroke;
    std::string m_contextRef;
};

// One point as x, y, z, pressure, tilt x, tilt y and time separated by blanks.
class PointSerializer
{
public:
    explicit PointSerializer(Point& point) : m_point(point) {}
    void Serialize(std::string& text) const;
    // The fields are read as whole numbers in order; missing trailing ones
    // stay 0.  Fails for a text without any field.
    bool DeSerialize(const std::string& text);

private:
    Point& m_point;
};

} // namespace Zize
