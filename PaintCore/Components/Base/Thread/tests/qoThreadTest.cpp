#include "qoThread.h"

#include "qoThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>

namespace {

int failCreate(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}

// Joins for real, so no thread is left behind, but reports a failure.
int joinThenFail(pthread_t thread, void** result)
{
    // Without the real join, the started thread could still be using the case's counter after the
    // case has ended.
    pthread_join(thread, result);
    return EINVAL;
}

// The argument must point to a live atomic counter; it is used without a null check.
void countCall(void* counter)
{
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}

struct ErrorCase {
    const char* name;
    // Brings a fresh function thread into the state under test and returns the
    // error of the operation checked.
    qoUtil::Error (*act)(qoThread::Thread&);
    // 0 for success, 1 when a POSIX call fails, 2 for waiting on a thread that does not count as
    // running.
    int code;
    const char* message;
};

TEST(qoThreadTest, StartAndWaitErrors)
{
    const ErrorCase cases[] = {
        {"wait on a thread never started",
         [](qoThread::Thread& t) { return t.wait(); },
         2, "cannot wait for a stopped thread"},
        {"second wait after a join",
         [](qoThread::Thread& t) {
             t.start();
             t.wait();
             // The first wait cleared the running flag, so this one is turned away before it
             // reaches `pthread_join` with a used identifier.
             return t.wait();
         },
         2, "cannot wait for a stopped thread"},
        {"start when no thread can be made",
         [](qoThread::Thread& t) {
             ScopedSystemCall<qoThread::SystemCalls::CreateFn> fail(
                 qoThread::systemCalls().create, &failCreate);
             return t.start();
         },
         1, "pthread_create() failed: Resource temporarily unavailable"},
        {"wait after a failed start",
         [](qoThread::Thread& t) {
             ScopedSystemCall<qoThread::SystemCalls::CreateFn> fail(
                 qoThread::systemCalls().create, &failCreate);
             t.start();
             // The failed start never set the running flag, so there is nothing to join.
             return t.wait();
         },
         2, "cannot wait for a stopped thread"},
        {"join that fails",
         [](qoThread::Thread& t) {
             // Started before the join is replaced: `wait` has to find a running thread to get as
             // far as the failing call.
             t.start();
             ScopedSystemCall<qoThread::SystemCalls::JoinFn> fail(
                 qoThread::systemCalls().join, &joinThenFail);
             return t.wait();
         },
         1, "pthread_join() failed: Invalid argument"},
        {"start and wait succeed",
         [](qoThread::Thread& t) {
             t.start();
             return t.wait();
         },
         0, ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the thread and fresh for each case. Each act leaves its thread joined or
        // never started, so none outlives the counter.
        std::atomic<int> calls{0};
        qoThread::Thread thread(&countCall, &calls);
        qoUtil::Error error = c.act(thread);
        EXPECT_EQ(c.code, error.code());
        EXPECT_EQ(std::string(c.message), error.message());
        // Holds for the failed join as well, since `wait` clears the flag whatever the join
        // returned.
        EXPECT_FALSE(thread.isRunning());
    }
}

TEST(qoThreadTest, FunctionThreadRunsItsBodyAndCanStartAgain)
{
    std::atomic<int> calls{0};
    qoThread::Thread thread(&countCall, &calls);
    EXPECT_EQ(nullptr, thread.getSignal());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(0, thread.start().code());
        EXPECT_TRUE(thread.isRunning());
        ASSERT_EQ(0, thread.wait().code());
        // The count equals the round because the join guarantees that the body has ended: 1 after
        // the first start, 2 after the second.
        EXPECT_EQ(round, calls.load());
    }
}

class SignalSlot {
public:
    void onStart()
    {
        // A plain field written on the new thread; the test reads it after `wait`, when that
        // thread has ended.
        m_thread = pthread_self();
        m_calls.fetch_add(1);
    }
    std::atomic<int> m_calls{0};
    pthread_t m_thread{};
};

TEST(qoThreadTest, SignalThreadRunsItsSlotsOnTheNewThread)
{
    SignalSlot slot;
    qoRTB::SignalClient client;
    qoThread::Thread thread;
    ASSERT_NE(nullptr, thread.getSignal());
    thread.getSignal()->addCallback(
        new qoRTB::FunctionVoidMember<SignalSlot>(&slot, &SignalSlot::onStart), client);
    ASSERT_EQ(0, thread.start().code());
    // Null as soon as `start` returns, whether or not the slots have run: the signal went along
    // with the start record.
    EXPECT_EQ(nullptr, thread.getSignal());
    ASSERT_EQ(0, thread.wait().code());
    EXPECT_EQ(1, slot.m_calls.load());
    EXPECT_FALSE(pthread_equal(pthread_self(), slot.m_thread));
}

TEST(qoThreadTest, SignalThreadWithoutSlotsStartsAndEnds)
{
    qoThread::Thread thread;
    // The signal exists but nothing is connected to it, so sending it must simply return and let
    // the thread end.
    ASSERT_EQ(0, thread.start().code());
    EXPECT_EQ(nullptr, thread.getSignal());
    EXPECT_EQ(0, thread.wait().code());
}

TEST(qoThreadTest, FailedStartGivesUpTheStartSignal)
{
    SignalSlot slot;
    qoRTB::SignalClient client;
    qoThread::Thread thread;
    thread.getSignal()->addCallback(
        new qoRTB::FunctionVoidMember<SignalSlot>(&slot, &SignalSlot::onStart), client);
    {
        ScopedSystemCall<qoThread::SystemCalls::CreateFn> fail(qoThread::systemCalls().create,
                                                               &failCreate);
        EXPECT_EQ(1, thread.start().code());
    }
    EXPECT_EQ(nullptr, thread.getSignal());
    // The signal was moved into the start record, which `start` destroyed on failure, and the
    // connection went with it. A retry would have no slots to run.
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(0, slot.m_calls.load());
}

TEST(qoThreadTest, DestroyingARunningThreadLetsItFinish)
{
    // Both flags live outside the inner block, as the detached thread goes on using them after its
    // `Thread` object is gone.
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    struct Flags {
        std::atomic<bool>* release;
        std::atomic<bool>* finished;
    } flags{&release, &finished};
    {
        qoThread::Thread thread(
            [](void* data) {
                Flags* f = static_cast<Flags*>(data);
                // Holds the body until the test releases it, so the thread is certain to be
                // running when the `Thread` object is destroyed.
                while (!f->release->load())
                    std::this_thread::yield();
                f->finished->store(true);
            },
            &flags);
        ASSERT_EQ(0, thread.start().code());
    }
    release.store(true);
    // A detached thread cannot be joined, so its end is awaited through the flag.
    EXPECT_TRUE(waitUntil([&] { return finished.load(); }));
}

TEST(qoThreadTest, ThreadsBlockTheChildExitSignal)
{
    // Never started, so the null argument does not reach `countCall`. Constructing it is enough,
    // as the signal is blocked by the first `Thread` made in the process.
    qoThread::Thread thread(&countCall, nullptr);
    sigset_t blocked;
    // With a null set the call changes nothing and only reads the current mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_EQ(1, sigismember(&blocked, SIGCHLD));
}

} // namespace
