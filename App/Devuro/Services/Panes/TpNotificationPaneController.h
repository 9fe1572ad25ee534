#pragma once

#include "TpNotificationDownloadController.h"
#include "TpNotificationInfo.h"
#include "TpNotificationInfoClientBase.h"
#include "TpPaneController.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class TpNotificationPane;

namespace qoThread {
class Mutex;
}

// Shows the stored notification in the notification pane, modally, and
// checks for a newer one after each showing, so that the next showing has
// it.  The record ("Notification" keys and folder) is guarded by the
// application's recursive mutex, which is also held while the preferences
// are stored.  GUI thread, except the client calls of the record's threads.
class TpNotificationPaneController : public TpNotificationInfoClientBase, public TpPaneController
{
public:
    // Made on first call; never destroyed, since the record's threads call
    // into it (shutdown stops them).
    static TpNotificationPaneController* instance();
    // The mutex the record takes (borrowed), set before its first use;
    // TpApplication's until set.
    void setMutex(qoThread::Mutex* mutex) { m_mutex = mutex; }

    // The pane's modal showing; then a check starts.  The stop code.
    int showModal() override;
    void hide() override;
    // The close button: the showing ends with 0.
    void onClose() override;
    TpNotificationPane* notificationPane();
    TpPane* pane() override;

    qoString::IString localHtmlPath();
    TpNotificationDownloadController* downloadController();
    TpNotificationInfo* notificationInfo();
    // At program end: stops the check and the download and waits for them.
    void shutdown();

    int downloadNotification(TpNotificationInfo* info, const qoString::IString& url, int id) override;
    qoString::IString extractedPath(TpNotificationInfo* info, int id) override;
    qoString::IString downloadedFilename(TpNotificationInfo* info, int id) override;
    qoString::IString htmlLocalLink(TpNotificationInfo* info, int id, const qoString::IString& url) override;
    void onNotificationUpdated(TpNotificationInfo* info, int id) override;
    TpNotificationCheckNewController* generateCheckNewController(TpNotificationContentHandler* handler) override;

    // The pane manager's creator of the notification pane's slot.
    static void registerPane();

private:
    TpNotificationPaneController();
    ~TpNotificationPaneController() override;

    qoRTB::SignalClient m_signalClient;
    qoThread::Mutex* m_mutex = nullptr;
    qo::Reference<TpNotificationDownloadController> m_downloadController;
    qo::Reference<TpNotificationInfo> m_notificationInfo;
};
