#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "TpNotificationContentHandler.h"
#include "qoIString.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoTimeOfDay.h"

namespace qoThread {
class Mutex;
class Thread;
}
class TpNotificationCheckNewController;
class TpNotificationInfoClientBase;

// One notification kept across runs in the user preferences (its id,
// window, update time, title and local page), with the background check
// that asks the service for a newer one and stores it once its zip is
// downloaded and unpacked.  The owner (the client) names the files, forms
// the request and hears of each new notification.
//
// One check or download at a time: checkNew while one runs does nothing,
// and never waits.  Destroying the record stops a running check and waits
// for it; the owner stops its downloads first (they call updateInfo).
class TpNotificationInfo : public qoPreferenceResetEventHandler, public qo::ReferenceCount
{
public:
    using Clock = std::function<qoTimeOfDay()>;

    // At most this many entries and bytes are unpacked from a notification.
    static const unsigned kMaxEntries = 1000;
    static const unsigned long long kMaxUnpackedBytes = 64ull << 20;

    TpNotificationInfo(TpNotificationInfoClientBase* client, const qoString::IString& idKey,
                       const qoString::IString& lastIdKey, const qoString::IString& lastUpdateTimeKey,
                       const qoString::IString& typeKey, const qoString::IString& beginTimeKey,
                       const qoString::IString& endTimeKey, const qoString::IString& updateTimeKey,
                       const qoString::IString& linkKey, const qoString::IString& titleKey,
                       const qoString::IString& emptyText);
    ~TpNotificationInfo() override;

    // The recursive mutex that guards the stored fields (the application's);
    // set before any other call.
    void setMutex(qoThread::Mutex* mutex) { m_mutex = mutex; }

    void checkNew();
    // A notification is stored and now lies inside its window, both ends
    // included.
    bool isValid() const;
    int getID() const { return m_id ? *m_id : -1; }
    qoString::IString getLink() const;
    // Withdraws the stored notification when it is id; its files stay.
    void reset(int id);

    // Whether a check or the download it started still runs.
    bool isBusy() const { return m_busy; }
    // Aborts a running check and waits for its thread.
    void stopCheck();

    // The download's end (the owner connects it to its download's signals).
    void updateInfo(int id);
    void downloadEnded();
    // The check controller's m_checkFinished.
    void downloadNotification();

    void doCheckNew();
    static void threadProc_checkNew(void* info);

    // "year-month-day hour:minute:second"; false for another form or a
    // date that does not exist.
    static bool getTimeFromString(const qoString::IString& text, qoTimeOfDay& time);

    // The clock of isValid: the local time now unless a test sets one.
    static void setClock(Clock clock);

    void OnToResetData(qoPersistentData::PrefResetType) override {}
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}

private:
    // Unpacks the downloaded zip of the answer into its folder, replacing
    // the folder only when the whole archive unpacked.
    bool unpack(int id);

    qoRTB::SignalClient m_signalClient;
    int* m_id;
    int* m_lastId;
    qoString::IString* m_lastUpdateTime;
    qoString::IString* m_type;
    qoString::IString* m_beginTime;
    qoString::IString* m_endTime;
    qoString::IString* m_updateTime;
    qoString::IString* m_link;
    qoString::IString* m_title;
    qoString::IString m_emptyText;
    std::unique_ptr<qoThread::Thread> m_checkThread;
    qoThread::Mutex* m_mutex = nullptr;
    std::unique_ptr<TpNotificationContentHandler> m_contentHandler;
    qo::Reference<TpNotificationCheckNewController> m_checkController;
    TpNotificationInfoClientBase* m_client;

    // The answer whose download runs, copied when it starts: a later check
    // cannot change what that download stores.
    TpNotificationContentHandler m_downloadAnswer;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_abort{false};
    bool m_downloadStarted = false;
};
