#ifndef QOASYNCTASK_H
#define QOASYNCTASK_H

#include "qoRTBSignal.h"
#include "qoReferenceCount.h"

#include <atomic>

namespace qoThread {

class AsyncThreadPool;

// A unit of background work.  `run` executes on a worker thread; `sigFinished` is
// emitted afterwards on the main thread, by the idle-task list.  The pool keeps the
// task alive until its completion has been reported, so the submitter may drop its
// reference at once.  There is no cancel: a submitted task runs to its end.
class AsyncTask : public qo::ReferenceCount {
public:
    AsyncTask();
    ~AsyncTask() override;

    // Hands the task to the default pool, creating the pool on first use.  Called on
    // the main thread; subclasses override it to use a pool of their own.
    virtual void submit();
    // The work itself, executed on the worker thread.
    virtual void run() = 0;

    // Set once `run` has returned; readable from any thread.
    bool isFinished() const { return m_finished.load(std::memory_order_acquire); }

    // Emitted on the main thread with the task that finished.
    qoRTB::SignalArg<AsyncTask*> sigFinished;

private:
    friend class AsyncThreadPool;

    // After this the worker no longer touches the task.
    void markFinished() { m_finished.store(true, std::memory_order_release); }

    std::atomic<bool> m_finished;
};

} // namespace qoThread

#endif
