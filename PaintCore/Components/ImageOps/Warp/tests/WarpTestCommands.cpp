/*
 * Test doubles for the warp engine's undo commands. A state snapshots an engine's corners and bias
 * and can write them back, while a command passes its old or new state to a caller's function and
 * logs the direction. The creator hands each command a pointer to its own log, so it must outlive
 * every call that undoes or redoes them.
 */
#include "WarpTestCommands.h"

#include "WarpEngineBase.h"

namespace warptest {

int TestCommandState::sm_live = 0;
int TestCommand::sm_live = 0;

TestCommandState::TestCommandState()
{
    ++sm_live;
}

TestCommandState::~TestCommandState()
{
    --sm_live;
}

bool TestCommandState::cache(WarpEngineBase* engine)
{
    if (!engine || !engine->getBoundaryPoints(leftTop, leftBottom, rightBottom, rightTop))
        return false;
    // When this is false, bias has no meaning for this state, and restore then leaves the engine's
    // bias alone.
    hasBias = engine->getBiasPosition(bias);
    return true;
}

bool TestCommandState::restore(WarpEngineBase* engine)
{
    if (!engine)
        return false;
    engine->setBoundaryPoints(leftTop, leftBottom, rightBottom, rightTop);
    if (hasBias) {
        float u = 0, v = 0;
        engine->setBias(bias, u, v, false);
    }
    return true;
}

TestCommand::TestCommand(qoUndo::Group* group, char const* name, qo::Reference<WarpCommandState> oldState,
                         qo::Reference<WarpCommandState> newState, Apply apply, std::string* log)
    : WarpCommand(group, name, std::move(oldState), std::move(newState)), m_apply(std::move(apply)), m_log(log)
{
    ++sm_live;
}

TestCommand::~TestCommand()
{
    --sm_live;
}

bool TestCommand::commandDoIt()
{
    note("redo");
    if (m_apply)
        m_apply(m_newState.get());
    return true;
}

bool TestCommand::commandUndoIt()
{
    note("undo");
    if (m_apply)
        m_apply(m_oldState.get());
    return true;
}

void TestCommand::note(const char* entry)
{
    if (!m_log)
        return;
    // The separator goes before every entry but the first, so an undo followed by a redo reads
    // "undo redo".
    if (!m_log->empty())
        *m_log += ' ';
    *m_log += entry;
}

WarpCommand* TestCommandCreator::createCommand(qoUndo::Group* group, char const* name,
                                               qo::Reference<WarpCommandState> oldState,
                                               qo::Reference<WarpCommandState> newState)
{
    ++commandsMade;
    // The command gets its own copy of apply, so changing it later does not affect commands
    // already made; the log is shared by address.
    return new TestCommand(group, name, std::move(oldState), std::move(newState), apply, &log);
}

WarpCommandState* TestCommandCreator::createCommandState()
{
    ++statesMade;
    return new TestCommandState();
}

} // namespace warptest
