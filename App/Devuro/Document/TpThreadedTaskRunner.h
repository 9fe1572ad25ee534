#pragma once

#include "TpThreadedTaskWithProgress.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class TpThreadedTask;

namespace qoThread {
class AsyncTask;
}

// Runs one document task for TpThreadedTaskWithProgress::start(), on the main
// thread: smart images kept to one thread and the layer stack marked busy for
// the whole run, the task handed to the async worker, and meanwhile the idle
// tasks run every 100 ms, or the progress dialog is up once the worker has
// reported a job large enough for it.  Exists only during start().
class TpThreadedTaskRunner
{
public:
    // Called on the main thread before every start() returns: the engine
    // undo bridge hands on the records the task made on the worker.
    using ReturnHook = void (*)();

    explicit TpThreadedTaskRunner(TpThreadedTaskWithProgress& task);
    ~TpThreadedTaskRunner();
    TpThreadedTaskRunner(const TpThreadedTaskRunner&) = delete;
    TpThreadedTaskRunner& operator=(const TpThreadedTaskRunner&) = delete;

    // The task's status once it has ended.
    TpThreadedTaskWithProgress::Status run();

    // The progress dialog's questions; neutral while no task runs.
    float getProgress() const;
    // The worker has returned from the task.
    bool isFinished() const;
    void cancel();
    bool cancelled() const;
    bool enableCancelButton() const;
    qoString::IString getTitle() const;

    static void setReturnHook(ReturnHook hook);

private:
    void onTaskFinished(qoThread::AsyncTask* task);

    TpThreadedTaskWithProgress& m_task;
    qo::Reference<TpThreadedTask> m_current;
    bool m_finishedNoticed = false;
    qoRTB::SignalClient m_client;
};
