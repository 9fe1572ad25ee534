/*
 * Checks how a list of idle tasks hands out turns: one task per run() call, in the order added,
 * starting again at the front after the last. Tasks write their one-letter names to a log shared
 * with the test, so the log string is the exact order of turns. Actions hung on the tasks change
 * the list in the middle of a turn, and a count of live tasks shows whether references were
 * dropped. The later tests cover full passes, change signals and the shared list.
 */
#include "qoUtilIdleTasks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Scene;

// Logs its name on every turn and runs its action on its first turn only, so that
// actions never touch a task after it may have been released.
struct RecordingTask : qoUtil::IdleTask {
    RecordingTask(char n, std::string& l) : name(n), log(l) { ++live; }
    ~RecordingTask() override { --live; }

    void onIdle() override
    {
        log += name;
        ++turns;
        if (turns == 1 && firstTurn)
            firstTurn();
        // Both counters are read after the action, which may have taken this task off the list, so
        // the list must keep a task alive until its turn ends. The initial finishOnTurn of 0 never
        // matches, as turns is at least 1 here.
        if (finishOnTurn == turns)
            setFinished();
    }

    char name;
    // Borrowed from the test, so the string must outlive the task.
    std::string& log;
    int turns = 0;
    int finishOnTurn = 0;
    std::function<void()> firstTurn;
    static int live;
};
int RecordingTask::live = 0;

// Three tasks added in the order 1, 2, 3; the list holds the only references.
struct Scene {
    Scene()
    {
        for (RecordingTask* t : {one, two, three})
            tasks.addTask(t);
    }

    RecordingTask* make(char name) { return new RecordingTask(name, log); }

    // Declared first because make() binds each task to it; the three task pointers below are then
    // set before the constructor body adds them.
    std::string log;
    qoUtil::IdleTasksImpl tasks;
    RecordingTask* one = make('1');
    RecordingTask* two = make('2');
    RecordingTask* three = make('3');
};

struct TurnCase {
    const char* name;
    std::function<void(Scene&)> arrange;
    // Number of run() calls. It can exceed the length of served: once the list is empty, a call
    // serves nobody.
    int runs;
    const char* served;
};

TEST(IdleTasks, RoundRobinWhileTasksChangeTheList)
{
    const TurnCase cases[] = {
        {"round robin", [](Scene&) {}, 7, "1231231"},
        {"a task that finishes is removed after its turn",
         [](Scene& s) { s.one->finishOnTurn = 2; }, 7, "1231232"},
        {"a task finishing on its first turn", [](Scene& s) { s.three->finishOnTurn = 1; }, 5,
         "12312"},
        {"a task removes itself during its turn",
         [](Scene& s) { s.two->firstTurn = [&s] { s.tasks.removeTask(s.two); }; }, 7, "1231313"},
        {"a task removes the task under the cursor",
         [](Scene& s) { s.one->firstTurn = [&s] { s.tasks.removeTask(s.two); }; }, 6, "131313"},
        {"a task removes a task already served",
         [](Scene& s) { s.two->firstTurn = [&s] { s.tasks.removeTask(s.one); }; }, 6, "123232"},
        {"a task adds a task, served after the others",
         [](Scene& s) { s.two->firstTurn = [&s] { s.tasks.addTask(s.make('4')); }; }, 7,
         "1234123"},
        {"the last task adds a task while the cursor is at the end",
         [](Scene& s) { s.three->firstTurn = [&s] { s.tasks.addTask(s.make('4')); }; }, 7,
         "1231234"},
        {"a task removes every task, itself included",
         [](Scene& s) {
             // Task 1 has had its turn and task 2 is in its own, so the log stops at 12 and the
             // other two of the four calls find an empty list.
             s.two->firstTurn = [&s] {
                 s.tasks.removeTask(s.one);
                 s.tasks.removeTask(s.three);
                 s.tasks.removeTask(s.two);
             };
         },
         4, "12"},
        {"a task that removes itself and finishes",
         [](Scene& s) {
             s.one->finishOnTurn = 1;
             s.one->firstTurn = [&s] { s.tasks.removeTask(s.one); };
         },
         4, "1232"},
    };
    for (const TurnCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        {
            Scene scene;
            tc.arrange(scene);
            for (int i = 0; i < tc.runs; ++i)
                scene.tasks.run();
            EXPECT_EQ(scene.log, tc.served);
        }
        EXPECT_EQ(RecordingTask::live, 0) << "every task is released exactly once";
    }
}

TEST(IdleTasks, OnePassGivesAsManyTurnsAsTasksWereListed)
{
    Scene scene;
    scene.two->firstTurn = [&scene] { scene.tasks.addTask(scene.make('4')); };
    // Task 1 is served here, so the pass below starts at 2 with three tasks listed: 2 adds 4, then
    // 3 and 4 follow, and 1 has to wait.
    scene.tasks.run();
    scene.tasks.runEachOnce();
    EXPECT_EQ(scene.log, "1234") << "three turns from the cursor on; the task added meanwhile takes the third";
    scene.tasks.runEachOnce();
    EXPECT_EQ(scene.log, "12341234") << "four turns, wrapping";
}

struct ChangeCounter {
    void onChanged() { ++count; }
    int count = 0;
};

TEST(IdleTasks, TasksChangedOnFirstArrivalAndLastDeparture)
{
    std::string log;
    qoUtil::IdleTasksImpl tasks;
    ChangeCounter counter;
    qoRTB::SignalClient client;
    tasks.sigTasksChanged.addCallback(
        new qoRTB::FunctionVoidMember<ChangeCounter>(&counter, &ChangeCounter::onChanged), client);

    qo::Reference<qoUtil::IdleTask> a = new RecordingTask('a', log);
    qo::Reference<qoUtil::IdleTask> b = new RecordingTask('b', log);
    EXPECT_FALSE(tasks.haveTasks());
    tasks.addTask(a);
    EXPECT_EQ(counter.count, 1);
    tasks.addTask(a);
    tasks.addTask(b);
    EXPECT_EQ(counter.count, 1);
    tasks.run();
    tasks.run();
    tasks.run();
    EXPECT_EQ(log, "aba") << "adding twice leaves one entry";
    tasks.removeTask(a);
    tasks.removeTask(a);
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(tasks.haveTasks());
    tasks.removeTask(b);
    EXPECT_EQ(counter.count, 2);
    EXPECT_FALSE(tasks.haveTasks());
    tasks.run();  // nothing to serve
    EXPECT_EQ(log, "aba");
    EXPECT_EQ(a->refCount(), 1) << "the list dropped its references";
}

TEST(IdleTasks, ProcessWideListIsOne)
{
    qoUtil::IdleTasks* list = qoUtil::getIdleTasks();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, qoUtil::getIdleTasks());
    // Holds because the other tests here fill lists of their own.
    EXPECT_FALSE(list->haveTasks());
}

} // namespace
