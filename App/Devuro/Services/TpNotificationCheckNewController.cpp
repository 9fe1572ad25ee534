/*
 * Asks the notification service for its current answer and feeds the bytes to the borrowed content
 * handler. doCheck builds the address, fetches the answer in the calling thread, parses it and
 * then sends m_checkFinished. The signal means that an answer was read, not that its content is
 * usable, so receivers must still ask the handler.
 */
#include "TpNotificationCheckNewController.h"

#include <memory>
#include <string>

#include "TpNetworkSettings.h"
#include "TpNotificationContentHandler.h"
#include "qoLocaleLanguageManager.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoWeb.h"

TpNotificationCheckNewController::TpNotificationCheckNewController(TpNotificationContentHandler* handler)
    : m_contentHandler(handler)
{
}

TpNotificationCheckNewController::~TpNotificationCheckNewController() = default;

qoString::IString TpNotificationCheckNewController::getAppID()
{
    return qoString::IString(L"INKMOOR_ZARIN_MAC");
}

qoString::IString TpNotificationCheckNewController::getURL()
{
    const std::string& service = TpNetworkSettings::theOne().m_notificationAddress;
    if (service.empty())
        return qoString::IString();
    qoString::IString url(service.c_str(), qoString::UTF8);
    url.append(L"/api/v2/?op=GetNotifications");
    url.append(L"&app_id=");
    url.append(getAppID());
    url.append(L"&language_id=");
    url.append(qoLocaleLanguageManager::instance()->getPreferredLanguageCode());
    url.append(L"&format=xml");
    return url;
}

void TpNotificationCheckNewController::doCheck()
{
    const qoString::IString url = getURL();
    if (url.isEmpty() || !m_contentHandler)
        return;
    std::unique_ptr<qoWeb> web = qoWeb::sCreate(qoString::IString());
    web->setCancelFlag(m_cancel);
    // The cancel flag and the cap are set before the request opens, so that they govern the
    // transfer itself. The cap of 1 << 20, or 1048576 bytes, also keeps the size within the int
    // conversions below.
    web->setBodyCap(kAnswerCap);
    if (!web->openForRead(url) || web->statusCode() < 200 || web->statusCode() > 299 || web->totalBytes() <= 0)
        return;
    std::string bytes(static_cast<size_t>(web->totalBytes()), '\0');
    const int read = web->readBytes(0, reinterpret_cast<unsigned char*>(&bytes[0]), web->totalBytes());
    // The request is released before parsing, as bytes now holds its own copy. A short or failed
    // read is then dropped without a signal.
    web.reset();
    if (read != static_cast<int>(bytes.size()))
        return;
    if (parse(qoString::CString(bytes.data(), static_cast<int>(bytes.size()))))
        m_checkFinished.send();
}

bool TpNotificationCheckNewController::parse(const qoString::CString& answer)
{
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return false;
    qoXML::SAXErrorHandler errors(nullptr);
    reader->contentHandler = m_contentHandler;
    reader->errorHandler = &errors;
    // Stopping at the first complete notification reports a failed parse,
    // which says nothing about the content.
    reader->parseBytes(answer.asChar(), answer.length());
    // The handlers are detached before the local error handler goes out of scope, so the reader
    // never holds a dangling pointer.
    reader->contentHandler = nullptr;
    reader->errorHandler = nullptr;
    return true;
}
