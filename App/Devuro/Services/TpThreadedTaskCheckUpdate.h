#pragma once

#include <atomic>
#include <memory>

#include "qoIString.h"
#include "qoMap.h"
#include "qoRTBSignalBase.h"
#include "qoThread.h"

// One check of the update feed on a worker thread: it reaches the update
// server, reads the feed into one record per product, and keeps them for
// the update manager.  A manual check tries again until the server answers
// or the check is cancelled or timed out; an automatic one tries once.  The
// feed comes over https only and is capped; it is read from memory, so the
// XML reader never fetches anything itself.
class TpThreadedTaskCheckUpdate : public qoThread::Thread
{
public:
    enum ErrorStatus : int {
        kSuccess = 0,   // the server answered
        kCancelled = 1,
        kTimedOut = 2,
        kNotKnown = 3,  // after init, and the end of an automatic check that reached no server
    };

    // One platform's build of a product.
    struct VersionInfo
    {
        qoString::IString value, display, comments, downloadPageURL, packageURL, fileHash;
        qo::map<qoString::IString, qoString::IString> releaseNotes; // language code to note
    };

    // Entries of ProductInfo::versions.  Entry 1 holds the Linux build.
    enum Platform : int { kLinuxX64 = 1, kWinX86 = 2, kWinX64 = 3, kMacX86 = 4, kMacX64 = 5, kPlatformCount = 6 };

    // One version element of the feed.
    struct ProductInfo
    {
        qoString::IString product;
        VersionInfo versions[kPlatformCount];
        qoString::IString value, display, comments, downloadPageURL;
    };

    // What the task asks of the update manager.
    class Owner
    {
    public:
        virtual ~Owner();
        // The product name looked for in the feed; computed before the task
        // starts, so that the task's thread only reads it.
        virtual qoString::IString getCheckUpdateName() const = 0;
        // An automatic check ended (reached or not); called on the task's
        // thread as its last act, so the owner hands it to the main thread.
        virtual void onCheckUpdateEnded() = 0;
    };

    // The largest feed read.
    static constexpr int64_t kFeedCap = 4 << 20;

    explicit TpThreadedTaskCheckUpdate(Owner& owner);
    ~TpThreadedTaskCheckUpdate() override;

    // The previous value.
    bool setManuallyCheck(bool manual);

    virtual void run();
    virtual void doCheck();
    virtual void init();

    // Fetches the feed at the resolved address and reads it; whether it was
    // fetched and read without a fatal XML error.
    bool parse(const qoString::IString& resolvedAddress);
    // Reads a feed already in memory, as parse does after its fetch.
    bool parseText(const qoString::IString& feed);
    // Called by the feed reader; an empty product name stores nothing.
    void addProuct(const ProductInfo& product);

    bool findUpdate() const { return m_foundUpdate; }
    // Whether the last parse read the feed (F-8: "up to date" needs it).
    bool feedWasRead() const { return m_feedRead; }
    // This platform's build of the product (the name compared in lower
    // case); null for an empty or unknown name.
    const VersionInfo* findVersion(const qoString::IString& product) const;
    const ProductInfo* findProduct(const qoString::IString& product) const;

    // Status 1 unless the server already answered; the running transfer is
    // aborted in any case.
    void cancel();
    // Status 1 or 2 also abort the running transfer.
    void setErrorStatus(ErrorStatus status);
    bool isCompleted() const { return m_completed; }
    bool isSuccessful() const { return m_errorStatus == kSuccess; }
    bool isCancelled() const { return m_errorStatus == kCancelled; }
    bool isTimeOut() const { return m_errorStatus == kTimedOut; }

private:
    std::atomic<bool> m_completed{false};
    std::atomic<bool> m_manualCheck{false};
    std::atomic<bool> m_foundUpdate{false};
    std::atomic<bool> m_feedRead{false};
    Owner& m_owner;
    qo::map<qoString::IString, std::shared_ptr<ProductInfo>> m_products;
    std::atomic<int> m_errorStatus{kNotKnown};
    // Set with status 1 or 2: the transfer in progress stops.
    std::atomic<bool> m_abort{false};
    qoRTB::SignalClient m_signalClient;
};
