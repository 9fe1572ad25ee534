/*
 * Checks what happens to signals, clients and connections when one of them goes away, above all
 * while an emission is still running. A Receiver logs its name on each call and then runs an
 * optional action; Scene connects several receivers to a signal inside a destructible Owner, and
 * emit() returns the names in call order. The table test gives each case its own actions and
 * compares two emissions, the second showing which connections survived the first. CountedSlot
 * counts live callables, so a test can tell that each was deleted with its connection. The
 * remaining tests cover lifetimes, the identity of callables and the passing of arguments.
 */
#include "qoRTBSignal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using qoRTB::Connection;
using qoRTB::SignalClient;

// Stands for an object with a slot. The log is held by reference and shared between receivers, so
// the string must outlive them.
struct Receiver {
    Receiver(const char* n, std::string& l) : name(n), log(l) {}

    void onSignal()
    {
        log += log.empty() ? name : " " + name;
        // A copy, because the action may replace itself while it runs.
        if (std::function<void()> act = action)
            act();
    }

    std::string name;
    std::string& log;
    std::function<void()> action;
    // Held by pointer so that an action can destroy the client in the middle of a call while the
    // receiver, whose onSignal is still on the stack, stays alive.
    std::unique_ptr<SignalClient> client = std::make_unique<SignalClient>();
    Connection* connection = nullptr;
};

// Counts live callables so that each test can tell none leaked or died twice.
struct CountedSlot : qoRTB::FunctionVoidMember<Receiver> {
    explicit CountedSlot(Receiver* r) : FunctionVoidMember(r, &Receiver::onSignal) { ++live; }
    ~CountedSlot() override { --live; }
    static int live;
};
int CountedSlot::live = 0;

// Wraps the signal in a heap object of its own, so a slot can destroy the signal while its send()
// is still running.
struct Owner {
    qoRTB::SignalVoid signal;
};

// Three receivers connected a, b, c, so an emission calls c, b, a.
struct Scene {
    Scene()
    {
        for (Receiver* r : {&a, &b, &c})
            connect(*r);
    }

    // The signal takes over the new callable. Connecting a receiver twice overwrites its handle,
    // and the older connection can then be cut only through the client, the instance or the
    // signal's end.
    void connect(Receiver& r)
    {
        r.connection = owner->signal.addCallback(new CountedSlot(&r), *r.client);
    }

    // Handles die with their connection, so the scene forgets them when cutting.
    void cut(Receiver& r)
    {
        owner->signal.disconnect(r.connection);
        r.connection = nullptr;
    }

    // Clears the log first, so the result covers one emission. The log belongs to the scene and
    // not to the owner, because a slot may destroy the owner during send(); a later call then
    // returns an empty string.
    std::string emit()
    {
        log.clear();
        if (owner)
            owner->signal.send();
        return log;
    }

    // The order of these members matters. The log comes before the receivers that refer to it, and
    // the owner comes last, so it is destroyed first and the signal cuts its connections while
    // receivers and clients still exist.
    std::string log;
    Receiver a{"a", log}, b{"b", log}, c{"c", log}, d{"d", log};
    std::unique_ptr<Owner> owner = std::make_unique<Owner>();
};

// One row of the table: arrange sets the actions, and first and second are the logs expected from
// two emissions in a row on the same scene.
struct EmissionCase {
    const char* name;
    std::function<void(Scene&)> arrange;
    const char* first;
    const char* second;
};

