#pragma once

#include "qoMutex.h"

// A scoped hold on the memory manager's lock, for the image-store code that must
// not be evacuated under its feet (page tables, smart images, their copies).
// lock() takes the lock only while the manager is enabled.
class PCoreMemLock
{
public:
    // Creates the manager lock if need be; locks nothing yet.  With unlockOnExit
    // the destructor releases what lock() took.
    explicit PCoreMemLock(bool unlockOnExit);
    PCoreMemLock(const PCoreMemLock&) = delete;
    PCoreMemLock& operator=(const PCoreMemLock&) = delete;

    void lock();

    // The manager lock, created on first call.
    static qoThread::Mutex& mutex();

private:
    qoThread::MutexOp m_op;
};
