#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TpThreadedTaskCheckUpdate.h"
#include "TpThreadedTaskDownloadUpdate.h"
#include "TpThreadedTaskExtract.h"
#include "WindowsPort.h"
#include "qoIString.h"
#include "qoMap.h"
#include "qoRTBSignalBase.h"
#include "qoTimeOfDay.h"

class QObject;

// Keeps the program up to date: checks the update feed at start-up and on
// the check-for-updates command, remembers a newer build across runs in
// seven user preferences, downloads its package, verifies its digest,
// unpacks it beside itself and offers it to the user.  The tasks run on
// their own threads; their ends come back to the main thread by a queued
// call, where every other operation runs too.  The stored preferences are
// outside input and are checked at start-up; every folder it deletes is a
// build folder of the updates root (TpUpdateFolders).
class TpAutoUpdate : public TpThreadedTaskCheckUpdate::Owner, public WindowsPort::AutoUpdateClient
{
public:
    // 0 nothing pending, 1 a newer build known, 2 its package downloaded and
    // verified, 3 unpacked and ready to install.
    enum State : int { kNothing = 0, kKnown = 1, kDownloaded = 2, kExtracted = 3 };

    // The manager, made on the first call (the platform's), on the main
    // thread.
    static TpAutoUpdate* theOne();

    // "Now" for the seven-day rule and the last check day; tests set it
    // (null: the local time).
    static void setClock(std::function<qoTimeOfDay()> clock);
    static qoTimeOfDay now();

    // Version texts: "8.2.0.527" into numbers; false at the first piece that
    // is not decimal digits, and for no number at all.
    static bool parseVersionNumbers(const qoString::IString& version, std::vector<int>& numbers);
    static bool isNewer(const std::vector<int>& candidate, const std::vector<int>& base);

    ~TpAutoUpdate() override;

    // Start-up: shows the offer to install a pending build when due; whether
    // it did.  Otherwise the start-up calls startCheckUpdateIfNecessary.
    bool showInstallNotifictionIfNecessary();
    void startCheckUpdateIfNecessary();
    virtual bool willInstall() const { return m_willInstall; }
    // The check-for-updates command.
    void manuallyCheckForUpdates();
    bool findUpdate() const;

    // The dialogs' calls.
    void startCheckUpdate() override;
    bool finishedCheck() const override;
    bool isCheckUpdateSuccessful() const override;
    void setCheckUpdateStatus(int status) override;
    void waitCheckUpdateFinished() override;
    void onManualDownload() override;
    void abandonManualCheck() override;
    void cancelDownload() override;
    void resetWasNotified() override;
    bool startInstall() override;

    bool hasNewBuildToDownload() const { return state() == kKnown; }
    bool hasNewBuildToExtract() const { return state() == kDownloaded; }
    bool hasNewBuildToInstall() const { return state() == kExtracted; }
    // Stops every task (aborting its transfer) and joins it; ends not yet
    // handled are dropped.  With quiet, at program end, nothing is shown.
    virtual void shutdown(bool quiet);

    qoString::IString getCheckUpdateName() const override { return m_checkUpdateName; }
    bool isNewerBuild(const qoString::IString& version) const;
    // The release-note file of the pending build ("" without one).
    qoString::IString releaseNotePath() const;
    const qo::map<qoString::IString, qoString::IString>& releaseNotes() const { return m_releaseNotes; }
    // Whether a check, download or extraction task exists.
    bool hasTasks() const { return m_checkTask || m_downloadTask || m_extractTask; }
    // Whether a task runs or its end waits to be handled.
    bool isBusy() const { return (m_checkTask && !m_checkEnded) || m_downloadTask || m_extractTask; }
    // The folder that holds the build folders.
    qoString::IString updatesRoot() const;

protected:
    TpAutoUpdate();

