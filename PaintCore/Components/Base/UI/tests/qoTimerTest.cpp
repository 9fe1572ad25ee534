/*
 * Runs qoTimer against a real Qt event loop and judges it by recorded times and counts. Handlers
 * receive a Firings record through their data pointer and append to it, while timers built without
 * a handler report to a SignalWatcher through their signals. Firings need the event loop, so the
 * tests either pump it for a while or deliberately keep out of it. Lower bounds on times sit
 * slightly under the nominal interval, because the clock reads whole milliseconds.
 */
#include "qoTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include "QtTestSupport.h"

namespace {

// What a handler saw, with times in milliseconds since the record began.
struct Firings {
    Firings() { clock.start(); }
    QElapsedTimer clock;
    std::vector<qint64> begins;
    std::vector<qint64> ends;
    int count() const { return int(begins.size()); }
};

// The data pointer must be a Firings here. The id test passes nullptr, which works only because
// its timers last ten seconds and its event loop never runs.
void record(qoTimer*, void* data)
{
    Firings* firings = static_cast<Firings*>(data);
    firings->begins.push_back(firings->clock.elapsed());
    firings->ends.push_back(firings->clock.elapsed());
}

void recordAndStop(qoTimer* timer, void* data)
{
    record(timer, data);
    timer->stop();
}

// Sleeping 30 ms outlasts the 20 ms interval this handler is used with. A timer counting from
// start to start would already be overdue when the handler returns, and would show almost no gap.
void recordSlowly(qoTimer*, void* data)
{
    Firings* firings = static_cast<Firings*>(data);
    firings->begins.push_back(firings->clock.elapsed());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    firings->ends.push_back(firings->clock.elapsed());
}

TEST(Timer, IdsAreTheSmallestFree)
{
    qoTimer a(10000, record, nullptr, false), b(10000, record, nullptr, false), c(10000, record, nullptr, false);
    qoTimer d(10000, record, nullptr, true);
    a.start();
    b.start();
    c.start();
    EXPECT_EQ(a.id(), 1);
    EXPECT_EQ(b.id(), 2);
    EXPECT_EQ(c.id(), 3);
    b.stop();
    EXPECT_FALSE(b.isRunning());
    EXPECT_EQ(b.id(), 0);
    // Ids are given out at start, not at construction: d takes the 2 that b gave up, so b, started
    // again while 1, 2 and 3 are in use, gets 4.
    d.start();
    EXPECT_EQ(d.id(), 2);
    b.start();
    EXPECT_EQ(b.id(), 4);
    a.start(); // a restart frees its own id first
    EXPECT_EQ(a.id(), 1);
    b.stop();
    b.stop(); // stopping an idle timer does nothing
    EXPECT_FALSE(b.isRunning());
}

TEST(Timer, AOneShotTimerFiresOnceAndCountsAsRunningUntilStopped)
{
    Firings firings;
    qoTimer timer(10, record, &firings, false);
    timer.start();
    runEventLoopFor(120);
    EXPECT_EQ(firings.count(), 1);
    EXPECT_GE(firings.begins[0], 9);
    // Firing does not end a one-shot timer's running state; only the call to stop does.
    EXPECT_TRUE(timer.isRunning());
    timer.stop();
    EXPECT_FALSE(timer.isRunning());
}

TEST(Timer, ARepeatingTimerWaitsOneIntervalAfterItsHandler)
{
    Firings firings;
    qoTimer timer(20, recordSlowly, &firings, true);
    timer.start();
    ASSERT_TRUE(runEventLoopUntil([&] { return firings.count() >= 4; }, 2000));
    timer.stop();
    // Starts at 1 because each beginning is compared with the end of the firing before it.
    for (int i = 1; i < firings.count(); ++i)
        EXPECT_GE(firings.begins[size_t(i)] - firings.ends[size_t(i) - 1], 19) << "firing " << i;
}

TEST(Timer, AHandlerThatStopsItsRepeatingTimerGetsOneFiring)
{
    Firings firings;
    qoTimer timer(5, recordAndStop, &firings, true);
    timer.start();
    runEventLoopFor(100);
    EXPECT_EQ(firings.count(), 1);
    EXPECT_FALSE(timer.isRunning());
}

TEST(Timer, StartingARunningTimerRestartsTheFullInterval)
{
    Firings firings;
    qoTimer timer(80, record, &firings, false);
    timer.start();
    // Blocked rather than in the event loop, so the first start cannot fire
    // before the restart however late this thread gets the processor back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Taken before start, so the measured span can only be longer than the real wait. Had the
    // first deadline been kept, the firing would come about 80 - 50 = 30 ms after this point and
    // miss the bound of 79.
    const qint64 restartedAt = firings.clock.elapsed();
    timer.start();
    ASSERT_TRUE(runEventLoopUntil([&] { return firings.count() == 1; }, 5000));
    EXPECT_GE(firings.begins[0] - restartedAt, 79);
    timer.stop();
}

// When deleteOnFire holds the timer that is firing, onFire destroys that timer in the middle of
// its own signal, and onDestroyed is called before onFire returns. The pointer in last may be
// compared but not dereferenced, since its timer is going away. A watcher must outlive the timers
// connected to it.
struct SignalWatcher {
    int fired = 0;
    int destroyed = 0;
    qoTimer* last = nullptr;
    std::unique_ptr<qoTimer> deleteOnFire;

