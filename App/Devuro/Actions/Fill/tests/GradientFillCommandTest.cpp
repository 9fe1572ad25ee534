// The gradient's undo steps hand their states to the gradient sub-tool by
// their command id: redo the state after (a delete the one before), undo
// the state before, with an add and a delete trading places, and a moved
// manipulator told where it moves from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IGradientFillCommandHandler.h"
#include "TpFillToolLink.h"
#include "TpGradientFillCommand.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

using Calls = std::vector<std::string>;

// A gradient sub-tool that notes each call with the state's stop index.
struct GradientTool : TpFillToolLink, IGradientFillCommandHandler
{
    // Installing from the constructor puts the tool behind the link for exactly its own lifetime;
    // the destructor clears the link, so no later command can reach a dead tool.
    GradientTool() { install(this); }
    ~GradientTool() override { install(nullptr); }
    bool hasFillTool() override { return true; }
    IGradientFillCommandHandler* gradientCommandHandler(int subTool) override
    {
        // A command whose sub-tool number differs from handles gets no handler at all.
        return subTool == handles ? this : nullptr;
    }
    void note(const char* what, TpGradientFillCommandState* s)
    {
        // A null state is written as -9, so it shows up as a mismatch in the expected text; a
        // state with stop index 2 gives "add 2".
        calls.push_back(std::string(what) + " " + std::to_string(s ? s->m_stopIndex : -9));
    }
    void commandSwitchFillManipulators(TpGradientFillCommandState* s) override { note("switch", s); }
    void commandChangePositionOfManipulator(TpGradientFillCommandState* s) override
    {
        note("move", s);
        // This extends the entry that note has just pushed, so note must run first; the result
        // reads "move 2 from 1 to 2".
        calls.back() += " from " + std::to_string(s->m_oldStopIndex) + " to " + std::to_string(s->m_newStopIndex);
    }
    void commandChangePositionOfColorBar(TpGradientFillCommandState* s) override { note("bar", s); }
    void commandChangeColorOfColorPoint(TpGradientFillCommandState* s) override { note("colour", s); }
    void commandAddColorPoint(TpGradientFillCommandState* s) override { note("add", s); }
    void commandDelColorPoint(TpGradientFillCommandState* s) override { note("delete", s); }
    // Reversing takes no state, because a second reversal restores the order; undo and redo
    // therefore record the same word.
    void commandReverseColorSequence() override { calls.push_back("reverse"); }
    void commandGradientColorChanged(TpGradientFillCommandState* s) override { note("colours", s); }
    // The first test relies on this default, 1, being the number the linear command asks for; the
    // second test sets 2 to be found by the radial one.
    int handles = 1;
    Calls calls;
};

// Only the stop index is set. The old and new indices that a move reports must come from the
// command itself, which takes them from its pair of states.
qo::Reference<TpGradientFillCommandState> state(int stopIndex)
{
    qo::Reference<TpGradientFillCommandState> s(new TpGradientFillCommandState());
    s->m_stopIndex = stopIndex;
    return s;
}

TEST(GradientFillCommand, HandsItsStatesToTheSubToolByItsId)
{
    // Before has stop index 1, after 2.
    struct Case
    {
        TpGradientFillCommand::commandID id;
        const char* redo;
        const char* undo;
    } cases[] = {
        {TpGradientFillCommand::kSwitchFillManipulators, "switch 2", "switch 1"},
        {TpGradientFillCommand::kChangePositionOfColorBar, "bar 2", "bar 1"},
        {TpGradientFillCommand::kChangePositionOfManipulator, "move 2 from 1 to 2", "move 1 from 2 to 1"},
        {TpGradientFillCommand::kChangeColorOfColorPoint, "colour 2", "colour 1"},
        {TpGradientFillCommand::kAddColorPoint, "add 2", "delete 2"},
        {TpGradientFillCommand::kDelColorPoint, "delete 1", "add 1"},
        {TpGradientFillCommand::kReverseColorSequence, "reverse", "reverse"},
        {TpGradientFillCommand::kGradientColorChanged, "colours 2", "colours 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(int(c.id)));
        // A fresh tool for each case starts with an empty call list, and being declared before the
        // command it outlives it.
        GradientTool tool;
        TpLinearFillCommand command(nullptr, "GradientFill", c.id, state(1), state(2));
        EXPECT_TRUE(tool.calls.empty()) << "building the command changes nothing";
        // Undo runs first because a newly built command stands for a change that is already made;
        // the expected list keeps that order.
        EXPECT_TRUE(command.commandUndoIt());
        EXPECT_TRUE(command.commandDoIt());
        EXPECT_EQ(tool.calls, (Calls{c.undo, c.redo}));
    }
}

TEST(GradientFillCommand, ReachesOnlyItsOwnSubToolAndDoesNothingWithoutIt)
{
    GradientTool tool;
    tool.handles = 1;
    TpRadialFillCommand radial(nullptr, "GradientFill", TpGradientFillCommand::kAddColorPoint, state(1), state(2));
    // The tool answers only for 1 here, so the radial command finds no handler, yet both
    // directions still report success.
    EXPECT_TRUE(radial.commandUndoIt());
    EXPECT_TRUE(radial.commandDoIt());
    TpGradientFillCommand::commandID unused = TpGradientFillCommand::kUnused;
    TpLinearFillCommand nothing(nullptr, "GradientFill", unused, state(1), state(2));
    // The linear command would find this tool, so it is the unused id alone that keeps the call
    // list empty.
    EXPECT_TRUE(nothing.commandDoIt());
    EXPECT_TRUE(tool.calls.empty());
    // The same radial command now gets through, which shows that the handler is looked up at each
    // run and not kept from construction.
    tool.handles = 2;
    EXPECT_TRUE(radial.commandUndoIt());
    EXPECT_EQ(tool.calls, (Calls{"delete 2"})) << "undoing an added stop deletes it";
}

} // namespace
