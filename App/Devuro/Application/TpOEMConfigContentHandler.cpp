/*
 * Collects the firm and device names into two strings the caller owns, acting only on start tags
 * and never stopping the parse itself.
 */
#include "TpOEMConfigContentHandler.h"

#include "qoSAXAttributes.h"

bool TpOEMConfigContentHandler::startDocument()
{
    // Without this reset, a second parse with the same handler would accept OEM before Config.
    m_configSeen = false;
    return true;
}

bool TpOEMConfigContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                             const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    if (localName == qoString::IString(L"Config"))
        m_configSeen = true;
    else if (m_configSeen && localName == qoString::IString(L"OEM"))
        m_oem = attributes.getValueFromName(qoString::IString(), qoString::IString(L"value"));
    else if (m_configSeen && localName == qoString::IString(L"Device"))
        m_device = attributes.getValueFromName(qoString::IString(), qoString::IString(L"value"));
    return true;
}
