#pragma once

#include "TpColorPresets.h"
#include "qoPersistentDataContentHandler.h"

// Reads a colour preset file into a store.  Element and attribute names are
// matched without regard to letter case; a number text that is not empty and
// does not begin with a number stops the parse, keeping what was applied
// before it.  Defaults in the file are checked and not used.
class TpColorPresetContentHandler : public qoPersistentDataContentHandler
{
public:
    explicit TpColorPresetContentHandler(TpColorPresets& presets) : m_presets(presets) {}

    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;

    // Flat colours the store did not take: ids out of its range, or past the
    // editor's bound.
    int skippedColors() const { return m_skippedColors; }

private:
    bool refuse(const wchar_t* element);

    TpColorPresets& m_presets;
    int m_gradientId = 0;
    bool m_defaultSeen = false;
    TpColorPresets::Stops m_working;
    TpColorPresets::Stops m_value;
    int m_skippedColors = 0;
};
