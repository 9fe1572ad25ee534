/*
 * Applies flat colours to the store as their start tags arrive, while a gradient is gathered over
 * several calls and stored at its end tag. Stops collect in one working list; the start of a
 * nested default element moves them to the value list, so the default's own stops gather
 * separately and are dropped. File ids count from 1 and store indexes from 0, hence the
 * subtraction before each store call.
 */
#include "TpColorPresetContentHandler.h"

#include "TpColorPresetText.h"
#include "qoSAXAttributes.h"
#include "qoXMLConversion.h"

namespace {

// The attribute of that name in any letter case; empty when missing.
qoString::IString attribute(const qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    // The first match wins if two attributes differ only in letter case.
    for (int i = 0; i < attributes.getLength(); ++i)
        if (qoXML::StringIs(attributes.getLocalName(i), name))
            return attributes.getValue(i);
    return qoString::IString();
}

// What "%f,%f,%f,%f" leaves in a colour of which it reads nothing.
const PaintColor kUnreadColour(0, 0, 0, 1);

} // namespace

bool TpColorPresetContentHandler::refuse(const wchar_t* element)
{
    message.format(L"A \"%S\" element of the colour presets holds a text that is not a number.", element);
    return false;
}

bool TpColorPresetContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                               const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    using namespace TpColorPresetText;
    if (qoXML::StringIs(localName, TpColorPresets::sm_flatColorTag)) {
        // Stays 0 when the id is missing, which becomes index -1, so the store refuses the colour
        // and it counts as skipped.
        int id = 0;
        PaintColor value = kUnreadColour, defaultValue = kUnreadColour;
        // The default is parsed only so that a bad text stops the read; its result goes nowhere.
        if (parseId(attribute(attributes, TpColorPresets::sm_idTag), id) == kRefused ||
            parseColor(attribute(attributes, TpColorPresets::sm_valueTag), value) == kRefused ||
            parseColor(attribute(attributes, TpColorPresets::sm_defaultValueTag), defaultValue) == kRefused)
            return refuse(TpColorPresets::sm_flatColorTag);
        if (!m_presets.setFlatColor(id - 1, value))
            ++m_skippedColors;
        return true;
    }
    if (qoXML::StringIs(localName, TpColorPresets::sm_gradientColorTag)) {
        // Cleared first, so a gradient without an id cannot inherit an earlier one.
        m_gradientId = 0;
        if (parseId(attribute(attributes, TpColorPresets::sm_idTag), m_gradientId) == kRefused)
            return refuse(TpColorPresets::sm_gradientColorTag);
        return true;
    }
    if (qoXML::StringIs(localName, TpColorPresets::sm_colorTag)) {
        ColorSequenceIndex stop;
        stop.color = kUnreadColour;
        if (parseNumber(attribute(attributes, TpColorPresets::sm_posTag), stop.position) == kRefused ||
            parseColor(attribute(attributes, TpColorPresets::sm_valueTag), stop.color) == kRefused)
            return refuse(TpColorPresets::sm_colorTag);
        m_working.append(stop);
        return true;
    }
    if (qoXML::StringIs(localName, TpColorPresets::sm_defaultValueTag)) {
        m_value = m_working;
        m_working.clear();
        m_defaultSeen = true;
    }
    // Any other element, the root and the two list elements included, passes without effect.
    return true;
}

bool TpColorPresetContentHandler::endElement(const qoString::IString&, const qoString::IString& localName,
                                             const qoString::IString&)
{
    if (qoXML::StringIs(localName, TpColorPresets::sm_defaultValueTag)) {
        // Defaults come from the built-in tables, never from the file.
        m_working.clear();
    } else if (qoXML::StringIs(localName, TpColorPresets::sm_gradientColorTag)) {
        // A gradient written without its defaults keeps its stops; one of
        // fewer than two stops is refused by the store, which keeps its own.
        m_presets.setGradientColor(m_gradientId - 1, m_defaultSeen ? m_value : m_working);
        // The next gradient must start empty, or it would take over these stops. A gradient the
        // store refuses is not counted in m_skippedColors.
        m_gradientId = 0;
        m_defaultSeen = false;
        m_working.clear();
        m_value.clear();
    }
    return true;
}
