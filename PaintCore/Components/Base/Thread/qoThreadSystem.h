#ifndef QOTHREADSYSTEM_H
#define QOTHREADSYSTEM_H

#include <atomic>
#include <pthread.h>

namespace qoThread {

// The POSIX calls through which threads are created and joined and mutexes are
// locked.  They are reached through this table so that tests can make each of them
// fail; the program never replaces them.
struct SystemCalls {
    using CreateFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    using JoinFn = int (*)(pthread_t, void**);
    using LockFn = int (*)(pthread_mutex_t*);

    std::atomic<CreateFn> create{&pthread_create};
    std::atomic<JoinFn> join{&pthread_join};
    std::atomic<LockFn> lock{&pthread_mutex_lock};
};

SystemCalls& systemCalls();

} // namespace qoThread

#endif
