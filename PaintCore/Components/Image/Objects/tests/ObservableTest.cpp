/*
 * Checks the order and number of calls an Observable makes to its observers, above all when an
 * observer changes the list from inside update() or disconnect(). Recorders write each call into
 * one shared log, and the tests compare that log with the expected sequence. The fixture owns the
 * log, the recorders and a subject, and its member order ensures that the subject can still reach
 * the observers when it is destroyed.
 */
#include "Observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs "<name>:update" and "<name>:disconnect"; an action may run inside update().
class Recorder : public Observer
{
public:
    Recorder(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}

    // The call is logged before the action runs, so the log holds the entry even if the action
    // detaches this very observer.
    void update(Observable* subject) override
    {
        m_log.push_back(m_name + ":update");
        if (m_onUpdate)
            m_onUpdate(subject);
    }
    void disconnect(Observable* subject) override
    {
        m_log.push_back(m_name + ":disconnect");
        if (m_onDisconnect)
            m_onDisconnect(subject);
    }

    std::function<void(Observable*)> m_onUpdate;
    std::function<void(Observable*)> m_onDisconnect;

private:
    std::string m_name;
    Log& m_log;
};

// A subject with observers a ... g sharing one log.
struct ObservableFixture
{
    // Members are destroyed in reverse order: the subject first, whose destructor still calls
    // disconnect() on attached recorders, then the recorders, and last the log they write to.
    Log log;
    std::vector<std::unique_ptr<Recorder>> observers;
    Observable subject;   // goes first, while its observers are alive

    ObservableFixture()
    {
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
            observers.emplace_back(new Recorder(name, log));
    }
    // Maps 'a' to index 0 and 'g' to 6; the index is not checked, so other letters must not be
    // used.
    Recorder& operator[](char name) { return *observers[name - 'a']; }
};

