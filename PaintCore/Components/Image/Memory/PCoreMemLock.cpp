#include "PCoreMemLock.h"

#include "PCoreMemMgr.h"

qoThread::Mutex* g_mutex = nullptr;

qoThread::Mutex& PCoreMemLock::mutex()
{
    // A function-local static makes the creation safe on any thread.
    static qoThread::Mutex* const sm_mutex = g_mutex = new qoThread::Mutex(true);
    return *sm_mutex;
}

PCoreMemLock::PCoreMemLock(bool unlockOnExit) : m_op(mutex(), unlockOnExit)
{
}

void PCoreMemLock::lock()
{
    if (PCoreMemMgr::isEnabled())
        m_op.lock();
}
