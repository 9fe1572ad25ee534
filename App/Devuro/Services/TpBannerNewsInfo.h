#pragma once

#include "TpBannerNewsHelper.h"
#include "TpNotificationInfoClientBase.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

namespace qoThread {
class Mutex;
}

// The latest item of the application's news channel: one notification
// record under the "News" keys, its files in "BannerNews" of the preference
// folder.  A newly unpacked item turns "Show Banner on Launch" on, so that
// the news pane may pop up by itself again.
class TpBannerNewsInfo : public TpNotificationInfoClientBase
{
public:
    // The mutex is the application's recursive one (borrowed); null takes
    // TpApplication's.
    explicit TpBannerNewsInfo(qoThread::Mutex* mutex);
    ~TpBannerNewsInfo() override;

    void setMutex(qoThread::Mutex* mutex);

    // Made on first call.
    qo::Reference<TpNotificationInfo> currentInfo();
    void checkNew();
    bool isValid();
    int getID();
    qoString::IString getLink();
    void reset(int id);

    int downloadNotification(TpNotificationInfo* info, const qoString::IString& url, int id) override;
    qoString::IString extractedPath(TpNotificationInfo* info, int id) override;
    qoString::IString downloadedFilename(TpNotificationInfo* info, int id) override;
    qoString::IString htmlLocalLink(TpNotificationInfo* info, int id, const qoString::IString& url) override;
    void onNotificationUpdated(TpNotificationInfo* info, int id) override;
    TpNotificationCheckNewController* generateCheckNewController(TpNotificationContentHandler* handler) override;

private:
    qoRTB::SignalClient m_signalClient;
    qoThread::Mutex* m_mutex;
    qo::Reference<TpBannerNewsHelper> m_channel;
};