TEST(Observable, Notification)
{
    // setUp attaches observers and may install actions. Two notifications are compared because the
    // second one shows what state the first left behind.
    struct Case {
        const char* name;
        std::function<void(ObservableFixture&)> setUp;
        Log firstNotify;
        Log secondNotify;
    };
    const Case cases[] = {
        {"never attached: nothing happens", [](ObservableFixture&) {}, {}, {}},
        {"attach order",
         [](ObservableFixture& f) {
             f.subject.attach(&f['a']);
             f.subject.attach(&f['b']);
             f.subject.attach(&f['c']);
         },
         {"a:update", "b:update", "c:update"},
         {"a:update", "b:update", "c:update"}},
        {"growth past six keeps the order",
         [](ObservableFixture& f) {
             for (char n = 'a'; n <= 'g'; ++n)
                 f.subject.attach(&f[n]);
         },
         {"a:update", "b:update", "c:update", "d:update", "e:update", "f:update", "g:update"},
         {"a:update", "b:update", "c:update", "d:update", "e:update", "f:update", "g:update"}},
        {"attached twice: told twice",
         [](ObservableFixture& f) {
             f.subject.attach(&f['a']);
             f.subject.attach(&f['b']);
             f.subject.attach(&f['a']);
         },
         {"a:update", "b:update", "a:update"},
         {"a:update", "b:update", "a:update"}},
        {"detach removes one attachment",
         [](ObservableFixture& f) {
             // The list a, b, a loses its first a, not its last: b, a remains. Removing the later
             // one would have logged a, b.
             f.subject.attach(&f['a']);
             f.subject.attach(&f['b']);
             f.subject.attach(&f['a']);
             f.subject.detach(&f['a']);
         },
         {"b:update", "a:update"},
         {"b:update", "a:update"}},
        {"detaching a stranger changes nothing",
         [](ObservableFixture& f) {
             f.subject.attach(&f['a']);
             f.subject.detach(&f['b']);
         },
         {"a:update"},
         {"a:update"}},
        {"detach from the middle, attach again at the end",
         [](ObservableFixture& f) {
             // a to e without c, then f at the end, then without a: b, d, e, f. The gaps close and
             // the order of the rest holds.
             for (char n = 'a'; n <= 'e'; ++n)
                 f.subject.attach(&f[n]);
             f.subject.detach(&f['c']);
             f.subject.attach(&f['f']);
             f.subject.detach(&f['a']);
         },
         {"b:update", "d:update", "e:update", "f:update"},
         {"b:update", "d:update", "e:update", "f:update"}},
        {"update detaches the next observer: it is not called",
         [](ObservableFixture& f) {
             f.subject.attach(&f['a']);
             f.subject.attach(&f['b']);
             f.subject.attach(&f['c']);
             // b is removed while the notification is still on a, so b must be skipped and c must
             // not be. In the second round the detach finds nothing to remove.
             f['a'].m_onUpdate = [&f](Observable* s) { s->detach(&f['b']); };
         },
         {"a:update", "c:update"},
         {"a:update", "c:update"}},
        {"update detaches itself: the rest still run",
         [](ObservableFixture& f) {
             f.subject.attach(&f['a']);
             f.subject.attach(&f['b']);
             f.subject.attach(&f['c']);
             // Removing the current entry moves c into its place; c must still be called in that
             // same round.
             f['b'].m_onUpdate = [&f](Observable* s) { s->detach(&f['b']); };
         },
         {"a:update", "b:update", "c:update"},
         {"a:update", "c:update"}},
        {"update attaches a new observer: told from the next notify on",
         [](ObservableFixture& f) {
             f.subject.attach(&f['a']);
             f.subject.attach(&f['b']);
             // The done flag limits the action to one attachment. Without it c would be attached
             // again in each round. c is absent from the first log because it joined during that
             // round.
             f['a'].m_onUpdate = [&f, done = false](Observable* s) mutable {
                 if (!done)
                     s->attach(&f['c']);
                 done = true;
             };
         },
         {"a:update", "b:update"},
         {"a:update", "b:update", "c:update"}},
        {"update detaches everyone",
         [](ObservableFixture& f) {
             f.subject.attach(&f['a']);
             f.subject.attach(&f['b']);
             f.subject.attach(&f['c']);
             f['a'].m_onUpdate = [&f](Observable* s) {
                 s->detach(&f['a']);
                 s->detach(&f['b']);
                 s->detach(&f['c']);
             };
         },
         {"a:update"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, since attachments and actions would otherwise carry over.
        ObservableFixture f;
        c.setUp(f);
        f.subject.notify();
        EXPECT_EQ(f.log, c.firstNotify);
        f.log.clear();
        f.subject.notify();
        EXPECT_EQ(f.log, c.secondNotify);
    }
}

TEST(Observable, DestructionDisconnectsEveryAttachedObserverInOrder)
{
    struct Case {
        const char* name;
        bool detachInDisconnect;
    };
    const Case cases[] = {
        {"plain observers", false},
        {"observers that detach themselves when disconnected", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObservableFixture f;
        // The subject lives on the heap apart from the fixture's own, so that reset() decides when
        // it is destroyed while observers and log still exist.
        auto subject = std::make_unique<Observable>();
        for (char n : {'a', 'b', 'c', 'd'}) {
            subject->attach(&f[n]);
            // n is captured by value because it changes with the loop. Detaching during
            // destruction must neither skip the next observer nor call one twice.
            if (c.detachInDisconnect)
                f[n].m_onDisconnect = [&f, n](Observable* s) { s->detach(&f[n]); };
        }
        subject->detach(&f['c']);
        subject.reset();
        // Every one is still alive (not owned) and was told exactly once.
        EXPECT_EQ(f.log, (Log{"a:disconnect", "b:disconnect", "d:disconnect"}));
    }
}

TEST(Observable, CopyStartsWithoutObservers)
{
    ObservableFixture f;
    f.subject.attach(&f['a']);
    {
        // The inner scope also destroys the copy before the log is read, so an inherited observer
        // would show up as an update or as a disconnect.
        Observable copy(f.subject);
        copy.notify();
    }
    EXPECT_TRUE(f.log.empty());
}

} // namespace
