#pragma once

#include <atomic>
#include <cstdint>

#include "qoCString.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReferenceCount.h"

class TpNotificationContentHandler;

// One request to the notification service: the answer is fetched on the
// caller's (worker) thread, read into the content handler, and
// m_checkFinished tells that a readable answer arrived.  An answer with a
// status outside 200 to 299, an empty one, or none at all tells nothing.
class TpNotificationCheckNewController : public qo::ReferenceCount
{
public:
    // The largest answer read.
    static const int64_t kAnswerCap = int64_t(1) << 20;

    explicit TpNotificationCheckNewController(TpNotificationContentHandler* handler);
    ~TpNotificationCheckNewController() override;

    virtual void doCheck();
    virtual qoString::IString getAppID();

    // The service's address with the product's id and the user's language;
    // empty when the service has no address.
    qoString::IString getURL();
    // Reads the answer's bytes into the content handler as they came, UTF-8
    // unless the document declares another encoding.  False only when no
    // reader can be made: a broken document is judged by its content.
    bool parse(const qoString::CString& answer);

    // Borrowed, alive while checks run: a fetch stops soon after it turns true.
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    qoRTB::SignalVoid m_checkFinished;

protected:
    TpNotificationContentHandler* m_contentHandler;

private:
    const std::atomic<bool>* m_cancel = nullptr;
};
