// Recording live input: which pieces a persistent action is cut into when
// other operations come between, with their start times and event times, on
// the manual clock; the registry of live persistent actions; and the factory
// and persistent-action contract the recording relies on.

#include "PlaybackSupport.h"

#include <functional>

#include "qoActionFactory.h"

namespace {

// A tool with its live registered action, fed with timed scroll steps.
class Tool
{
public:
    Tool() : m_action(new TestPersistentAction(true)) {}
    ~Tool() { delete m_action; } // a tool that goes without handing its action back

    void scroll(float position) { m_action->scroll(0, 5, position); }
    // The manager owns the action from now on.
    void handBack()
    {
        manager().addAction(m_action, false);
        m_action = nullptr;
    }
    TestPersistentAction* action() const { return m_action; }

private:
    TestPersistentAction* m_action;
};

void colour(const char* label)
{
    manager().addAction(new TestPlainAction(label), true);
}

class Recording : public PlaybackTest
{
};

TEST_F(Recording, AnotherOperationCutsTheRunningPersistentActionIntoPieces)
{
    const struct
    {
        const char* name;
        std::function<void(Recording&)> script;
        std::vector<std::string> expected;
    } cases[] = {
        {"pan, colour, pan: the rest starts at the colour change, its events timed from their own first",
         [](Recording& r) {
             Tool pan;
             r.at(0.5), pan.scroll(0.1f);
             r.at(0.7), pan.scroll(0.2f);
             r.at(1.0), colour("colour");
             r.at(1.5), pan.scroll(0.3f);
             r.at(2.0), pan.scroll(0.4f), pan.handBack();
         },
         {"TestPersistentAction @0.500 [Scroll@0.000 Scroll@0.200]", "TestPlainAction colour @1.000",
          "TestPersistentAction @1.000 [Scroll@0.000 Scroll@0.500]"}},
        {"two colour changes in a row leave an empty pan piece between them",
         [](Recording& r) {
             Tool pan;
             r.at(0.5), pan.scroll(0.1f);
             r.at(1.0), colour("first");
             r.at(1.2), colour("second");
             r.at(1.5), pan.scroll(0.2f), pan.handBack();
         },
         {"TestPersistentAction @0.500 [Scroll@0.000]", "TestPlainAction first @1.000",
          "TestPersistentAction @1.000 []", "TestPlainAction second @1.200",
          "TestPersistentAction @1.200 [Scroll@0.000]"}},
        {"stopping the recording keeps the current action's events as one more action",
         [](Recording& r) {
             Tool pan;
             r.at(0.5), pan.scroll(0.1f);
             r.at(0.7), pan.scroll(0.2f);
             r.at(1.0), manager().stopRecording();
             r.at(1.5), pan.scroll(0.3f), pan.handBack();
         },
         {"TestPersistentAction @0.500 [Scroll@0.000 Scroll@0.200]"}},
        {"stopping the recording keeps the current action even when it is empty",
         [](Recording& r) {
             Tool pan;
             r.at(0.5), pan.scroll(0.1f);
             r.at(1.0), colour("colour");
             r.at(1.5), manager().stopRecording();
             pan.handBack();
         },
         {"TestPersistentAction @0.500 [Scroll@0.000]", "TestPlainAction colour @1.000",
          "TestPersistentAction @1.000 []"}},
        {"an action handed back while another is current is not recorded",
         [](Recording& r) {
             Tool pan, zoom;
             r.at(0.5), pan.scroll(0.1f);
             r.at(1.0), zoom.scroll(0.2f);
             r.at(1.5), pan.handBack();
             r.at(2.0), zoom.scroll(0.3f), zoom.handBack();
         },
         {"TestPersistentAction @0.500 [Scroll@0.000]", "TestPersistentAction @1.000 [Scroll@0.000 Scroll@1.000]"}},
        {"input before the recording began is dropped",
         [](Recording& r) {
             r.fresh();
             Tool pan;
             r.at(0.5), pan.scroll(0.1f);
             r.at(1.0), manager().startRecording();
             r.at(1.5), pan.scroll(0.2f), pan.handBack();
         },
         {"TestPersistentAction @0.000 [Scroll@0.000]"}},
        {"a plain action made while no recording runs is performed, not recorded",
         [](Recording& r) {
             manager().stopRecording();
             r.at(0.5), colour("unrecorded");
             manager().startRecording();
             r.at(1.0), colour("recorded");
         },
         {"TestPlainAction recorded @0.500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        at(0);
        manager().startRecording();
        c.script(*this);
        manager().stopRecording();
        EXPECT_EQ(recorded(), c.expected);
    }
}

TEST_F(Recording, AnActionHandedBackWhileNotCurrentIsDestroyed)
{
    manager().startRecording();
    Tool pan, zoom;
    at(0.5), pan.scroll(0.1f);
    at(1.0), zoom.scroll(0.2f);
    TestActionLog::clear();
    at(1.5), pan.handBack();
    EXPECT_EQ(TestActionLog::entries(), std::vector<std::string>{"destroy persistent @1.500"});
    zoom.handBack();
}

TEST_F(Recording, ALaterActionAtTheAddressOfADestroyedOneIsNotTakenForIt)
{
    const struct
    {
        const char* name;
        std::function<qoAction*()> make;
        bool perform;
        std::vector<std::string> expected;
        std::vector<std::string> log;
    } cases[] = {
        {"a plain action is performed and recorded", [] { return new TestPlainAction("colour"); }, true,
         {"TestPlainAction colour @1.200"}, {"perform colour @1.200"}},
        {"a registered persistent action without input is destroyed when handed back",
         [] { return new TestPersistentAction(true); }, false, {}, {"destroy persistent @1.200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        at(0);
        manager().startRecording();
        void* address = nullptr;
        {
            Tool pan;
            at(0.5), pan.scroll(0.1f);
            address = pan.action();
        } // the tool destroys its current action without handing it back
        at(1.2);
        qoAction* later = c.make();
        ASSERT_EQ(static_cast<void*>(later), address);
        TestActionLog::clear();
        manager().addAction(later, c.perform);
        EXPECT_EQ(TestActionLog::entries(), c.log);
        manager().stopRecording();
        EXPECT_EQ(recorded(), c.expected);
    }
}

TEST_F(Recording, AnInterruptedEmptyActionStillGivesAPieceWithItsStartTime)
{
    manager().startRecording();
    TestPersistentAction live(false);
    at(0.8);
    live.setStartTime(0.25f);
    qoAction* piece = live.interruptAction();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(summary(piece), "TestPersistentAction @0.250 []");
    EXPECT_FLOAT_EQ(live.startTime(), 0.8f) << "the interrupted action restarts now";
    qoAction::destroy(piece);
}

TEST_F(Recording, ActionsMadeOutsideARecordingStartAtMinusOne)
{
    manager().stopRecording();
    TestPlainAction outside;
    EXPECT_EQ(outside.startTime(), -1);
    EXPECT_EQ(manager().getTimeStamp(), -1);
    manager().startRecording();
    at(2.5);
    EXPECT_FLOAT_EQ(manager().getTimeStamp(), 2.5f);
}

TEST(ActionFactory, MakesRegisteredNamesAndNothingElse)
{
    qoActionFactory& factory = *qoActionFactory::instance();
    qo::vector<qoActionEvent*> events{new TpSimpleFloatEvent(2, 1, 1)};
    EXPECT_EQ(factory.createAction("NoSuchAction", nullptr, events), nullptr);
    ASSERT_EQ(events.size(), 1) << "an unknown name takes nothing";

    qoAction* persistent = factory.createAction(TestPersistentAction::kTypeName, nullptr, events);
    ASSERT_NE(persistent, nullptr);
    EXPECT_EQ(persistent->events().size(), 1) << "the action took the events over";
    qoAction::destroy(persistent);
    qoAction::destroy(nullptr);

    static int replaced = 0;
    factory.registerAction("TestReplacedAction", [](qoDictionary*, const qo::vector<qoActionEvent*>&) -> qoAction* {
        return nullptr;
    });
    factory.registerAction("TestReplacedAction", [](qoDictionary*, const qo::vector<qoActionEvent*>&) -> qoAction* {
        ++replaced;
        return new TestPlainAction("second");
    });
    qoAction* second = factory.createAction("TestReplacedAction", nullptr, {});
    EXPECT_EQ(replaced, 1) << "the second registration replaced the first";
    qoAction::destroy(second);
}

} // namespace
