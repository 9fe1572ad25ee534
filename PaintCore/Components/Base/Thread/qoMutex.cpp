/*
 * Wraps a recursive pthread mutex, with a guard that holds at most one level of it however often
 * its lock is called.
 */
#include "qoMutex.h"

#include "qoThreadSystem.h"

namespace qoThread {

Mutex::Mutex(bool)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(&m_mutex);
}

int Mutex::lock()
{
    return systemCalls().lock.load()(&m_mutex);
}

int Mutex::unlock()
{
    return pthread_mutex_unlock(&m_mutex);
}

MutexOp::MutexOp(Mutex& mutex, bool releaseOnDestruction)
    : m_mutex(&mutex), m_held(false), m_releaseOnDestruction(releaseOnDestruction)
{
}

MutexOp::~MutexOp()
{
    // With the flag off, a level still held outlives the guard.
    if (m_releaseOnDestruction && m_held)
        m_mutex->unlock();
}

int MutexOp::lock()
{
    if (m_held)
        return 0;
    int result = m_mutex->lock();
    // Stays false after a failed lock, so neither unlock nor the destructor releases a level that
    // was not taken.
    m_held = result == 0;
    return result;
}

void MutexOp::unlock()
{
    if (!m_held)
        return;
    m_mutex->unlock();
    m_held = false;
}

} // namespace qoThread
