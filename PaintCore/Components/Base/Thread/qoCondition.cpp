/*
 * Pairs a pthread condition variable with its own mutex, which a waiter locks first, gives up
 * while asleep and holds again on return; wakeups can be spurious, so callers recheck their state
 * in a loop.
 */
#include "qoCondition.h"

#include "qoUtilError.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace qoThread {

Condition::Condition() : m_mutex(false)
{
    // Timed waits measure against the monotonic clock, so a change of the wall
    // clock neither shortens nor stretches them.
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    int result = pthread_cond_init(&m_condition, &attributes);
    pthread_condattr_destroy(&attributes);
    if (result != 0) {
        char buffer[128];
        const char* text = strerror_r(result, buffer, sizeof buffer);
        throw qoUtil::Error(1, "Cannot initialize pthread condition: %s", text ? text : "");
    }
}

Condition::~Condition()
{
    if (pthread_cond_destroy(&m_condition) != 0) {
        std::printf("The pthread condition being destroyed is in use.\n");
        std::fflush(stdout);
        std::abort();
    }
}

int Condition::signal()
{
    return pthread_cond_signal(&m_condition);
}

int Condition::wait(qoUtil::Interval interval)
{
    // The sleep gives up one level of the recursive mutex; a second level would keep out a
    // signalling thread that needs it.
    if (interval.seconds == 0 && interval.microseconds == 0)
        return pthread_cond_wait(&m_condition, &m_mutex.m_mutex);

    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // With the clock at 900,000,000 ns, 300,000 microseconds make 1,200,000,000: one second
    // carries over and 200,000,000 ns remain.
    long long nanoseconds = deadline.tv_nsec + static_cast<long long>(interval.microseconds) * 1000;
    deadline.tv_sec += interval.seconds + nanoseconds / 1000000000;
    deadline.tv_nsec = nanoseconds % 1000000000;
    // The remainder of a negative sum is negative, so -200,000,000 becomes 800,000,000 with one
    // second less.
    if (deadline.tv_nsec < 0) {
        deadline.tv_nsec += 1000000000;
        --deadline.tv_sec;
    }
    return pthread_cond_timedwait(&m_condition, &m_mutex.m_mutex, &deadline);
}

} // namespace qoThread
