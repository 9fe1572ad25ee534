#pragma once

#include "qoIString.h"
#include "qoReferenceCount.h"

class TpNotificationCheckNewController;
class TpNotificationContentHandler;
class TpNotificationInfo;

// What the owner of a notification record decides: where its files go, how
// its check asks the service, and what a new notification sets off.
class TpNotificationInfoClientBase : public qo::ReferenceCount
{
public:
    ~TpNotificationInfoClientBase() override;

    // Starts downloading the zip at url for notification id; 1 when a
    // download started (its end reaches the record's downloadEnded), 0 when
    // none did.
    virtual int downloadNotification(TpNotificationInfo* info, const qoString::IString& url, int id) = 0;
    virtual qoString::IString extractedPath(TpNotificationInfo* info, int id) = 0;
    virtual qoString::IString downloadedFilename(TpNotificationInfo* info, int id) = 0;
    virtual qoString::IString htmlLocalLink(TpNotificationInfo* info, int id, const qoString::IString& url) = 0;
    // After a new notification was unpacked and stored, with the record's
    // mutex held, on the download's thread.
    virtual void onNotificationUpdated(TpNotificationInfo* info, int id) = 0;
    // A new check controller for the handler; the caller takes a reference.
    virtual TpNotificationCheckNewController* generateCheckNewController(TpNotificationContentHandler* handler) = 0;
};
