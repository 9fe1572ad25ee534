/*
 * Tests the recursive mutex, the scoped lock and the condition. Whether a mutex is held cannot be
 * asked from the thread that holds it, since its try-lock would succeed, so `LockProbe` asks from
 * another thread. The probe and the failing-lock case both swap the lock entry of the system call
 * table and pass data through the globals below. The mutex cases then compare what the probe sees
 * with the number of levels that should be left.
 */
#include "qoCondition.h"
#include "qoMutex.h"

#include "qoThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// Set by the failing-lock case before it installs `failLockOnTestThread`, which compares each
// caller with it.
pthread_t g_testThread;
pthread_mutex_t* g_caught = nullptr;

// Notes the native mutex and then locks it for real, so the `lock` and `unlock` in the probe's
// constructor stay balanced.
int catchMutex(pthread_mutex_t* mutex)
{
    g_caught = mutex;
    return pthread_mutex_lock(mutex);
}

// Tells, without waiting, whether some thread holds the mutex: a try-lock from a
// fresh thread fails exactly then.  The POSIX mutex is caught from one lock and
// unlock on the calling thread, which leaves a recursive mutex as it was.
class LockProbe {
public:
    explicit LockProbe(qoThread::Mutex& mutex)
    {
        ScopedSystemCall<qoThread::SystemCalls::LockFn> caught(qoThread::systemCalls().lock,
                                                               &catchMutex);
        EXPECT_EQ(0, mutex.lock());
        m_native = g_caught;
        EXPECT_EQ(0, mutex.unlock());
    }

    bool heldElsewhere() const
    {
        // Starts at a value that is neither success nor EBUSY, so a result never written would
        // fail the check below. The join makes the result ready to read.
        int result = -1;
        std::thread([this, &result] {
            result = pthread_mutex_trylock(m_native);
            // A successful try-lock is undone on the same thread, so probing leaves the mutex
            // free.
            if (result == 0)
                pthread_mutex_unlock(m_native);
        }).join();
        EXPECT_TRUE(result == 0 || result == EBUSY) << result;
        return result == EBUSY;
    }

private:
    pthread_mutex_t* m_native = nullptr;
};

// Fails the locks taken by the test's own thread and leaves other threads alone.
int failLockOnTestThread(pthread_mutex_t* mutex)
{
    if (pthread_equal(pthread_self(), g_testThread))
        return EAGAIN;
    return pthread_mutex_lock(mutex);
}

TEST(qoMutexTest, SameThreadLocksTwiceAndMustUnlockTwice)
{
    // Built with false and still locked twice below: the flag does not change the recursion.
    qoThread::Mutex mutex(false);
    ASSERT_EQ(0, mutex.lock());
    ASSERT_EQ(0, mutex.lock());
    EXPECT_EQ(0, mutex.unlock());
    // Made while one level is held: the probe raises it to two and brings it back to one.
    LockProbe probe(mutex);
    EXPECT_TRUE(probe.heldElsewhere());
    EXPECT_EQ(0, mutex.unlock());
    EXPECT_FALSE(probe.heldElsewhere());
}

struct MutexOpCase {
    const char* name;
    bool outerLevel;      // the test thread holds one level of its own first
    bool release;         // release-on-destruction
    void (*use)(qoThread::MutexOp&);
    bool heldAfter;       // still held by the test thread once the op is gone
};

TEST(qoMutexTest, MutexOpReleasesOnlyWhatItHolds)
{
    const MutexOpCase cases[] = {
        {"lock, released at the end", false, true,
         [](qoThread::MutexOp& op) { EXPECT_EQ(0, op.lock()); }, false},
        {"lock, kept at the end", false, false,
         [](qoThread::MutexOp& op) { EXPECT_EQ(0, op.lock()); }, true},
        {"unlocked by hand is not unlocked again", true, true,
         [](qoThread::MutexOp& op) {
             EXPECT_EQ(0, op.lock());
             op.unlock();
             EXPECT_FALSE(op.isHeld());
         },
         true},
        {"never locked leaves the mutex alone", true, true, [](qoThread::MutexOp&) {}, true},
        {"locking twice takes one level", false, true,
         [](qoThread::MutexOp& op) {
             EXPECT_EQ(0, op.lock());
             // The op takes no second level, so its single release must leave the mutex free; a
             // second level would show up as still held.
             EXPECT_EQ(0, op.lock());
         },
         false},
        {"failed lock is not held", true, true,
         [](qoThread::MutexOp& op) {
             g_testThread = pthread_self();
             ScopedSystemCall<qoThread::SystemCalls::LockFn> fail(qoThread::systemCalls().lock,
                                                                  &failLockOnTestThread);
             EXPECT_EQ(EAGAIN, op.lock());
             EXPECT_FALSE(op.isHeld());
             // Must do nothing. Were it to unlock, it would drop the outer level taken by the
             // test, and `heldAfter` would not match.
             op.unlock();
         },
         true},
    };
    for (const MutexOpCase& c : cases) {
        SCOPED_TRACE(c.name);
        qoThread::Mutex mutex(true);
        if (c.outerLevel) {
            ASSERT_EQ(0, mutex.lock());
        }
        {
            qoThread::MutexOp op(mutex, c.release);
            EXPECT_FALSE(op.isHeld());
            c.use(op);
        }
        LockProbe probe(mutex);
        EXPECT_EQ(c.heldAfter, probe.heldElsewhere());
        if (c.heldAfter) {
            // One unlock has to free the mutex, which shows that exactly one level was left.
            EXPECT_EQ(0, mutex.unlock());
        }
        EXPECT_FALSE(probe.heldElsewhere());
    }
}

TEST(qoConditionTest, TimedWaitEndsWithTimeOut)
{
    qoThread::Condition condition;
    qoThread::MutexOp op(*condition.getMutex(), true);
    ASSERT_EQ(0, op.lock());
    qoUtil::Interval interval(0, 10000);
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(ETIMEDOUT, condition.wait(interval));
    // The lower bound shows that the wait really blocked before it gave ETIMEDOUT.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(9));
}

TEST(qoConditionTest, SignalWakesAWaiter)
{
    qoThread::Condition condition;
    // A plain bool, as both threads touch it only with the condition's mutex held.
    bool ready = false;
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        qoThread::MutexOp op(*condition.getMutex(), true);
        op.lock();
        // The flag is tested under the mutex before waiting, so a signal sent before the waiter
        // arrives is not missed, and a wake-up without the flag leads to another wait.
        while (!ready)
            EXPECT_EQ(0, condition.wait());
        woken.store(true);
    });
    {
        // The block ends before the join because the waiter needs the mutex back to return from
        // `wait`; joining with it held would never end.
        qoThread::MutexOp op(*condition.getMutex(), true);
        op.lock();
        ready = true;
        EXPECT_EQ(0, condition.signal());
    }
    waiter.join();
    EXPECT_TRUE(woken.load());
}

} // namespace
