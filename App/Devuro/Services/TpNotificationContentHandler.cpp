/*
 * Collects the fields of one notification from SAX callbacks. startElement empties m_text,
 * characters fills it, and endElement copies it to the field named by the closing tag. Returning
 * false from a callback stops the parse, after which isContentValid judges what was gathered.
 */
#include "TpNotificationContentHandler.h"

#include <cstdlib>
#include <string>

bool TpNotificationContentHandler::startDocument()
{
    clear();
    return true;
}

bool TpNotificationContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                                const qoString::IString&, qoXML::SAXAttributes&)
{
    if (localName == qoString::IString(L"notification")) {
        clear();
        m_inNotification = true;
    }
    m_text.erase();
    return true;
}

bool TpNotificationContentHandler::characters(const qoString::IString& text)
{
    // The parser may hand one element's text over in several pieces.
    m_text.append(text);
    return true;
}

// End tags outside a notification are ignored, so equally named elements elsewhere in the answer
// leave the fields alone.
bool TpNotificationContentHandler::endElement(const qoString::IString&, const qoString::IString& localName,
                                              const qoString::IString&)
{
    if (!m_inNotification)
        return true;
    const std::wstring name = localName.asWChar();
    if (name == L"id") {
        const char* digits = m_text.asUTF8();
        m_id = digits ? std::atoi(digits) : 0;
    } else if (name == L"type") {
        m_type = m_text;
    } else if (name == L"begintime") {
        m_beginTime = m_text;
    } else if (name == L"endtime") {
        m_endTime = m_text;
    } else if (name == L"updatetime") {
        m_updateTime = m_text;
    } else if (name == L"summary") {
        m_summary = m_text;
    } else if (name == L"link") {
        m_link = m_text;
    } else if (name == L"zipUrl") {
        m_zipUrl = m_text;
        // Stopping here keeps a second notification from clearing the fields just read.
        return false;
    }
    return true;
}

bool TpNotificationContentHandler::endDocument()
{
    return true;
}

// clear leaves the id at -1, so that value means no id was read. If "zipUrl" closes before
// "summary", the parse has already stopped, m_summary is still empty and the notification is
// invalid.
bool TpNotificationContentHandler::isContentValid() const
{
    return m_id != -1 && !m_type.isEmpty() && !m_beginTime.isEmpty() && !m_endTime.isEmpty() &&
           !m_updateTime.isEmpty() && !m_link.isEmpty() && !m_zipUrl.isEmpty() && !m_summary.isEmpty();
}

void TpNotificationContentHandler::clear()
{
    m_id = -1;
    m_type.erase();
    m_beginTime.erase();
    m_endTime.erase();
    m_updateTime.erase();
    m_link.erase();
    m_zipUrl.erase();
    m_summary.erase();
    m_inNotification = false;
    m_text.erase();
}
