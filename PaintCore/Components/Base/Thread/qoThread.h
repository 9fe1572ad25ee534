#ifndef QOTHREAD_H
#define QOTHREAD_H

#include "qoUtilError.h"
#include "qoRTBSignal.h"

#include <memory>

namespace qoThread {

struct ThreadImpl;

// A POSIX thread that runs either a plain function (function thread) or the slots
// connected to its start signal (signal thread).  The first thread object made in
// the process blocks SIGCHLD in the creating thread, and so in every thread created
// by it afterwards.
class Thread {
public:
    // Signal thread: connect the body to `getSignal()` before `start`.  It gives its
    // start signal to the new thread, so it can be started once.
    Thread();
    // Function thread: may be started again after `wait`.
    Thread(void (*body)(void*), void* argument);
    // A thread still running is detached: it runs on and frees its own state.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Null for a function thread and once started.
    qoRTB::SignalVoid* getSignal();

    // Code 1 "pthread_create() failed: ..." when no thread can be made.  The caller
    // must not start a thread that runs.
    qoUtil::Error start();
    // Joins the thread.  Code 2 "cannot wait for a stopped thread" when it was not
    // started; code 1 "pthread_join() failed: ..." when the join fails, after which
    // the thread no longer counts as running.
    qoUtil::Error wait();

    // From a successful `start` until `wait` returns.
    bool isRunning() const;

private:
    std::unique_ptr<ThreadImpl> m_impl;
};

} // namespace qoThread

#endif
