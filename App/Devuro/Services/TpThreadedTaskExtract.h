#pragma once

#include <atomic>

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoThread.h"
#include "qoUtilError.h"

// Unpacks a downloaded update package on a worker thread and tells its end
// state through m_finished on that thread.  The portable task has no
// extractor and fails; the platform's subclass does the work.
class TpThreadedTaskExtract : public qoThread::Thread
{
public:
    enum ExtractState : int { kFailed = 0, kSucceeded = 2 };

    // The destination is kept and not used: the items land beside the package.
    TpThreadedTaskExtract(const qoString::IString& source, const qoString::IString& destination);
    ~TpThreadedTaskExtract() override;

    // The platform's extraction stops before its next step (an unpacking
    // under way runs to its end) and ends as failed.
    void cancel() { m_cancelled = true; }

    // Receives the end state once, on the task's thread.
    qoRTB::SignalArg<ExtractState> m_finished;

    virtual void run();
    virtual void doExtract();

protected:
    std::atomic<bool> m_cancelled{false};
    qoUtil::Error m_error;
    qoString::IString m_source;
    qoString::IString m_destination;

private:
    qoRTB::SignalClient m_signalClient;
};
