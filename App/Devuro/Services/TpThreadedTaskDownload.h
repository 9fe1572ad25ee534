#pragma once

#include <atomic>
#include <cstdint>

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoThread.h"
#include "qoUtilError.h"

// Downloads one address into a file on a worker thread, through the
// blocking web reader, and tells its end state through m_finished on that
// thread.  The target is the folder joined with the last component of the
// file name; a file already there is replaced.  Only an answer of 200 to
// 299 counts: an error page is a failed download, not the file.
class TpThreadedTaskDownload : public qoThread::Thread
{
public:
    enum DownloadState : int { kFailed = 0, kCancelled = 1, kFinished = 2 };

    TpThreadedTaskDownload(const qoString::IString& url, const qoString::IString& folder,
                           const qoString::IString& fileName);
    ~TpThreadedTaskDownload() override;

    // The transfer stops soon, also while the body is still arriving.
    void cancel() { m_cancelled = true; }
    // The largest body taken; a larger one fails the download.  The
    // settings' cap until set.
    void setBodyCap(int64_t bytes) { m_bodyCap = bytes; }
    qoString::IString targetPath() const;
    const qoUtil::Error& error() const { return m_error; }

    // Receives the end state once, on the task's thread.
    qoRTB::SignalArg<DownloadState> m_finished;

    virtual void run();
    virtual void doDownload();

protected:
    // After each piece is written (a seam for tests that cancel mid-way).
    virtual void pieceWritten() {}

    std::atomic<bool> m_cancelled{false};
    qoUtil::Error m_error;
    qoString::IString m_url, m_folder, m_fileName;
    int64_t m_bodyCap = 0;

private:
    qoRTB::SignalClient m_signalClient;
};
