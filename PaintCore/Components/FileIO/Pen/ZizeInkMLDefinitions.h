#pragma once

#include <list>
#include <string>

#include "ZizeProperty.h"
#include "ZizeXmlSerializable.h"

namespace Zize {

// One channel of a trace format.
class Channel : public IXmlSerializable
{
public:
    enum Type { INTEGER = 0, DECIMAL = 1, BOOLEAN = 2 };

    Channel() : IXmlSerializable("channnel") {}
    bool Serialize(TiXmlNode& parent) const override;
    // Needs the attributes name, type, min, max and units; a type other than
    // the three names leaves the type as it was.
    bool DeSerialize(const TiXmlNode& element) override;

    Property<std::string> m_name{std::string("none")};
    Property<Type> m_type{INTEGER};
    Property<long> m_min{0};
    Property<long> m_max{0};
    Property<std::string> m_units{std::string("0.01mm")};
};

// The channels a trace is recorded in.
class TraceFormat : public std::list<Channel>, public IXmlSerializable
{
public:
    explicit TraceFormat(const char* id = nullptr) : IXmlSerializable("traceFormat")
    {
        if (id)
            m_id = id;
    }
    bool Serialize(TiXmlNode& parent) const override;
    // Needs an id.  The channels are looked for from the document root, where
    // they never are, so none is kept.
    bool DeSerialize(const TiXmlNode& element) override;

    std::string m_id;
};

// How the pen drew: colour, size, transparency, flags and tip.
class Brush : public IXmlSerializable
{
public:
    Brush() : IXmlSerializable("brush") {}
    bool Serialize(TiXmlNode& parent) const override;
    // Needs an id and an "annotationXML" child.  Every value is the text of
    // the first element of its name in the whole file.
    bool DeSerialize(const TiXmlNode& element) override;

    std::string m_id = "none";
    Property<std::string> m_color{std::string("Black")};
    Property<unsigned int> m_width{1};
    Property<unsigned int> m_height{10};
    Property<unsigned int> m_transparency{100};
    Property<bool> m_antialiased{true};
    Property<bool> m_fittocurve{true};
    Property<bool> m_ignorePressure{false};
    Property<std::string> m_pentip{std::string("Ball")};
};

// A named pair of a trace format and a brush, both in the definitions' lists.
class TraceContext
{
public:
    Property<TraceFormat*> m_traceFormat{nullptr};
    Property<Brush*> m_brush{nullptr};
    std::string m_id;
};

// The definitions of an InkML file.  Contexts point into the brush and trace
// format lists, so the definitions are not copied.
class InkMLDefinitions : public IXmlSerializable
{
public:
    InkMLDefinitions() : IXmlSerializable("definitions") {}
    InkMLDefinitions(const InkMLDefinitions&) = delete;
    InkMLDefinitions& operator=(const InkMLDefinitions&) = delete;

    bool Serialize(TiXmlNode& parent) const override;
    // Trace formats and brushes that fail are left out; the first context
    // that fails stops the reading with false.
    bool DeSerialize(const TiXmlNode& element) override;

    std::list<Brush> m_brushes;
    std::list<TraceFormat> m_traceFormats;
    std::list<TraceContext> m_contexts;

private:
    bool readContext(const TiXmlNode& element);
};

} // namespace Zize
