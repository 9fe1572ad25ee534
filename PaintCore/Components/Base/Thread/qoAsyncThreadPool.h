#ifndef QOASYNCTHREADPOOL_H
#define QOASYNCTHREADPOOL_H

#include "qoAsyncTask.h"
#include "qoUtilError.h"
#include "qoQueue.h"
#include "qoRTBSignal.h"
#include "qoThread.h"

#include <memory>

namespace qoThread {

// One worker thread that runs submitted tasks one at a time, in submission order,
// and has their completion reported on the main thread through the idle-task list.
class AsyncThreadPool {
public:
    // Starts the worker.  When it cannot start, `startError` says why and tasks are
    // run on the submitting thread instead, so none is lost or left unreported.
    AsyncThreadPool();
    // Runs every task submitted so far, then stops and joins the worker.
    virtual ~AsyncThreadPool();
    AsyncThreadPool(const AsyncThreadPool&) = delete;
    AsyncThreadPool& operator=(const AsyncThreadPool&) = delete;

    // Main thread: watches the task for completion and queues it.
    virtual void submitTask(AsyncTask* task);

    // No error while the worker runs.
    const qoUtil::Error& startError() const { return m_startError; }

    // Destroys the default pool, joining its worker, so that no worker runs while
    // the process tears down its statics.  Registered to run at exit once the pool
    // exists; a later submit makes a new pool.
    static void shutdownDefault();

protected:
    // The worker loop: runs queued tasks until it meets the end marker (null).
    void threadFunc();
    // Queues the task for the worker, or runs it here when there is no worker;
    // a pool that watches its tasks on a list of its own calls this.
    void queueTask(AsyncTask* task);

private:
    qoRTB::SignalClient m_client;
    Queue<AsyncTask*> m_queue;
    std::unique_ptr<Thread> m_worker;
    qoUtil::Error m_startError;
};

// The default pool, null until the first `AsyncTask::submit`.
extern AsyncThreadPool* sImpl;

} // namespace qoThread

#endif
