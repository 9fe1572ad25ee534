/*
 * Gives commands their shared defaults and, when one is built with a group, enters it into that
 * group during construction.
 */
#include "qoUndoCommand.h"

#include "qoUndoGroup.h"
#include "qoUndoReport.h"

namespace qoUndo {

Command::Command(Group* group, char const* name)
{
    if (name)
        m_name = name;
    qoUndoReport("    qoUndo::Command: new (%s, 0x%p)\n", reportName(), static_cast<void*>(this));
    if (group) {
        // The ID is set first so that addCommand() draws no second one; the derived object is not
        // built yet, so addCommand() must call no pure virtual on it.
        m_id = group->newID();
        group->addCommand(this);
    }
}

Command::~Command()
{
    qoUndoReport("    qoUndo::Command: delete (%s, 0x%p)\n", reportName(), static_cast<void*>(this));
}

unsigned int Command::getNumBytesUsed()
{
    return 1024;
}

void Command::commit()
{
}

bool Command::refreshScreen() const
{
    return m_refreshScreen;
}

void Command::setRefreshScreen(bool refresh)
{
    m_refreshScreen = refresh;
}

} // namespace qoUndo
