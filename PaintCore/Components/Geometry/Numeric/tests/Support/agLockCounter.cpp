/*
 * Routes the lock hook to a file-level counter that each new object sets to zero; unlocking does
 * nothing meanwhile.
 */
#include "agLockCounter.h"

namespace {

int sm_locks = 0;

void countLock()
{
    ++sm_locks;
}

void noUnlock() {}

} // namespace

agLockCounter::agLockCounter() : m_lock(ag_lock), m_unlock(ag_unlock)
{
    sm_locks = 0;
    ag_lock = countLock;
    ag_unlock = noUnlock;
}

agLockCounter::~agLockCounter()
{
    ag_lock = m_lock;
    ag_unlock = m_unlock;
}

int agLockCounter::locks() const
{
    return sm_locks;
}
