/*
 * Checks AsyncTaskProgress, through which a worker reports its state while another thread reads it
 * and may cancel. The first tests run on one thread and settle which changes are accepted: a
 * cancel outlasts a later success, and a commit refuses a later cancel. The others use a real
 * worker to check that writes on one side become visible on the other and that exactly one of
 * commit and cancel wins.
 */
#include "qoUtilAsyncTaskProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using qoUtil::AsyncTaskProgress;

TEST(AsyncTaskProgress, StartsUnreportedAndCancelDisablesTheButton)
{
    AsyncTaskProgress p;
    EXPECT_FALSE(p.started());
    EXPECT_EQ(p.get(), 0.0f);
    EXPECT_TRUE(p.enableCancelButton());
    EXPECT_EQ(p.getStatus(), AsyncTaskProgress::NotFinished);
    EXPECT_FALSE(p.cancelled());

    p.start(AsyncTaskProgress::TaskInfo(640, 480, 3));
    EXPECT_TRUE(p.started());
    const AsyncTaskProgress::TaskInfo info = p.getTaskInfo();
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.height, 480);
    EXPECT_EQ(info.count, 3);

    p.cancel();
    EXPECT_TRUE(p.cancelled());
    EXPECT_FALSE(p.enableCancelButton());
    EXPECT_EQ(p.getStatus(), AsyncTaskProgress::Cancelled);

    p.setStatus(AsyncTaskProgress::Succeeded);
    EXPECT_TRUE(p.cancelled()) << "a worker finishing as the user cancels keeps the cancel";

    // Unlike a success, a failure does replace the cancel.
    p.setStatus(AsyncTaskProgress::Failed);
    EXPECT_FALSE(p.cancelled());
}

// The commit of a task's result and the user's cancel: whichever comes first
// wins, and the other is refused.
TEST(AsyncTaskProgress, ACommitAndACancelRefuseEachOther)
{
    AsyncTaskProgress committed;
    EXPECT_TRUE(committed.commit());
    EXPECT_FALSE(committed.enableCancelButton()) << "nothing left to cancel";
    committed.cancel();
    EXPECT_FALSE(committed.cancelled()) << "the result is in place";
    // A commit alone leaves the status as it was; the worker still has to set the outcome.
    EXPECT_EQ(committed.getStatus(), AsyncTaskProgress::NotFinished);
    committed.setStatus(AsyncTaskProgress::Succeeded);
    committed.cancel();
    EXPECT_EQ(committed.getStatus(), AsyncTaskProgress::Succeeded);

    AsyncTaskProgress failedAfter;
    ASSERT_TRUE(failedAfter.commit());
    failedAfter.setStatus(AsyncTaskProgress::Failed);
    failedAfter.cancel();
    EXPECT_EQ(failedAfter.getStatus(), AsyncTaskProgress::Failed) << "a commit that failed is no cancel either";

    AsyncTaskProgress cancelled;
    cancelled.cancel();
    EXPECT_FALSE(cancelled.commit());
    EXPECT_TRUE(cancelled.cancelled());
    cancelled.setStatus(AsyncTaskProgress::Succeeded);
    EXPECT_TRUE(cancelled.cancelled());
}

// Waits for a condition another thread makes true, failing after a deadline
// instead of hanging.
template <class Condition>
bool waitFor(Condition condition)
{
    // The steady clock is not moved by changes to the system time, so the limit stays at 20
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// The worker reports while the main thread reads, and the main thread cancels while
// the worker polls: each side must see the other's writes, without a data race.
TEST(AsyncTaskProgress, WorkerAndMainThreadSeeEachOthersWrites)
{
    AsyncTaskProgress p;
    // A plain float is enough: the worker writes it before it ends, and it is read only after
    // join().
    float lastReported = 0;
    std::thread worker([&] {
        p.start(AsyncTaskProgress::TaskInfo(10, 20, 30));
        float fraction = 0;
        while (!p.cancelled()) {
            // Steps of 1/1024 are exact in a float, so the value reaches exactly 1 after 1024
            // steps and then stays there until the cancel arrives.
            fraction = fraction < 1 ? fraction + 1.0f / 1024 : 1;
            p.set(fraction);
        }
        lastReported = fraction;
    });

    ASSERT_TRUE(waitFor([&] { return p.started(); }));
    EXPECT_EQ(p.getTaskInfo().count, 30) << "the announcement is visible once started is";
    float seen = 0;
    ASSERT_TRUE(waitFor([&] {
        const float now = p.get();
        EXPECT_GE(now, seen) << "progress only grows";
        seen = now;
        return now >= 0.25f;
    }));
    p.cancel();
    worker.join();
    EXPECT_EQ(p.get(), lastReported);
    EXPECT_FALSE(p.enableCancelButton());
}

TEST(AsyncTaskProgress, StatusSetLastPublishesTheFinalProgress)
{
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        AsyncTaskProgress p;
        std::thread worker([&] {
            // The order matters: a reader that sees the final status must also see the progress
            // written before it.
            p.set(1);
            p.setStatus(AsyncTaskProgress::Succeeded);
        });
        ASSERT_TRUE(waitFor([&] { return p.getStatus() != AsyncTaskProgress::NotFinished; }));
        // Read before join(), because joining would itself make the worker's writes visible and
        // hide a missing guarantee.
        EXPECT_EQ(p.get(), 1.0f);
        worker.join();
    }
}

// The user cancels while the worker commits: exactly one of them wins, and
// the status tells which.
TEST(AsyncTaskProgress, ACancelRacingTheCommitIsEitherRefusedOrStopsIt)
{
    // Which side wins depends on timing, so many rounds are run to meet both outcomes.
    for (int round = 0; round < 2000; ++round) {
        AsyncTaskProgress p;
        std::atomic<bool> go{false};
        bool committed = false;
        std::thread worker([&] {
            // Holds the worker until the main thread is about to cancel, so that the two calls are
            // likely to overlap.
            while (!go.load()) {
            }
            committed = p.commit();
            if (committed)
                p.setStatus(AsyncTaskProgress::Succeeded);
        });
        go.store(true);
        p.cancel();
        worker.join();
        ASSERT_EQ(p.cancelled(), !committed) << "round " << round;
        // When the commit wins, the status is Succeeded whether the refused cancel came before or
        // after setStatus.
        ASSERT_EQ(p.getStatus(), committed ? AsyncTaskProgress::Succeeded : AsyncTaskProgress::Cancelled);
    }
}

} // namespace
