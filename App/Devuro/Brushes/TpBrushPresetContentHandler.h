#pragma once

#include "TpBrushPreset.h"
#include "qoBrushPresetContentHandler.h"
#include "qoReference.h"

class TpBrushPresets;

// Reads the brush preset file of earlier versions (up to version 1.4) into
// the legacy preset set: groups, their brushes with current and default
// parameters, and the quick brushes.  A newer version stops it at the root.
class TpBrushPresetContentHandler : public qoBrushPresetContentHandler
{
public:
    explicit TpBrushPresetContentHandler(TpBrushPresets& presets) : m_presets(presets) {}

    bool characters(const qoString::IString& text) override;
    bool endDocument() override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool startDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

private:
    void reset();

    int m_group = -1;
    qoBrushPreset* m_defaultTarget = nullptr;
    qoBrushPreset* m_currentTarget = nullptr;
    bool m_inDefault = false;
    bool m_inQuickGroup = false;
    TpBrushPresets& m_presets;
    qo::Reference<TpBrushPreset> m_brush;
};
