#pragma once

#include "qoIString.h"
#include "qoSAXContentHandler.h"

// Reads the notification service's answer: the fields of its first
// notification element.  The reading stops at the first "zipUrl" end tag,
// which closes a notification; fields that come after it are never seen.
class TpNotificationContentHandler : public qoXML::SAXContentHandler
{
public:
    bool startDocument() override;
    bool startElement(const qoString::IString& uri, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;
    bool characters(const qoString::IString& text) override;
    bool endElement(const qoString::IString& uri, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool endDocument() override;

    // An id other than -1 and every text present.
    bool isContentValid() const;

    int m_id = -1;
    qoString::IString m_type, m_beginTime, m_endTime, m_updateTime, m_link, m_zipUrl, m_summary;
    bool m_inNotification = false;
    qoString::IString m_text;

private:
    void clear();
};
