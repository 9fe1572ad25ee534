/*
 * Wraps a pthread mutex made recursive, so its holder can lock it again; each Acquire needs its
 * own Release before another thread gets in.
 */
#include "ZizeThreadMutex.h"

namespace Zize {

ThreadMutex::ThreadMutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

ThreadMutex::~ThreadMutex() { pthread_mutex_destroy(&m_mutex); }

bool ThreadMutex::Acquire()
{
    pthread_mutex_lock(&m_mutex);
    return true;
}

void ThreadMutex::Release() { pthread_mutex_unlock(&m_mutex); }

} // namespace Zize
