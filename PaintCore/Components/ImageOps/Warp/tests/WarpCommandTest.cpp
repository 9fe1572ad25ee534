/*
 * Checks who owns undo commands and the states they carry: a group owns its commands, while states
 * are reference-counted and can be shared by neighbouring steps. The fixture supplies a separate
 * undo manager and a command creator, and the sm_live counters of the test classes show what is
 * still alive. The remaining tests cover a new mesh engine before any setup and the way the base
 * engine holds its old and new states.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WarpEngine.h"
#include "WarpEngineCreator.h"
#include "WarpTestCommands.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

using qoLinear::PointFlt;
using warptest::TestCommand;
using warptest::TestCommandCreator;
using warptest::TestCommandState;

// A manager of its own (not installed) with one preview group.
struct WarpCommandGroup : ::testing::Test {
    std::unique_ptr<qoUndo::Manager> manager{qoUndo::newManager()};
    qo::Reference<TestCommandCreator> creator{new TestCommandCreator()};

    qoUndo::Group* newGroup() { return manager->newGroup("WarpLayers", false, false); }
};

TEST_F(WarpCommandGroup, CommandWithNullStatesHoldsNulls)
{
    qoUndo::Group* group = newGroup();
    ASSERT_NE(group, nullptr);
    WarpCommand* command = creator->createCommand(group, nullptr, nullptr, nullptr);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getOldState(), nullptr);
    EXPECT_EQ(command->getNewState(), nullptr);
    EXPECT_EQ(command->getName(), nullptr);
    EXPECT_EQ(group->getNumCommands(), 1);
    EXPECT_EQ(group->getCommand(0), command);
    // A warp step reports the command base's default size.
    EXPECT_EQ(command->getNumBytesUsed(), 1024u);
    // Undo and redo must succeed even with no state to hand over.
    EXPECT_TRUE(command->commandUndoIt());
    EXPECT_TRUE(command->commandDoIt());
    // Deleting the group must free its command and also take the group off the manager's list, as
    // the next two checks show.
    delete group;
    EXPECT_EQ(TestCommand::sm_live, 0);
    EXPECT_EQ(manager->getNumGroups(false), 0);

    // Made outside any group, the caller owns it.
    std::unique_ptr<WarpCommand> loose(creator->createCommand(nullptr, "loose", nullptr, nullptr));
    EXPECT_STREQ(loose->getName(), "loose");
    EXPECT_EQ(loose->getID(), 0);
}

TEST_F(WarpCommandGroup, DestroyingTheGroupFreesCommandsAndSharedStatesOnce)
{
    // The counter is shared by all tests, so a state leaked earlier would spoil the counts below;
    // stop here in that case.
    ASSERT_EQ(TestCommandState::sm_live, 0);
    qoUndo::Group* group = newGroup();
    qo::Reference<WarpCommandState> start(creator->createCommandState());
    qo::Reference<WarpCommandState> middle(creator->createCommandState());
    qo::Reference<WarpCommandState> end(creator->createCommandState());
    // The end of one step is the start of the next.
    creator->createCommand(group, nullptr, start, middle);
    creator->createCommand(group, nullptr, middle, end);
    // Three holders: the local reference, the first command's new state and the second command's
    // old state.
    EXPECT_EQ(middle->refCount(), 3);
    // A plain pointer adds no reference, so the counts read through it below are those of the
    // commands alone. It stays valid while a command holds the state.
    WarpCommandState* shared = middle.get();
    start.reset();
    middle.reset();
    end.reset();
    EXPECT_EQ(TestCommandState::sm_live, 3);
    EXPECT_EQ(shared->refCount(), 2);

    // Removing the first command leaves the shared state with the second.
    group->removeCommands(0, 1);
    EXPECT_EQ(TestCommand::sm_live, 1);
    // The start state had only the removed command as holder and goes with it; middle and end
    // remain.
    EXPECT_EQ(TestCommandState::sm_live, 2);
    EXPECT_EQ(shared->refCount(), 1);

    delete group;
    EXPECT_EQ(TestCommand::sm_live, 0);
    EXPECT_EQ(TestCommandState::sm_live, 0);
}

TEST_F(WarpCommandGroup, UndoAndRedoHandTheStatesToTheTool)
{
    WarpCommandState* handed = nullptr;
    // The callback captures a local by reference, so it must not run once this test has returned.
    creator->apply = [&](WarpCommandState* state) { handed = state; };
    qoUndo::Group* group = newGroup();
    qo::Reference<WarpCommandState> before(creator->createCommandState());
    qo::Reference<WarpCommandState> after(creator->createCommandState());
    WarpCommand* command = creator->createCommand(group, nullptr, before, after);
    ASSERT_TRUE(command->commandUndoIt());
    // Comparing addresses shows that the very state given to the command arrives, not a copy.
    EXPECT_EQ(handed, before.get());
    ASSERT_TRUE(command->commandDoIt());
    EXPECT_EQ(handed, after.get());
    EXPECT_EQ(creator->log, "undo redo");
    delete group;
}

TEST(WarpEngineCreator, MakesAFreshMeshEngine)
{
    qo::Reference<WarpEngineCreatorBase> creator(new WarpEngineCreator());
    std::unique_ptr<WarpEngineBase> engine(creator->createWarpEngine());
    // The cast yields null for any other engine type, hence the assertion before mesh is used.
    // Ownership stays with the unique_ptr.
    auto* mesh = dynamic_cast<WarpEngine*>(engine.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getWarpCommandCreator(), nullptr);
    EXPECT_EQ(mesh->getOldCommandState(), nullptr);
    EXPECT_EQ(mesh->getNewCommandState(), nullptr);
    // The empty tile still has a depth of 1; a tile of six zeros would not be the same value.
    EXPECT_EQ(mesh->getSampleTile(), ilTile(0, 0, 0, 0, 0, 1));
    EXPECT_EQ(mesh->getBoundTile(), ilTile(0, 0, 0, 0, 0, 1));
    EXPECT_EQ(mesh->getCols(), 0);
    EXPECT_EQ(mesh->getRows(), 0);
    EXPECT_TRUE(mesh->getPositions().empty());
    PointFlt a, b, c, d;
    EXPECT_FALSE(mesh->getBoundaryPoints(a, b, c, d));
    // With no command creator and no states set, there is nothing to record and no command comes
    // back.
    EXPECT_EQ(mesh->tryTxn(), nullptr);
}

TEST(WarpEngineStates, HeldThroughTheCommandCreator)
{
    WarpEngineBase engine;
    // Without a command creator the engine has nothing to make a state with.
    EXPECT_EQ(engine.newCommandState(), nullptr);

    qo::Reference<TestCommandCreator> creator(new TestCommandCreator());
    engine.setWarpCommandCreator(creator.get());
    {
        qo::Reference<WarpCommandState> state(engine.newCommandState());
        ASSERT_NE(state, nullptr);
        engine.setOldCommandState(state.get());
        engine.setNewCommandState(state.get());
        // One reference is the local one, the others are the engine's old and new slots. Leaving
        // the scope drops the first, so the engine alone keeps the state alive.
        EXPECT_EQ(state->refCount(), 3);
    }
    // Setting the state held already must not free it on the way.
    engine.setNewCommandState(engine.getNewCommandState());
    engine.setOldCommandState(nullptr);
    EXPECT_EQ(TestCommandState::sm_live, 1);
    ASSERT_NE(engine.getNewCommandState(), nullptr);
    // Of the three references only the new slot's is left.
    EXPECT_EQ(engine.getNewCommandState()->refCount(), 1);
    // Clearing the last slot must free the state at once, not when the engine is destroyed.
    engine.setNewCommandState(nullptr);
    EXPECT_EQ(TestCommandState::sm_live, 0);
}

} // namespace