    void onFire()
    {
        ++fired;
        deleteOnFire.reset();
    }
    void onDestroyed(qoTimer* timer)
    {
        ++destroyed;
        last = timer;
    }
};

void connect(qoTimer& timer, SignalWatcher& watcher)
{
    timer.fireSignal().addCallback(new qoRTB::FunctionVoidMember<SignalWatcher>(&watcher, &SignalWatcher::onFire));
    timer.destroyedSignal().addCallback(
        new qoRTB::FunctionArgMember<qoTimer*, SignalWatcher>(&watcher, &SignalWatcher::onDestroyed));
}

TEST(Timer, DestroyingARunningSignalTimerCancelsItAndSaysSoOnce)
{
    SignalWatcher watcher;
    auto timer = std::make_unique<qoTimer>(10, nullptr, false);
    connect(*timer, watcher);
    timer->start();
    // Saved now because reset leaves the unique_ptr empty.
    qoTimer* address = timer.get();
    timer.reset();
    EXPECT_EQ(watcher.destroyed, 1);
    EXPECT_EQ(watcher.last, address);
    runEventLoopFor(60);
    EXPECT_EQ(watcher.fired, 0);
}

// The timer comes from new and has no other owner. Nothing may touch it after the delete, neither
// here nor in the code that called the handler.
void deleteOwnTimer(qoTimer* timer, void* data)
{
    record(timer, data);
    delete timer;
}

TEST(Timer, ARepeatingTimerMayBeDestroyedByItsOwnHandler)
{
    Firings firings;
    (new qoTimer(5, deleteOwnTimer, &firings, true))->start();
    runEventLoopFor(80);
    EXPECT_EQ(firings.count(), 1);

    // The same self-destruction again, this time by way of the fire signal instead of a handler.
    SignalWatcher watcher;
    watcher.deleteOnFire = std::make_unique<qoTimer>(5, nullptr, true);
    connect(*watcher.deleteOnFire, watcher);
    watcher.deleteOnFire->start();
    runEventLoopFor(80);
    EXPECT_EQ(watcher.fired, 1);
    EXPECT_EQ(watcher.destroyed, 1);
}

TEST(Timer, FiringsWaitWhileAModalWindowRuns)
{
    struct Seen {
        Firings firings;
        bool duringModal = false;
    } seen;
    // Captures nothing, so it can serve as a plain handler function; its state travels through
    // data. The flag is sticky: one firing under a modal window keeps it true.
    auto handler = [](qoTimer* timer, void* data) {
        Seen* s = static_cast<Seen*>(data);
        s->duringModal = s->duringModal || QGuiApplication::modalWindow() != nullptr;
        record(timer, &s->firings);
    };
    qoTimer timer(5, handler, &seen, true);
    QDialog dialog;
    qint64 closedAt = -1;
    // Runs inside the nested event loop of exec, which would otherwise not return. With a 5 ms
    // interval, some twenty firings could fall into these 100 ms if modal windows did not hold
    // them back.
    QTimer::singleShot(100, [&] {
        closedAt = seen.firings.clock.elapsed();
        dialog.accept();
    });
    timer.start();
    dialog.exec();
    runEventLoopFor(80);
    timer.stop();
    EXPECT_FALSE(seen.duringModal);
    // Two firings show that the timer goes on repeating after its wait, and make begins[0] valid
    // below.
    ASSERT_GE(seen.firings.count(), 2);
    EXPECT_GE(closedAt, 95);
    EXPECT_GE(seen.firings.begins[0], closedAt) << "the first firing waited for the dialog";
}

} // namespace
