#pragma once

#include "TpThreadedTaskCheckUpdate.h"
#include "qoSAXContentHandler.h"

namespace qoXML {
class SAXAttributes;
}

// Reads the update feed into the check task's records: element names in
// any letter case, attribute names exactly, text ignored.  The platform
// elements decide which build of a product the following elements fill;
// linux_x64 is this platform's, and fills the entry that the other
// platforms leave unused.
class TpAutoUpdateContentHandler : public qoXML::SAXContentHandler
{
public:
    explicit TpAutoUpdateContentHandler(TpThreadedTaskCheckUpdate& task);

    bool characters(const qoString::IString& text) override;
    bool endDocument() override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool startDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

    // Every attribute of a releaseNote element: language code and note.
    void fillReleaseNote(qoXML::SAXAttributes& attributes);

private:
    // The build the platform flags point at; null outside a platform element.
    TpThreadedTaskCheckUpdate::VersionInfo* currentVersion();
    void clearPlatform();

    bool m_inUpdate = false;
    TpThreadedTaskCheckUpdate& m_task;
    TpThreadedTaskCheckUpdate::ProductInfo m_current;
    bool m_inWin = false;
    bool m_inMac = false;
    bool m_x64 = false;
    bool m_inLinux = false;
};
