#pragma once

#include "qoMutex.h"

// The lock of all page work: smart images, their page tables and pages, and
// the page cache run only while the calling thread holds the memory manager's
// recursive lock (PCoreMemLock::mutex).  It is taken whether or not the manager
// is enabled, so that one rule holds in both cases and images on different
// threads never meet inside the cache's lists unserialised.  The manager holds
// the same lock when it calls back into the cache.
//
// Public operations of the image and the cache take a SmartImageLock; the
// inner page and list operations only assert (debug builds) that one is held.
// A hold inside another on the same thread only counts: the outer one keeps
// the mutex until it ends, since holds are scoped.  Fresh page memory carved
// during an outermost hold is made resident once the hold lets go of the
// mutex, so that other threads do not wait for it.
class SmartImageLock {
public:
    SmartImageLock();
    ~SmartImageLock();
    SmartImageLock(const SmartImageLock&) = delete;
    SmartImageLock& operator=(const SmartImageLock&) = delete;

    // Whether the calling thread holds a SmartImageLock.
    static bool held();

    // Lets go of the mutex for a stretch of work that needs none of what it
    // guards (copying pixels of pinned pages), when lock is the thread's only
    // hold; inside another hold it does nothing, since the outer one's caller
    // counts on the lock staying held.  Takes the mutex back when it ends.
    class Released {
    public:
        explicit Released(SmartImageLock& lock);
        ~Released();
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;

    private:
        SmartImageLock& m_lock;
        bool m_released;
    };

    // Whether a Released over this lock would let go of the mutex.
    bool canRelease() const;

private:
    qoThread::MutexOp m_op; // holds the mutex only in the outermost hold
    bool m_counted = false; // in the thread's depth
};