    virtual void startDownload();
    virtual void startExtract();
    virtual void onFinishCheckUpdate();
    virtual void onFinishDownload(TpThreadedTaskDownloadUpdate::DownloadState state);
    virtual void onFinishExtract(TpThreadedTaskExtract::ExtractState state);
    // The build folder of "AutoUpdateNewerVersion", emptied; "" when the
    // version is no valid folder name or the folder cannot be made.
    virtual qoString::IString createNewBuildLocation();
    // The package's file name from the download address; "" when unfit.
    virtual qoString::IString createNewBuildName();

    // The platform's tasks; the portable ones have no transport or extractor.
    virtual std::unique_ptr<TpThreadedTaskCheckUpdate> makeCheckTask();
    virtual std::unique_ptr<TpThreadedTaskDownloadUpdate> makeDownloadTask(const qoString::IString& url,
                                                                           const qoString::IString& folder,
                                                                           const qoString::IString& name);
    virtual std::unique_ptr<TpThreadedTaskExtract> makeExtractTask(const qoString::IString& source);
    // Whether an installer can be started, and starting the one of the
    // unpacked build in folder.  The portable form has none: false.
    virtual bool isInstallerAvailable() const;
    virtual bool launchInstaller(const qoString::IString& folder);
    // The installer item of the unpacked build in folder, "" when none.
    virtual qoString::IString findInstaller(const qoString::IString& folder) const;

private:
    // The copy of the update preferences taken before a check changes them.
    struct cacheAutoUpdate
    {
        bool valid = false;
        bool notified = true;
        qoTimeOfDay lastCheckDay{2012, 1, 1};
        qoString::IString newerVersion, newerVersionDisplay, downloadPageURL;
        int state = 0;
        qoString::IString downloadBuildPath;
    };

    void onCheckUpdateEnded() override;
    // Hands fn to the main thread; dropped there when the serial no longer
    // names the current task.
    void post(const std::atomic<uint64_t>& current, uint64_t serial, std::function<void()> fn);
    void checkPreferences();
    int state() const { return *m_updateState; }

    void cacheUpdate();
    void recollectCache();
    void cancelCache();
    void clearCache();
    void clearDownload();
    void clearFlags();
    bool validDownload() const;
    bool writeReleaseNote();
    void loadReleaseNote();
    bool shouldPerformAction(const qoTimeOfDay& day) const;
    qoString::IString getReleaseNote() const;

    enum Message { kCheckFailed, kUpToDate, kNoAddress };
    void showCheckUpdateWarning(Message message);
    // With "Manully Download" the browser opens page.
    void showDownloadWarning(const qoString::IString& page);
    void showDownloadNotification(const qoString::IString& display);
    void showInstallNotification(const qoString::IString& display);
    // Runs the extraction of state 2 to its end on this thread (installing).
    bool extractNow();
    void cancelInstall() { m_willInstall = false; }

    qoRTB::SignalClient m_signalClient;
    std::unique_ptr<QObject> m_mainThread;
    std::unique_ptr<TpThreadedTaskCheckUpdate> m_checkTask;
    std::unique_ptr<TpThreadedTaskDownloadUpdate> m_downloadTask;
    std::unique_ptr<TpThreadedTaskExtract> m_extractTask;
    uint64_t m_serial = 0;
    // The serial of each current task, 0 for none; read on the tasks'
    // threads as they end.
    std::atomic<uint64_t> m_checkSerial{0}, m_downloadSerial{0}, m_extractSerial{0};
    // The current check's end was handled (its task stays for findUpdate).
    bool m_checkEnded = false;
    bool m_manualCheck = false;
    bool m_autoCheckRunning = false;
    bool m_manualDownload = false;
    bool m_willInstall = false;
    int* m_updateState;
    bool* m_notified;
    qoTimeOfDay* m_lastCheckDay;
    qoString::IString* m_newerVersion;
    qoString::IString* m_newerVersionDisplay;
    qoString::IString* m_downloadPageURL;
    qo::map<qoString::IString, qoString::IString> m_releaseNotes;
    qoString::IString* m_downloadBuildPath;
    qoString::IString m_fileHash;
    cacheAutoUpdate m_cache;
    qoString::IString m_downloadPath;
    qoString::IString m_checkUpdateName;
    std::vector<int> m_runningBuild;
};
