#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "TpThreadedTaskDownload.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReferenceCount.h"

// Downloads the zips of one owner's notifications into its folder of the
// preference folder, and names the files of each notification there:
// "<folder>/_<id>" the zip, "<folder>/<id>" the unpacked pages.  One
// download at a time; an address already started in this run is not
// started again.
class TpNotificationDownloadController : public qo::ReferenceCount
{
public:
    // The largest zip taken.
    static const int64_t kZipCap = int64_t(64) << 20;

    explicit TpNotificationDownloadController(const qoString::IString& folderName);
    // Cancels a running download and waits for it; nothing is told.
    ~TpNotificationDownloadController() override;

    // Empty without a product configuration.
    qoString::IString notificationPath();
    qoString::IString extractedPath(int id);
    qoString::IString downloadedFilename(int id);
    // The unpack folder's page named after the zip: the address's last
    // component up to its first ".", then ".html" (one plain file name).
    qoString::IString htmlLocalLink(int id, const qoString::IString& url);

    // 1 when the download started, 0 when none did (the same address as the
    // last one, no folder, no thread).
    int startDownload(const qoString::IString& url, int id);
    // The task's end, on its thread.
    void onDownloaded(TpThreadedTaskDownload::DownloadState state);

    // The id whose zip arrived, on the download's thread.
    qoRTB::SignalArg<int> m_downloaded;
    // Every end of a download that started, after m_downloaded.
    qoRTB::SignalVoid m_ended;

private:
    qoRTB::SignalClient m_signalClient;
    int m_id = -1;
    qoString::IString m_url;
    qoString::IString m_folderName;
    std::unique_ptr<TpThreadedTaskDownload> m_task;
    std::atomic<bool> m_closing{false};
};
