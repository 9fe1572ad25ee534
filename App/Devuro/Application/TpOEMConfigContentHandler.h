#pragma once

#include "qoIString.h"
#include "qoSAXContentHandler.h"

// Reads "OEM.config": after a Config start tag, the `value` attributes of the
// OEM and Device elements (empty when missing).  Everything else is ignored.
class TpOEMConfigContentHandler : public qoXML::SAXContentHandler
{
public:
    TpOEMConfigContentHandler(qoString::IString& oem, qoString::IString& device) : m_oem(oem), m_device(device) {}

    bool startDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

private:
    qoString::IString& m_oem;
    qoString::IString& m_device;
    bool m_configSeen = false;
};
