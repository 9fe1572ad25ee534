#pragma once

#include "WarpCommand.h"
#include "WarpCommandCreator.h"
#include "WarpCommandState.h"
#include "qoLinearVector.h"

#include <functional>
#include <string>

// Commands and states of a test tool, as the crop tool keeps them: a state
// holds the boundary corners (and the bias position when the engine has one).
namespace warptest {

class TestCommandState : public WarpCommandState
{
public:
    TestCommandState();
    ~TestCommandState() override;

    // Fails when the engine has no boundary.
    bool cache(WarpEngineBase* engine) override;
    bool restore(WarpEngineBase* engine) override;

    qoLinear::PointFlt leftTop, leftBottom, rightBottom, rightTop;
    bool hasBias = false;
    qoLinear::PointFlt bias;

    // States alive in the process, to show that each is freed exactly once.
    static int sm_live;
};

// Undoing hands the old state to apply, redoing the new one; every call is
// noted in log as "undo" or "redo".
class TestCommand : public WarpCommand
{
public:
    using Apply = std::function<void(WarpCommandState*)>;

    TestCommand(qoUndo::Group* group, char const* name, qo::Reference<WarpCommandState> oldState,
                qo::Reference<WarpCommandState> newState, Apply apply, std::string* log);
    ~TestCommand() override;

    bool commandDoIt() override;
    bool commandUndoIt() override;

    static int sm_live;

private:
    void note(const char* entry);

    Apply m_apply;
    std::string* m_log;
};

class TestCommandCreator : public WarpCommandCreator
{
public:
    WarpCommand* createCommand(qoUndo::Group* group, char const* name, qo::Reference<WarpCommandState> oldState,
                               qo::Reference<WarpCommandState> newState) override;
    WarpCommandState* createCommandState() override;

    // Given to every command made from now on.
    TestCommand::Apply apply;
    std::string log;
    int commandsMade = 0;
    int statesMade = 0;
};

} // namespace warptest
