/*
 * Switches a tool between two saved selections: undo gives back the one passed in, redo the one
 * read from the tool during construction.
 */
#include "TpSelectCommand.h"

#include "TpSelectToolLink.h"

TpSelectCommand::TpSelectCommand(qoUndo::Group* group, const char* name, std::unique_ptr<TpSelectState> before,
                                 TpSelectToolLink* tool)
    : qoUndo::Command(group, name), m_before(std::move(before)), m_after(tool ? tool->getSelectState() : nullptr),
      m_tool(tool)
{
}

bool TpSelectCommand::commandDoIt()
{
    give(m_after.get());
    return true;
}

bool TpSelectCommand::commandUndoIt()
{
    give(m_before.get());
    return true;
}

void TpSelectCommand::give(const TpSelectState* state)
{
    // A missing state leaves the selection as it is, and the step still reports success.
    if (m_tool && state)
        m_tool->setSelectState(*state);
}
