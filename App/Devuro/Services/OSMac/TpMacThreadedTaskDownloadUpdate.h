#pragma once

#include <atomic>

#include "TpThreadedTaskDownloadUpdate.h"

class TpMacThreadedTaskDownloadUpdate;

// The transfer of one update package: a libcurl download over https only,
// streamed into the target file, failing on an answer outside 200 to 299 and
// beyond the settings' package cap.  It runs on the task's thread and
// reports to its host there; cancelDownload may come from another thread
// and stops the transfer within about 50 ms.
class macDownloader
{
public:
    explicit macDownloader(TpMacThreadedTaskDownloadUpdate& host) { initWithWithHost(host); }

    void initWithWithHost(TpMacThreadedTaskDownloadUpdate& host) { m_host = &host; }
    void setURL(const qoString::IString& url) { downloadURL = url; }
    void setTargetPath(const qoString::IString& path) { downloadTargetPath = path; }
    // Runs the transfer to its end; nothing with an empty address.
    void downloadUpdate();
    void cancelDownload();

    qoString::IString downloadURL;
    qoString::IString downloadTargetPath;
    // Whether a transfer was started.
    bool download = false;

private:
    void downloadDidFinish();
    void didFailWithError(const char* reason);

    TpMacThreadedTaskDownloadUpdate* m_host = nullptr; // not held
};

class TpMacThreadedTaskDownloadUpdate : public TpThreadedTaskDownloadUpdate
{
public:
    using TpThreadedTaskDownloadUpdate::TpThreadedTaskDownloadUpdate;
    ~TpMacThreadedTaskDownloadUpdate() override;

    void doDownload() override;
    void cancel(bool quiet) override;

private:
    friend class macDownloader;

    // Stops the running transfer; set from any thread.
    std::atomic<bool> m_abortTransfer{false};
    // 0 running, 1 finished, 2 failed; written by the downloader's callbacks.
    int m_transferStatus = 0;
};