TEST(SignalEmission, SlotsChangingConnectionsDuringEmission)
{
    const EmissionCase cases[] = {
        {"nothing changes: newest first", [](Scene&) {}, "c b a", "c b a"},
        {"slot disconnects its own connection",
         [](Scene& s) { s.b.action = [&s] { s.cut(s.b); }; },
         "c b a", "c a"},
        {"slot disconnects its own connection twice",
         [](Scene& s) {
             // The same handle is passed twice while its slot is still running, so the second call
             // must find it already cut and do nothing more.
             s.b.action = [&s] {
                 s.owner->signal.disconnect(s.b.connection);
                 s.cut(s.b);
             };
         },
         "c b a", "c a"},
        {"slot disconnects the next connection",
         [](Scene& s) { s.c.action = [&s] { s.cut(s.b); }; },
         "c a", "c a"},
        {"slot disconnects a connection already called",
         [](Scene& s) { s.a.action = [&s] { s.cut(s.c); }; },
         "c b a", "b a"},
        {"slot connects a new callable",
         [](Scene& s) {
             // The action clears itself first, so d is connected only once. New connections go to
             // the front, which this emission has already passed, so d is first called in the next
             // one.
             s.b.action = [&s] {
                 s.b.action = nullptr;
                 s.connect(s.d);
             };
         },
         "c b a", "d c b a"},
        {"slot destroys its own client",
         [](Scene& s) { s.b.action = [&s] { s.b.client.reset(); }; }, "c b a", "c a"},
        {"slot destroys the client of the next receiver",
         [](Scene& s) { s.c.action = [&s] { s.b.client.reset(); }; }, "c a", "c a"},
        {"slot destroys the client of the last receiver",
         [](Scene& s) { s.c.action = [&s] { s.a.client.reset(); }; }, "c b", "c b"},
        {"slot destroys the signal's owner",
         [](Scene& s) { s.c.action = [&s] { s.owner.reset(); }; }, "c", ""},
        {"slot destroys its client, then the signal's owner",
         [](Scene& s) {
             // The first step cuts b's connection and the second destroys the signal under the
             // running send(), which must then return without calling a.
             s.b.action = [&s] {
                 s.b.client.reset();
                 s.owner.reset();
             };
         },
         "c b", ""},
        {"slot disconnects its own object by instance",
         [](Scene& s) { s.b.action = [&s] { s.owner->signal.disconnectInstance(&s.b); }; },
         "c b a", "c a"},
        {"slot disconnects the next object by instance",
         [](Scene& s) { s.c.action = [&s] { s.owner->signal.disconnectInstance(&s.b); }; },
         "c a", "c a"},
        {"nested emission destroys the signal's owner",
         [](Scene& s) {
             // The outer emission logs c b, then the nested one logs c b a, where a destroys the
             // owner. Both emissions must stop there; an outer one that went on would log a second
             // a.
             s.b.action = [&s] {
                 s.b.action = nullptr;
                 s.owner->signal.send();
             };
             s.a.action = [&s] { s.owner.reset(); };
         },
         "c b c b a", ""},
        {"nested emission disconnects the connection the outer one stands on",
         [](Scene& s) {
             // The outer emission logs c b and stands on b. The nested one calls c, which cuts b,
             // so it skips b and logs c a. The outer one must still find its way from the cut
             // connection to a, which gives c b c a a.
             s.b.action = [&s] {
                 s.b.action = nullptr;
                 s.c.action = [&s] { s.cut(s.b); };
                 s.owner->signal.send();
                 // Without this, c would cut b again in the second emission, with a handle that is
                 // null by then.
                 s.c.action = nullptr;
             };
         },
         "c b c a a", "c a"},
    };
    for (const EmissionCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        {
            // A new scene for each case, in a scope of its own, so that signal and receivers are
            // gone before the live callables are counted.
            Scene scene;
            tc.arrange(scene);
            EXPECT_EQ(scene.emit(), tc.first);
            EXPECT_EQ(scene.emit(), tc.second);
        }
        EXPECT_EQ(CountedSlot::live, 0);
    }
}

TEST(SignalEmission, ReceiverWithTwoConnectionsDestroysItsClientInFirstSlot)
{
    Scene scene;
    scene.connect(scene.b);  // b now also runs before c
    int calls = 0;
    // The list now reads b c b a. Destroying the client in the first call cuts both of b's
    // connections, so the second one is skipped and the log is b c a.
    scene.b.action = [&] {
        ++calls;
        scene.b.client.reset();
    };
    EXPECT_EQ(scene.emit(), "b c a");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene.emit(), "c a");
}

TEST(SignalLifetime, EitherSideDyingCutsTheConnection)
{
    {
        std::string log;
        Receiver r("r", log);
        auto signal = std::make_unique<qoRTB::SignalVoid>();
        signal->addCallback(new CountedSlot(&r), *r.client);
        EXPECT_TRUE(r.client->isConnected());
        // The signal dies first: the client must forget the connection, or its own destructor
        // would later reach for a dead one.
        signal.reset();
        EXPECT_FALSE(r.client->isConnected());
        EXPECT_EQ(CountedSlot::live, 0);
    }
    {
        std::string log;
        Receiver r("r", log);
        qoRTB::SignalVoid signal;
        signal.addCallback(new CountedSlot(&r), *r.client);
        // The client dies first: the signal must drop the callable, and a later send() calls
        // nothing.
        r.client.reset();
        EXPECT_FALSE(signal.isConnected());
        EXPECT_EQ(CountedSlot::live, 0);
        signal.send();
        EXPECT_EQ(log, "");
    }
}

TEST(SignalLifetime, DisconnectOfAnotherSignalsConnectionChangesNothing)
{
    std::string log;
    Receiver r("r", log);
    qoRTB::SignalVoid first, second;
    Connection* c1 = first.addCallback(new CountedSlot(&r), *r.client);
    second.addCallback(new CountedSlot(&r), *r.client);
    // A handle belonging to another signal must be ignored, as must null; both callables stay
    // alive and both are called below.
    second.disconnect(c1);
    second.disconnect(nullptr);
    first.send();
    second.send();
    EXPECT_EQ(log, "r r");
    EXPECT_EQ(CountedSlot::live, 2);

    first.disconnect(c1);
    log.clear();
    first.send();
    second.send();
    EXPECT_EQ(log, "r");
    EXPECT_FALSE(first.isConnected());
    EXPECT_TRUE(second.isConnected());
}

