#pragma once

#include "agHooks.h"

// Counts the calls of the lock hook for its lifetime (the hooks it replaces come
// back after).  Every request to the span store locks, so code that locks
// nothing while it runs took no span record from the store.
class agLockCounter
{
public:
    agLockCounter();
    ~agLockCounter();
    agLockCounter(const agLockCounter&) = delete;
    agLockCounter& operator=(const agLockCounter&) = delete;

    int locks() const;

private:
    agLockHook m_lock;
    agLockHook m_unlock;
};
