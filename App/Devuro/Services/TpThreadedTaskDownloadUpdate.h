#pragma once

#include <atomic>

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoThread.h"
#include "qoUtilError.h"

// Downloads the update package on a worker thread and tells its end state
// through m_finished on that thread.  The portable task has no transport and
// fails at once; the platform's subclass streams the package to its file.
class TpThreadedTaskDownloadUpdate : public qoThread::Thread
{
public:
    enum DownloadState : int { kFailed = 0, kCancelled = 1, kFinished = 2 };

    TpThreadedTaskDownloadUpdate(const qoString::IString& url, const qoString::IString& folder,
                                 const qoString::IString& fileName);
    ~TpThreadedTaskDownloadUpdate() override;

    // The folder joined with the last component of the file name.
    qoString::IString targetPath() const;

    // Receives the end state once, on the task's thread.
    qoRTB::SignalArg<DownloadState> m_finished;

    virtual void run();
    virtual void doDownload();
    // false: the user cancelled (the end state 1); true, at shutdown: the
    // task ends as failed unless the transfer had finished.
    virtual void cancel(bool quiet);

protected:
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_quietCancel{false};
    qoUtil::Error m_error;
    qoString::IString m_url, m_folder, m_fileName;

private:
    qoRTB::SignalClient m_signalClient;
};