TEST(SignalLifetime, ConnectionWithoutReceiverEndsWithSignalOrInstance)
{
    std::string log;
    Receiver r("r", log), other("o", log);
    {
        qoRTB::SignalVoid signal;
        // With no client given, nothing on the receiver's side ends the connection. The receiver
        // has to outlive the signal or be removed with disconnectInstance.
        signal.addCallback(new CountedSlot(&r));
        signal.addCallback(new CountedSlot(&other));
        signal.send();
        EXPECT_EQ(log, "o r");
        signal.disconnectInstance(&r);
        log.clear();
        signal.send();
        EXPECT_EQ(log, "o");
        EXPECT_EQ(CountedSlot::live, 1);
    }
    EXPECT_EQ(CountedSlot::live, 0);
}

// A plain function has no object to record its calls in, so the count is kept globally.
int gGlobalCalls = 0;
void globalSlot() { ++gGlobalCalls; }
void otherGlobal() {}

TEST(SignalCallables, GlobalAndMemberIdentity)
{
    qoRTB::FunctionVoidGlobal global(&globalSlot);
    EXPECT_TRUE(global.isGlobalFunction(reinterpret_cast<void*>(&globalSlot)));
    EXPECT_FALSE(global.isGlobalFunction(reinterpret_cast<void*>(&otherGlobal)));
    // A global callable has no instance, and null must not be taken as a match for that.
    EXPECT_FALSE(global.isInstance(nullptr));

    std::string log;
    Receiver r("r", log);
    qoRTB::FunctionVoidMember<Receiver> member(&r, &Receiver::onSignal);
    EXPECT_TRUE(member.isInstance(&r));
    EXPECT_FALSE(member.isInstance(&log));
    EXPECT_FALSE(member.isGlobalFunction(reinterpret_cast<void*>(&globalSlot)));

    qoRTB::SignalVoid signal;
    signal.addCallback(new qoRTB::FunctionVoidGlobal(&globalSlot));
    signal.send();
    EXPECT_EQ(gGlobalCalls, 1);
}

// Turns each call into one text entry, so a single list shows which slots ran, in which order and
// with which values.
struct ArgSink {
    void one(int a) { got.push_back(std::to_string(a)); }
    void two(int a, const std::string& b) { got.push_back(std::to_string(a) + b); }
    void three(int a, int b, std::string& c)
    {
        got.push_back(std::to_string(a + b));
        c += "!";
    }
    // The braces build one string of four characters, not four entries.
    void four(char a, char b, char c, char d) { got.push_back({a, b, c, d}); }
    std::vector<std::string> got;
};

TEST(SignalCallables, ArgumentsReachMemberSlots)
{
    // Declared before the client and the signals, so it is destroyed after them and no connection
    // outlives its target.
    ArgSink sink;
    SignalClient client;
    qoRTB::SignalArg<int> s1;
    qoRTB::Signal2Args<int, const std::string&> s2;
    qoRTB::Signal3Args<int, int, std::string&> s3;
    qoRTB::Signal4Args<char, char, char, char> s4;
    s1.addCallback(new qoRTB::FunctionArgMember<int, ArgSink>(&sink, &ArgSink::one), client);
    s2.addCallback(
        new qoRTB::Function2ArgsMember<int, const std::string&, ArgSink>(&sink, &ArgSink::two),
        client);
    s3.addCallback(
        new qoRTB::Function3ArgsMember<int, int, std::string&, ArgSink>(&sink, &ArgSink::three),
        client);
    // The same method is connected a second time on purpose: 2 + 3 gives two entries of 5, and the
    // shared string grows from x to x!!.
    s3.addCallback(
        new qoRTB::Function3ArgsMember<int, int, std::string&, ArgSink>(&sink, &ArgSink::three),
        client);
    s4.addCallback(new qoRTB::Function4ArgsMember<char, char, char, char, ArgSink>(
                       &sink, &ArgSink::four),
                   client);

    std::string shared = "x";
    s1.send(7);
    s2.send(1, "b");
    s3.send(2, 3, shared);
    s4.send('w', 'x', 'y', 'z');
    EXPECT_EQ(sink.got, (std::vector<std::string>{"7", "1b", "5", "5", "wxyz"}));
    EXPECT_EQ(shared, "x!!") << "a reference argument reaches every slot as the same object";
}

} // namespace
