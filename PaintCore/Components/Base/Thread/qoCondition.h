#ifndef QOCONDITION_H
#define QOCONDITION_H

#include "qoUtilInterval.h"
#include "qoMutex.h"

#include <pthread.h>

namespace qoThread {

// A condition variable that carries its own (recursive) mutex.
class Condition {
public:
    // Throws qoUtil::Error (code 1) when the condition variable cannot be made.
    Condition();
    // Destroying a condition that a thread still waits on is a fatal programming
    // error: the process ends.
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    Mutex* getMutex() { return &m_mutex; }

    // Wakes one waiter; 0 or the POSIX error number.
    int signal();
    // The caller holds the condition's mutex (one level).  A zero interval waits
    // without a time limit; 0 or the error number of the wait (ETIMEDOUT).
    int wait(qoUtil::Interval interval = qoUtil::Interval());

private:
    pthread_cond_t m_condition;
    Mutex m_mutex;
};

} // namespace qoThread

#endif
