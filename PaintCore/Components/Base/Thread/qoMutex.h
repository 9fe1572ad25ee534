#ifndef QOMUTEX_H
#define QOMUTEX_H

#include <pthread.h>

namespace qoThread {

class Condition;

// A recursive POSIX mutex: the thread that holds it may lock it again and must
// unlock it as often.
class Mutex {
public:
    // The flag is accepted for callers that pass it; every mutex is recursive.
    explicit Mutex(bool /*recursive*/ = false);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // 0 or the POSIX error number.
    int lock();
    int unlock();

private:
    friend class Condition;

    pthread_mutex_t m_mutex;
};

// A scoped lock living on one thread's stack.  It holds at most one level of its
// mutex and never unlocks a level it did not take.
class MutexOp {
public:
    // Binds to the mutex without locking it.
    MutexOp(Mutex& mutex, bool releaseOnDestruction);
    // Unlocks only when releasing on destruction and still holding the mutex.
    ~MutexOp();
    MutexOp(const MutexOp&) = delete;
    MutexOp& operator=(const MutexOp&) = delete;

    // 0 or the POSIX error number; the lock counts as held only on success.
    // Locking an op that already holds its mutex does nothing and returns 0.
    int lock();
    // Does nothing unless the op holds the mutex.
    void unlock();
    bool isHeld() const { return m_held; }

private:
    Mutex* m_mutex;
    bool m_held;
    bool m_releaseOnDestruction;
};

} // namespace qoThread

#endif
