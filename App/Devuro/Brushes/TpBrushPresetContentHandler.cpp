/*
 * Turns the parse events of the legacy preset XML into calls on the preset set. An opening brush
 * element creates a preset, the elements inside it fill its current or default values, and the
 * closing tag hands it to the open group. The group index, the open brush and two flags carry the
 * position in the file from one event to the next, so events must arrive in document order.
 */
#include "TpBrushPresetContentHandler.h"

#include "TpBrushPresets.h"
#include "qoSAXAttributes.h"
#include "qoXMLConversion.h"

namespace {

bool is(const qoString::IString& name, const wchar_t* tag)
{
    return qoXML::StringIs(name, tag);
}

} // namespace

void TpBrushPresetContentHandler::reset()
{
    m_group = -1;
    m_inDefault = m_inQuickGroup = false;
    m_brush = nullptr;
    m_defaultTarget = m_currentTarget = nullptr;
}

bool TpBrushPresetContentHandler::characters(const qoString::IString&)
{
    // Values are read from attributes, so text between tags is passed over.
    return true;
}

bool TpBrushPresetContentHandler::endDocument()
{
    return true;
}

bool TpBrushPresetContentHandler::startDocument()
{
    reset();
    return true;
}

bool TpBrushPresetContentHandler::startElement(const qoString::IString&, const qoString::IString& name,
                                               const qoString::IString&, qoXML::SAXAttributes& a)
{
    if (is(name, L"brushPresets")) {
        reset();
        const qoString::IString version = text(a, L"version");
        // A version needs a dot with something after it: "14" and "1." are refused, 1.4 passes,
        // 1.5 and 2.0 do not.
        const size_t dot = version.find(L'.');
        if (dot == qoString::IString::npos || dot + 1 >= version.length())
            return false;
        const int major = qoXML::StringToInteger(version.substr(0, dot), 0);
        const int minor = qoXML::StringToInteger(version.substr(dot + 1), 0);
        if (major > 1 || (major == 1 && minor > 4))
            return false;
        m_presets.setVersion(major, minor);
    } else if (is(name, L"groups")) {
        m_group = -1;
    } else if (is(name, L"group")) {
        // A group name met before, ignoring letter case, reopens that group, so its brushes join
        // the ones already there.
        int index = -1;
        if (m_presets.addGroup(text(a, L"name"), index, true)) {
            m_group = index;
            m_presets.collapseGroup(index, flag(a, L"collapsed", true));
        }
        m_presets.setGroupDisplayName(m_group, text(a, L"displayName"));
        m_presets.setBrushMaxCount(m_group, qoXML::StringToInteger(text(a, L"maxCount"), 18));
    } else if (is(name, L"brush")) {
        const qoString::IString shown = text(a, L"displayName");
        m_brush = new TpBrushPreset;
        m_brush->setName(text(a, L"name"));
        if (!shown.isEmpty())
            m_brush->setDisplayName(shown);
        // Plain pointers into m_brush, good only while the preset lives; endElement clears them
        // together with the reference.
        m_currentTarget = &m_brush->getPreset();
        m_defaultTarget = &m_brush->getPresetDefault();
    } else if (is(name, L"default")) {
        m_inDefault = true;
    } else if (is(name, L"quickGroup")) {
        m_inQuickGroup = true;
    } else if (is(name, L"cmdId")) {
        // addQuickBrush refuses an id that no stored brush has, so the quick group works only for
        // brushes closed earlier in the file.
        if (m_inQuickGroup)
            m_presets.addQuickBrush(uint32_t(qoXML::StringToUnsignedInteger(text(a, L"value"), 0)));
    } else {
        // Between the default tags the same element names fill the default values instead of the
        // current ones.
        qoBrushPreset* target = m_inDefault ? m_defaultTarget : m_currentTarget;
        if (is(name, L"strokeParameters"))
            readStrokeParams(a, target);
        else if (is(name, L"brushParameters"))
            readBrushParams(a, target);
        else if (is(name, L"mediaType"))
            readMediaType(a, target);
        else if (is(name, L"metaParameter"))
            readMetaParams(a, target);
        else if (is(name, L"personalized"))
            readPersonalizedIcon(a, target);
        else if (is(name, L"customBrush"))
            readTextureInfo(a, target);
    }
    return true;
}

bool TpBrushPresetContentHandler::endElement(const qoString::IString&, const qoString::IString& name,
                                             const qoString::IString&)
{
    if (is(name, L"group")) {
        m_group = -1;
    } else if (is(name, L"brush")) {
        // A brush outside any group opens one for itself and those after it.
        if (m_brush && (m_group >= 0 || (m_presets.addGroup(qoString::IString(), m_group, false) && m_group >= 0)) &&
            !m_brush->isFillMediaBrush())
            m_presets.addBrush(m_group, m_brush.get(), false);
        // The set holds its own reference if it took the brush, so dropping this one frees just a
        // brush that was not stored.
        m_brush = nullptr;
        m_defaultTarget = m_currentTarget = nullptr;
    } else if (is(name, L"default")) {
        m_inDefault = false;
        m_defaultTarget = nullptr;
    } else if (is(name, L"quickGroup")) {
        m_inQuickGroup = false;
    }
    return true;
}
