#pragma once

#include "qoBrushPreset.h"
#include "qoIString.h"
#include "qoPersistentDataContentHandler.h"

namespace qoXML {
class SAXAttributes;
}

// The readers of brush preset files: attributes by name without regard to
// case, numbers that are finite and within reason (else the fallback, as
// for text that does not parse), and the parameter elements of a brush of
// the legacy preset file into its record.
class qoBrushPresetContentHandler : public qoPersistentDataContentHandler
{
public:
    // No setting of a brush comes near this.
    static constexpr float kLargest = 1e6f;

    // Empty for a missing attribute.
    static qoString::IString text(qoXML::SAXAttributes& attributes, const wchar_t* name);
    static float number(const qoString::IString& text, float fallback);
    static float number(qoXML::SAXAttributes& attributes, const wchar_t* name, float fallback);
    static bool flag(qoXML::SAXAttributes& attributes, const wchar_t* name, bool fallback);

    // Each fills the record from one element; nothing for a null record.
    static void readStrokeParams(qoXML::SAXAttributes& attributes, qoBrushPreset* preset);
    static void readBrushParams(qoXML::SAXAttributes& attributes, qoBrushPreset* preset);
    static void readMediaType(qoXML::SAXAttributes& attributes, qoBrushPreset* preset);
    static void readMetaParams(qoXML::SAXAttributes& attributes, qoBrushPreset* preset);
    static void readPersonalizedIcon(qoXML::SAXAttributes& attributes, qoBrushPreset* preset);
    static void readTextureInfo(qoXML::SAXAttributes& attributes, qoBrushPreset* preset);
};
