/*
 * Turns the parser's events into menu definitions, one menu at a time. The start of an MM element
 * opens a definition, the elements within it set its texts and collect its commands, and its end
 * completes the commands and stores a copy in the caller's map. The map is held by reference and
 * must outlive the handler. A refused file is reported by setting message and returning false.
 */
#include "TpZaveduMMContentHandler.h"

#include <cstdint>

#include "TpZaveduMMData.h"
#include "TpZaveduMMIO.h"
#include "qoPersistentDataIO.h"
#include "qoSAXAttributes.h"
#include "qoXMLConversion.h"

namespace {

// A command as written: the leading decimal number, blanks before it skipped
// and text after it ignored; 0 when there is none or it is no 32-bit id.
uint32_t cmdOf(const qoString::IString& text)
{
    const int64_t value = qoXML::StringToLongInteger(text, 0);
    // The range is checked in 64 bits before narrowing: 4294967297 would otherwise turn into
    // command 1, and -1 into 4294967295.
    return value < 0 || value > int64_t(UINT32_MAX) ? 0 : uint32_t(value);
}

// Lets a missing attribute read as empty text. A command element with one attribute therefore
// becomes command 0 and takes up a position, whereas an absent element is filled with
// sm_missingCmd.
qoString::IString valueAt(const qoXML::SAXAttributes& attributes, int index)
{
    return index < attributes.getLength() ? attributes.getValue(index) : qoString::IString();
}

} // namespace

TpZaveduMMContentHandler::TpZaveduMMContentHandler(qoPersistentDataMap& map) : m_map(map)
{
}

TpZaveduMMContentHandler::~TpZaveduMMContentHandler() = default;

void TpZaveduMMContentHandler::forgetMenu()
{
    m_definition.reset();
    m_key = qoString::IString();
    m_cmds.clear();
}

bool TpZaveduMMContentHandler::startDocument()
{
    // A parse that stopped inside a menu leaves its parts behind, so they are dropped before the
    // next one starts.
    forgetMenu();
    return true;
}

bool TpZaveduMMContentHandler::endDocument()
{
    forgetMenu();
    return true;
}

bool TpZaveduMMContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                            const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    using qoXML::StringIs;
    const qoString::IString none;
    if (StringIs(localName, TpZaveduMMIO::sm_documentTag)) {
        // m_key can stay, as it is used only together with a definition, and the start of a menu
        // sets both.
        m_definition.reset();
        m_cmds.clear();
        if (StringIs(attributes.getValueFromName(none, TpZaveduMMIO::sm_versionTag), L"1.0")) {
            message = L"menus files of version 1.0 are not read";
            return false;
        }
    } else if (StringIs(localName, TpZaveduMMData::sm_tag)) {
        m_definition = std::make_unique<TpMMDefinition>();
        // The same attribute serves as the menu's name and as its key in the map.
        m_key = attributes.getValueFromName(none, qoPersistentDataIO::sm_nameTag);
        m_definition->setName(m_key);
    } else if (StringIs(localName, TpZaveduMMData::sm_MMTooltip)) {
        // The first attribute, whatever its name.
        if (m_definition)
            m_definition->setTooltip(valueAt(attributes, 0));
    } else if (StringIs(localName, TpZaveduMMData::sm_MMZaveduOverlay)) {
        if (m_definition)
            m_definition->setOverlays(attributes.getValueFromName(none, TpZaveduMMData::sm_MMZaveduOverlayNormal),
                                      attributes.getValueFromName(none, TpZaveduMMData::sm_MMZaveduOverlayDisabled),
                                      attributes.getValueFromName(none, TpZaveduMMData::sm_MMZaveduOverlayRolledOver),
                                      attributes.getValueFromName(none, TpZaveduMMData::sm_MMZaveduOverlayPressed));
    } else if (StringIs(localName, TpZaveduMMData::sm_MMCmd)) {
        // The second attribute, whatever its name: the writer puts the index
        // first.  Only the first eight of a menu count.
        if (m_cmds.size() < 8)
            m_cmds.append(cmdOf(valueAt(attributes, 1)));
    }
    return true;
}

bool TpZaveduMMContentHandler::endElement(const qoString::IString&, const qoString::IString& localName,
                                          const qoString::IString&)
{
    if (qoXML::StringIs(localName, TpZaveduMMData::sm_tag)) {
        if (m_definition) {
            // The call below reads eight entries, so a menu with three commands gets five fillers
            // first.
            while (m_cmds.size() < 8)
                m_cmds.append(sm_missingCmd);
            m_definition->setCmds(m_cmds[0], m_cmds[1], m_cmds[2], m_cmds[3], m_cmds[4], m_cmds[5], m_cmds[6],
                                  m_cmds[7]);
            // The map's entry holds its own copy of the definition, so the one being read can be
            // dropped right after, but not before.
            TpZaveduMMData::sCreateIn(m_map, m_key, *m_definition);
        }
        forgetMenu();
    } else if (qoXML::StringIs(localName, TpZaveduMMIO::sm_documentTag)) {
        m_cmds.clear();
    }
    return true;
}
