#pragma once

#include <pthread.h>

namespace Zize {

// A recursive mutex: the thread that holds it may take it again.
class ThreadMutex
{
public:
    ThreadMutex();
    ~ThreadMutex();
    ThreadMutex(const ThreadMutex&) = delete;
    ThreadMutex& operator=(const ThreadMutex&) = delete;

    bool Acquire();
    void Release();

private:
    pthread_mutex_t m_mutex;
};

// Holds a mutex for its scope.
class MutexGuard
{
public:
    explicit MutexGuard(ThreadMutex& mutex) : m_mutex(mutex) { m_mutex.Acquire(); }
    ~MutexGuard() { m_mutex.Release(); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    ThreadMutex& m_mutex;
};

} // namespace Zize
