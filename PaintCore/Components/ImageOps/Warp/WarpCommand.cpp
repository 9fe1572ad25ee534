/*
 * Takes over both state references at construction and gives them up at destruction.
 */
#include "WarpCommand.h"

WarpCommand::WarpCommand(qoUndo::Group* group, char const* name, qo::Reference<WarpCommandState> oldState,
                         qo::Reference<WarpCommandState> newState)
    : qoUndo::Command(group, name), m_oldState(std::move(oldState)), m_newState(std::move(newState))
{
}

WarpCommand::~WarpCommand()
{
    // Drops the old state first; implicit member destruction would start with m_newState.
    m_oldState.reset();
    m_newState.reset();
}
